// Applying one record to many characters, some of which must not take all of it.

#include "chars/CharacterTypes.h"
#include "chars/EntrySuccessors.h"

#include <QmkFnt/FontManager.h>
#include <QmkTxt/Attributes.h>

#include <algorithm>
#include <map>

namespace {

// These categories are the slots in which a record keeps its faces. TreatmentOf asks which slots
// are in use, and Adapt fills or switches off slots accordingly.
constexpr CGlbLang kLatin = CharacterStyle::Latin;
constexpr CGlbLang kFarEast = CharacterStyle::FarEast;
constexpr CGlbLang kRTL = CharacterStyle::RTL;

/// The form in which a character gets the record.
enum class Treatment
{
    AsItIs,
    // A Latin letter gets a face in every category, whatever its language. It follows the record's far-east or
    // right-to-left face if it is set in such a font now, and else the Latin one.
    LetterInFarEastFont,
    LetterInRTLFont,
    LetterInLatinFont,
    KeepLanguage,
    /// A glyph index means nothing in another font.
    KeepFont,
};

bool IsLatinLetterOrDigit(CGlbChar code)
{
    // The test is wider than the name: a code up to the last ANSI one passes unless its type flags
    // meet kSeparatorTypes.
    return code.Code() <= GLBCHAR_LastANSI.Code() && (TXTUTL_GetCharTypeFlags(code) & kSeparatorTypes) == 0;
}

/// Nothing for a character that is treated like the one before it.
std::optional<Treatment> TreatmentOf(const CHARACTER& character, const TXT_Attributes& attrs)
{
    // This has to come first, because a glyph index is no character code and the letter test below
    // would misread it.
    if (character.GetGlbChar().IsGlyphIndex())
        return Treatment::KeepFont;

    // Standing before the language test, this also catches a Latin letter whose language is
    // right-to-left. Such a letter gets the record's faces, and the record's language is not held
    // back from it.
    if (attrs.UseTypeNum(kLatin) && IsLatinLetterOrDigit(character.GetGlbChar())) {
        const int font = character.GetTypeNum(LookMode::Stored);
        // The present font counts only if the record brings a face of that kind. With Latin and
        // far-east faces in the record, a letter now in a far-east font gets LetterInFarEastFont;
        // with a Latin face alone the same letter gets LetterInLatinFont.
        if (attrs.UseTypeNum(kFarEast) && NVKIsFarEastFont(font))
            return Treatment::LetterInFarEastFont;
        return attrs.UseTypeNum(kRTL) && NVKIsRTLFont(font) ? Treatment::LetterInRTLFont : Treatment::LetterInLatinFont;
    }

    const CGlbLang language = character.GetGlbLang();
    // A right-to-left character keeps its language whatever the record brings. A far-east one
    // keeps it only against a language that is not far-east: Japanese text stays Japanese under an
    // English record, but not under a Chinese one. A requested re-encoding overrides both.
    const bool needsItsLanguage =
        language.IsRTL() || (attrs.UseLangID() && language.IsFarEast() && !attrs.GetGlbLang().IsFarEast());
    if (needsItsLanguage && !attrs.GetReEncodeTxt().IsRequested())
        return Treatment::KeepLanguage;
    return std::nullopt;
}

void Adapt(TXT_Attributes& record, Treatment treatment)
{
    switch (treatment) {
    case Treatment::AsItIs: break;
    case Treatment::LetterInLatinFont:
        // With Latin face 7, the far-east and right-to-left slots become 7 too. The fall-through
        // is needed to switch them on, since the record may have used its Latin slot alone.
        record.SetTypeNum(kFarEast, record.GetTypeNum(kLatin));
        record.SetTypeNum(kRTL, record.GetTypeNum(kLatin));
        [[fallthrough]];
    case Treatment::LetterInFarEastFont:
    case Treatment::LetterInRTLFont:
        record.SetUseTypeNum(kFarEast, true);
        record.SetUseTypeNum(kRTL, true);
        break;
    case Treatment::KeepLanguage:
        record.SetUseLangID(false);
        record.SetGlbLang({});
        break;
    case Treatment::KeepFont:
        // Only the faces are switched off. Whatever else the record uses, such as a size or a
        // weight, still reaches the glyph.
        for (const CGlbLang category : CharacterStyle::Languages)
            record.SetUseTypeNum(category, false);
        break;
    }
}

/// A record in each of its forms, made when first asked for.
class AdaptedRecords
{
public:
    // The record is held by reference, so it must outlive this object and stay unchanged while
    // forms are being made from it.
    explicit AdaptedRecords(const TXT_Attributes& attrs) : m_attrs(attrs) {}

