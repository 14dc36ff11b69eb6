// The attribute record as a value, and its groups of use flags.

#include <QmkTxt/Attributes.h>

#include "attributes/ParagraphGroups.h"

#include <BvnInternationalization/Keyboard.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/DuplicationContext.h>

using namespace QmkTxt;

TXT_Attributes::TXT_Attributes()
{
    // Records are copied far more often than changed, and none is the parent of another style.
    m_styleset.AllowSharedSubstyles();
    // The three substyle pointers are in place before Clear resets the parts that are kept in
    // those substyles.
    TXT_Attributes::UpdateSubstyleCache();
    Clear();
}

// The bases start out empty and CopyFrom fills them. The copy needs a styleset and substyle
// pointers of its own first, because the source's pointers lead into the source's styleset.
TXT_Attributes::TXT_Attributes(const TXT_Attributes& other) : CharacterProperties(), ParagraphStyle(), FrameStyle()
{
    m_styleset.AllowSharedSubstyles();
    TXT_Attributes::UpdateSubstyleCache();
    CopyFrom(other, nullptr);
}

TXT_Attributes& TXT_Attributes::operator=(const TXT_Attributes& other)
{
    // Without a duplication context the style dependencies are taken over as they are and not
    // remapped.
    CopyFrom(other, nullptr);
    return *this;
}

TXT_Attributes::~TXT_Attributes() = default;

// Points the three cached style pointers at the substyles of this record's own styleset, creating
// those that do not exist yet, so none of them is null afterwards. The pointers lead into
// m_styleset, so they have to be looked up again after a change that may replace its substyles.
void TXT_Attributes::UpdateSubstyleCache()
{
    const auto substyle = [this](Styles::PropertyKey category) {
        return &m_styleset.GetOrCreateSubstyle(category, category);
    };
    m_characterStyle = substyle(GetCharacterStyleCategoryName());
    m_paragraphStyle = substyle(GetParagraphStyleCategoryName());
    m_frameStyle = substyle(GetFrameStyleCategoryName());
}

void TXT_Attributes::CopyFrom(const TXT_Attributes& other, IDuplicationContext* context)
{
    // The styleset is remapped once, as a whole. Its parent comes first, so that the parts are placed as the source's
    // are and may share what lies below them.
    constexpr bool kRemapPart = false;
    m_styleset.SetParent(other.GetAppliedStyleset());
    CopyCharacterPropertiesFrom(other, context, kRemapPart);
    ParagraphStyle::CopyFrom(other, context, kRemapPart);
    FrameStyle::CopyFrom(other, context, kRemapPart);
    // Remapping waits until the three parts are copied, since it works on the styleset with its
    // contents. Without a context the step is skipped.
    if (context)
        context->RemapStyleDependencies(&m_styleset, true);

    m_options = other.m_options;
    // Replaces the pointer that the line above has just copied with the one that the source's
    // getter answers.
    m_options.farEastRules = other.GetFEProhibitedRules();
    m_deletedNamedStyles = other.m_deletedNamedStyles;
    m_revertPaths = other.m_revertPaths;
    m_forceAmbiguous = other.m_forceAmbiguous;
}

void TXT_Attributes::Clear()
{
    m_options = {};
    // The parent goes as well as the record's own values. Otherwise a cleared record would still
    // take values from the applied styleset.
    m_styleset.SetParent(nullptr);
    CharacterProperties::Clear();
    ParagraphStyle::Clear();
    FrameStyle::Clear();
    m_forceAmbiguous.clear();
}

void TXT_Attributes::SetRevertToStyleProperties(const PropertyPaths& paths)
{
    m_revertPaths = paths;
    // The flag follows the list: an empty list of paths switches the request off, so callers need
    // no separate call for that.
    m_options.flags.Set(Option::RevertToStyleProperties, !m_revertPaths.empty());
}

int32_t TXT_Attributes::GetFrameWidth() const
{
    // A width of 0 stands for "not set here" and lets the width of the style through.
    return m_options.frameWidth != 0 ? m_options.frameWidth : GetStyleWidth();
}

