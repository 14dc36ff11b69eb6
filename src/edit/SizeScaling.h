#pragma once

#include <cstdint>

/// What scaling the type sizes of a range needs: the factor, and whether the last size met stayed inside the limits.
struct CharSizeScaling
{
    double factor = 1.0;
    bool lastWasInRange = false;
};

/// A type-size callback over a CharSizeScaling: multiplies the size, truncating, and keeps it within the limits.
int ScaleCharSizeCallback(int32_t* size, void* record);
