#pragma once

#include <memory>

/// Owns an element of a gap array and keeps it told where its slot is. Defined with the gap array.
template <typename T, typename Deleter = std::default_delete<T>>
class WSlotPtr;
