// How a new character gets a style, a language and a font that can show it.

#include "attributes/FontTests.h"
#include "chars/CharacterArray.h"
#include "chars/CharacterTypes.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/Formatter.h"

#include <BvnFOM/Fill.h>
#include <QmkFnt/FontManager.h>

#include <bitset>

using QmkTxt::kNoIndex;

namespace {

constexpr CGlbLang kEnglish = CharacterStyle::Latin;

CGlbLang UserLanguage()
{
    return CGlbLang().SetFromUserLocale();
}

bool MadeForOtherCharSet(int typeNum, CGlbLang language)
{
    const std::optional<uint8_t> charSet = NVKGetCharSet(typeNum);
    return charSet && *charSet != language.GetCharSet();
}

bool LendsStyleBackward(const CHARACTER& character)
{
    return !character.IsKind3() && !character.IsEmbeddedGraphic() && !character.IsFieldMarker();
}

bool LendsStyleForward(const CHARACTER& character)
{
    return LendsStyleBackward(character) && !character.IsBullet() && !character.IsDropCap();
}

/// Settles the look of a character that has just been put into its array on entry 0.
class NewCharacterStyler
{
public:
    NewCharacterStyler(CHARACTERARRAY& chars, int32_t index, const TXT_Attributes& paraAttrs,
                       const CharInsertion& insertion, CGlbLang language)
        : m_chars(chars),
          m_character(chars.GetAt(index)),
          m_index(index),
          m_paraAttrs(paraAttrs),
          m_insertion(insertion),
          m_language(language)
    {}

    /// True when the character needed more than its neighbour's style.
    bool Run()
    {
        ChooseStyleAndFont();
        const WFillHandle* backFill = BackFillOfLeadingBullet();

        if (!Code().IsGlyphIndex() && !ApplyLanguageFont() && !m_character.IsBullet())
            MatchScriptToLanguage();
        CheckCharInFont();

        if (m_insertion.attributes || m_changed || !m_defined || backFill || m_language != m_character.GetGlbLang())
            ApplyInsertAttributes(backFill);
        return m_changed;
    }

private:
    CGlbChar Code() const { return m_character.GetGlbChar(); }
    CGlbLang NeighbourLanguage() const { return m_chars.GetAtClamped(m_neighbour).GetGlbLang(); }

    template <typename Test>
    int32_t FindNeighbour(const Test& accepts) const;
    int32_t FindStyleSource() const;
    void ChooseStyleAndFont();
    int FontToContinue() const;
    const WFillHandle* BackFillOfLeadingBullet() const;

    bool ApplyLanguageFont();
    void TakeEnglishFace(bool mayChangeFamily);
    void MatchScriptToLanguage();
    void ChangeScript(CGlbLang preferred);

    void CheckCharInFont();
    bool ReEncodeForAnsiFont();

    void ApplyInsertAttributes(const WFillHandle* backFill);
    std::optional<EntryReuse::Key> ReuseKey(const WFillHandle* backFill) const;
    bool TakeReusedEntry(const EntryReuse::Key& key);
    CGlbLang LanguageOfCharacter() const;
    bool FallBackOnLanguageFont(CGlbLang language);
    void FallBackOnAnyFont(CGlbLang& language);
    void ReplaceFont(int fallback);

    CHARACTERARRAY& m_chars;
    CHARACTER& m_character;
    const int32_t m_index;
    const TXT_Attributes& m_paraAttrs;
    const CharInsertion& m_insertion;

