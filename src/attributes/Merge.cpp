// Merging one attribute record into another.

#include <QmkTxt/Attributes.h>

#include "attributes/ParagraphGroups.h"

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnMath/Rounding.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/LevelListStyle.h>

using namespace QmkTxt;
using BvnFOM::FOMStyleSheet;

namespace {

/// Puts the setting in use when the source uses it, and tells whether it does.
bool TakeUse(TXT_Attributes& to, const TXT_Attributes& from, ParagraphUse use)
{
    const bool used = from.GetParagraphUseFlags().Has(use);
    // Flags are only ever added: one that the target already has stays on when the source does not
    // use the setting.
    if (used)
        to.SetParagraphUseFlags(use, true);
    return used;
}

// The same rule for frame settings, whose flags are held apart from the paragraph ones.
bool TakeUse(TXT_Attributes& to, const TXT_Attributes& from, FrameUse use)
{
    const bool used = from.GetFrameUseFlags().Has(use);
    if (used)
        to.SetFrameUseFlags(use, true);
    return used;
}

// Stores the value without comparing, so the target then holds it as its own even if it inherited
// the same one.
void CopyParagraphValue(TXT_Attributes& to, const TXT_Attributes& from, Styles::PropertyKey key)
{
    to.GetParagraphStyle().SetProperty(key, from.GetParagraphStyle().GetProperty(key));
}

/// A value that already reads the same is not stored: if it is inherited, it goes on following its style.
void UpdateParagraphValue(TXT_Attributes& to, const TXT_Attributes& from, Styles::PropertyKey key)
{
    if (to.GetParagraphStyle().GetProperty(key) != from.GetParagraphStyle().GetProperty(key))
        CopyParagraphValue(to, from, key);
}

// Needed after changes that bypass the bullet setters, such as clearing style properties directly;
// members derived from the style would otherwise keep their former values.
void DropBulletCaches(TXT_Attributes& attributes)
{
    attributes.BuildParagraphDependentMembersFromStyle(nullptr, /*buildDefault=*/false);
}

// Clearing the overrides lets the paragraph style show through again, and the bullet members have
// to follow at once.
void ClearParagraphOverrides(TXT_Attributes& attributes)
{
    attributes.GetParagraphStyle().ClearAllProperties();
    DropBulletCaches(attributes);
}

void MergeCharacterPaint(TXT_Attributes& to, const TXT_Attributes& from, FOMStyleSheet* sheet)
{
    // Either flag is enough to take the fill. The second argument says whether only some of its
    // properties are meant, so the rest of the target's fill can stay. Outline and back fill work
    // the same way.
    if (from.UseCharFill() || from.UsePartialFillProperties())
        to.CopyCharFill(from, from.UsePartialFillProperties(), nullptr, sheet);
    if (from.UseCharOutline() || from.UsePartialOutlineProperties())
        to.CopyCharOutline(from, from.UsePartialOutlineProperties(), nullptr, sheet);
    if (from.UseCharBackFill() || from.UsePartialBackFillProperties())
        to.CopyCharBackFill(from, from.UsePartialBackFillProperties(), nullptr, sheet);
}

void MergeParents(TXT_Attributes& to, const TXT_Attributes& from, FOMStyleSheet* sheet)
{
    if (from.UseCharacterStyle()) {
        to.SetUseCharacterStyle(true);
        // The parent is set on the style directly, so the cache has to be cleared by hand. When
        // both already have the same parent, neither is touched.
        if (to.GetAppliedCharacterStyle() != from.GetAppliedCharacterStyle()) {
            to.GetCharacterStyle().SetParent(from.GetAppliedCharacterStyle());
            to.ClearCharacterStyleCache();
        }
    }
    if (TakeUse(to, from, ParagraphUse::AppliedParagraphStyle))
        to.SetAppliedParagraphStyle(from.GetAppliedParagraphStyle(), sheet, /*buildDefaults=*/false);
    if (TakeUse(to, from, FrameUse::AppliedFrameStyle))
        to.SetAppliedFrameStyle(from.GetAppliedFrameStyle(), sheet);
    if (from.UseAppliedStyleset()) {
        to.SetUseAppliedStyleset(true);
        to.SetAppliedStyleset(from.GetAppliedStyleset(), sheet);
    }
}

void TakeFontProperty(TXT_Attributes& to, const TXT_Attributes& from, CGlbLang lang, FontProperty property)
{
    to.SetUseFontProperty(lang, property, true);
    to.CopyFontProperty(lang, property, from, lang);
}

/// Weight and slant, and the face where it is taken too, in one step, which derives the font's dependents once.
void TakeWeightAndItalic(TXT_Attributes& to, const TXT_Attributes& from, CGlbLang lang, bool withFace)
{
    // The flags are set one by one, but the values go in together through a single setter.
    to.SetUseFontProperty(lang, FontProperty::Weight, true);
    to.SetUseFontProperty(lang, FontProperty::Italic, true);
    if (withFace) {
        to.SetUseFontProperty(lang, FontProperty::TypeNum, true);
        to.SetTypeNumWeightAndItalic(lang, from.GetTypeNum(lang), from.GetWeight(lang), from.GetItalic(lang));
    } else {
        to.SetWeightAndItalic(lang, from.GetWeight(lang), from.GetItalic(lang));
    }
}

// Works language by language, and lets weight, slant and face travel together where the source
// uses them all. Every other property is taken on its own.
void MergeFonts(TXT_Attributes& to, const TXT_Attributes& from)
{
    for (const CGlbLang lang : CharacterStyle::Languages) {
        // The joint step needs both weight and slant, and the face only joins when those two are
        // there. With weight and face but no slant, each is taken separately.
        const bool weightAndItalic = from.UseWeight(lang) && from.UseItalic(lang);
        const bool withFace = weightAndItalic && from.UseTypeNum(lang);
        // Names the properties that the weight's turn in the loop takes along. If the source uses
        // face, weight, slant and underline, face and slant are skipped, weight brings all three,
        // and underline follows the ordinary way.
        const auto takenWithWeight = [&](FontProperty property) {
            return (weightAndItalic && property == FontProperty::Italic) ||
                   (withFace && property == FontProperty::TypeNum);
        };
        for (const FontProperty property : kFontProperties) {
            if (!from.UseFontProperty(lang, property) || takenWithWeight(property))
                continue;
            // A relative size builds on the size the target has, not on the source's.
            if (property == FontProperty::TypeSize && from.GetUseIncrementFontSize())
                to.SetTypeSize(lang, from.IncrementedTypeSize(to.GetTypeSize(lang)));
            else if (weightAndItalic && property == FontProperty::Weight)
                TakeWeightAndItalic(to, from, lang, withFace);
            else
                TakeFontProperty(to, from, lang, property);
        }
        // The font combination setting goes with the face, so it is overwritten, also with false,
        // only when a face is taken.
        if (from.UseTypeNum(lang))
            to.SetUseFontCombination(from.GetUseFontCombination());
    }
}

void MergeKerning(TXT_Attributes& to, const TXT_Attributes& from)
{
    // These two say how a shift is to be read, so they mean something only together with one.
    if (from.UseCharHShift() || from.UseCharVShift()) {
        to.SetAddKern(from.GetAddKern());
        to.SetKernIsAbsolute(from.GetKernIsAbsolute());
    }
    if (from.UseRangeKern()) {
        to.SetUseRangeKern(true);
        to.SetRangeKern(from.GetRangeKern());
    }
}

void UpdateLevelValues(TXT_Attributes& to, const TXT_Attributes& from, int level)
{
    // Only differing values are written, so a level that inherits an equal value goes on
    // inheriting it.
    const auto update = [&](auto key) {
        if (to.GetLevelValue(level, key) != from.GetLevelValue(level, key))
            to.SetLevelValue(level, key, from.GetLevelValue(level, key));
    };
    update(Paragraph_BulletAngle);
    update(Paragraph_BulletHShift);
    update(Paragraph_BulletVShift);
    update(Paragraph_BulletChar);
    update(Paragraph_BulletFormat);
    update(Paragraph_BulletFirstCharIndent);
    update(Paragraph_BulletFirstCharIndentIncludesBullet);
    update(Paragraph_BulletMultiColor);
    update(Paragraph_BulletHanging);
    update(Paragraph_BulletInheritFont);
    update(Paragraph_NumberInheritFont);

    // Numbering is compared by its contents. Both records must have one for this level, since both
    // pointers are dereferenced.
    const ILevelListStyle* numbering = from.GetBulletLevelListStyle(level);
    if (!to.GetBulletLevelListStyle(level)->IsEqualTo(*numbering))
        to.SetBulletLevelListStyle(level, numbering);
}

void UpdateLevelFont(TXT_Attributes& to, const TXT_Attributes& from, int level)
{
    if (to.GetBulletTypeNumProp(level) != from.GetBulletTypeNumProp(level))
        to.SetBulletTypeNum(level, from.GetBulletTypeNumProp(level));
    if (to.GetBulletWeight(level) != from.GetBulletWeight(level))
        to.SetBulletWeight(level, from.GetBulletWeight(level));

    // Plain values that share one generic getter and setter; face and weight have setters of their
    // own above.
    constexpr auto kPlainKeys = std::to_array<Styles::PropertyKey>(
        {Font_TypeSize, Font_Underline, Font_StrikeOut, Font_Overline, Font_Effect, Font_Script});
    for (const Styles::PropertyKey key : kPlainKeys) {
        if (to.GetBulletFontProperty(level, key) != from.GetBulletFontProperty(level, key))
            to.SetBulletFontProperty(level, key, from.GetBulletFontProperty(level, key));
    }
}

void UpdateLevelPaint(TXT_Attributes& to, const TXT_Attributes& from, int level)
{
    // A null paint in the source says nothing and leaves the target's in place. A given one counts
    // as new when the target has none or has one with other contents.
    const auto isNew = [](const auto* given, const auto* held) {
        return given && !(held && held->SameContentsAs(*given));
    };
    if (isNew(from.GetBulletFill(level), to.GetBulletFill(level)))
        to.CopyBulletFill(level, from);
    if (isNew(from.GetBulletOutline(level), to.GetBulletOutline(level)))
        to.CopyBulletOutline(level, from);
}

void MergeList(TXT_Attributes& to, const TXT_Attributes& from)
{
    // TakeUse stands first in the test so that the flag is set even when the lists are equal and
    // nothing is copied.
    if (TakeUse(to, from, ParagraphUse::LevelListStyle) && !to.IsLevelListStyleEqual(from)) {
        for (int level = 0; level < kListLevelCount; ++level) {
            UpdateLevelValues(to, from, level);
            UpdateLevelFont(to, from, level);
            UpdateLevelPaint(to, from, level);
        }
        // Once after all levels is enough, as nothing in the loop depends on the derived members
        // being fresh.
        DropBulletCaches(to);
    }
    if (TakeUse(to, from, ParagraphUse::LevelOn))
        UpdateParagraphValue(to, from, Paragraph_LevelOn);
    if (TakeUse(to, from, ParagraphUse::LevelIndent) && to.GetLevelIndent() != from.GetLevelIndent())
        to.SetLevelIndent(from.GetLevelIndent());
    // Copied without a condition, so a source that does not select levels also ends an earlier
    // selection.
    to.SetUseSelectedLevels(from.UseSelectedLevels());
}

void MergeParagraph(TXT_Attributes& to, const TXT_Attributes& from)
{
    // A newly applied paragraph style starts without the target's old overrides. This has to
    // happen before the source's own values are merged below, or they would be cleared as well.
    if (from.UseAppliedParagraphStyle())
        ClearParagraphOverrides(to);

    MergeList(to, from);
    // As with the list, the use flag is taken first, and a value is stored only when it reads
    // differently.
    if (TakeUse(to, from, ParagraphUse::Hyphenation) && to.GetHyphenate() != from.GetHyphenate())
        to.SetHyphenate(from.GetHyphenate());
    if (TakeUse(to, from, ParagraphUse::DropCap) && to.GetDropCap() != from.GetDropCap())
        to.SetDropCap(from.GetDropCap());
    if (TakeUse(to, from, ParagraphUse::Underlines) && !to.IsUnderlinesEqual(from))
        to.SetUnderlines(from.GetUnderlines());

    // These two are merged only here; the layout values and the direction are shared with
    // MergeParagraphOfListStyle.
    constexpr auto kOtherValues = std::to_array<ParagraphValue>({
        {ParagraphUse::DropCapOn, Paragraph_DropCap_DropCapOn},
        {ParagraphUse::Ellipsis, Paragraph_UseEllipsis},
    });
    const auto update = [&](const ParagraphValue& value) {
        if (TakeUse(to, from, value.use))
            UpdateParagraphValue(to, from, value.key);
    };
    std::ranges::for_each(kLayoutValues, update);
    std::ranges::for_each(kOtherValues, update);
    update(kDirectionValue);
}

void MergeColumns(TXT_Attributes& to, const TXT_Attributes& from)
{
    // Complete columns bring the frame width along. A bare count is looked at only when the source
    // has no complete columns.
    if (TakeUse(to, from, FrameUse::Columns)) {
        to.SetColumns(from.RecalculateColumns());
        to.SetFrameWidth(from.GetFrameWidth());
    } else if (TakeUse(to, from, FrameUse::ColumnCount)) {
        // Only the count changes: a target with 2 columns and a source count of 3 keeps the rest
        // of its own column settings.
        TXT_Columns columns = to.RecalculateColumns();
        columns.count = from.GetNumberOfColumns();
        to.SetColumns(columns);
    }
}

void MergeFrame(TXT_Attributes& to, const TXT_Attributes& from)
{
    MergeColumns(to, from);
    if (TakeUse(to, from, FrameUse::BaselineGridSpacing))
        to.SetBaselineGridSpacing(from.GetBaselineGridSpacing());
    if (TakeUse(to, from, FrameUse::VJustify))
        to.SetVJustify(from.GetVJustify());
    if (TakeUse(to, from, FrameUse::FrameMargin))
        to.SetFrameMargin(from.GetFrameMargin());
    // Frame paints are taken by their presence, without a use flag: null leaves the target's paint
    // alone. The target gets a copy, so the two records do not share a handle.
    if (const WFillHandle* fill = from.GetFrameFill())
        to.SetFrameFill(std::make_shared<WFillHandle>(*fill));
    if (const WOutlineHandle* outline = from.GetFrameOutline())
        to.SetFrameOutline(std::make_shared<WOutlineHandle>(*outline));
}

/// An East-Asian face that comes with the direction of the text is turned to match it.
void MergeVerticalText(TXT_Attributes& to, const TXT_Attributes& from)
{
    if (!TakeUse(to, from, FrameUse::FEVerticalText))
        return;
    to.SetFEVerticalText(from.GetFEVerticalText());

    constexpr CGlbLang kFarEast = CharacterStyle::FarEast;
    // Without a face from the source there is nothing to turn, and the target's own face stays as
    // it is.
    if (!from.UseTypeNum(kFarEast))
        return;
    const int turned = NVKGetAlternateFarEastFont(from.GetTypeNum(kFarEast), from.GetFEVerticalText());
    // MergeFonts has already taken the source's face by now. The turned one replaces it, and a
    // result of zero or less leaves it standing.
    if (turned > 0) {
        to.SetUseTypeNum(kFarEast, true);
        to.SetTypeNum(kFarEast, turned);
    }
}

// Shared by the full merge and by QMKSTY_MergeTextAttributes.
void MergeFormatter(TXT_Attributes& to, const TXT_Attributes& from)
{
    if (from.UseFormatter()) {
        to.SetUseFormatter(true);
        to.SetFormatterID(from.GetFormatterID());
    }
}

void MergeTextOptions(TXT_Attributes& to, const TXT_Attributes& from)
{
    MergeFormatter(to, from);
    MergeVerticalText(to, from);
    if (TakeUse(to, from, FrameUse::HotelText))
        to.SetHotelText(from.GetHotelText());
    if (from.UseRenderNonPrintingChars()) {
        to.SetUseRenderNonPrintingChars(true);
        to.SetRenderNonPrintingChars(from.GetRenderNonPrintingChars());
    }
    if (from.UseFEProhibitedRules()) {
        to.SetUseFEProhibitedRules(true);
        to.SetFEProhibitedRules(from.GetFEProhibitedRules());
    }
    // One flag covers both raster settings, so they are taken together.
    if (from.UseRasterOverRide()) {
        to.SetUseRasterOverRide(true);
        to.SetRasterOvrRdStreamAntiAlias(from.GetRasterOvrRdStreamAntiAlias());
        to.SetRasterOvrRdDPI(from.GetRasterOvrRdDPI());
    }
}

/// These say how to apply a record rather than what, so the latest record decides.
void CopyRequests(TXT_Attributes& to, const TXT_Attributes& from)
{
    // No use flag is asked for: a source without a request clears one that an earlier merge left
    // here.
    to.SetUseUnlinkStyles(from.UseUnlinkStyles());
    to.SetRevertToStyle(from.RevertToStyle());
    to.SetRevertToStyleProperties(from.GetRevertToStyleProperties());
    to.SetApplyTo(from.GetApplyTo());
}

/// A style that was just applied wins over the values that came with it. Their use flags stay.
void YieldToAppliedStyles(TXT_Attributes& to, const TXT_Attributes& from)
{
    const Styles::Style* styleset = from.UseAppliedStyleset() ? from.GetAppliedStyleset() : nullptr;
    // The styleset counts for a part only when it holds a style for that part, and not at all when
    // the source also applies a character style directly.
    const auto stylesetHas = [&](Styles::PropertyKey part) {
        return !from.UseAppliedCharacterStyle() && styleset && styleset->FindProperty(part);
    };
    if (from.UseAppliedCharacterStyle() || stylesetHas(GetCharacterStyleCategoryName()))
        to.ClearCharacterStyleOverrides();
    // A paragraph style that was applied directly is not looked at here, because MergeParagraph
    // has already cleared the old overrides for it.
    if (stylesetHas(GetParagraphStyleCategoryName()))
        ClearParagraphOverrides(to);
    if (from.UseAppliedFrameStyle() || stylesetHas(GetFrameStyleCategoryName()))
        to.GetFrameStyle().ClearAllProperties();
}

void MergeFontsOfListStyle(TXT_Attributes& to, const TXT_Attributes& from)
{
    for (const CGlbLang lang : CharacterStyle::Languages) {
        // Read before the loop, which replaces the target's size with the source's. The wide type
        // keeps the later sum from overflowing before it is clamped.
        const int64_t sizeBefore = to.GetTypeSize(lang);
        for (const FontProperty property : kFontProperties) {
            if (from.UseFontProperty(lang, property))
                TakeFontProperty(to, from, lang, property);
        }
        if (from.UseTypeSize(lang) && from.GetUseIncrementFontSize()) {
            // The increment loses its fraction and is added to the earlier size: 24 with an
            // increment of 4.5 gives 28. A sum beyond the 32-bit range ends at its limit.
            const int32_t increment = BvnMath::TruncateToInt32(from.GetIncrementFontSize());
            to.SetTypeSize(lang, BvnMath::ClampToInt32(sizeBefore + increment));
        }
    }
}

// Unlike MergeParagraph, it copies every used value without comparing, so the values become the
// target's own instead of staying inherited.
void MergeParagraphOfListStyle(TXT_Attributes& to, const TXT_Attributes& from)
{
    const auto copy = [&](const ParagraphValue& value) {
        if (TakeUse(to, from, value.use))
            CopyParagraphValue(to, from, value.key);
    };
    std::ranges::for_each(kLayoutValues, copy);
    copy(kDirectionValue);

    // The list style is taken whole, not level by level.
    if (from.UseLevelListStyle())
        to.CopyLevelListStyleFrom(from);
    if (TakeUse(to, from, ParagraphUse::Hyphenation))
        to.SetHyphenate(from.GetHyphenate());
    if (TakeUse(to, from, ParagraphUse::Underlines))
        to.SetUnderlines(from.GetUnderlines());
    if (TakeUse(to, from, ParagraphUse::DropCap))
        to.SetDropCap(from.GetDropCap());
}

} // namespace

