#pragma once

#include <span>

#include <BvnMath/Matrix.h>
#include <QmkCrv/Polycurve.h>

/// Maps points from the page back through the matrix. A matrix that cannot be inverted leaves them as they are.
void InverseTransformPoints(const MATRIX& matrix, std::span<POINT> points);

/// The closed outline of a rectangle of the page, from its bottom left corner. A side longer than a coordinate can
/// span is cut short.
QmkCrv::Polycurve RectangleOutline(const RECT& rect);
