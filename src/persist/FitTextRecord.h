#pragma once

#include <array>
#include <cstdint>
#include <memory>

class ByteReader;
class ByteWriter;
struct FITTED_TEXT_PARAMETERS;

/// The 32-byte fit-to-path record of streams before the 40-byte form, which adds the two flags.
struct FITTEXTDATA32
{
    static constexpr int kBytes = 32;

    int32_t sideSelector = 0;
    int32_t orientationMode = 0;
    std::array<int32_t, 2> carried{};
    int32_t distanceFromStart = 0;
    int32_t verticalPlacement = 0;
    int32_t explicitDistance = 0;
    int32_t alignment = 0;
};

/// The eight numbers that both forms of a path's settings start with.
void WriteFitNumbers(ByteWriter& out, const FITTEXTDATA32& data);
FITTEXTDATA32 ReadFitNumbers(ByteReader& in);
/// The settings of a 32-byte record as streams before version 6 hold them, with what a reader cannot take brought
/// into range; the path itself comes from the host.
std::unique_ptr<FITTED_TEXT_PARAMETERS> LegacyFitParameters(const FITTEXTDATA32& data);
