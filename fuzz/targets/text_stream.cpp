// The stored text stream: a document of any version, read as a host reads one, with the fonts and styles that it
// carries. The first byte chooses the version.

#include "core/TextImp.h"
#include "support/Engine.h"
#include "support/Samples.h"
#include "support/Target.h"

using namespace fuzzing;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input({data, size});
    const std::span<const WDocVersion> versions = DocumentVersions();
    const WDocVersion version = versions[input.Choice(versions.size())];
    for (const std::unique_ptr<TextImp>& text : LoadDocument(input.Rest(), version))
        FormatDrawAndSave(*text);
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    std::vector<std::unique_ptr<TextImp>> texts = SampleTexts();
    std::vector<TextImp*> all;
    for (const std::unique_ptr<TextImp>& text : texts)
        all.push_back(text.get());

    std::vector<Bytes> seeds;
    const std::span<const WDocVersion> versions = DocumentVersions();
    for (size_t index = 0; index < versions.size(); ++index) {
        seeds.push_back(Prefixed(index, SaveDocument(all, versions[index])));
    }
    return seeds;
}
