/*
 * Keeps the OpenType prompt switched off: the factory answers null for any run, so its callers
 * must cope without a decorator. The class itself can still be constructed and duplicated, but it
 * draws nothing, is visible in no rectangle and hits no characters.
 */
#include "glyphs/Decorators.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/OpenTypePromptDecorator.h"

using Run = const std::shared_ptr<WGlyphRun>&;

std::shared_ptr<WRunDecorator> MakeOpenTypePromptDecorator(Run)
{
    return nullptr;
}



// No prompt is shown.

WOpenTypePromptDecorator::WOpenTypePromptDecorator(std::shared_ptr<WGlyphRun> run)
    : WRunDecorator(std::move(run)), m_range(-1, -1, -1, -1)
{}

WOpenTypePromptDecorator* WOpenTypePromptDecorator::Duplicate(BvnUtl::IDuplicationContext* context) const
{
    return CopyOf(*this, context);
}

bool WOpenTypePromptDecorator::Draw(QmkTxt::IRenderDev&)
{
    return true;
}

bool WOpenTypePromptDecorator::IsVisibleIn(const RECT&) const
{
    return false;
}

QmkTxt::RenderLayer WOpenTypePromptDecorator::GetLayer() const
{
    return QmkTxt::RenderLayer::OpenTypePrompt;
}

std::optional<QmkTxt::CharRange> WOpenTypePromptDecorator::HitTest(POINT, int32_t) const
{
    return std::nullopt;
}
