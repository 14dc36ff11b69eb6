#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <BvnMath/Matrix.h>
#include <QmkCrv/SimplePolypoly.h>
#include <QmkTxt/FrameID.h>
#include <QmkTxt/FrameStyle.h>
#include <QmkTxt/IBase.h>
#include <QmkTxt/Ranges.h>
#include <QmkTxt/Results.h>
#include <Styles/Style.h>

struct FITTED_TEXT_PARAMETERS;

/// Everything about one frame, as a value. The host fills one to make or change a frame.
///
/// In its own space a rectangular frame has its top left corner at the origin, so its height is negative. Lengths are
/// in 254000ths of an inch.
class QMKTXT_API FRAMEDATA : public FrameStyle
{
public:
    /// How old documents place a frame's first line.
    enum class LegacyFirstLinePose : int32_t
    {
        None = 0,
        Legacy = 1,
        Converted = 2,
    };

    /// What a copy does with the path that the source's text is fitted to.
    enum class FittedPath
    {
        KeepOwn,
        Take,
    };

    explicit FRAMEDATA(bool rectangular = false);
    /// The copy gets a path of its own, whereas assignment shares the other's.
    FRAMEDATA(const FRAMEDATA& other);
    FRAMEDATA& operator=(const FRAMEDATA& other);
    ~FRAMEDATA() override;

    /// An empty polygon frame without identity, style or path.
    void Clear();
    /// Takes the other's values; a path that is taken is then shared by the two. The context may be null.
    void ShallowCopy(const FRAMEDATA& other, FittedPath path, QmkTxt::IDuplicationContext* context = nullptr);
    /// The same with a copy of the path, and with the styles redirected to the context's destination.
    void DeepCopy(const FRAMEDATA& other, FittedPath path, QmkTxt::IDuplicationContext* context = nullptr);

    // Styles. The styleset holds the frame style as its "frame" substyle.

    Styles::Style& GetFrameStyle() override { return *m_frameStyle; }
    const Styles::Style& GetFrameStyle() const override { return *m_frameStyle; }
    Styles::Style& GetStyleset() { return m_styleset; }
    const Styles::Style& GetStyleset() const { return m_styleset; }
    /// To be called after the styleset was changed directly.
    void UpdateSubstyleCache();
    /// Drops the frame's own values and inherits from the style, which may be null.
    void SetStyleset(const Styles::Style* style, BvnFOM::FOMStyleSheet* sheet);
    void CopyFrameStyleFrom(const FrameStyle& other);
    bool HasStyleDependency(Styles::StyleSpan styles) const;
    /// Follows changes of the given styles. False when the frame depends on none of them.
    bool UpdateStyles(Styles::StyleSpan styles, BvnFOM::FOMStyleSheet* sheet);
    void DeserializeStyleset(Styles::StyleSheet& sheet, const Json::Object& json);

    // Shape

    bool IsRectangular() const { return m_rectangular; }
    void SetIsRectangular(bool rectangular) { m_rectangular = rectangular; }
    int IsAutoFrameHeight() const { return m_autoHeight ? kAllBitsTrue : 0; }
    void SetIsAutoFrameHeight(bool automatic) { m_autoHeight = automatic; }

    /// Of the polygon's tight box, or else of the rectangle.
    int32_t GetFrameWidth() const override;
    void SetRectangleWidth(int32_t width) override { m_width = width; }
    int32_t GetRectangleHeight() const { return m_height; }
    void SetRectangleHeight(int32_t height) { m_height = height; }
    /// How far the bottom edge lies to the right of the top edge.
    int32_t GetRectangleSkew() const { return m_skew; }
    void SetRectangleSkew(int32_t skew) { m_skew = skew; }
    CURVEDATA& GetPolygon() { return m_polygon; }
    const CURVEDATA& GetPolygon() const { return m_polygon; }

    // Place

    QmkTxt::FrameID GetID() const { return m_id; }
    void SetID(QmkTxt::FrameID id) { m_id = id; }
    /// From the frame's space to the document's.
    MATRIX& GetTransfo() { return m_transformation; }
    const MATRIX& GetTransfo() const { return m_transformation; }
    void SetTransformationMatrix(const MATRIX& matrix) { m_transformation = matrix; }
    const std::optional<MATRIX>& GetFullTransfo() const { return m_fullTransformation; }
    void SetFullTransfo(const std::optional<MATRIX>& matrix) { m_fullTransformation = matrix; }
    const std::optional<RECT>& GetFountainFillLogicalBox() const { return m_fountainFillBox; }
    void SetFountainFillLogicalBox(const std::optional<RECT>& box) { m_fountainFillBox = box; }

    /// Null unless the frame's text is fitted to a path.
    const FITTED_TEXT_PARAMETERS* GetFittedTextParamters() const { return m_fitted.get(); }
    FITTED_TEXT_PARAMETERS* GetEditableFittedTextParamters() { return m_fitted.get(); }
    /// The record itself, for a caller that may have to put it back.
    const std::shared_ptr<FITTED_TEXT_PARAMETERS>& GetSharedFittedTextParamters() const { return m_fitted; }
    void SetFittedTextParamters(std::shared_ptr<FITTED_TEXT_PARAMETERS> parameters)
    {
        m_fitted = std::move(parameters);
    }

