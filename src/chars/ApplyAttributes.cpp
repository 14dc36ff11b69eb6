// Every change of character formatting ends here: the character's entry is copied, the copy is changed, and the
// character goes to the entry of the table that equals it.

#include "attributes/FontTests.h"
#include "chars/CharacterArray.h"
#include "chars/Kerning.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"

#include <QmkFnt/FontManager.h>

#include <algorithm>

using QmkTxt::CharacterUse;
using QmkTxt::FontProperty;

namespace {

/// A shift or the angle.
struct Placement
{
    // The key finds the value in a style, the use tells whether a record or an entry sets it.
    QmkTxt::TypedKey<int32_t> key;
    CharacterUse use;
    void (CharacterStyle::*setUse)(bool use, bool clear);
    // Only shifts can be given as an absolute length and need converting; an angle is taken as it
    // is.
    bool isShift;
};

constexpr Placement kPlacements[] = {{Character_Angle, CharacterUse::Angle, &CharacterStyle::SetUseCharAngle, false},
                                     {Character_HShift, CharacterUse::HShift, &CharacterStyle::SetUseCharHShift, true},
                                     {Character_VShift, CharacterUse::VShift, &CharacterStyle::SetUseCharVShift, true}};

// True when the entry could be replaced by the base entry without losing anything: no own font
// values, placement, paint, attachments, language or features, and the same applied styles as the
// paragraph.
bool AddsNothingToParagraph(const CHARINFO& entry, const TXT_Attributes& paraAttrs)
{
    using Usage = CharacterPropertiesData::Usage;
    QmkTxt::CharacterUses ownUses = QmkTxt::FontUsesOf(entry.GetGlbLang());
    // The use of variable axes alone does not make an entry differ.
    ownUses.Clear(UseOf(entry.GetGlbLang(), FontProperty::VariableAxes));
    ownUses.Set({CharacterUse::Angle, CharacterUse::HShift, CharacterUse::VShift, CharacterUse::Fill,
                 CharacterUse::Outline, CharacterUse::BackFill});

    // Applied styles are compared by pointer, so two styles with equal contents still count as
    // different.
    return !entry.GetUsageFlags().HasAny(ownUses) &&
           !entry.GetPropFlags().HasAny(
               {Usage::Anchor, Usage::HotLink, Usage::EmbeddedGraphic, Usage::FieldData, Usage::LangID}) &&
           !entry.AnyUsedOpenTypeFeatures() &&
           entry.GetAppliedCharacterStyle() == paraAttrs.GetAppliedCharacterStyle() &&
           entry.GetAppliedStyleset() == paraAttrs.GetAppliedStyleset();
}

// Lets an empty anchor or link count as none, so that setting an empty string removes it.
const char16_t* UnlessEmpty(const char16_t* text)
{
    return text && *text ? text : nullptr;
}

/// Changes a copy of a character's entry as a record asks.
class EntryEditor
{
public:
    EntryEditor(CHARINFO& entry, CHARACTER& character, const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs,
                const ApplyOptions& options)
        : m_entry(entry),
          m_character(character),
          m_attrs(attrs),
          m_paraAttrs(paraAttrs),
          m_options(options),
          m_sheet(character._Paragraph().GetStyleSheet()),
          m_language(SetsLanguage() ? attrs.GetGlbLang() : character.GetGlbLang())
    {}

