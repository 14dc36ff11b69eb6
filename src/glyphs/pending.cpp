#include "glyphs/Decorators.h"
#include "glyphs/GlyphRun.h"

using Run = const std::shared_ptr<WGlyphRun>&;

std::shared_ptr<WRunDecorator> MakeSelectionDecorator(Run)
{
    return nullptr;
}

std::shared_ptr<WRunDecorator> MakeSquiggleDecorator(Run)
{
    return nullptr;
}

std::shared_ptr<WRunDecorator> MakeOpenTypePromptDecorator(Run)
{
    return nullptr;
}

std::shared_ptr<WRunDecorator> MakeCharacterBackgroundDecorator(Run)
{
    return nullptr;
}

std::shared_ptr<WRunDecorator> MakeStrokeDecorator(Run, StrokePosition, StrokeKind)
{
    return nullptr;
}

std::shared_ptr<WRunDecorator> MakeRunBBoxDecorator(Run)
{
    return nullptr;
}

RECT WGlyphRun::GetTransformedBBox() const
{
    return BvnMath::kEmptyRect;
}

bool WGlyphRun::ConvertToLegacyChars(std::vector<CGlbChar>&, std::vector<POINT>&,
                                     std::vector<std::shared_ptr<WGlyphCluster>>&, ERenderDevType, bool) const
{
    return false;
}

bool WGlyphRun::ConvertToOutlines(std::vector<QmkTxt::CharOutlineInfo>&, bool, bool, ERenderDevType, bool) const
{
    return false;
}

std::vector<WGlyphRun::GlyphBoxGroup> WGlyphRun::ComputeGlyphPositions(const GlyphBoxRequest&) const
{
    return {};
}
