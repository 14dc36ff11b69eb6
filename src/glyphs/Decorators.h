#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

#include <Windows/Types.h>

class WGlyphRun;
class WRunDecorator;
struct FontRecord;
struct GCP_RUN;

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

/// The glyphs of a diagnostic label, shaped in the font at a twentieth of its size, starting at the baseline point. No
/// glyphs when the font cannot be had or the size comes to nothing.
GCP_RUN MakeLabelRun(std::u16string_view text, POINT at, const FontRecord& font);

/// Logical units per device pixel on each axis, as the caret's width is measured by.
BvnMath::Vector LogicalPixelOf(QmkTxt::IRenderDev& device);
