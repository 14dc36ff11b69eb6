// What a character looks like. The text's shared attributes answer first, then the character's entry, then its
// paragraph.

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/Formatter.h"
#include "styleprops/CharacterStyleDetail.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnMath/Rounding.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/EmbeddedGraphic.h>

#include <algorithm>

using QmkTxt::CharacterUse;
using QmkTxt::FontProperty;

namespace {

using Usage = CharacterPropertiesData::Usage;
using KernInfo = CHARACTERARRAY::KernInfo;

// Only the Shown mode consults the text's shared attributes. In any other mode the null sends the
// callers on to the character's entry and then its paragraph, so the whole difference between the
// modes is made here.
const TXT_Attributes* SharedAttributes(const CHARACTER& character, LookMode mode)
{
    return mode == LookMode::Shown ? character.GetSharedAttributes() : nullptr;
}

// A bullet keeps its own font, which is often the only one that has its symbol.
const TXT_Attributes* SharedAttributesUnlessBullet(const CHARACTER& character, LookMode mode)
{
    return character.IsBullet() ? nullptr : SharedAttributes(character, mode);
}

// The base entry counts as having no opinion. Its null makes the font, placement and paint lookups
// go on to the paragraph, whatever the base entry itself holds. Functions that call GetOwnEntry
// directly do not get this filter.
const CHARINFO* EntryUnlessBase(const CHARACTER& character)
{
    return character.GetStyleIndex() != CHARACTERARRAY::kBaseEntry ? &character.GetOwnEntry() : nullptr;
}

/// The sources of a character's font properties for one language.
class FontSources
{
public:
    // Resolves the three sources once, so that several properties can be asked of one object. It
    // keeps pointers and a reference, not copies, and so must not be held while the attributes
    // change. When no language is asked for, the language of the character's entry is used.
    FontSources(const CHARACTER& character, LookMode mode, CHARACTER::ForLanguage language)
        : m_shared(SharedAttributes(character, mode)),
          m_entry(EntryUnlessBase(character)),
          m_paragraph(character.GetParagraphAttributes()),
          m_language(language ? *language : character.GetGlbLang()),
          m_bullet(character.IsBullet())
    {}

    // Shared attributes count only for properties they flag as set for this language, and for a
    // bullet only the size gets through. If they set both size and weight, a bullet takes the
    // shared size but finds its weight in its entry or paragraph.
    bool IsShared(FontProperty property) const
    {
        return m_shared && (!m_bullet || property == FontProperty::TypeSize) &&
               m_shared->UseFontProperty(m_language, property);
    }

    // Does not go through Resolve, because the entry's typeface is read with the entry's own
    // language. Finding the property only proves that the entry has a typeface. An English entry
    // with a typeface therefore answers with its English one even when a far-east language is
    // asked for, while the paragraph is asked in the requested language.
    int TypeNum() const
    {
        if (IsShared(FontProperty::TypeNum))
            return m_shared->GetTypeNum(m_language);
        if (FindInEntry(FontProperty::TypeNum))
            return m_entry->GetTypeNum(m_entry->GetGlbLang());
        return m_paragraph.GetTypeNum(m_language);
    }

    int32_t TypeSize() const { return Resolve(FontProperty::TypeSize, &CharacterStyle::GetTypeSize); }
    uint32_t Weight() const { return Resolve(FontProperty::Weight, &CharacterStyle::GetWeight); }
    bool Italic() const { return Resolve(FontProperty::Italic, &CharacterStyle::GetItalic); }
    UNDERLINE Underline() const { return Resolve(FontProperty::Underline, &CharacterStyle::GetUnderline); }
    OVERLINE Overline() const { return Resolve(FontProperty::Overline, &CharacterStyle::GetOverline); }
    STRIKEOUT StrikeOut() const { return Resolve(FontProperty::Strikeout, &CharacterStyle::GetStrikeOut); }
    SCRIPT Script() const { return Resolve(FontProperty::Script, &CharacterStyle::GetScript); }
    EFFECT Effect() const { return Resolve(FontProperty::Effect, &CharacterStyle::GetEffect); }
    // The accessor returns a reference, so Value is a reference type in Resolve and the caller
    // must not keep the result past a change of the attributes.
    const VariableAxisMap& VariableAxes() const
    {
        return Resolve(FontProperty::VariableAxes, &CharacterStyle::GetVariableAxesProperty);
    }

