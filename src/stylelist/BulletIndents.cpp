// The indents of a bulleted paragraph, between today's model and those of the old format levels.

#include <algorithm>
#include <ranges>

#include <BvnMath/Rounding.h>
#include <QmkFnt/Font.h>

#include "stylelist/ConvertedProps.h"
#include "stylelist/InnerStyle.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"

using BvnMath::ClampToInt32;

namespace {

/// From this level on the gap after the bullet is stored apart from the first-line indent,
constexpr int kLevelWithBulletGap = 5;
/// from this one the bullet no longer stands at the left margin and may hang,
constexpr int kLevelWithHangingBullets = 6;
/// and from this one nothing needs converting.
constexpr int kLevelWithTodaysIndents = 7;

std::optional<int32_t> BulletWidth(const TXT_Attributes& record)
{
    const FONTSTYLE style = record.IsBulletInheritParagraphStyle(0) ? record.GetTypeStyle(record.GetGlbLang())
                                                                    : record.GetBulletTypeStyleProp(0);
    const ScopedFont font({.typeNum = record.GetBulletTypeNum(0), .style = style, .size = record.GetBulletTypeSize(0)});
    return font ? NVKGetCharWidths(font, record.GetBulletChar(0)) : std::nullopt;
}

void ToOldModel(TXT_Attributes& record, int formatLevel, int64_t bulletWidth)
{
    if (record.GetBulletFirstCharIndentIncludesBullet(0))
        record.SetBulletFirstCharIndent(0, ClampToInt32(record.GetBulletFirstCharIndent(0) - bulletWidth));
    if (formatLevel >= kLevelWithHangingBullets)
        return;

    const int32_t bulletStart = record.GetFirstLineIndent();
    const int32_t textStart = ClampToInt32(bulletWidth + record.GetBulletFirstCharIndent(0) + bulletStart);
    record.SetLeftMargin(bulletStart);
    record.SetParagraphUseFlags({ParagraphUse::LeftMargin, ParagraphUse::RightMargin}, true);
    if (formatLevel < kLevelWithBulletGap)
        record.SetFirstLineIndent(textStart);
    if (record.GetBulletHanging(0))
        record.SetRestOfLinesIndent(textStart);
}

void FromOldModel(TXT_Attributes& record, int formatLevel, int64_t bulletWidth)
{
    const int32_t bulletStart = record.GetLeftMargin();
    if (formatLevel < kLevelWithBulletGap) {
        const int32_t gap = ClampToInt32(record.GetFirstLineIndent() - bulletWidth - bulletStart);
        record.SetBulletFirstCharIndent(0, std::max(gap, 0));
    }
    if (formatLevel < kLevelWithHangingBullets) {
        record.SetFirstLineIndent(bulletStart);
        record.SetLeftMargin(0);
        if (bulletWidth + record.GetBulletFirstCharIndent(0) + bulletStart == record.GetRestOfLinesIndent()) {
            record.SetBulletHanging(0, true);
            record.SetRestOfLinesIndent(0);
        }
    }
    record.SetBulletFirstCharIndentIncludesBullet(0, false);
}

} // namespace

ConvertedProps::~ConvertedProps()
{
    for (const ConvertedProp& earlier : m_earlier | std::views::values) {
        m_bag.Release(earlier.bullet);
        m_bag.Release(earlier.indents);
    }
}

ConvertedProp ConvertedProps::Unconverted(const WInnerStyle* style) const
{
    if (!style)
        return {};
    if (const auto found = m_earlier.find(style); found != m_earlier.end())
        return found->second;
    return {style->GetOwnProperty(PropertyKind::Bullet), style->GetOwnProperty(PropertyKind::Indents)};
}

void WInnerStyle::AdjustDependentStyles(int formatLevel, Transfer transfer, ConvertedProps& converted)
{
    if (m_type != StyleType::ParagraphText || formatLevel >= kLevelWithTodaysIndents ||
        converted.m_earlier.contains(this))
        return;

    // The parent may have been converted already, and its values must not be converted twice.
    const ConvertedProp own = converted.Unconverted(this);
    const ConvertedProp parents = converted.Unconverted(m_parent);
    WPROPERTY* bullet = own.bullet ? own.bullet : parents.bullet;
    WPROPERTY* indents = own.indents ? own.indents : parents.indents;
    if (!bullet || !indents)
        return;

    TXT_Attributes record;
    bullet->ApplyToAttributes(record);
    indents->ApplyToAttributes(record);
    const std::optional<int32_t> width = record.GetLevelOn() ? BulletWidth(record) : std::nullopt;
    if (!width)
        return;
    (transfer == Transfer::Writing ? ToOldModel : FromOldModel)(record, formatLevel, *width);

    converted.m_earlier[this] = own;
    TakeConvertedProperties(record, transfer, *bullet, *indents);
}

void WInnerStyle::TakeConvertedProperties(const TXT_Attributes& record, Transfer transfer, const WPROPERTY& bullet,
                                          const WPROPERTY& indents)
{
    // The slots release nothing here: what they held stays counted in the record of conversions, which puts it back
    // after a write and releases it after a read.
    for (const WPROPERTY* model : {&bullet, &indents}) {
        std::unique_ptr<WPROPERTY> made = WPROPERTY::From(model->GetKind(), record);
        WPROPERTY* property = nullptr;
        if (model == &bullet && transfer == Transfer::Reading) {
            // The pool would answer with the unconverted bullet: it does not compare where the indent starts.
            made->SetParent(model->GetParent());
            property = Bag().Append(std::move(made));
            property->IncrementUseCount();
        } else {
            property = Bag().AddWithParent(std::move(made), model->GetParent());
        }
        property->SetSelected(true);
        m_slots[IndexOf(model->GetKind())] = property;
    }
}

void WInnerStyle::AdjustDependentStylesBeforeWriting(int formatLevel, ConvertedProps& converted)
{
    AdjustDependentStyles(formatLevel, Transfer::Writing, converted);
}

void WInnerStyle::AdjustDependentStylesAfterReading(int formatLevel, ConvertedProps& converted)
{
    AdjustDependentStyles(formatLevel, Transfer::Reading, converted);
}

void WInnerStyle::RestoreDependentStylesAfterWriting(ConvertedProps& converted)
{
    if (const auto earlier = converted.m_earlier.extract(this)) {
        SetProperty(PropertyKind::Bullet, earlier.mapped().bullet);
        SetProperty(PropertyKind::Indents, earlier.mapped().indents);
    }
}
