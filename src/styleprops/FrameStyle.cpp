/*
 * Keeps a frame's style in step with m_fill and m_outline, the handles for its fill and outline
 * substyles. A setter that is given a handle writes it into the substyle; one that is given a
 * style stores the substyle and builds the handle from it. Operations that replace or revert the
 * whole style finish by rebuilding both handles with BuildFrameFillAndOutlinesFromStyle.
 */
#include <QmkTxt/FrameStyle.h>

#include "styleprops/StyleOperations.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <QmkTxt/PaintSubstyles.h>

FrameStyle& FrameStyle::operator=(const FrameStyle& other)
{
    CopyFrom(other, nullptr, true);
    return *this;
}

// Style, use flags and handles go together; a handle left behind would still describe paint that
// the style no longer has.
void FrameStyle::Clear()
{
    GetFrameStyle().Clear();
    m_use = {};
    m_fill.reset();
    m_outline.reset();
}

// Exchanges the contents of the two styles together with the flags and handles. Frame widths take
// no part, unlike in CopyFrom.
void FrameStyle::Swap(FrameStyle& other)
{
    GetFrameStyle().SwapData(other.GetFrameStyle());
    std::swap(m_use, other.m_use);
    m_fill.swap(other.m_fill);
    m_outline.swap(other.m_outline);
}

void FrameStyle::CopyFrom(const FrameStyle& other, QmkTxt::IDuplicationContext* context, bool remap)
{
    m_use = other.m_use;
    QmkTxt::CopyStyle(GetFrameStyle(), other.GetFrameStyle(), context, remap);
    // The copied columns are proportions, so the same lengths come out only with the same frame
    // width.
    SetRectangleWidth(other.GetFrameWidth());
    // The handles come from the other frame's handles and are not rebuilt from the substyles just
    // copied.
    m_fill = QmkTxt::HandleForCopy(other.m_fill, context);
    m_outline = QmkTxt::HandleForCopy(other.m_outline, context);
}

// Drops the style's own properties so that the new parent shows through. Handles are built last,
// from the style with that parent in place; without a sheet they stay as they were.
void FrameStyle::SetAppliedFrameStyle(const Styles::Style* parent, BvnFOM::FOMStyleSheet* sheet)
{
    GetFrameStyle().ClearAllProperties();
    GetFrameStyle().SetParent(parent);
    if (sheet)
        BuildFrameFillAndOutlinesFromStyle(sheet);
}

void FrameStyle::SetFrameStyle(const Styles::Style& style, BvnFOM::FOMStyleSheet* sheet)
{
    GetFrameStyle() = style;
    BuildFrameFillAndOutlinesFromStyle(sheet);
}

// With replace false the JSON is not read, and only the handles are rebuilt from the present
// style.
void FrameStyle::DeserializeFrameStyle(bool replace, Styles::StyleSheet& sheet, const Json::Object& json)
{
    if (replace)
        QmkTxt::ReplaceFromJson(GetFrameStyle(), sheet, json);
    // The cast gives null for a sheet of another kind, and the handles are then built without one.
    BuildFrameFillAndOutlinesFromStyle(dynamic_cast<BvnFOM::FOMStyleSheet*>(&sheet));
}

// On false the handles are left alone.
bool FrameStyle::RevertToFrameParent(BvnFOM::FOMStyleSheet* sheet)
{
    if (!QmkTxt::RevertToParent(GetFrameStyle()))
        return false;
    BuildFrameFillAndOutlinesFromStyle(sheet);
    return true;
}

bool FrameStyle::RevertToFrameStyleProperties(const QmkTxt::PropertyPaths& paths, BvnFOM::FOMStyleSheet* sheet)
{
    Styles::Style* owner = GetFrameStyle().GetOwner();
    if (!owner || !QmkTxt::RevertPaths(*owner, paths))
        return false;
    // Reverting single properties can leave a substyle with nothing in it. Such substyles go
    // before the handles are built from the style.
    Styles::ClearEmptySubstyles(GetFrameStyle());
    BuildFrameFillAndOutlinesFromStyle(sheet);
    return true;
}

