#pragma once

#include <BvnPlatform/Flags.h>
#include <QmkTxt/Columns.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/PropertyKeys.h>

#include <memory>

class WFillHandle;
class WOutlineHandle;

namespace BvnFOM {
class FOMStyleSheet;
}
namespace QmkTxt {
class IDuplicationContext;
}

/// The frame settings that an attribute record carries. No setter and no change of the style touches the flags.
enum class FrameUse : uint16_t
{
    AppliedFrameStyle = 1u << 0,
    FrameMargin = 1u << 1,
    Columns = 1u << 2,
    VJustify = 1u << 3,
    HotelText = 1u << 4,
    FEVerticalText = 1u << 5,
    PartialFrameFill = 1u << 6,
    BaselineGridSpacing = 1u << 7,
    ColumnCount = 1u << 8,
};
using FrameUseFlags = BvnPlatform::Flags<FrameUse>;

/// Stores the columns in any style as they are, but for a count outside 0 to 8, which is limited.
QMKTXT_API void SetColumnsStyleProperty(Styles::Style& style, TXT_Columns columns);

/// What the holder of a frame style supplies.
class QMKTXT_API IFrameStyle
{
public:
    virtual ~IFrameStyle() = default;

    /// Both give the same style. They are called for every single property and must be cheap.
    virtual Styles::Style& GetFrameStyle() = 0;
    virtual const Styles::Style& GetFrameStyle() const = 0;
};

/// Typed access to the frame properties of a style that a derived class holds.
///
/// A getter answers with the style's own value, else the inherited one, else the registered default, and throws
/// std::bad_cast when that is of another type. Lengths are in 254000ths of an inch.
///
/// The style keeps the columns as proportions, so that they follow a frame that is resized. Reading scales them to
/// GetFrameWidth. Writing a length stores all of them as lengths and gives the frame their total as its width.
/// A column index is 0 to 7; asking for the width or gutter of any other throws std::out_of_range.
class QMKTXT_API FrameStyle : public IFrameStyle
{
public:
    FrameStyle(const FrameStyle&) = delete;
    FrameStyle& operator=(const FrameStyle& other);

    /// Empties the style, takes its parent away, and forgets the use flags, the fill and the outline.
    void Clear();
    void Swap(FrameStyle& other);

    /// Tells a holder that has a rectangle how wide the columns have become.
    virtual void SetRectangleWidth(int32_t width);
    /// The width that the columns are scaled to. Without a frame they read as millionths.
    virtual int32_t GetFrameWidth() const;

    // The style as a whole. The sheet, which may be null, builds the fill and the outline.

    /// The parent style, or null.
    Styles::Style* GetAppliedFrameStyle() const { return GetFrameStyle().GetParent(); }
    /// Removes the local values, even when the parent stays the same. Without a sheet the handles stay as they are.
    void SetAppliedFrameStyle(const Styles::Style* parent, BvnFOM::FOMStyleSheet* sheet);
    /// Makes the style a copy of the given one.
    virtual void SetFrameStyle(const Styles::Style& style, BvnFOM::FOMStyleSheet* sheet);
    /// Without `replace` the style has been read already, as a part of its owner, and only the handles are rebuilt.
    virtual void DeserializeFrameStyle(bool replace, Styles::StyleSheet& sheet, const Json::Object& json);
    /// Removes the local values. False, with nothing changed, when there is no style to fall back on.
    bool RevertToFrameParent(BvnFOM::FOMStyleSheet* sheet);
    /// Removes the local values at the paths, which start at the style's owner. True when there was one.
    bool RevertToFrameStyleProperties(const QmkTxt::PropertyPaths& paths, BvnFOM::FOMStyleSheet* sheet);
    /// The paths that the use flags and the two handles cover.
    QmkTxt::PropertyPaths GetUsedFrameProperties() const;

    // Use flags

    FrameUseFlags GetFrameUseFlags() const { return m_use; }
    /// Sets or clears the given flags and leaves the others.
    void SetFrameUseFlags(FrameUseFlags flags, bool use) { m_use.Set(flags, use); }

    bool UseAppliedFrameStyle() const { return m_use.Has(FrameUse::AppliedFrameStyle); }
    void SetUseAppliedFrameStyle(bool use) { m_use.Set(FrameUse::AppliedFrameStyle, use); }
    bool UseFrameMargin() const { return m_use.Has(FrameUse::FrameMargin); }
    void SetUseFrameMargin(bool use) { m_use.Set(FrameUse::FrameMargin, use); }
    bool UseColumns() const { return m_use.Has(FrameUse::Columns); }
    void SetUseColumns(bool use) { m_use.Set(FrameUse::Columns, use); }
    bool UseVJustify() const { return m_use.Has(FrameUse::VJustify); }
    void SetUseVJustify(bool use) { m_use.Set(FrameUse::VJustify, use); }
    bool UseHotelText() const { return m_use.Has(FrameUse::HotelText); }
    void SetUseHotelText(bool use) { m_use.Set(FrameUse::HotelText, use); }
    bool UseFEVerticalText() const { return m_use.Has(FrameUse::FEVerticalText); }
    void SetUseFEVerticalText(bool use) { m_use.Set(FrameUse::FEVerticalText, use); }
    bool UsePartialFrameFill() const { return m_use.Has(FrameUse::PartialFrameFill); }
    void SetUsePartialFrameFill(bool use) { m_use.Set(FrameUse::PartialFrameFill, use); }
    bool UseBaselineGridSpacing() const { return m_use.Has(FrameUse::BaselineGridSpacing); }
    void SetUseBaselineGridSpacing(bool use) { m_use.Set(FrameUse::BaselineGridSpacing, use); }
    bool UseColumnCount() const { return m_use.Has(FrameUse::ColumnCount); }
    void SetUseColumnCount(bool use) { m_use.Set(FrameUse::ColumnCount, use); }