    // Reverting comes first and can go with any of the changes below. After it exactly one branch
    // runs: unlinking wins over dropping deleted styles, that over applying a named style, then
    // copying a whole style, and single properties come last.
    void Run()
    {
        if (m_attrs.RevertToStyle())
            m_entry.RevertToCharacterParent(m_sheet);
        if (m_attrs.UseRevertToStyleProperties())
            m_entry.RevertToCharacterStyleProperties(m_attrs.GetRevertToStyleProperties(), m_sheet);

        const Styles::StyleSpan deleted(m_attrs.GetDeletedNamedStyles());
        // An unlinked entry has its values flattened into itself, so the deleted styles need no
        // separate step in this branch.
        if (m_attrs.UseUnlinkStyles() || m_attrs.UseUnlinkCharacterStyles())
            Unlink();
        else if (!deleted.empty() && m_entry.GetStyleset().HasDependency(deleted))
            DropDependencies(deleted);
        else if (m_attrs.UseAppliedCharacterStyle() || m_attrs.UseAppliedStyleset())
            ApplyNamedStyle();
        else if ((m_attrs.UseCharacterStyle() && m_attrs.GetAppliedCharacterStyle()) ||
                 (m_attrs.UseStyleset() && m_attrs.GetAppliedStyleset()))
            CopyWholeStyle();
        else
            ApplyEachProperty();
    }

private:
    // A record that uses the language but holds a null one counts as not setting it.
    bool SetsLanguage() const { return m_attrs.UseLangID() && !m_attrs.GetGlbLang().IsNULL(); }

    void Unlink();
    void DropDependencies(Styles::StyleSpan deleted);
    void ApplyNamedStyle();
    void CopyWholeStyle();
    void ApplyEachProperty();

    void ApplyLanguage();
    void ApplyFace(CGlbLang category);
    int FaceForCharacter();
    void StoreFace(CGlbLang category, int typeNum);
    void ApplyTypeStyle(CGlbLang category);
    void ApplySize(CGlbLang category);
    void ApplyPlacement(const Placement& placement);
    void ApplyFeatures();
    void ApplyPaint();
    void ApplyAttachments();
    void ValidateWeight(CGlbLang category);