    FONTSTYLE Style() const
    {
        // Each field is resolved by itself, so one style can mix sources, such as a weight from
        // the shared attributes with an underline from the entry. Italic and weight go in together
        // because the constructor takes them as one combined value.
        FONTSTYLE style(CombineItalicWeight(Italic(), Weight()));
        style.underline = Underline();
        style.overline = Overline();
        style.strikeOut = StrikeOut();
        style.script = Script();
        style.effect = Effect();
        return style;
    }

private:
    // An entry answers for its own language whichever one is asked for, and by what it holds, not by its flags.
    const BvnUtils::Any* FindInEntry(FontProperty property) const
    {
        if (!m_entry)
            return nullptr;
        return Styles::FindSubstyleProperty(m_entry->GetCharacterStyle(), GetLanguageCategory(m_entry->GetGlbLang()),
                                            QmkTxt::KeyOf(property));
    }

    // The shared attributes are judged by their usage flag, the entry by whether it holds the
    // property, and the paragraph answers unconditionally, so there is always a result. With a
    // shared size of 240 that is not flagged, no size in the entry and 200 in the paragraph, the
    // result is 200.
    template <typename Value>
    Value Resolve(FontProperty property, Value (CharacterStyle::*get)(CGlbLang) const) const
    {
        if (IsShared(property))
            return (m_shared->*get)(m_language);
        // Value can be a const reference, as for the variable axes, so the qualifiers are stripped
        // to name the type that is stored.
        if (const BvnUtils::Any* value = FindInEntry(property))
            return value->Get<std::remove_cvref_t<Value>>();
        return (m_paragraph.*get)(m_language);
    }

    const TXT_Attributes* m_shared;
    // Null for a character on the base entry, which leaves the answer to the shared attributes or
    // the paragraph.
    const CHARINFO* m_entry;
    const TXT_Attributes& m_paragraph;
    // The language in which the shared attributes and the paragraph are asked. Lookups in the
    // entry ignore it.
    CGlbLang m_language;
    bool m_bullet;
};

/// A shift or the angle.
struct Placement
{
    QmkTxt::TypedKey<int32_t> key;
    // The flag that shared attributes must carry for their value to count. The entry is not asked
    // for it, since holding the key is enough there.
    CharacterUse use;
    // The member of the fitted kern record that is added to the styled value, which lets one
    // function serve both shifts and the angle.
    int32_t KernInfo::*fitted;
};

constexpr Placement kHShift{Character_HShift, CharacterUse::HShift, &KernInfo::hShift};
constexpr Placement kVShift{Character_VShift, CharacterUse::VShift, &KernInfo::vShift};
constexpr Placement kAngle{Character_Angle, CharacterUse::Angle, &KernInfo::angle};

// Has no exception for bullets, unlike the font properties, so shared attributes move and turn a
// bullet too.
int32_t ResolveIntProperty(const CHARACTER& character, const Placement& placement, LookMode mode)
{
    const TXT_Attributes* shared = SharedAttributes(character, mode);
    if (shared && shared->GetUsageFlags().Has(placement.use))
        return QmkTxt::GetValue(shared->GetCharacterStyle(), placement.key);
    if (const CHARINFO* entry = EntryUnlessBase(character)) {
        // The pointer is tested, not the value, so an entry that holds 0 overrides a paragraph
        // that holds 50.
        if (const int32_t* value = QmkTxt::FindValue(entry->GetCharacterStyle(), placement.key))
            return *value;
    }
    return QmkTxt::GetValue(character.GetParagraphAttributes().GetCharacterStyle(), placement.key);
}

// Adds the styled value and the fitted one, unless the caller wants just one part. With 30 from
// the style and -12 from the record, Style gives 30, Fitted gives -12 and the sum is 18. Without a
// record the fitted part is 0.
int32_t ResolvePlacement(const CHARACTER& character, const Placement& placement, ShiftPart part, LookMode mode)
{
    const int32_t styled = part != ShiftPart::Fitted ? ResolveIntProperty(character, placement, mode) : 0;
    const CHARACTERARRAY& chars = *character.GetContainer();
    const KernInfo* record =
        part != ShiftPart::Style && chars.HasFittedKernInfo() ? chars.GetFittedKernInfo(character) : nullptr;
    // The sum is made in 64 bits so that it cannot overflow before it is clamped: 2147483000 plus
    // 1000 is 2147484000, which no longer fits in 32 bits.
    return record ? BvnMath::ClampToInt32(int64_t{styled} + record->*placement.fitted) : styled;
}

// Null leaves a fill or the outline to the paragraph.
const CharacterStyle* PaintSource(const CHARACTER& character, CharacterUse use, LookMode mode)
{
    // The flag decides, not the pointer behind it. A source that flags a fill but holds none is
    // still returned, so its lack of a fill hides the paragraph's.
    if (const TXT_Attributes* shared = SharedAttributes(character, mode); shared && shared->GetUsageFlags().Has(use))
        return shared;
    const CHARINFO* entry = EntryUnlessBase(character);
    return entry && entry->GetUsageFlags().Has(use) ? entry : nullptr;
}

// Returns a reference because the paragraph always ends the search. The base entry is asked here
// like any other, unlike in PaintSource.
const CharacterProperties& AttachmentSource(const CHARACTER& character, Usage usage, LookMode mode)
{
    if (const TXT_Attributes* shared = SharedAttributes(character, mode); shared && shared->GetPropFlags().Has(usage))
        return *shared;
    if (const CHARINFO& entry = character.GetOwnEntry(); entry.GetPropFlags().Has(usage))
        return entry;
    return character.GetParagraphAttributes();
}

bool IsRightToLeftEnd(const CHARACTER& character)
{
    return character.IsRTL() && character.GetContainer()->IsSentinel(character);
}

// The sentinel of right-to-left text reads ownMetrics and every other character reads metrics.
// GetFontMetric4 makes the opposite choice with the same test, so the two have to be changed
// together.
const CharInfoMetrics& MetricsOf(const CHARACTER& character)
{
    const CHARINFO& entry = character.GetOwnEntry();
    return IsRightToLeftEnd(character) ? entry.ownMetrics : entry.metrics;
}

// A missing outline and one of type None both draw nothing and count as alike. A missing outline
// never matches one that draws. Two handles of which at least one draws are alike only when they
// share their outline.
bool DrawAlike(const WOutlineHandle* a, const WOutlineHandle* b)
{
    const auto drawsNothing = [](const WOutlineHandle* outline) {
        return !outline || outline->GetPLMType() == PlmOutlineType::None;
    };
    return (drawsNothing(a) && drawsNothing(b)) || (a && b && a->SharesOutlineWith(*b));
}

} // namespace

