#pragma once

#include <BvnMath/Angle.h>
#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

struct MATRIX;

namespace QmkCrv {

/// What a point of a curve is: a kind in the top two bits, and flags. Documents store these bytes.
using NodeType = uint8_t;

namespace Node {

inline constexpr NodeType kKindMask = 0xC0;
/// Starts a subpath.
inline constexpr NodeType kMove = 0x00;
inline constexpr NodeType kLine = 0x40;
/// Ends a cubic curve, after its two control points.
inline constexpr NodeType kCurve = 0x80;
inline constexpr NodeType kControl = 0xC0;

/// The first node of a letter's outline.
inline constexpr NodeType kLetter = 0x02;
/// A node that the user can edit.
inline constexpr NodeType kUser = 0x04;
/// On the first and the last node of a closed subpath.
inline constexpr NodeType kClosed = 0x08;

inline constexpr NodeType kOpenStart = kMove | kUser;
inline constexpr NodeType kClosedStart = kMove | kUser | kClosed;
inline constexpr NodeType kLineTo = kLine | kUser;
inline constexpr NodeType kCurveTo = kCurve | kUser;
inline constexpr NodeType kClosingLine = kLine | kClosed;

constexpr NodeType KindOf(NodeType type)
{
    return type & kKindMask;
}

constexpr bool StartsSubpath(NodeType type)
{
    return KindOf(type) == kMove;
}

constexpr bool IsClosed(NodeType type)
{
    return (type & kClosed) != 0;
}

} // namespace Node

template <class Point>
class PolycurveT;

/// Any number of subpaths of lines and cubic curves, as points with a node type each. Y points up.
///
/// Node types may come from a file, so no order of them is trusted: the first point always starts a subpath, and
/// control points that do not come in a pair before a curve's end are passed over.
template <>
class QMKHOST_API PolycurveT<POINT>
{
public:
    /// One step of the pen.
    struct Segment
    {
        /// Of the end point. Its kind is kMove, kLine or kCurve.
        NodeType type;
        POINT from;
        /// For curves only.
        POINT control1;
        POINT control2;
        POINT to;
    };

    PolycurveT() = default;
    /// Of spans that differ in length, the shorter counts.
    PolycurveT(std::span<const POINT> points, std::span<const NodeType> types) { SetPoints(points, types); }

    bool IsEmpty() const { return m_points.empty(); }
    size_t GetCount() const { return m_points.size(); }
    std::span<const POINT> GetPoints() const { return m_points; }
    std::span<POINT> GetPoints() { return m_points; }
    std::span<const NodeType> GetNodeTypes() const { return m_types; }

    void Clear();
    void SetPoints(std::span<const POINT> points, std::span<const NodeType> types);
    void PushBack(POINT point, NodeType type);
    void PushBack(const PolycurveT& other);
    /// Marks the node as the start of a letter, or not. An index without a node does nothing.
    void SetLetter(size_t index, bool startsLetter);

    void MoveTo(POINT point) { PushBack(point, Node::kOpenStart); }
    void LineTo(POINT point) { PushBack(point, Node::kLineTo); }
    void CurveTo(POINT control1, POINT control2, POINT end);
    /// Closes the last subpath, with a line back to its start unless it is there already.
    void Close();
    /// Appends a closed subpath of five nodes, from the top left corner by way of the top right one.
    void CreateRectangleSubpath(const RECT& rect);

    void TranslatePoints(BvnMath::Vector offset);
    void TransformPoints(const MATRIX& matrix);
    /// Maps through the inverse. False, and nothing changes, when there is none.
    bool UnTransformPoints(const MATRIX& matrix);

    /// The box around all points, control points too. BvnMath::kEmptyRect without points.
    RECT GetLooseBBox() const;
    /// The box around the curve itself. BvnMath::kEmptyRect without points.
    RECT GetTightBBox() const;

    /// The same shape in straight lines. Each closed subpath ends on its start.
    PolycurveT GetPolyline() const;
    std::vector<PolycurveT> GetSubpaths() const;

    /// 0 when points and node types are all equal; otherwise the sign gives an order.
    int Compare(const PolycurveT& other) const;
    friend bool operator==(const PolycurveT&, const PolycurveT&) = default;

    /// Calls `visit` with every Segment in order.
    template <class Visitor>
    void ForEachSegment(Visitor visit) const
    {
        POINT pen{};
        size_t controls = 0;
        for (size_t i = 0; i < m_points.size(); ++i) {
            NodeType kind = i == 0 ? Node::kMove : Node::KindOf(m_types[i]);
            if (kind == Node::kControl) {
                ++controls;
                continue;
            }
            if (kind == Node::kCurve && controls < 2)
                kind = Node::kLine;
            const bool curved = kind == Node::kCurve;
            visit(Segment{static_cast<NodeType>(kind | (m_types[i] & ~Node::kKindMask)), pen,
                          curved ? m_points[i - 2] : pen, curved ? m_points[i - 1] : m_points[i], m_points[i]});
            pen = m_points[i];
            controls = 0;
        }
    }

private:
    std::vector<POINT> m_points;
    std::vector<NodeType> m_types;
};

using Polycurve = PolycurveT<POINT>;

/// The closed outline through (0, 0), (width, 0), (width, height) and (0, height); either size may be negative.
/// The radii round the corners in that order, each up to half the shorter side. It has 5 to 17 nodes.
QMKHOST_API Polycurve BuildRectangle(int32_t width, int32_t height, const std::array<double, 4>& cornerRadii = {});

} // namespace QmkCrv