    CHARINFO& m_entry;
    CHARACTER& m_character;
    // The initializer of m_language calls SetsLanguage, which reads this reference, so it must
    // stay declared above m_language.
    const TXT_Attributes& m_attrs;
    const TXT_Attributes& m_paraAttrs;
    const ApplyOptions& m_options;
    const BvnFOM::FOMStyleSheet* const m_sheet;
    /// The character's, once the record has been applied.
    const CGlbLang m_language;
    /// The weight and the rest were chosen for the face that was asked for, and go with it.
    bool m_faceLacksCharacter = false;
};

// Flattening changes the styleset, so the substyle pointers are refreshed right after.
void EntryEditor::Unlink()
{
    m_entry.MutableStyleset().Flatten();
    m_entry.UpdateSubstyleCache();
}

// Values that came from a deleted style are kept as the entry's own, so the character looks the
// same afterwards.
void EntryEditor::DropDependencies(Styles::StyleSpan deleted)
{
    for (Styles::Style* style : {&m_entry.GetCharacterStyle(), &m_entry.MutableStyleset()}) {
        if (style->HasDirectDependency(deleted))
            style->RemoveDependency(deleted, /*keepValues=*/true);
    }
    m_entry.UpdateSubstyleCache();
}

// A character style takes precedence when the record applies both kinds; the styleset is then
// ignored here.
void EntryEditor::ApplyNamedStyle()
{
    if (m_attrs.UseAppliedCharacterStyle()) {
        // Own properties would hide those of the new style, so they go before it is set.
        m_entry.GetCharacterStyle().ClearAllProperties();
        m_entry.SetAppliedCharacterStyle(m_attrs.GetAppliedCharacterStyle());
        m_entry.SetUseAppliedCharacterStyle(true);
    } else {
        // A styleset replaces the whole entry style, not just its parent.
        m_entry.ResetStyle(m_attrs.GetAppliedStyleset());
        m_entry.SetUseAppliedStyleset(true);
    }
    m_entry.ClearCharacterStyleCache();
    // Every character attribute is marked as used, so that the style's values win over the
    // paragraph's.
    m_entry.EnableAllCharacterStyleAttributes(true);
    m_entry.BuildCharacterFillAndOutlinesFromStyle(m_sheet, /*all=*/true, /*forceBackFill=*/true);
}

// The language, and the graphic or field that the character stands for, are no part of a style.
void EntryEditor::CopyWholeStyle()
{
    // The styleset is reset before the character part is assigned; the other way round, the reset
    // would undo the copy.
    if (m_attrs.UseStyleset())
        m_entry.ResetStyle(m_attrs.GetAppliedStyleset());
    m_entry.CharacterStyle::operator=(m_attrs);
    m_entry.UpdateSubstyleCache();
    m_entry.ClearCharacterStyleCache();
    m_entry.EnableAllCharacterStyleAttributes(true);
    // Assigning the character style does not bring these along, so they are applied from the
    // record separately.
    ApplyLanguage();
    ApplyAttachments();
}

void EntryEditor::ApplyEachProperty()
{
    // The record names no style, or it would have been copied whole.
    if (m_attrs.UseCharacterStyle())
        m_entry.SetAppliedCharacterStyle(nullptr);
    if (m_attrs.UseStyleset()) {
        // The record asks for a styleset but names none, so the entry is cut loose from its
        // parent.
        m_entry.MutableStyleset().SetParent(nullptr);
        m_entry.ClearCharacterStyleCache();
    }

    // The language goes first, because the face is stored under the entry's language.
    ApplyLanguage();
    // For each category the face precedes its weight and slant, which depend on it. All sizes are
    // stored before the placements, which may convert lengths by type size.
    for (const CGlbLang category : CharacterStyle::Languages) {
        ApplyFace(category);
        if (!m_faceLacksCharacter)
            ApplyTypeStyle(category);
        ApplySize(category);
    }
    for (const Placement& placement : kPlacements)
        ApplyPlacement(placement);
    ApplyFeatures();
    ApplyPaint();
    ApplyAttachments();

    // Checked after all categories are done, since a weight can only be judged against the final
    // face.
    if (m_attrs.UseWeight(m_language) || m_attrs.UseItalic(m_language)) {
        for (const CGlbLang category : CharacterStyle::Languages)
            ValidateWeight(category);
    }
}

void EntryEditor::ApplyLanguage()
{
    if (!SetsLanguage())
        return;
    m_entry.SetUseLangID(true);
    m_entry.SetGlbLang(m_language);
    // Spelling was checked for the old language, so the result no longer counts.
    m_character.SetSpellState(SpellState::Unchecked);
}

// Only the category of the character's own language is matched to the character; the faces of the
// other categories are stored as requested.
void EntryEditor::ApplyFace(CGlbLang category)
{
    if (!m_attrs.UseTypeNum(category))
        return;
    if (category.GetLangCat() != m_language.GetLangCat()) {
        StoreFace(category, m_attrs.GetTypeNum(category));
        return;
    }
    const SHAREDDATA* shared = m_character.GetContainer()->GetSharedData();
    // Vertical text may need another variant of the face. Text without shared data counts as
    // horizontal.
    const int oriented = NVKGetAlternateFarEastFont(FaceForCharacter(), shared && shared->IsVerticalText());
    // A negative answer means that there is no usable face, and the character keeps the one it has
    // stored.
    StoreFace(m_entry.GetGlbLang(), oriented >= 0 ? oriented : m_character.GetTypeNum(LookMode::Stored));
}

// The family that is asked for, in the character set of the language; or the fallback, when only that has the
// character.
int EntryEditor::FaceForCharacter()
{
    const int requested = m_attrs.GetTypeNum(m_language);
    // With a null language, or when the caller wants the font kept, there is nothing to search for
    // and the requested face is returned.
    const std::optional<LANGID> id =
        m_language.IsNULL() || m_options.keepFont ? std::nullopt : m_language.GetWinLangID();
    if (!id)
        return requested;

    const FontSearch search{.ansiWillDo = m_language.IsLatin()};
    const CGlbChar code = m_character.GetGlbChar();
    const std::optional<int> found = NVKFindFontForLanguageID(*id, requested, search);
    // If it is unknown whether the font has the character, it is taken to have it. If no font was
    // found, the request stands.
    if (!found || TXTUTL_IsCharDefinedInFont(*found, code).value_or(true))
        return found.value_or(requested);

    // Set before the fallback is tried, so that it holds even when the fallback does not help.
    m_faceLacksCharacter = true;
    const std::optional<int> fallback =
        m_options.fallbackFont > 0 ? NVKFindFontForLanguageID(*id, m_options.fallbackFont, search) : std::nullopt;
    // The test is stricter here: the fallback must be known to have the character, otherwise the
    // font found first is used.
    return fallback && TXTUTL_IsCharDefinedInFont(*fallback, code).value_or(false) ? *fallback : *found;
}

// Marks the face as used and stores it, then makes sure that a face differing from the paragraph's
// is really written.
void EntryEditor::StoreFace(CGlbLang category, int typeNum)
{
    m_entry.SetUseTypeNum(category, true);
    m_entry.SetTypeNum(category, typeNum);

    // An entry without a face answers the default one, so asking for that stores nothing, and the paragraph's would
    // show.
    if (!m_entry.HoldsFontProperty(category, FontProperty::TypeNum) && typeNum != m_paraAttrs.GetTypeNum(category))
        m_entry.UpdateFontDependentProperties(category, /*writeFont=*/true);
}

void EntryEditor::ApplyTypeStyle(CGlbLang category)
{
    // Weight and slant are copied in one step, which derives the font's dependents once for both.
    const bool weightAndItalic = m_attrs.UseWeight(category) && m_attrs.UseItalic(category);
    for (const FontProperty property : QmkTxt::kFontProperties) {
        // Face and size have steps of their own and are passed over here.
        const bool isTypeStyle = property != FontProperty::TypeNum && property != FontProperty::TypeSize;
        // The pair is written when the loop reaches the weight, and the slant is then skipped in
        // the next branch. If only one of them is used, it is copied singly.
        if (weightAndItalic && property == FontProperty::Weight) {
            m_entry.SetUseWeight(category, true);
            m_entry.SetUseItalic(category, true);
            m_entry.SetWeightAndItalic(category, m_attrs.GetWeight(category), m_attrs.GetItalic(category));
        } else if (isTypeStyle && !(weightAndItalic && property == FontProperty::Italic) &&
                   m_attrs.UseFontProperty(category, property)) {
            // The use is set before the value, as elsewhere in this class.
            m_entry.SetUseFontProperty(category, property, true);
            m_entry.CopyFontProperty(category, property, m_attrs, category);
        }
    }
}

void EntryEditor::ApplySize(CGlbLang category)
{
    if (!m_attrs.UseTypeSize(category))
        return;
    m_entry.SetUseTypeSize(category, true);
    // An increment starts from the size stored for the character itself, so characters of
    // different sizes each grow from their own.
    m_entry.SetTypeSize(category, m_attrs.GetUseIncrementFontSize()
                                      ? m_attrs.IncrementedTypeSize(m_character.GetTypeSize(LookMode::Stored, category))
                                      : m_attrs.GetTypeSize(category));
}

// Sets or adds an angle or shift. A record that does not use this placement leaves the entry
// alone.
void EntryEditor::ApplyPlacement(const Placement& placement)
{
    if (!m_attrs.GetUsageFlags().Has(placement.use))
        return;

    Styles::Style& style = m_entry.GetCharacterStyle();
    int32_t value = GetValue(m_attrs.GetCharacterStyle(), placement.key);
    // The length is converted with the entry's type size, or with the paragraph's when the entry
    // has none. This comes before adding, so that both terms are in the same unit.
    if (placement.isShift && m_attrs.GetKernIsAbsolute())
        value = ShiftOfLength(value, m_entry.TypeSizeOr(m_paraAttrs.GetTypeSize(m_character.GetGlbLang())));
    if (m_attrs.GetAddKern()) {
        // The entry's value counts only when it is marked as used, so this has to be read before
        // the use is switched on below.
        const int32_t* own = m_entry.GetUsageFlags().Has(placement.use) ? FindValue(style, placement.key) : nullptr;
        const int32_t present = own ? *own : GetValue(m_paraAttrs.GetCharacterStyle(), placement.key);
        // Adding 20 to an own value of 30 gives 50; without an own value and with 10 in the
        // paragraph it gives 30. The sum is made in 64 bits and clamped.
        value = BvnMath::ClampToInt32(int64_t{value} + present);
    }
    (m_entry.*placement.setUse)(true, /*clear=*/false);
    SetValue(style, placement.key, value);
}

// What the record holds itself becomes the entry's own, even where the entry would inherit the same.
void EntryEditor::ApplyFeatures()
{
    m_entry.CopyUsedOpenTypeFeatures(m_attrs);
    for (const Styles::PropertyKey feature : m_attrs.GetUsedOpenTypeFeatures())
        m_entry.SetOpenTypeFeature(feature, m_attrs.GetOpenTypeFeature(feature), /*enforce=*/false);
    // Automatic features are settled last, after the explicit ones are in place.
    if (m_attrs.UseCheckAutoOpenTypeFeature())
        m_entry.CheckAndApplyAutoOpenTypeFeaturesFrom(m_attrs);
}

// For fill, outline and back fill alike, a partial request copies only some properties and takes
// precedence over a full one.
void EntryEditor::ApplyPaint()
{
    if (const bool partial = m_attrs.UsePartialFillProperties(); partial || m_attrs.UseCharFill())
        m_entry.CopyCharFill(m_attrs, partial, &m_paraAttrs, m_sheet);
    if (const bool partial = m_attrs.UsePartialOutlineProperties(); partial || m_attrs.UseCharOutline())
        m_entry.CopyCharOutline(m_attrs, partial, &m_paraAttrs, m_sheet);
    if (const bool partial = m_attrs.UsePartialBackFillProperties(); partial || m_attrs.UseCharBackFill())
        m_entry.CopyCharBackFill(m_attrs, partial, &m_paraAttrs, m_sheet);
}

// An attachment that is set to nothing also loses its use flag, so the entry does not claim an
// anchor, link, graphic or field that it lacks.
void EntryEditor::ApplyAttachments()
{
    if (m_attrs.UseAnchor()) {
        m_entry.SetAnchor(UnlessEmpty(m_attrs.GetAnchor()));
        // The flag follows what the entry holds now, not what the record asked for.
        m_entry.SetUseAnchor(m_entry.GetAnchor() != nullptr);
    }
    if (m_attrs.UseHotLink()) {
        m_entry.SetHotLink(UnlessEmpty(m_attrs.GetHotLink()));
        m_entry.SetUseHotLink(m_entry.GetHotLink() != nullptr);
    }
    if (m_attrs.UseEmbeddedGraphic()) {
        m_entry.SetGraphic(m_attrs.GetGraphic());
        m_entry.SetUseEmbeddedGraphic(m_entry.GetGraphic() != nullptr);
    }
    if (m_attrs.UseFieldData()) {
        m_entry.SetFieldData(m_attrs.GetFieldData());
        m_entry.SetUseFieldData(m_entry.GetFieldData() != nullptr);
    }
}

// Replaces weight and slant by a pair that the category's face can show.
void EntryEditor::ValidateWeight(CGlbLang category)
{
    // A value is read from the entry only if it is both used and held there; otherwise the
    // paragraph's is what the character shows.
    const auto sourceOf = [&](FontProperty property) -> const CharacterStyle& {
        if (m_entry.UseFontProperty(category, property) && m_entry.HoldsFontProperty(category, property))
            return m_entry;
        return m_paraAttrs;
    };
    // Slant and weight are judged together, as a face may have a bold and an italic but no bold
    // italic.
    const uint32_t wanted = CombineItalicWeight(sourceOf(FontProperty::Italic).GetItalic(category),
                                                sourceOf(FontProperty::Weight).GetWeight(category));
    const uint32_t valid = NVKGetValidWeight(sourceOf(FontProperty::TypeNum).GetTypeNum(category), wanted,
                                             m_paraAttrs.GetWeight(category));
    // A valid pair is written only when forced, so that the entry does not gain values of its own
    // without need.
    if (valid == wanted && !m_options.force)
        return;

    const auto [italic, weight] = SplitItalicWeight(valid);
    m_entry.SetUseItalicAndWeight(category, true);
    // The slant is stored without an update and the weight with one, so the dependents are derived
    // once, from the finished pair.
    m_entry.SetItalicUpdate(category, italic, /*update=*/false);
    m_entry.SetWeightUpdate(category, weight, /*update=*/true);
}

} // namespace