const TXT_Attributes* CHARACTERARRAY::GetSharedAttributes() const
{
    return m_sharedData ? m_sharedData->SharedAttributes() : nullptr;
}

// An override replaces the owner's attributes as a whole. Nothing is merged, so a property that it
// leaves unset is not looked up in the owner's attributes here.
const TXT_Attributes& CHARACTERARRAY::GetParagraphAttributes() const
{
    return m_attributesOverride ? *m_attributesOverride : m_owner->GetAttributes();
}

const TXT_Attributes* CHARACTER::GetSharedAttributes() const
{
    return m_container->GetSharedAttributes();
}

// Characters with the same style index get the same entry. The reference is writable even from a
// const character, so a change made through it shows in all of them.
CHARINFO& CHARACTER::GetOwnEntry() const
{
    return m_container->GetCharInfo(GetStyleIndex());
}

const TXT_Attributes& CHARACTER::GetParagraphAttributes() const
{
    return m_container->GetParagraphAttributes();
}

// The language comes from the entry alone, the base entry included. Neither shared attributes nor
// the paragraph can change it, which is why there is no look mode to pass.
CGlbLang CHARACTER::GetGlbLang() const
{
    return m_container->GetEntryLanguage(GetStyleIndex());
}

int CHARACTER::GetTypeNum(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).TypeNum();
}

int32_t CHARACTER::GetTypeSize(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).TypeSize();
}

uint32_t CHARACTER::GetWeight(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).Weight();
}

bool CHARACTER::GetItalic(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).Italic();
}

UNDERLINE CHARACTER::GetUnderline(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).Underline();
}

OVERLINE CHARACTER::GetOverline(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).Overline();
}

STRIKEOUT CHARACTER::GetStrikeOut(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).StrikeOut();
}

SCRIPT CHARACTER::GetScript(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).Script();
}

EFFECT CHARACTER::GetEffect(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).Effect();
}

const VariableAxisMap& CHARACTER::GetVariableAxes(LookMode mode, ForLanguage lang) const
{
    return FontSources(*this, mode, lang).VariableAxes();
}

int32_t CHARACTER::GetCharHShift(ShiftPart part, LookMode mode) const
{
    return ResolvePlacement(*this, kHShift, part, mode);
}

int32_t CHARACTER::GetCharVShift(ShiftPart part, LookMode mode) const
{
    return ResolvePlacement(*this, kVShift, part, mode);
}

int32_t CHARACTER::GetCharAngle(ShiftPart part, LookMode mode) const
{
    return ResolvePlacement(*this, kAngle, part, mode);
}

// The metrics are read from the entry and not resolved through the sources, so shared attributes
// have no part in them.
int32_t CHARACTER::GetFontMetric0() const
{
    return MetricsOf(*this).ascent;
}

