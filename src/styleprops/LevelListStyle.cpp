/*
 * Turns list counters into the text in front of a list item, and finds fonts that can show it. The
 * simple style answers with the paragraph's bullet character; the numbered style makes a token for
 * each counter and puts it into the paragraph's bullet format. Font checks use the same tokens:
 * IsSupportedByFont tests a given font and FindValidFont searches for one, both going by the first
 * character for a few sample numbers.
 */
#include <QmkTxt/LevelListStyle.h>

#include "styleprops/BulletChars.h"

#include <QmkTxt/ParagraphStyle.h>

#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkGfx/NumberedListItemGenerator.h>

#include <array>

namespace QmkTxt {

using BvnPlatform::BvnStringT;

namespace {

// A font is judged by the numbers 0 to 9, which show every digit.
constexpr unsigned int kProbedNumbers = 10;

// When no font has all the characters, two fonts would otherwise take turns for ever.
constexpr int kMaxRestartsPerCategory = 3;

// Returns false when the generator has no token for the number; GetLevelStyleToken then writes it
// in Arabic digits. Where two types share a generator, the last argument picks the second of the
// pair.
bool Generate(unsigned int number, TXT_LevelListType type, BvnStringT& token)
{
    using namespace NumberedListItemGenerator;
    using enum TXT_LevelListType;
    switch (type) {
    case LowerRoman:
    case UpperRoman: return iToRoman(number, token, type == UpperRoman);
    case LowerLatin:
    case UpperLatin: return iToLatin(number, token, type == UpperLatin);
    case Hindi: return iToHindi(number, token);
    case KanjiDigits: return iToKanjiDB1(number, token);
    case KanjiCounting: return iToKanjiDB2(number, token);
    case KanjiFormal: return iToKanjiDB3(number, token);
    case TraditionalChineseFormal:
    case SimplifiedChineseFormal: return iToTaiwaneseDB2(number, token, type == SimplifiedChineseFormal);
    case TraditionalChineseCounting:
    case SimplifiedChineseCounting: return iToTaiwaneseDB3(number, token, type == SimplifiedChineseCounting);
    case HeavenlyStems: return iToZodiac1(number, token);
    case EarthlyBranches: return iToZodiac2(number, token);
    case HalfWidthAiueo:
    case FullWidthAiueo: return iToKatakanaAiueo(number, token, type == FullWidthAiueo);
    case HalfWidthIroha:
    case FullWidthIroha: return iToKatakanaIroha(number, token, type == FullWidthIroha);
    case DecimalLeadingZero: return iToArabicLeadingZero(number, token);
    case KoreanGanada: return iToKoreanGanada(number, token);
    case LowerRussian:
    case UpperRussian: return iToRussian(number, token, type == UpperRussian);
    case FullWidthDecimal: return iToDoubleByte(number, token);
    case Circled: return iToCircle(number, token);
    case AlifBaTah: return iToAlifBaTah(number, token);
    case Nothing: return iToNothing(number, token);
    case Hebrew: return iToHebrew(number, token);
    // Types without a case of their own, such as Legal, count in Arabic digits.
    default: return iToArabic(number, token);
    }
}

// Goes through GetLevelStyleToken so that the fallback digits are probed too. An empty token gives
// nullopt, and callers pass over that number.
std::optional<CGlbChar> FirstCharOf(unsigned int number, TXT_LevelListType type)
{
    BvnStringT token;
    NumberedListLevelListStyle::GetLevelStyleToken(number, type, token);
    return token.empty() ? std::nullopt : std::optional(CGlbChar(token.front(), {}));
}

size_t CategoryIndex(CGlbLang language)
{
    return static_cast<size_t>(language.GetLangCat());
}

/// Lets the font manager replace a default font that lacks a character, and then tries the earlier numbers again.
int FindTypeNumFor(TXT_LevelListType type)
{
    FontsByCategory probed{};
    for (size_t category = 0; category < probed.size(); ++category)
        probed[category] = NVKGetDefaultFontNum(static_cast<CGlbLang::LangCat>(category));
    // The font manager may change the entries of probed. This copy remembers the fonts settled on
    // so far, so that a change can be noticed.
    FontsByCategory chosen = probed;
    std::array<int, std::tuple_size_v<FontsByCategory>> restarts{};
    // Decides the result if no probed number leads to a language.
    size_t category = CategoryIndex(CGlbLang());

    for (unsigned int number = 0; number < kProbedNumbers;) {
        // The number moves on before a restart can reset it. If the font changes at number 4, the
        // count already stands at 5, goes back to 0, and numbers 0 to 4 are tried with the new
        // font.
        const std::optional<CGlbChar> ch = FirstCharOf(number++, type);
        const std::optional<CGlbLang> language = ch ? NVKGetValidFontAndLangFromChar(*ch, probed) : std::nullopt;
        if (!language)
            continue;
        category = CategoryIndex(*language);
        if (chosen[category] == probed[category])
            continue;
        // The new font is recorded even when no restart is left. The loop then simply runs on to
        // the last number, which is what guarantees that it ends.
        chosen[category] = probed[category];
        if (restarts[category] < kMaxRestartsPerCategory) {
            ++restarts[category];
            number = 0;
        }
    }
    // The category is that of the last character for which a language was found.
    return chosen[category];
}

} // namespace

BvnUtl::IDuplicatable* _ILevelListStyle::Duplicate(BvnUtl::IDuplicationContext* /*context*/) const
{
    // The caller takes over ownership of the raw pointer.
    return CloneLevelListStyle().release();
}

// Only the type counts; the concrete class is not compared.
bool _ILevelListStyle::IsEqualTo(const ILevelListStyle& other) const
{
    return GetLevelListType() == other.GetLevelListType();
}

std::unique_ptr<ILevelListStyle> SimpleLevelListStyle::CloneLevelListStyle() const
{
    return std::make_unique<SimpleLevelListStyle>(*this);
}

TXT_LevelListType SimpleLevelListStyle::GetLevelListType() const
{
    return TXT_LevelListType::Bullet;
}

bool SimpleLevelListStyle::IsSupportedByFont(const std::shared_ptr<INVKFONT>& /*font*/) const
{
    return true;
}

// There is no font to look for, since IsSupportedByFont accepts each one.
std::shared_ptr<INVKFONT> SimpleLevelListStyle::FindValidFont() const
{
    return nullptr;
}

// The counters play no part, so every item at a level shows the same single character.
BvnStringT SimpleLevelListStyle::GetLevelString(std::span<const int> /*counters*/,
                                                const ParagraphStyle& paragraph) const
{
    return BvnStringT(1, paragraph.GetBulletChar(paragraph.GetLevelIndent()).Code());
}

void NumberedListLevelListStyle::GetLevelStyleToken(unsigned int number, TXT_LevelListType type, BvnStringT& token)
{
    if (!Generate(number, type, token))
        NumberedListItemGenerator::iToArabic(number, token);
}

std::unique_ptr<ILevelListStyle> NumberedListLevelListStyle::CloneLevelListStyle() const
{
    return std::make_unique<NumberedListLevelListStyle>(*this);
}

TXT_LevelListType NumberedListLevelListStyle::GetLevelListType() const
{
    return m_type;
}

// Says no only when a character is found to be missing. Without a font, or without a handle to it,
// nothing can be tested and the answer is yes.
bool NumberedListLevelListStyle::IsSupportedByFont(const std::shared_ptr<INVKFONT>& font) const
{
    if (!font)
        return true;
    const ScopedFont handle({font->GetTypeNum(), font->GetStyle()});
    if (!handle)
        return true;
    for (unsigned int number = 0; number < kProbedNumbers; ++number) {
        const std::optional<CGlbChar> ch = FirstCharOf(number, m_type);
        if (ch && !NVKIsCharDefined(handle, *ch))
            return false;
    }
    return true;
}

std::shared_ptr<INVKFONT> NumberedListLevelListStyle::FindValidFont() const
{
    const int typeNum = FindTypeNumFor(m_type);
    FONTSTYLE style = NVKGetDefaultFontStyle();
    // The default style is checked against the font that was found, so the font number has to be
    // known first.
    NVKValidateFontStyle(typeNum, style);
    return INVKFONT::Create(typeNum, style);
}

BvnStringT NumberedListLevelListStyle::GetLevelString(std::span<const int> counters,
                                                      const ParagraphStyle& paragraph) const
{
    // Legal numbering shows every counter, other types only the innermost. With the round bullet
    // and a full stop as format, counters 2 and 3 give "2.3." for Legal but "3." for another type
    // in Arabic digits. The check for empty is needed because last(1) requires an element; no
    // counters give an empty text.
    if (m_type != TXT_LevelListType::Legal && !counters.empty())
        counters = counters.last(1);

    const BvnStringT& format = paragraph.GetBulletFormat(paragraph.GetLevelIndent());
    BvnStringT text;
    BvnStringT token;
    for (const int counter : counters) {
        GetLevelStyleToken(static_cast<unsigned int>(counter), m_type, token);
        // The round bullet in the format marks the place of the number. A format without it is
        // added unchanged, once for each counter.
        text += BvnPlatform::ReplaceAll(format, kRoundBullet.GetUnicode().View(), token);
    }
    return text;
}

} // namespace QmkTxt
