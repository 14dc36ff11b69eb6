#include "Picture.h"

#include <stdexcept>

namespace Typeset {

void DrawStory(const Story&, const std::filesystem::path&)
{
    throw std::runtime_error("drawing is not built yet; use --lines");
}

void DrawPage(const SamplePage&, const std::filesystem::path&)
{
    throw std::runtime_error("drawing is not built yet; use --lines");
}

} // namespace Typeset