    CGlbLang m_language;
    int m_font = 0;
    /// The font before any search for a better one.
    int m_chosenFont = 0;
    /// The character whose entry the new one took.
    int32_t m_neighbour = kNoIndex;
    bool m_changed = false;
    bool m_defined = true;
    bool m_outsideLanguage = false;
};

template <typename Test>
int32_t NewCharacterStyler::FindNeighbour(const Test& accepts) const
{
    const auto scan = [&](int32_t step) {
        const auto lendsStyle = step < 0 ? LendsStyleForward : LendsStyleBackward;
        for (int32_t i = m_index + step; i >= 0 && i < m_chars.GetCount(); i += step) {
            if (const CHARACTER& candidate = m_chars.GetAt(i); lendsStyle(candidate) && accepts(candidate))
                return i;
        }
        return kNoIndex;
    };
    const int32_t firstStep = m_insertion.preferPrevious ? -1 : 1;
    const int32_t found = scan(firstStep);
    return found != kNoIndex ? found : scan(-firstStep);
}

// The nearest character in the code page of the language, else the nearest of all.
int32_t NewCharacterStyler::FindStyleSource() const
{
    const int32_t nearest = FindNeighbour([](const CHARACTER&) { return true; });
    if (nearest == kNoIndex || m_language.IsNULL() || m_chars.GetAt(nearest).GetGlbLang() == m_language)
        return nearest;

    // The entries are few and the characters many.
    const uint32_t codePage = m_language.GetCodePage();
    std::bitset<CHARACTERARRAY::kMaxCharInfos> inCodePage;
    for (int32_t i = 0; i < std::min(m_chars.GetCharInfoCount(), CHARACTERARRAY::kMaxCharInfos); ++i)
        inCodePage[i] = m_chars.GetEntryLanguage(i).GetCodePage() == codePage;
    if (inCodePage.none())
        return nearest;

    const int32_t found = FindNeighbour([&](const CHARACTER& other) { return inCodePage[other.GetStyleIndex()]; });
    return found != kNoIndex ? found : nearest;
}

void NewCharacterStyler::ChooseStyleAndFont()
{
    m_chars.ReleaseCharInfo(m_character.GetStyleIndex());
    m_neighbour = FindStyleSource();

    // Without a neighbour the sentinel answers, which is on entry 0.
    const CHARACTER& source = m_chars.GetAtClamped(m_neighbour);
    m_character.SetStyleIndex(source.GetStyleIndex());
    ++m_character.GetOwnEntry().refCount;
    if (m_neighbour != kNoIndex)
        m_character.SetKerning(source.GetKerning());

    if (m_language.IsNULL()) {
        m_language = source.GetGlbLang();
        m_changed = true;
    }
    m_changed |= m_language != source.GetGlbLang();

    const TXT_Attributes* given = m_insertion.attributes;
    m_font = given && given->UseTypeNum(m_language) ? given->GetTypeNum(m_language) : FontToContinue();
    m_chosenFont = m_font;
}

int NewCharacterStyler::FontToContinue() const
{
    if (m_character.IsBullet())
        return m_paraAttrs.GetBulletTypeNum(m_chars.GetParagraph().GetLevelIndent());
    if (m_character.GetGlbLang() == m_language)
        return m_character.GetTypeNum(LookMode::Stored);
    return m_chars.GetParagraphAttributes().GetTypeNum(m_language);
}

// A bullet lends no style, but its background runs on under the first character of its item.
const WFillHandle* NewCharacterStyler::BackFillOfLeadingBullet() const
{
    const CHARACTER& first = m_chars.GetAt(0);
    return m_index == 1 && m_neighbour == kNoIndex && first.IsBullet() ? first.GetBackFill(LookMode::Stored) : nullptr;
}

// Makes an ASCII letter English when it was typed in a far-east or right-to-left language. Digits belong to
// right-to-left text as they are, and separators to both.
bool NewCharacterStyler::ApplyLanguageFont()
{
    if (!m_insertion.languageSwitch || m_language.IsLatin() || !Code().IsAscii())
        return false;

    const uint16_t type = TXTUTL_GetCharTypeFlags(Code());
    const bool digit = (type & C1_DIGIT) != 0;
    const bool rightToLeft = m_language.IsRTL();
    if ((type & kSeparatorTypes) != 0 || (digit && rightToLeft))
        return false;

    m_language = kEnglish;
    const TXT_Attributes* given = m_insertion.attributes;
    if (digit)
        ChooseStyleAndFont();
    else if (given && (rightToLeft || given->UseTypeNum(kEnglish)))
        m_font = given->GetTypeNum(kEnglish);
    TakeEnglishFace(rightToLeft);
    return true;
}

void NewCharacterStyler::TakeEnglishFace(bool mayChangeFamily)
{
    const std::optional<LANGID> id = kEnglish.GetWinLangID();
    const std::optional<int> face =
        id ? NVKFindFontForLanguageID(*id, m_font, {.mayChangeFamily = mayChangeFamily, .ansiWillDo = true})
           : std::nullopt;
    m_font = face.value_or(m_font);
    m_changed |= face || NeighbourLanguage() != kEnglish;
}

void NewCharacterStyler::MatchScriptToLanguage()
{
    const bool other = m_insertion.reuse ? m_insertion.reuse->IsFontForOtherCharSet(m_font, m_language)
                                         : MadeForOtherCharSet(m_font, m_language);
    if (other)
        ChangeScript(m_language);
}

void NewCharacterStyler::ChangeScript(CGlbLang preferred)
{
    CGlbLang faceLanguage;
    const ScriptChange change = NVKChangeScriptForChar(Code(), m_font, faceLanguage, preferred);
    m_changed |= change == ScriptChange::Changed || (change == ScriptChange::Kept && faceLanguage != m_language);
}

void NewCharacterStyler::CheckCharInFont()
{
    if (Code().IsGlyphIndex() || ReEncodeForAnsiFont() || Code().IsUnicodePrivateUse() || m_character.IsBullet())
        return;

    const std::optional<bool> defined = m_insertion.reuse ? m_insertion.reuse->IsCharDefinedInFont(m_font, Code())
                                                           : TXTUTL_IsCharDefinedInFont(m_font, Code());
    m_defined = defined.value_or(true);
    m_outsideLanguage = m_insertion.reuse ? !m_insertion.reuse->IsCharValidForLang(Code(), m_language)
                                          : !WUnicodeRangesFontID::Instance().IsCharValidForLang(Code(), m_language);
    if (m_outsideLanguage && m_defined)
        ChangeScript(UserLanguage());
}

// Old fonts for other alphabets call themselves ANSI, and keep their letters at the bytes of that alphabet's code page.
bool NewCharacterStyler::ReEncodeForAnsiFont()
{
    const CGlbLang typedIn = m_insertion.conversionLanguage;
    if (typedIn.IsNULL() || Code().IsAscii() || !TXTUTL_IsAnsiOnlyFontForLanguage(typedIn, m_font))
        return false;

    const std::optional<uint32_t> fontCodePage = NVKGetCodePage(m_font);
    const std::string bytes = Code().GetMultiByte(typedIn.GetCodePage());
    // What the code page lacks would be lost as a question mark; a fallback font can still show it.
    if (!fontCodePage || bytes == "?")
        return false;

    CGlbChar reEncoded;
    reEncoded.SetFromMultiByte(bytes, *fontCodePage);
    if (!TXTUTL_IsCharDefinedInFont(m_font, reEncoded).value_or(false))
        return false;
    m_character.SetGlbChar(reEncoded);
    return true;
}

void NewCharacterStyler::ApplyInsertAttributes(const WFillHandle* backFill)
{
    CGlbLang language = m_outsideLanguage ? LanguageOfCharacter() : m_language;
    const SHAREDDATA* shared = m_chars.GetSharedData();
    if (!m_defined && !(shared && shared->sameLanguageCategories) && !FallBackOnLanguageFont(language))
        FallBackOnAnyFont(language);
    if (!language.IsLatin() || !m_language.IsLatin())
        m_language = language;

    m_character.SetRTL(m_insertion.rightToLeft.value_or(m_language.IsRTL()));
    if (m_language.IsRTL() || m_character.IsRTL())
        m_chars.SetRTLEnabled(true);

    const std::optional<EntryReuse::Key> reuseKey = ReuseKey(backFill);
    if (reuseKey && TakeReusedEntry(*reuseKey)) {
        m_changed |= !m_insertion.attributes;
        return;
    }

    TXT_Attributes attrs = m_insertion.attributes ? *m_insertion.attributes : TXT_Attributes();
    if (backFill)
        attrs.SetCharBackFill(std::make_shared<WFillHandle>(*backFill), m_chars.GetParagraph().GetStyleSheet());
    if (attrs.GetGlbLang() != m_language) {
        attrs.SetUseLangID(true);
        attrs.SetGlbLang(m_language);
    }
    // A font that was searched for counts even when it happens to be the one that an unset record answers.
    if (attrs.GetTypeNum(m_language) != m_font || m_font != m_chosenFont) {
        attrs.SetUseTypeNum(m_language, true);
        attrs.SetTypeNum(m_language, m_font);
    }

    // With a full style table the character keeps its neighbour's look, which is no reason to refuse it.
    if (m_chars.ApplyAttributes(m_index, attrs, m_paraAttrs, {.keepFont = m_defined}) && reuseKey)
        m_insertion.reuse->Remember(*reuseKey, m_character.GetStyleIndex());
    m_changed |= !m_insertion.attributes;
}

// Without a record of its own or a back fill, what the character gets is its neighbour's entry with the language and
// the font settled above, which the key names. The code itself no longer counts once the font is known to have it:
// only for a font that lacks it does applying the record look at the code.
std::optional<EntryReuse::Key> NewCharacterStyler::ReuseKey(const WFillHandle* backFill) const
{
    if (!m_insertion.reuse || m_insertion.attributes || backFill || !m_defined)
        return std::nullopt;
    return EntryReuse::Key{.chars = &m_chars,
                           .paraAttrs = &m_paraAttrs,
                           .source = m_character.GetStyleIndex(),
                           .kind = m_insertion.kind,
                           .language = m_language,
                           .font = m_font,
                           .searchedFont = m_font != m_chosenFont};
}

// Does what applying the record would: the run ends are given up and the character moves to the entry. Being new, it
// is still unchecked for spelling, which is all that applying a language would mark.
bool NewCharacterStyler::TakeReusedEntry(const EntryReuse::Key& key)
{
    const std::optional<int32_t> styleIndex = m_insertion.reuse->Find(key);
    if (!styleIndex)
        return false;
    m_chars.ClearRunEnds();
    m_chars.SetCharStyleIndex(m_index, *styleIndex);
    return true;
}

CGlbLang NewCharacterStyler::LanguageOfCharacter() const
{
    const std::optional<uint8_t> preferred = m_defined ? NVKGetCharSet(m_font) : UserLanguage().GetCharSet();
    const std::optional<uint8_t> found =
        preferred ? WUnicodeRangesFontID::Instance().FindCharsetForChar(Code(), *preferred) : std::nullopt;
    return CGlbLang().SetFromCharSet(found.value_or(m_language.GetCharSet()));
}

bool NewCharacterStyler::FallBackOnLanguageFont(CGlbLang language)
{
    const std::optional<LANGID> id = language.GetWinLangID();
    if (!id)
        return false;
    if (language.IsFarEast())
        m_font = m_paraAttrs.GetTypeNum(CharacterStyle::FarEast);

    const auto tryFont = [this](std::optional<int> font) {
        m_defined = font && TXTUTL_IsCharDefinedInFont(*font, Code()).value_or(false);
        if (m_defined)
            ReplaceFont(*font);
        return m_defined;
    };
    return (m_character.IsFormattingCode() && tryFont(NVKGetDefaultFormattingCharacterFont())) ||
           tryFont(NVKFindFontForLanguageID(*id, m_font, {.mayChangeFamily = true}));
}

void NewCharacterStyler::FallBackOnAnyFont(CGlbLang& language)
{
    const std::optional<int> fallback = NVKFindFontForChar(Code(), language);
    if (!fallback)
        return;
    ReplaceFont(*fallback);
    if (const std::optional<uint8_t> charSet = NVKGetCharSet(*fallback))
        language.SetFromCharSet(*charSet);
}

void NewCharacterStyler::ReplaceFont(int fallback)
{
    if (m_insertion.replacedFont)
        *m_insertion.replacedFont = m_font;
    m_font = fallback;
    m_changed = true;
}

} // namespace

