#include "support/TextRecords.h"

#include <BvnUtils/Stream.h>

#include <gtest/gtest.h>

#include "core/TextImp.h"
#include "core/TextInfo.h"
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

namespace {

std::vector<CGlbChar> ShownAsItIs(void*, const std::vector<CGlbChar>& shown)
{
    return shown;
}

} // namespace

RecordedTextStream SavedAtVersion14(TEXTINFO& info, TextImp& text, const Styles::StyleSheet& sheet)
{
    constexpr int kVersion = 14;
    constexpr int kShapeFlag = 1;
    info.streamOpen = true;
    info.streamVersion = kVersion;
    TextStreamWriterHost writer;
    int count = 0;
    EXPECT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &count, &ShownAsItIs, kShapeFlag, sheet), 1);
    info.streamOpen = false;
    return writer.Recorded();
}