// A character on the base entry has nothing of its own to edit. This builds an entry that states
// the paragraph's character values openly, so that a record can change some and the rest stay.
std::unique_ptr<CHARINFO> CHARACTERARRAY::SpellOutBaseEntry(const TXT_Attributes& paraAttrs) const
{
    auto entry = std::make_unique<CHARINFO>();
    entry->ResetStyle(paraAttrs.GetAppliedStyleset());
    entry->CopyCharacterPropertiesFrom(paraAttrs, nullptr, /*remapStyle=*/true);
    entry->SetUseEverything(/*skipExtras=*/true, /*withDecorations=*/false);
    entry->SetUsePartialFillProperties(true);
    entry->SetUsePartialOutlineProperties(true);
    entry->SetUsePartialBackFillProperties(true);
    entry->SetUseLangID(true);
    // The language comes from the base entry, not from the paragraph's attributes.
    entry->SetGlbLang(GetEntryLanguage(kBaseEntry));
    return entry;
}

// Gives one character the record's formatting. False means that no entry could be found or added,
// and the character then keeps its old one.
bool CHARACTERARRAY::ApplyAttributes(int32_t index, const TXT_Attributes& attrs, const TXT_Attributes& paraAttrs,
                                     const ApplyOptions& options)
{
    // Such a record has nothing for the characters, which counts as success.
    if (attrs.ApplyOnlyToParagraphStyleNotToCharacters())
        return true;
    // Run ends depend on which entry each character uses, and that is about to change.
    ClearRunEnds();

    CHARACTER& character = GetAt(index);
    // The style index must be valid before it is compared and used to fetch the entry.
    RepairStyleIndex(character);
    // Several characters can share one entry, so a copy is edited; changing it in place would
    // reformat them all.
    std::unique_ptr<CHARINFO> entry = character.GetStyleIndex() == kBaseEntry
                                          ? SpellOutBaseEntry(paraAttrs)
                                          : std::make_unique<CHARINFO>(character.GetOwnEntry());
    EntryEditor(*entry, character, attrs, paraAttrs, options).Run();

    const int32_t styleIndex = FindOrAddCharInfo(std::move(entry), paraAttrs);
    if (styleIndex < 0)
        return false;
    SetCharStyleIndex(index, styleIndex);
    return true;
}