std::optional<bool> EntryReuse::IsCharDefinedInFont(int typeNum, CGlbChar ch)
{
    if (!IsKeptCode(ch))
        return TXTUTL_IsCharDefinedInFont(typeNum, ch);
    if (typeNum != m_answeringFont) {
        m_definedCodes.fill(std::nullopt);
        m_answeringFont = typeNum;
    }
    std::optional<bool>& answer = m_definedCodes[ch.Code()];
    if (!answer)
        answer = TXTUTL_IsCharDefinedInFont(typeNum, ch);
    return answer;
}

bool EntryReuse::IsCharValidForLang(CGlbChar ch, CGlbLang language)
{
    if (!IsKeptCode(ch))
        return WUnicodeRangesFontID::Instance().IsCharValidForLang(ch, language);
    if (language != m_answeringLanguage) {
        m_codesInLanguage.fill(std::nullopt);
        m_answeringLanguage = language;
    }
    std::optional<bool>& answer = m_codesInLanguage[ch.Code()];
    if (!answer)
        answer = WUnicodeRangesFontID::Instance().IsCharValidForLang(ch, language);
    return *answer;
}

bool EntryReuse::IsFontForOtherCharSet(int typeNum, CGlbLang language)
{
    if (!m_charSetAnswer || m_charSetAnswer->typeNum != typeNum || m_charSetAnswer->language != language)
        m_charSetAnswer = CharSetAnswer{typeNum, language, MadeForOtherCharSet(typeNum, language)};
    return m_charSetAnswer->other;
}