    LegacyFirstLinePose GetLegacyFirstLinePose() const { return m_legacyPose; }
    void SetLegacyFirstLinePose(LegacyFirstLinePose pose) { m_legacyPose = pose; }

private:
    void TakeShape(const FRAMEDATA& other);

    Styles::Style m_styleset;
    Styles::Style* m_frameStyle = nullptr;
    QmkTxt::FrameID m_id = QmkTxt::FrameID::Null;
    LegacyFirstLinePose m_legacyPose = LegacyFirstLinePose::None;
    bool m_rectangular = false;
    bool m_autoHeight = false;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_skew = 0;
    CURVEDATA m_polygon;
    MATRIX m_transformation;
    std::optional<MATRIX> m_fullTransformation;
    std::optional<RECT> m_fountainFillBox;
    std::shared_ptr<FITTED_TEXT_PARAMETERS> m_fitted;
};

namespace QmkTxt {

class Text;

/// Which of a text's lines a query looks at.
enum class LineScope
{
    Valid, ///< Those whose layout is up to date.
    All,
};

/// The lines of a frame, and the characters on them.
struct FrameContent
{
    LineRange lines;
    CharRange characters;
};

/// Which box of its lines stands for a text.
enum class TextExtent
{
    Ink,
    Cells,        ///< From ascent to descent, as if no character were turned or shifted.
    RotatedCells, ///< The cells where their characters really stand.
};

struct TextBoxOptions
{
    /// In the document's space instead of the frame's.
    bool transformed = false;
    /// Without formatting the frame first.
    bool asItLies = false;
    TextExtent extent = TextExtent::Ink;
};

struct FrameBoxOptions
{
    /// Take in what the text draws outside the frame. Artistic text has no other box.
    bool withText = false;
    /// In the document's space instead of the frame's.
    bool transformed = false;
    /// Measure artistic text even when the box of its outlines is known.
    bool ignoreCache = false;
    /// Measure the text as it lies, without formatting it first.
    bool asItLies = false;
};

struct FrameBox
{
    RECT box;
    /// Clockwise from the top left, and that corner again. Of a transformed frame they need not be the box's.
    std::array<POINT, 5> corners;
};

struct SetFrameOptions
{
    /// The polygon may differ, or the frame may turn from a rectangle into a polygon or back.
    bool checkShape = false;
    /// Lay the lines out again even when nothing seems to have changed.
    bool force = false;
    /// Keep an automatic height although the text is not justified to the top.
    bool keepVJustify = false;
};

/// A frame of a text. It is copied only together with its text.
class QMKTXT_API IFrame : public IBase, public FRAMEDATA
{
public:
    virtual Text& GetText() const = 0;

    /// Neither skewed nor rotated.
    virtual bool IsUpright() const = 0;
    /// Of the frame's x axis, in millionths of a degree.
    virtual int32_t GetAngle() const = 0;
    /// `openPath`, when given, learns whether there is a path and it is open.
    virtual bool IsFittedToPath(bool* openPath = nullptr) const = 0;
    /// False for a polygon frame.
    virtual bool GetRectangle(SIZE& size, int32_t& skew) const = 0;
    virtual FrameBox GetBoundingBox(const FrameBoxOptions& options = {}) const = 0;

    /// Lays the text out up to the end of this frame; with `invalidate`, anew from its first line.
    virtual bool Format(bool invalidate = false) const = 0;
    /// Whether any character falls into the frame, once it is formatted.
    virtual bool HasText() const = 0;
    /// Nothing when the frame has no lines.
    virtual std::optional<FrameContent> GetRanges(LineScope scope) const = 0;
    /// A new text of this frame and what it shows; the last frame also takes what overflows it. Null on failure.
    virtual std::unique_ptr<Text> DuplicateText(IDuplicationContext& context) const = 0;
    /// Each stretch of the frame's characters before one of the tokens, as Text::Tokenize gives them; the last frame
    /// also takes what overflows it. Nothing when the frame has no lines.
    virtual void Tokenize(const std::vector<std::u16string>& tokens, std::vector<TokenPos>& out) const = 0;
};

/// The frames of a text, in the order in which it flows through them.
class QMKTXT_API IFrameContainer
{
public:
    virtual ~IFrameContainer() = default;

    virtual int32_t GetSize() const = 0;
    virtual const IFrame& Frame(int32_t index) const = 0;

    /// Of the first frame with this identity; 0 when there is none.
    virtual int32_t GetIndex(FrameID id) const = 0;
    virtual bool IDExists(FrameID id) const = 0;

    /// Each is FrameID::Null when there is no such frame.
    virtual FrameID GetID(int32_t index) const = 0;
    FrameID GetFirstID() const { return GetID(0); }
    FrameID GetLastID() const { return GetID(GetSize() - 1); }
    FrameID GetNextID(FrameID id) const { return GetID(GetIndex(id) + 1); }
    FrameID GetPrevID(FrameID id) const { return GetID(GetIndex(id) - 1); }
};

} // namespace QmkTxt
