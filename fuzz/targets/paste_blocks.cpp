// Pasted blocks: the engine's own 64-bit and 32-bit blocks, a graphic block, a bitmap and plain text in either
// width, each as the clipboard hands it over. The first byte chooses the format.

#include <array>

#include "support/Paste.h"
#include "support/Target.h"

using namespace fuzzing;

namespace {

namespace formats = BvnClip::formats;

const std::array<const BvnClip::format*, 6> kFormats{&formats::BUDI64, &formats::BUDI32, &formats::TessaryItem,
                                                     &formats::DIB, &formats::UnicodeText, &formats::Text};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input({data, size});
    const BvnClip::format& format = *kFormats[input.Choice(kFormats.size())];
    PasteAndUse(format, input.Rest());
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    std::vector<Bytes> seeds;
    for (size_t choice = 0; choice < kFormats.size(); ++choice) {
        for (const Bytes& copy : CopiedAs(*kFormats[choice]))
            seeds.push_back(Prefixed(choice, copy));
    }
    return seeds;
}