int32_t TXT_Attributes::IncrementedTypeSize(int32_t size) const
{
    // The sum is made in 64 bits because size and increment may both be large. For example,
    // 2147483647 + 10 gives 2147483657, which ClampToInt32 brings back to 2147483647 and the outer
    // clamp to kMaxTypeSize. A 32-bit sum would overflow before it could be clamped.
    const int64_t sum = int64_t{size} + BvnMath::TruncateToInt32(GetIncrementFontSize());
    return std::clamp(BvnMath::ClampToInt32(sum), kMinTypeSize, kMaxTypeSize);
}

void TXT_Attributes::EnableAllCharAttrs(bool enable)
{
    SetUseAnchor(enable);
    SetUseHotLink(enable);
    SetUseEmbeddedGraphic(enable);
    SetUseFieldData(enable);
    SetUseLangID(enable);
    SetUseRangeKern(enable);
    EnableAllCharacterStyleAttributes(enable);
}

void TXT_Attributes::EnableAllArtisticParaAttrs(bool enable)
{
    constexpr ParagraphUseFlags kOthers{ParagraphUse::Justify, ParagraphUse::InterLineSpacing,
                                        ParagraphUse::SpacingMethod, ParagraphUse::Underlines, ParagraphUse::Direction};
    SetParagraphUseFlags(kHorizontalSpacingUses | kOthers, enable);
}

void TXT_Attributes::EnableAllParaAttrs(bool enable, bool skipArtistic)
{
    if (!skipArtistic)
        EnableAllArtisticParaAttrs(enable);
    // Direction stands in this list and in the artistic one, so it is switched even when
    // skipArtistic leaves the others alone.
    constexpr ParagraphUseFlags kOthers{ParagraphUse::BeforeParaSpacing, ParagraphUse::AfterParaSpacing,
                                        ParagraphUse::Hyphenation, ParagraphUse::Direction};
    SetParagraphUseFlags(kSpacingLimitUses | kTabUses | kDropCapUses | kListUses | kIndentUses | kOthers, enable);
    // Enabling takes effect only where a Far East keyboard is installed, and disabling works
    // everywhere. EnableAllStreamAttrs sets the same flag without asking for the keyboard.
    SetUseFEProhibitedRules(enable && WGlbKeyBoard::Instance().IsFarEastKeyBoardInstalled());
}

void TXT_Attributes::EnableAllFrameAttrs(bool enable)
{
    SetFrameUseFlags({FrameUse::FrameMargin, FrameUse::Columns, FrameUse::VJustify, FrameUse::ColumnCount}, enable);
}

void TXT_Attributes::EnableAllStreamAttrs(bool enable)
{
    m_options.flags.Set({Option::Formatter, Option::RasterOverRide, Option::RenderNonPrintingChars}, enable);
    SetFrameUseFlags({FrameUse::HotelText, FrameUse::FEVerticalText}, enable);
    SetUseFEProhibitedRules(enable);
}

// Covers what a style can hold. Anchor, hot link, embedded graphic, field data and language keep
// their flags, which is why this does not go through EnableAllCharAttrs.
void TXT_Attributes::EnableAllStyleAttrs(bool enable)
{
    SetUseRangeKern(enable);
    EnableAllCharacterStyleAttributes(enable);
    EnableAllParaAttrs(enable, /*skipArtistic=*/false);
    EnableAllFrameAttrs(enable);
}

void TXT_Attributes::EnableAllAttrs(bool enable)
{
    EnableAllCharAttrs(enable);
    EnableAllParaAttrs(enable, /*skipArtistic=*/false);
    EnableAllFrameAttrs(enable);
    // Comes after the paragraph group and so has the last word on the prohibited rules: with
    // `enable` set they end up in use even without a Far East keyboard.
    EnableAllStreamAttrs(enable);
}