// Lays the source over this record, setting by setting; what the source does not use mostly stays.
// The order matters: fonts come before the text options, which may turn the East-Asian face, and
// yielding to applied styles comes after all values, since values merged later would cover the
// style again.
void TXT_Attributes::Merge(const TXT_Attributes& source, FOMStyleSheet* sheet)
{
    MergeCharacterPaint(*this, source, sheet);
    MergeOpenTypeFeatures(source);
    CopyRequests(*this, source);

    // Parents come before the values that are compared with what they hand down.
    MergeAppliedCharacterStyle(source);
    MergeParents(*this, source, sheet);

    MergeFonts(*this, source);
    MergeAngleAndShifts(source);
    MergeKerning(*this, source);
    MergeParagraph(*this, source);
    MergeFrame(*this, source);
    MergeTextOptions(*this, source);
    MergeLanguage(source);

    YieldToAppliedStyles(*this, source);

    // These change the face that bullets inherit without passing through SetTypeNum.
    if (source.UseAppliedCharacterStyle() || source.UseCharacterStyle() || source.UseLangID())
        DropBulletCaches(*this);
}

void TXT_Attributes::MergeSet(const TXT_Attributes& source, FOMStyleSheet* sheet, bool dropFillsFirst)
{
    // A merge leaves paints alone where the source has none. Dropping them first makes the source
    // alone decide, so a source without a fill ends with none.
    if (dropFillsFirst) {
        SetCharFill(nullptr, nullptr);
        SetCharOutline(nullptr);
        SetCharBackFill(nullptr, nullptr);
        SetFrameFill(nullptr);
        SetFrameOutline(nullptr);
    }
    Merge(source, sheet);
    // Attachments are merged only here; a plain Merge does not take them.
    MergeAttachments(source);
}