    const TXT_Attributes& For(Treatment treatment)
    {
        if (treatment == Treatment::AsItIs)
            return m_attrs;
        // The record is copied only when the form is new. Map nodes do not move, so a reference
        // handed out earlier stays valid when another form is added.
        const auto [place, isNew] = m_adapted.try_emplace(treatment, m_attrs);
        if (isNew)
            Adapt(place->second, treatment);
        return place->second;
    }

private:
    const TXT_Attributes& m_attrs;
    std::map<Treatment, TXT_Attributes> m_adapted;
};

// Such a record brings no face, no language and no new encoding, which are the things TreatmentOf
// looks for in it. Only then may a result be noted for later characters on the same entry.
bool TreatsAllCharactersAlike(const TXT_Attributes& attrs)
{
    return !attrs.GetReEncodeTxt().IsRequested() && !attrs.UseLangID() &&
           std::ranges::none_of(CharacterStyle::Languages, [&](CGlbLang lang) { return attrs.UseTypeNum(lang); });
}

/// What a character that returns to its paragraph's look takes along from its counterpart.
void DescribeWhatStays(TXT_Attributes& record, const CHARACTER& source, const TXT_Attributes& paraAttrs)
{
    const CGlbLang language = source.GetGlbLang();
    const int paragraphFont = paraAttrs.GetTypeNum(language);
    const std::optional<LANGID> id = language.GetWinLangID();
    // The source's font is kept for a glyph index, or when the search that starts from the
    // paragraph's font finds none for the language. A language without a Windows id gives no
    // reason to keep it.
    const bool needsOwnFont = source.GetGlbChar().IsGlyphIndex() ||
                              (id && !NVKFindFontForLanguageID(*id, paragraphFont, {.ansiWillDo = language.IsLatin()}));

    // The caller reuses one record for all its characters, so what the previous one left must go
    // first.
    record.Clear();
    record.SetUseLangID(true);
    record.SetGlbLang(language);
    record.SetUseTypeNum(language, true);
    record.SetTypeNum(language, needsOwnFont ? source.GetTypeNum(LookMode::Stored) : paragraphFont);
    record.SetUseEmbeddedGraphic(true);
    record.SetGraphic(source.GetGraphic());
    record.SetUseFieldData(true);
    record.SetFieldData(source.GetFieldData());
}

} // namespace

