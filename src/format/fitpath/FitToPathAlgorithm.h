#pragma once

#include <cstdint>

#include <Windows/Types.h>

class PARAGRAPH;
class WFrame;
struct FITTED_TEXT_PARAMETERS;

/// Places the characters of a fitted frame along its path, for one fit or for one interactive move. Its owner is
/// whoever asked the formatter for it.
class FitToPathAlgorithm
{
public:
    FitToPathAlgorithm() = default;
    FitToPathAlgorithm(const FitToPathAlgorithm&) = delete;
    FitToPathAlgorithm& operator=(const FitToPathAlgorithm&) = delete;
    virtual ~FitToPathAlgorithm();

    /// Binds it to the characters `first` to `last` of the paragraph that the frame shows.
    bool Initialize(WFrame& frame, PARAGRAPH& paragraph, int32_t first, int32_t last,
                    FITTED_TEXT_PARAMETERS& parameters);
    /// Builds the path that the characters follow. A point, when given, becomes the distance of the text along it.
    bool BuildPath(const POINT* point);

    // A move of the characters along the path. The points are in the frame's space.

    bool StartMove(POINT point);
    bool Move(POINT point);
};