void TXT_Attributes::ProjectLatinAccrossLangCats()
{
    for (const CGlbLang lang : {FarEast, RTL}) {
        // Read anew from Latin for each language, because the call below may replace the number,
        // and right-to-left must not start from the East-Asian result.
        int typeNum = GetTypeNum(Latin);
        // The face counts as used only if the call succeeds, though the number is stored either
        // way.
        SetUseTypeNum(lang, NVKChangeScriptForLangCat(lang.GetLangCat(), typeNum));
        SetTypeNum(lang, typeNum);

        for (const FontProperty property : kFontProperties) {
            // The face was handled above with its change of script; a plain copy would undo that.
            if (property == FontProperty::TypeNum)
                continue;
            CopyFontProperty(lang, property, *this, Latin);
            // The flag follows Latin in both directions, so a property that Latin does not use is
            // turned off here as well.
            SetUseFontProperty(lang, property, UseFontProperty(Latin, property));
        }
    }
}

// A narrower merge than TXT_Attributes::Merge: it takes fill, outline, fonts, paragraph values and
// the formatter, but no back fill, applied styles or frame settings. Neither pointer may be null.
void QMKSTY_MergeTextAttributes(TXT_Attributes* destination, const TXT_Attributes* source)
{
    TXT_Attributes& to = *destination;
    const TXT_Attributes& from = *source;
    // Only a fill marked as used as a whole is taken; partial properties are not looked at.
    if (from.UseCharFill())
        to.CopyCharFill(from, /*partial=*/false, nullptr, nullptr);
    if (from.UseCharOutline())
        to.CopyCharOutline(from, /*partial=*/false, nullptr, nullptr);
    MergeFontsOfListStyle(to, from);
    MergeParagraphOfListStyle(to, from);
    MergeFormatter(to, from);
}

// Takes out of the destination's uses what the other record uses too. Paints are removed
// altogether, while fonts and paragraph settings only lose their flags and keep their values.
// Neither pointer may be null.
void QMKSTY_ClearCommonCharacterUses(TXT_Attributes* destination, const TXT_Attributes* other)
{
    if (destination->UseCharFill() && other->UseCharFill())
        destination->SetCharFill(nullptr, nullptr);
    if (destination->UseCharOutline() && other->UseCharOutline())
        destination->SetCharOutline(nullptr);

    for (const CGlbLang lang : CharacterStyle::Languages) {
        for (const FontProperty property : kFontProperties) {
            // The destination's flag needs no test, since turning off a flag that is already off
            // changes nothing.
            if (other->UseFontProperty(lang, property))
                destination->SetUseFontProperty(lang, property, false);
        }
    }
    // The mask limits this to the uses of list styles and to LevelOn; other paragraph flags stay
    // on even when both records have them.
    destination->SetParagraphUseFlags(other->GetParagraphUseFlags() & (kStyleListUses | ParagraphUse::LevelOn), false);
}