QmkTxt::PropertyPaths FrameStyle::GetUsedFrameProperties() const
{
    QmkTxt::PropertyPaths paths;
    const auto addIf = [&paths](bool used, Styles::PropertyKey key) {
        if (used)
            paths.push_back({key});
    };
    addIf(UseFrameFill(), Frame_Fill);
    addIf(UseFrameOutline(), Frame_Outline);
    addIf(UseFrameMargin(), Frame_Margin);
    addIf(UseColumns(), Frame_Columns);
    // Equal width and direction are stored apart from the columns, so using columns means using
    // three properties.
    addIf(UseColumns(), Frame_ColumnsEqualWidth);
    addIf(UseColumns(), Frame_ColumnsRTL);
    addIf(UseVJustify(), Frame_VJustify);
    addIf(UseHotelText(), Frame_HotelText);
    addIf(UseFEVerticalText(), Frame_FEVerticalText);
    // A partly used fill is listed by paths of two steps, Frame_Fill and then the key, one for
    // each property the substyle itself sets.
    if (const Styles::Style* fill = UsePartialFrameFill() ? GetFrameStyle().GetSubstyle(Frame_Fill) : nullptr) {
        for (const Styles::Style::Property& property : fill->GetOwnProperties())
            paths.push_back({Frame_Fill, property.key});
    }
    addIf(UseBaselineGridSpacing(), Frame_BaselineGridSpacing);
    return paths;
}

void FrameStyle::SetFrameFill(std::shared_ptr<WFillHandle> fill)
{
    m_fill = std::move(fill);
    // The argument is empty after the move, so the handle has to be read from m_fill.
    ApplyFillToSubstyle(GetFrameStyle(), Frame_Fill, m_fill.get(), nullptr);
}

void FrameStyle::SetFrameFill(const Styles::Style& fillStyle, BvnFOM::FOMStyleSheet* sheet, bool merge)
{
    Styles::Style& style = GetFrameStyle();
    // Merging needs a substyle to merge into; if there is none, the given style is stored whole,
    // as it is without merge.
    if (Styles::Style* own = merge ? style.GetSubstyle(Frame_Fill) : nullptr)
        own->MergeProperties(fillStyle, true);
    else
        style.SetSubstyle(Frame_Fill, fillStyle);
    // Built from the stored substyle and not from fillStyle, so that it also shows what a merge
    // kept.
    m_fill = BuildFillHandleFromSubstyle(style, Frame_Fill, sheet, false);
}

void FrameStyle::CopyFrameFill(const FrameStyle& other)
{
    GetFrameStyle().CopySubstyleProperties(other.GetFrameStyle(), Frame_Fill);
    // Both frames share one handle object from here on.
    m_fill = other.m_fill;
}

void FrameStyle::SetFrameOutline(std::shared_ptr<WOutlineHandle> outline)
{
    m_outline = std::move(outline);
    ApplyOutlineToSubstyle(GetFrameStyle(), Frame_Outline, m_outline.get());
}

void FrameStyle::SetFrameOutline(const Styles::Style& outlineStyle, BvnFOM::FOMStyleSheet* sheet)
{
    GetFrameStyle().SetSubstyle(Frame_Outline, outlineStyle);
    m_outline = BuildOutlineHandleFromSubstyle(GetFrameStyle(), Frame_Outline, sheet, false);
}

void FrameStyle::CopyFrameOutline(const FrameStyle& other)
{
    GetFrameStyle().CopySubstyleProperties(other.GetFrameStyle(), Frame_Outline);
    m_outline = other.m_outline;
}

void FrameStyle::BuildFrameFillAndOutlinesFromStyle(BvnFOM::FOMStyleSheet* sheet)
{
    m_fill = BuildFillHandleFromSubstyle(GetFrameStyle(), Frame_Fill, sheet, false);
    m_outline = BuildOutlineHandleFromSubstyle(GetFrameStyle(), Frame_Outline, sheet, false);
}
