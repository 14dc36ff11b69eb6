#pragma once

#include <cstdint>
#include <memory>

class WGlyphRun;
class WRunDecorator;

namespace BvnMath {
struct Vector;
}
namespace QmkTxt {
class IRenderDev;
}

enum class StrokePosition
{
    Underline,
    Overline,
    Strikeline,
};

/// The values are those of a font style's underline, overline and strike-out.
enum class StrokeKind : uint32_t
{
    Thin = 1,
    ThinWords,
    Thick,
    ThickWords,
    DoubleThin,
    DoubleThinWords,
};

// Each makes one kind of decorator over the run, ready to be drawn.

std::shared_ptr<WRunDecorator> MakeSelectionDecorator(const std::shared_ptr<WGlyphRun>& run);
std::shared_ptr<WRunDecorator> MakeSquiggleDecorator(const std::shared_ptr<WGlyphRun>& run);
std::shared_ptr<WRunDecorator> MakeOpenTypePromptDecorator(const std::shared_ptr<WGlyphRun>& run);
std::shared_ptr<WRunDecorator> MakeCharacterBackgroundDecorator(const std::shared_ptr<WGlyphRun>& run);
std::shared_ptr<WRunDecorator> MakeStrokeDecorator(const std::shared_ptr<WGlyphRun>& run, StrokePosition position,
                                                   StrokeKind kind);
std::shared_ptr<WRunDecorator> MakeRunBBoxDecorator(const std::shared_ptr<WGlyphRun>& run);

/// Logical units per device pixel on each axis, as the caret's width is measured by.
BvnMath::Vector LogicalPixelOf(QmkTxt::IRenderDev& device);