int32_t CHARACTER::GetFontMetric1() const
{
    return MetricsOf(*this).descent;
}

int32_t CHARACTER::GetFontMetric2() const
{
    return MetricsOf(*this).hyphenWidth;
}

int32_t CHARACTER::GetFontMetric3() const
{
    return MetricsOf(*this).spaceWidth;
}

int32_t CHARACTER::GetFontMetric4() const
{
    // Deliberately from the other set than the rest.
    const CHARINFO& entry = GetOwnEntry();
    return (IsRightToLeftEnd(*this) ? entry.metrics : entry.ownMetrics).leaderWidth;
}

FONTSTYLE CHARACTER::GetFontStyle(LookMode mode, ForLanguage lang) const
{
    FONTSTYLE style;
    BuildFontStyle(style, mode, lang);
    return style;
}

// The result tells whether any field of the style came from the shared attributes. A shared
// typeface alone gets the style validated but still returns false.
bool CHARACTER::BuildFontStyle(FONTSTYLE& style, LookMode mode, ForLanguage lang) const
{
    // These are the fields that FontSources::Style fills. A field added there has to be listed
    // here too, or its coming from the shared attributes would go unnoticed.
    constexpr FontProperty kStyleFields[] = {FontProperty::Weight,   FontProperty::Italic,    FontProperty::Underline,
                                             FontProperty::Overline, FontProperty::Strikeout, FontProperty::Script,
                                             FontProperty::Effect};
    const FontSources sources(*this, mode, lang);
    style = sources.Style();

    // A face and a weight from different sources were never checked against each other.
    const bool styleIsShared =
        std::ranges::any_of(kStyleFields, [&](FontProperty field) { return sources.IsShared(field); });
    // Shown can be named outright, because in any other mode there are no shared attributes and
    // neither condition can hold.
    if (styleIsShared || sources.IsShared(FontProperty::TypeNum))
        NVKValidateFontStyle(GetTypeNum(LookMode::Shown), style);
    return styleIsShared;
}

uint32_t CHARACTER::GetCodePage(LookMode mode) const
{
    // Zero stands for a font whose code page could not be found.
    return NVKGetCodePage(GetTypeNum(mode)).value_or(0);
}

uint32_t CHARACTER::GetUnvalidatedCodePage(LookMode mode) const
{
    return NVKGetUnvalidatedCodePage(GetTypeNum(mode)).value_or(0);
}

std::vector<opentype_feature_record> CHARACTER::GetOpenTypeFeatureRecords() const
{
    std::vector<opentype_feature_record> records;
    GetParagraphAttributes().GetOpenTypeFeatureRecords(GetOwnEntry(), records);
    return records;
}

// Looks at the entry and then the paragraph, never at the shared attributes, and asks the base
// entry like any other. The key must name a property stored as int32_t, as whichever value is
// found is read as that type.
int32_t CHARACTER::GetIntProperty(Styles::PropertyKey key) const
{
    const BvnUtils::Any* own = GetOwnEntry().GetCharacterStyle().FindOwnProperty(key);
    return (own ? *own : GetParagraphAttributes().GetCharacterStyle().GetProperty(key)).Get<int32_t>();
}

WFillHandle* CHARACTER::GetFill(LookMode mode) const
{
    const CharacterStyle* source = PaintSource(*this, CharacterUse::Fill, mode);
    return source ? source->GetCharFill() : GetParagraphAttributes().GetCharFill();
}

WOutlineHandle* CHARACTER::GetOutline(LookMode mode) const
{
    const CharacterStyle* source = PaintSource(*this, CharacterUse::Outline, mode);
    return source ? source->GetCharOutline() : GetParagraphAttributes().GetCharOutline();
}

WFillHandle* CHARACTER::GetBackFill(LookMode mode) const
{
    if (const CharacterStyle* source = PaintSource(*this, CharacterUse::BackFill, mode))
        return source->GetCharBackFill();
    // The paragraph's back fill reaches its characters only when the formatter works that way.
    // Otherwise null means that the character has none.
    return m_container->GetFormatter().UsesParagraphBackFill() ? GetParagraphAttributes().GetCharBackFill() : nullptr;
}

WFillHandle* CHARACTER::GetHighlightFill() const
{
    const SHAREDDATA* shared = m_container->GetSharedData();
    if (!shared)
        return nullptr;
    // A hot link goes before an anchor when a character has both. If the link highlight is absent
    // or uses no fill, the anchor still gets its turn. The fill stays owned by the shared data.
    if (const auto& link = shared->hotLinkHighlight; link && link->useFill && GetHotLink(LookMode::Shown))
        return link->fill.get();
    if (const auto& anchor = shared->anchorHighlight; anchor && anchor->useFill && GetAnchor(LookMode::Shown))
        return anchor->fill.get();
    return nullptr;
}

