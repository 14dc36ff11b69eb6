#pragma once

#include <BvnPlatform/Export.h>
#include <QmkCrv/Polycurve.h>

#include <cstdint>
#include <memory>
#include <span>
#include <utility>
#include <vector>

namespace QmkCrv {

/// A shape as straight edges, ready to be cut by horizontal lines. Every subpath counts as closed, and a point is
/// inside when an odd number of them surround it.
class QMKHOST_API SimplePolypoly
{
public:
    explicit SimplePolypoly(const Polycurve& outline);

    int32_t GetTop() const { return m_top; }
    int32_t GetBottom() const { return m_bottom; }

    /// Writes the x at which the line enters and leaves the shape, ascending and in pairs, and returns how many.
    /// When `xs` is too small it gets the leftmost pairs. A line along a level edge cuts what lies just below it;
    /// only at the very bottom, what lies just above.
    size_t IntersectWithHorLine(int32_t y, std::span<int32_t> xs) const;

    /// Points on the outline are inside.
    bool Contains(POINT point) const;

private:
    struct Edge
    {
        POINT low;
        POINT high;
    };

    enum class Side
    {
        Below,
        Above,
    };

    void AddEdge(POINT a, POINT b);
    std::vector<int32_t> Crossings(int32_t y, Side side) const;

    std::vector<Edge> m_edges;
    int32_t m_top = 0;
    int32_t m_bottom = 0;
};

} // namespace QmkCrv

// The curve library's calls on that form.

/// Null for an empty outline, which no line can cut.
QMKHOST_API std::unique_ptr<const QmkCrv::SimplePolypoly>
CRV_SimplePolypolyConstructFromCurveForHorIntersect(const QmkCrv::Polycurve& outline);
/// The highest and lowest y of the outline, its control points included.
QMKHOST_API int32_t CRV_SimplePolypolyGetTop(const QmkCrv::SimplePolypoly& form);
QMKHOST_API int32_t CRV_SimplePolypolyGetBottom(const QmkCrv::SimplePolypoly& form);
/// As SimplePolypoly::IntersectWithHorLine.
QMKHOST_API size_t CRV_SimplePolypolyIntersectWithHorLine(const QmkCrv::SimplePolypoly& form, int32_t y,
                                                          std::span<int32_t> xs);

/// An outline with the form of it that horizontal lines cut, which is made on first use and not copied.
class QMKHOST_API CURVEDATA
{
public:
    CURVEDATA() = default;
    explicit CURVEDATA(QmkCrv::Polycurve curve) : m_curve(std::move(curve)) {}
    CURVEDATA(const CURVEDATA& other) : m_curve(other.m_curve) {}
    CURVEDATA(CURVEDATA&&) = default;
    CURVEDATA& operator=(const CURVEDATA& other);
    CURVEDATA& operator=(CURVEDATA&&) = default;

    const QmkCrv::Polycurve& GetCurve() const { return m_curve; }
    void SetCurve(QmkCrv::Polycurve curve);

    /// Null for an empty curve. Valid until the curve changes; one thread at a time may ask.
    const QmkCrv::SimplePolypoly* GetSimplePolypoly() const;

private:
    QmkCrv::Polycurve m_curve;
    mutable std::unique_ptr<const QmkCrv::SimplePolypoly> m_simplePolypoly;
};
