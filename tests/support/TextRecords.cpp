#include "support/TextRecords.h"

#include <BvnUtils/Stream.h>

#include "persist/StreamAdapters.h"

#include <vector>

void* CopyOfWrittenStyle(const void* written)
{
    // The style makes the round of the host's archive, and comes back with inner styles of its own.
    std::vector<uint8_t> bytes;
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    if (!WriteToFileStream(out.get(), written, 0, TEXTIO_BlockType::Style))
        return nullptr;
    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    void* style = nullptr;
    if (!ReadFromFileStream(in.get(), &style, 0, TEXTIO_BlockType::Style))
        return nullptr;
    return style;
}

int KeepStoredFont(FONTREMAPDATA*, void*)
{
    return 0;
}