bool CHARACTERARRAY::ApplyAttributesToSelected(const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs,
                                               int fallbackFont)
{
    // This counts as success, and leaves the selected and applied marks as they were.
    if (attrs.ApplyOnlyToParagraphStyleNotToCharacters())
        return true;

    struct Application
    {
        int32_t oldEntry = QmkTxt::kNoIndex;
        Treatment treatment = Treatment::AsItIs;
        int32_t newEntry = QmkTxt::kNoIndex;
    };
    const ApplyOptions options{.keepFont = attrs.GetForceCharSet(), .fallbackFont = fallbackFont};
    const bool alike = TreatsAllCharactersAlike(attrs);
    AdaptedRecords records(attrs);
    EntrySuccessors successors(*this);
    // The last successful application. A run of characters with one old entry and one treatment is
    // applied once, and the rest of the run just takes the resulting entry.
    Application previous;
    Treatment treatment = Treatment::AsItIs;
    bool allApplied = true;

    for (int32_t i = 0; i < GetCount(); ++i) {
        CHARACTER& character = GetAt(i);
        // Done before the selection is tested, so that an unselected character also loses a mark
        // from an earlier application.
        character.SetApplied(false);
        if (!character.IsSelected())
            continue;
        // The index must be sound before Follow and the code below look up anything by it.
        RepairStyleIndex(character);
        if (successors.Follow(i)) {
            character.SetSelected(false);
            continue;
        }

        // The code has to change before the treatment is chosen, because a character may become or
        // cease to be a Latin letter by it.
        if (attrs.GetReEncodeTxt().IsRequested())
            ReEncodeCharacter(attrs, paraAttrs, character);
        // The variable lives outside the loop because an empty answer means the treatment of the
        // selected character before.
        treatment = TreatmentOf(character, attrs).value_or(treatment);

        const int32_t oldEntry = character.GetStyleIndex();
        // If entry 3 became entry 8 under this treatment, the next character on entry 3 goes
        // straight to 8. The old index was read beforehand because ApplyAttributes may change it.
        if (previous.oldEntry == oldEntry && previous.treatment == treatment) {
            SetCharStyleIndex(i, previous.newEntry);
        } else if (ApplyAttributes(i, records.For(treatment), paraAttrs, options)) {
            previous = Application{oldEntry, treatment, character.GetStyleIndex()};
            if (alike && treatment == Treatment::AsItIs)
                successors.Note(oldEntry, i);
        } else {
            // Forgetting the last result makes the next character go through ApplyAttributes
            // itself. The loop goes on, so one failure only turns the answer to false.
            previous = {};
            allApplied = false;
        }
    }
    return allApplied;
}

void CHARACTERARRAY::CopyFontsFrom(const CHARACTERARRAY& source)
{
    // Characters are paired by index, so with unequal counts nothing is changed.
    if (source.GetCount() != GetCount())
        return;

    const TXT_Attributes& paraAttrs = GetParagraphAttributes();
    TXT_Attributes record;
    for (int32_t i = 0; i < GetCount(); ++i) {
        const CHARACTER& counterpart = source.GetAt(i);
        const int fallbackFont = counterpart.GetTypeNum(LookMode::Stored);
        DescribeWhatStays(record, counterpart, paraAttrs);
        // Back to the base entry first, so that nothing of the old look remains under the record.
        SetCharStyleIndex(i, kBaseEntry);
        ApplyAttributes(i, record, paraAttrs, {.fallbackFont = fallbackFont});
    }
}

bool CHARACTERARRAY::ReEncodeCharacter(const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs,
                                       CHARACTER& character) const
{
    const CHARINFO& entry = character.GetOwnEntry();
    const CGlbLang language = entry.UseLangID()       ? entry.GetGlbLang()
                              : paraAttrs.UseLangID() ? paraAttrs.GetGlbLang()
                                                      : m_sentinel.GetGlbLang();
    const std::optional<uint32_t> fontPage = NVKGetCodePage(entry.TypeNumOr(paraAttrs.GetTypeNum(language)));
    const uint32_t targetPage = attrs.GetReEncodeTxt().codePage;
    const CGlbChar code = character.GetGlbChar();
    // False means that no re-encoding could be tried. True does not promise a change: the
    // character may have been left as it was.
    if (code.IsGlyphIndex() || !fontPage || targetPage == 0)
        return false;

    // A character that the font's page lacks has no bytes to read anew, and would be lost as a question mark.
    constexpr CGlbChar kStandIn(U'?');
    CGlbChar reEncoded;
    // The character is turned into bytes by its font's page and read again by the target page.
    // From page 1252 to 1251, é becomes the byte E9 and then й.
    reEncoded.SetFromMultiByte(code.GetMultiByte(*fontPage), targetPage);
    if (reEncoded.IsNull() || (reEncoded == kStandIn && code != kStandIn))
        return true;

    character.SetGlbChar(reEncoded);
    character.SetRTL(attrs.GetGlbLang().IsRTL());
    return true;
}
