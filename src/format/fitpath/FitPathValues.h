#pragma once

#include <cstdint>

namespace FitPathValues {

/// Alignments of text along an open path; every other value means the start.
constexpr int32_t kAlignStart = 1;
constexpr int32_t kAlignEnd = 2;
constexpr int32_t kAlignCentre = 3;

/// The start ratio of the settings counts ten-thousandths of the placement path's length.
constexpr double kStartRatioUnits = 10000;

/// The tolerance under which a matrix counts as having no inverse.
constexpr double kInvertTolerance = 2.220446049250313e-16;

} // namespace FitPathValues
