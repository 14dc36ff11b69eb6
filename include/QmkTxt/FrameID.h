#pragma once

#include <cstdint>

namespace QmkTxt {

/// The identity that the host gives a frame: any number it likes, but for these two.
///
/// An identity that no frame of a text has addresses the first frame, so Null will do for an artistic text.
enum class FrameID : uint64_t
{
    Null = 0,               ///< Of a new frame record, and of a neighbour that does not exist.
    NotGiven = ~uint64_t{}, ///< Leaves an end of a range of frames open.
};

} // namespace QmkTxt