// Finds an equal entry or adds this one. Cheap tests come first, and the paragraph is spelled out
// only when nothing in the table matched.
int32_t CHARACTERARRAY::FindOrAddCharInfo(std::unique_ptr<CHARINFO> entry, const TXT_Attributes& paraAttrs)
{
    if (AddsNothingToParagraph(*entry, paraAttrs) || GetCharInfo(kBaseEntry).IsEqual(*entry))
        return kBaseEntry;

    entry->knownHash = entry->Hash();
    // The base entry was compared above, so the search starts after it.
    for (int32_t i = kBaseEntry + 1; i < GetCharInfoCount(); ++i) {
        CHARINFO& candidate = GetCharInfo(i);
        if (candidate.IsFree())
            continue;
        // Zero stands for a hash that has not been worked out yet; it is computed on first need
        // and kept.
        if (candidate.knownHash == 0)
            candidate.knownHash = candidate.Hash();
        // Different entries can share a hash, so equal hashes are confirmed by a full comparison.
        if (candidate.knownHash == entry->knownHash && candidate.IsEqual(*entry))
            return i;
    }

    const std::unique_ptr<CHARINFO> base = SpellOutBaseEntry(paraAttrs);
    // Naming the axes that the paragraph has anyway makes no difference.
    base->SetUseVariableAxesProperties(base->GetGlbLang(), entry->UseVariableAxesPropertiesForOwnLang());
    // An entry that states only what the paragraph says anyway goes back to the base entry, which
    // keeps the table small and lets the character follow later paragraph changes.
    if (entry->IsEqual(*base))
        return kBaseEntry;

    UpdateCharInfoFontData(*entry, paraAttrs);
    // No character uses the new entry yet; the count starts at zero whatever the copied entry had.
    entry->refCount = 0;
    return AddCharInfo(std::move(entry));
}