    // Single values

    int32_t GetFrameMargin() const { return Get(Frame_Margin); }
    void SetFrameMargin(int32_t value) { Set(Frame_Margin, value); }
    TXT_VJustify GetVJustify() const { return Get(Frame_VJustify); }
    void SetVJustify(TXT_VJustify value) { Set(Frame_VJustify, value); }
    bool GetHotelText() const { return Get(Frame_HotelText); }
    void SetHotelText(bool value) { Set(Frame_HotelText, value); }
    bool GetFEVerticalText() const { return Get(Frame_FEVerticalText); }
    void SetFEVerticalText(bool value) { Set(Frame_FEVerticalText, value); }
    int32_t GetBaselineGridSpacing() const { return Get(Frame_BaselineGridSpacing); }
    void SetBaselineGridSpacing(int32_t value) { Set(Frame_BaselineGridSpacing, value); }
    bool GetColumnsEqualWidth() const { return Get(Frame_ColumnsEqualWidth); }
    void SetColumnsEqualWidth(bool value) { Set(Frame_ColumnsEqualWidth, value); }
    bool GetRTLColumns() const { return Get(Frame_ColumnsRTL); }
    void SetRTLColumns(bool value) { Set(Frame_ColumnsRTL, value); }

    // Columns as lengths

    /// The last column's gutter and the entries beyond the count are left as they are stored.
    TXT_Columns RecalculateColumns() const;
    TXT_Columns GetColumns() const { return RecalculateColumns(); }
    void SetColumns(const TXT_Columns& columns);
    TXT_Column GetColumn(int index) const;
    void SetColumn(int index, TXT_Column column);
    int32_t GetColumnWidth(int index) const;
    void SetColumnWidth(int index, int32_t width);
    int32_t GetColumnGutter(int index) const;
    void SetColumnGutter(int index, int32_t gutter);
    /// The left edge of a column, measured from that of the leftmost one.
    int32_t GetColumnOrigin(int index) const;

    int GetNumberOfColumnsWithSideEffects() const { return GetNumberOfColumns(); }
    /// Adds or removes columns at the end. The others keep their widths, so the frame grows or shrinks.
    void SetNumberOfColumnsWithSideEffects(int count);
    void RecalculateRectangleWidth() { SetRectangleWidth(GetStyleWidth()); }

    // Columns as they are stored. Nothing here touches the frame's width.

    int GetNumberOfColumns() const { return TXT_Columns::LimitCount(Get(Frame_Columns).count); }
    /// Changes the count alone, up to 8.
    void SetNumberOfColumns(int count);
    /// The stored widths and the gutters between them.
    int32_t GetStyleWidth() const;
    void AdjustColumnWidth(int index, int32_t delta);
    /// Makes every column like the first. The equal-width setting is not changed.
    void SetColumnsEqual();
    void ClearColumns() { Set(Frame_Columns, {}); }

    /// No column has a width.
    static bool IsEmpty(const TXT_Columns& columns);
    bool IsColumnsEqual(const FrameStyle& other) const;
    /// No columns count as one.
    bool IsColumnCountEqual(const FrameStyle& other) const;

    // The handles that were set or last built from the style; null for none. They stay the style's.

    bool UseFrameFill() const { return m_fill != nullptr; }
    WFillHandle* GetFrameFill() const { return m_fill.get(); }
    void SetFrameFill(std::shared_ptr<WFillHandle> fill);
    /// With `merge` the values of the fill style are laid over the frame's own fill instead of replacing it.
    void SetFrameFill(const Styles::Style& fillStyle, BvnFOM::FOMStyleSheet* sheet, bool merge);
    void CopyFrameFill(const FrameStyle& other);

    bool UseFrameOutline() const { return m_outline != nullptr; }
    WOutlineHandle* GetFrameOutline() const { return m_outline.get(); }
    void SetFrameOutline(std::shared_ptr<WOutlineHandle> outline);
    void SetFrameOutline(const Styles::Style& outlineStyle, BvnFOM::FOMStyleSheet* sheet);
    void CopyFrameOutline(const FrameStyle& other);

    /// Brings both handles up to date after the style was changed directly.
    void BuildFrameFillAndOutlinesFromStyle(BvnFOM::FOMStyleSheet* sheet);

protected:
    /// The style cannot be reached yet: the derived class calls Clear or CopyFrom once it has one.
    FrameStyle() = default;

    /// The fill and outline are shared with the other, unless the context copies between two style sheets. With
    /// `remap` the context also redirects the style's parents.
    void CopyFrom(const FrameStyle& other, QmkTxt::IDuplicationContext* context, bool remap);

private:
    template <typename T>
    const T& Get(const QmkTxt::TypedKey<T>& key) const
    {
        return QmkTxt::GetValue(GetFrameStyle(), key);
    }

    template <typename T>
    void Set(const QmkTxt::TypedKey<T>& key, std::type_identity_t<T> value)
    {
        QmkTxt::SetValue(GetFrameStyle(), key, std::move(value));
    }

    void StoreAndFitRectangle(const TXT_Columns& columns);

    FrameUseFlags m_use;
    std::shared_ptr<WFillHandle> m_fill;
    std::shared_ptr<WOutlineHandle> m_outline;
};
