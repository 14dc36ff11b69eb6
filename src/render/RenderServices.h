#pragma once

#include <span>

#include <BvnMath/Matrix.h>

/// Maps points from the page back through the matrix. A matrix that cannot be inverted leaves them as they are.
void InverseTransformPoints(const MATRIX& matrix, std::span<POINT> points);