bool CHARACTER::HasSameFillAndOutline(const CHARACTER& other) const
{
    // The stored look is compared, so characters that differ only beneath the shared attributes
    // still count as different.
    constexpr LookMode kMode = LookMode::Stored;
    const auto sameFill = [](const WFillHandle* a, const WFillHandle* b) {
        return QmkTxt::BothAbsentOrSame(a, b, &WFillHandle::SameContentsAs);
    };
    // Characters of the same style need no lookup of their fills, so that test comes first.
    return HasSameStyle(other) ||
           (sameFill(GetFill(kMode), other.GetFill(kMode)) && DrawAlike(GetOutline(kMode), other.GetOutline(kMode)) &&
            sameFill(GetBackFill(kMode), other.GetBackFill(kMode)));
}

const char16_t* CHARACTER::GetAnchor(LookMode mode) const
{
    return AttachmentSource(*this, Usage::Anchor, mode).GetAnchor();
}

const char16_t* CHARACTER::GetHotLink(LookMode mode) const
{
    return AttachmentSource(*this, Usage::HotLink, mode).GetHotLink();
}

const EmbeddedGraphic* CHARACTER::GetGraphic() const
{
    const CHARINFO& entry = GetOwnEntry();
    // A graphic comes only from the entry and only with its flag set. The paragraph is never
    // asked.
    return entry.UseEmbeddedGraphic() ? entry.GetGraphic() : nullptr;
}

FieldData* CHARACTER::GetFieldData() const
{
    CHARINFO& entry = GetOwnEntry();
    return entry.UseFieldData() ? entry.GetFieldData() : nullptr;
}

SIZE CHARACTER::GetExactExtents(LookMode mode) const
{
    constexpr int64_t kUsualCapHeightInTenths = 7;

    const int32_t size = GetTypeSize(mode);
    const ScopedFont font(
        {.typeNum = GetTypeNum(mode), .style = GetFontStyle(mode), .size = size, .axes = &GetVariableAxes(mode)});
    const std::optional<CharExtents> capital = NVKGetExactCharExtents(font, CGlbChar(U'M'));
    // Without a usable top for the M, the height is taken as seven tenths of the size, rounded
    // down: a size of 245 gives 1715 / 10 = 171. The 64-bit constant keeps the product from
    // overflowing.
    const int32_t height =
        capital && capital->top > 0 ? capital->top : static_cast<int32_t>(kUsualCapHeightInTenths * size / 10);

    const EmbeddedGraphic* graphic = GetGraphic();
    // Only an embedded graphic has a width here, scaled to the height of the capitals. For
    // ordinary characters the width is 0.
    return {graphic ? (*graphic)->GetWidthForHeight(height) : 0, height};
}

Styles::Style* CHARACTER::GetAppliedStyleset(LookMode mode) const
{
    // A shared styleset that is flagged as used ends the search even when it is null. The entry
    // below has no such say: its null passes the question on to the paragraph.
    if (const TXT_Attributes* shared = SharedAttributesUnlessBullet(*this, mode);
        shared && shared->UseAppliedStyleset())
        return shared->GetAppliedStyleset();
    Styles::Style* own = GetOwnEntry().GetAppliedStyleset();
    return own ? own : GetParagraphAttributes().GetAppliedStyleset();
}

Styles::Style* CHARACTER::GetAppliedCharacterStyle(LookMode mode) const
{
    const TXT_Attributes* shared = SharedAttributesUnlessBullet(*this, mode);
    // Follows the same order as GetAppliedStyleset, with the same finality of a flagged shared
    // value.
    if (shared && shared->UseAppliedCharacterStyle())
        return shared->GetAppliedCharacterStyle();
    Styles::Style* own = GetOwnEntry().GetAppliedCharacterStyle();
    return own ? own : GetParagraphAttributes().GetAppliedCharacterStyle();
}

// A character on the base entry answers with its paragraph's styleset, where GetEntryStyleset
// would return that of the base entry itself.
const Styles::Style& CHARACTER::GetStyleset() const
{
    const CHARINFO* entry = EntryUnlessBase(*this);
    return entry ? entry->GetStyleset() : _Paragraph().GetStyleset();
}

const Styles::Style& CHARACTER::GetEntryStyleset() const
{
    return GetOwnEntry().GetStyleset();
}
