#pragma once

#include <cstdint>

namespace QmkTxt {

/// The release whose layout rules a text follows. A document keeps the id it was written with, and so its layout.
/// Any other value selects the newest rules.
enum class EFormatterID : int32_t
{
    Version15 = 1500,
    Version16 = 1600,
    Version17 = 1700,
    Version18 = 1800,
};

} // namespace QmkTxt