bool TXT_Attributes::AnyCharAttrsEnabled() const
{
    constexpr CharacterUses kStyleUses{
        CharacterUse::AppliedStyle,   CharacterUse::Angle,          CharacterUse::HShift,   CharacterUse::VShift,
        CharacterUse::Fill,           CharacterUse::Outline,        CharacterUse::BackFill, CharacterUse::PartialFill,
        CharacterUse::PartialOutline, CharacterUse::PartialBackFill};
    // An applied styleset counts as a change of characters here, and the paragraph and frame tests
    // below count it too. One record that applies a styleset therefore answers true to all three.
    return AnyFontInfoAttrsEnabled() || GetUsageFlags().HasAny(kStyleUses) ||
           GetPropFlags().HasAny({Usage::Anchor, Usage::HotLink, Usage::EmbeddedGraphic, Usage::FieldData,
                                  Usage::LangID, Usage::AppliedStyleset}) ||
           UseRangeKern() || UseUnlinkCharacterStyles() || AnyOpenTypeAttrsEnabled();
}

bool TXT_Attributes::AnyFontInfoAttrsEnabled() const
{
    return UsesLanguageCharacterProperties() || GetUseIncrementFontSize();
}

bool TXT_Attributes::AnyOpenTypeAttrsEnabled() const
{
    return UseCheckAutoOpenTypeFeature() || AnyUsedOpenTypeFeatures();
}

bool TXT_Attributes::AnySpacingAttrsEnabled() const
{
    return GetParagraphUseFlags().HasAny(kSpacingUses);
}

bool TXT_Attributes::AnyParaAttrsEnabled(bool skipLevels, bool skipDropCap) const
{
    // This is a copy of the flags, so the bits cleared below are left out of the answer but stay
    // set in the record. SelectedLevels alone does not count as a change of paragraphs.
    ParagraphUseFlags uses = GetParagraphUseFlags();
    uses.Clear(ParagraphUse::SelectedLevels);
    // The left margin is left out together with the list values. A record whose paragraph flags
    // are just a list value and LeftMargin thus has none left to count when levels are skipped.
    if (skipLevels)
        uses.Clear(kListUses | ParagraphUse::LeftMargin);
    if (skipDropCap)
        uses.Clear(kDropCapUses);
    return uses.Any() || UseAppliedStyleset() || UseUnlinkParagraphStyles() || GetUseIncrementLevelIndent();
}

bool TXT_Attributes::AnyFrameAttrsEnabled() const
{
    // Requests to unlink or to revert count even when the record carries no frame value, because
    // they change what a frame takes from its styles.
    return GetFrameUseFlags().HasAny({FrameUse::AppliedFrameStyle, FrameUse::FrameMargin, FrameUse::Columns,
                                      FrameUse::VJustify, FrameUse::PartialFrameFill, FrameUse::BaselineGridSpacing}) ||
           UseFrameFill() || UseFrameOutline() || UseAppliedStyleset() ||
           m_options.flags.HasAny({Option::UnlinkStyles, Option::UnlinkFrameStyles, Option::RevertToStyle,
                                   Option::RevertToStyleProperties});
}

bool TXT_Attributes::AnyStreamAttrsEnabled() const
{
    return UseFormatter() || UseRasterOverRide() || UseRenderNonPrintingChars() || UseHotelText() ||
           UseFEVerticalText() || UseFEProhibitedRules();
}

bool TXT_Attributes::AnyAttrsEnabled() const
{
    // One group in use is enough, and the tests stop at the first that answers true. Nothing is
    // skipped here, so a record that changes only list levels or a drop cap counts too.
    return AnyParaAttrsEnabled(/*skipLevels=*/false, /*skipDropCap=*/false) || AnyCharAttrsEnabled() ||
           AnyStreamAttrsEnabled() || AnyFrameAttrsEnabled();
}

bool TXT_Attributes::UsesAnyProperties() const
{
    // Narrower than AnyAttrsEnabled: anchors, shifts, frame values and stream options do not make
    // this true.
    return UsesLanguageCharacterProperties() || UseCharFill() || UseCharOutline() ||
           GetParagraphUseFlags().HasAny(kStyleListUses);
}
