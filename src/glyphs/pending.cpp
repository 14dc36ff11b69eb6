#include "glyphs/Decorators.h"
#include "glyphs/GlyphRun.h"

using Run = const std::shared_ptr<WGlyphRun>&;

std::shared_ptr<WRunDecorator> MakeSquiggleDecorator(Run)
{
    return nullptr;
}

std::shared_ptr<WRunDecorator> MakeOpenTypePromptDecorator(Run)
{
    return nullptr;
}