bool CHARACTERARRAY::InsertChar(int32_t index, const TXT_Attributes& paraAttrs, const CharInsertion& insertion)
{
    if (index < 0 || index > GetCount())
        return false;

    const TXT_Attributes* given = insertion.attributes;
    const CGlbLang language = given && given->UseLangID() ? given->GetGlbLang() : insertion.language;
    CreateCharacter(index, insertion, language);

    // Applying attributes gives up the run ends, but those of the other characters still hold.
    std::vector<int32_t> runEnds = std::exchange(m_runEnds, {});
    const bool wasRTLEnabled = m_rtlEnabled;
    const bool changed = NewCharacterStyler(*this, index, paraAttrs, insertion, language).Run();
    if (m_rtlEnabled == wasRTLEnabled)
        m_runEnds = std::move(runEnds);
    if (insertion.changed)
        *insertion.changed = changed;

    GetFormatter().UpdateRunEndsAfterInsert(*this, index, m_runEnds);
    return true;
}

void CHARACTERARRAY::CreateCharacter(int32_t index, const CharInsertion& insertion, CGlbLang language)
{
    CHARACTER& character = Place(index, m_store.MakeBlank());
    character.SetGlbChar(insertion.code.Code() == 0 ? SPACE : insertion.code);
    character.SetKind(insertion.kind);
    character.SetKerning(insertion.kerning);
    character.SetRTL(insertion.rightToLeft.value_or(language.IsRTL()));
    ++GetCharInfo(kBaseEntry).refCount;

    if (m_kernInfos)
        InsertFittedKernRecord(index);
    if (index + 1 < GetCount())
        GetAt(index + 1).SetSpellState(SpellState::Unchecked);
}
