#include <BvnUtl/List.h>
#include <BvnUtl/Memory.h>
#include <BvnUtils/Stream.h>
#include <QmkTxt/StyleList.h>

#include <algorithm>
#include <cstring>

#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "persist/ByteReader.h"
#include "persist/FontList.h"
#include "persist/StreamAdapters.h"
#include "persist/StreamVersion.h"
#include "persist/TextStream.h"
#include "stylelist/TextCache.h"

// A document is saved and loaded in one bracket per engine state. The bracket fixes the stream version of the save,
// gathers the fonts of all saved texts into one list written at its end, and on loading has the font manager map that
// list onto the fonts of this system before the loaded texts are told what their fonts have become.

namespace {

/// Carries the blocks of the style list's older form through the text stream's callbacks: data as raw bytes, fills
/// and outlines as the objects they are. That form uses no other kind.
struct StyleBlocks
{
    void* context = nullptr;
    TEXTIO_Writer writer = nullptr;
    TEXTIO_Reader reader = nullptr;

    static std::optional<TEXTIO_BlockType> TextKindOf(STYLEIO_BlockType type)
    {
        switch (type) {
        case STYLEIO_BlockType::Data: return TEXTIO_BlockType::Bytes;
        case STYLEIO_BlockType::Fill: return TEXTIO_BlockType::Fill;
        case STYLEIO_BlockType::Outline: return TEXTIO_BlockType::Outline;
        default: break;
        }
        return std::nullopt;
    }

    static int Write(void* bridge, const void* block, int length, STYLEIO_BlockType type)
    {
        const StyleBlocks& blocks = *static_cast<const StyleBlocks*>(bridge);
        const std::optional<TEXTIO_BlockType> kind = TextKindOf(type);
        return kind ? blocks.writer(blocks.context, block, length, *kind) : 0;
    }

    static int Read(void* bridge, void* block, int length, STYLEIO_BlockType type)
    {
        const StyleBlocks& blocks = *static_cast<const StyleBlocks*>(bridge);
        const std::optional<TEXTIO_BlockType> kind = TextKindOf(type);
        return kind ? blocks.reader(blocks.context, block, length, *kind) : 0;
    }
};

void ResetCount(int* count)
{
    if (count)
        *count = 0;
}

bool CarriesStyleList(int streamVersion)
{
    return streamVersion < streamversion::kFirstWithoutStyleList;
}

/// Writes the font list as its length and its image.
bool WriteFontList(TextStreamWriter& out, HostMemoryBlock* list)
{
    const uint32_t length = LIST_LLength(list);
    if (!out.U32(length))
        return false;
    if (length == 0)
        return true;
    const void* image = MEMMANLock(list);
    const bool written = image && out.Raw(std::span(static_cast<const uint8_t*>(image), length));
    MEMMANUnlock(list);
    return written;
}

/// Reads a font list into host memory of its own, growing only as the bytes arrive. Null memory for an empty list;
/// nothing when the stream failed.
std::optional<HostMemory> ReadFontList(TextStreamReader& in)
{
    const std::optional<uint32_t> length = in.U32();
    if (!length)
        return std::nullopt;
    if (*length == 0)
        return HostMemory();
    const std::optional<std::vector<uint8_t>> image = in.Stored(*length, *length);
    if (!image)
        return std::nullopt;
    HostMemoryBlock* handle = nullptr;
    void* bytes = MEMMANAllocLock(image->size(), &handle);
    HostMemory memory(handle);
    if (!bytes)
        return std::nullopt;
    std::memcpy(bytes, image->data(), image->size());
    MEMMANUnlock(handle);
    return memory;
}

void CloseSave(TEXTINFO& info)
{
    info.fontList.reset();
    info.streamOpen = false;
}

void CloseLoad(TEXTINFO& info)
{
    info.loadedTexts.clear();
    info.streamOpen = false;
}

/// Tells every loaded text what its fonts have become, in load order, and stops at the first that fails. With an
/// empty table the texts keep their stored fonts, but still decode what they hold.
bool RemapLoadedTexts(TEXTINFO& info, FontMappingTable& table, const IBavinCmn_Doc* document)
{
    constexpr int kRemapLegacyStyles = 1;
    return std::ranges::all_of(info.loadedTexts, [&](TextImp* text) {
        return text->RemapAfterRead(&table, document, &RemapFontByTable, nullptr, nullptr, kRemapLegacyStyles) != 0;
    });
}

} // namespace

int QmkTxt::Text::BeginSave(TEXTINFO* info, void*, TEXTIO_Writer, int* count, const WDocVersion& version)
{
    ResetCount(count);
    if (!info)
        return 0;
    info->streamVersion = StreamVersionOf(version);
    info->fontList.reset();
    if (!info->OwnsStyleList()) {
        info->streamOpen = true;
        return 1;
    }
    // The older form of the style list holds only what the saved texts select.
    if (CarriesStyleList(info->streamVersion))
        info->styleList->SelectAllStyles(false);
    info->fontList = MakeFontList();
    info->streamOpen = info->fontList != nullptr;
    return info->streamOpen ? 1 : 0;
}

int QmkTxt::Text::BeginSave(TEXTINFO* info, AbstractFileStream& stream, const WDocVersion& version)
{
    return BeginSave(info, &stream, &WriteToFileStream, nullptr, version);
}

int QmkTxt::Text::BeginSave(TEXTINFO* info, AbstractFileStream& stream)
{
    return BeginSave(info, stream, WDocVersionRegistry::LookUp(stream));
}

int QmkTxt::Text::EndSave(TEXTINFO* info, void* context, TEXTIO_Writer writer, int* count)
{
    ResetCount(count);
    if (!info || !info->streamOpen)
        return 0;
    if (!info->OwnsStyleList()) {
        CloseSave(*info);
        return 0;
    }
    if (!writer || !info->fontList)
        return 0;

    HostMemoryBlock* list = info->fontList.get();
    const bool carriesStyles = CarriesStyleList(info->streamVersion);
    bool done = !carriesStyles ||
                info->styleList->Enumerate(true, FontRecordWriterFor(info->streamVersion), list);
    TextStreamWriter out(context, writer, count);
    done = done && WriteFontList(out, list);
    if (done && carriesStyles) {
        StyleBlocks blocks{context, writer, nullptr};
        int styleBytes = 0;
        done = info->styleList->WriteV6_32(&blocks, &StyleBlocks::Write, &styleBytes) != 0;
        textstream::AddToCount(count, static_cast<uint64_t>(std::max(styleBytes, 0)));
    }
    CloseSave(*info);
    return done ? 1 : 0;
}

int QmkTxt::Text::EndSave(TEXTINFO* info, AbstractFileStream& stream)
{
    return EndSave(info, &stream, &WriteToFileStream, nullptr);
}

int QmkTxt::Text::BeginLoad(TEXTINFO* info, void*, TEXTIO_Reader, int* count)
{
    ResetCount(count);
    if (!info)
        return 0;
    if (info->OwnsStyleList()) {
        // Each text record states its own version, and its reader enters it here.
        info->loadedTexts.clear();
        info->fontList.reset();
        info->streamVersion = 0;
    }
    info->streamOpen = true;
    return 1;
}

int QmkTxt::Text::BeginLoad(TEXTINFO* info, AbstractFileStream& stream)
{
    const int opened = BeginLoad(info, &stream, &ReadFromFileStream, nullptr);
    if (opened && info->OwnsStyleList())
        info->streamVersion = StreamVersionOf(WDocVersionRegistry::LookUp(stream));
    return opened;
}

int QmkTxt::Text::EndLoad(TEXTINFO* info, void* context, TEXTIO_Reader reader, int* count, int mapWithDocument,
                          unsigned codePage)
{
    ResetCount(count);
    if (!info || !info->streamOpen)
        return 0;
    if (!info->OwnsStyleList()) {
        CloseLoad(*info);
        return 1;
    }

    const int streamVersion = info->streamVersion;
    const bool anyText = !info->loadedTexts.empty();
    const IBavinCmn_Doc* document = mapWithDocument ? info->initData.document : nullptr;
    WStyleList& styles = *info->styleList;

    // Without a text the list was never written, so nothing is read.
    std::optional<FontMappingTable> table;
    if (anyText) {
        TextStreamReader in(context, reader, count);
        if (const std::optional<HostMemory> fonts = ReadFontList(in))
            table = BuildFontMappingTable(fonts->get(), streamVersion, codePage, document);
    }
    bool done = table.has_value();

    if (done && CarriesStyleList(streamVersion)) {
        StyleBlocks blocks{context, nullptr, reader};
        int styleBytes = 0;
        done = styles.ReadV6_32(&blocks, &StyleBlocks::Read, &styleBytes) != 0;
        textstream::AddToCount(count, static_cast<uint64_t>(std::max(styleBytes, 0)));
    }

    // Texts whose fonts could not be mapped still decode their characters with the stored fonts, so that none is left
    // empty; the load then fails all the same.
    FontMappingTable noMapping;
    FontMappingTable& mapping = table ? *table : noMapping;
    done = RemapLoadedTexts(*info, mapping, document) && done;

    styles.GetTextCache().Clear();
    if (done)
        done = styles.RemapStyleInfo(&mapping, &RemapFontByTable, nullptr, nullptr);

    CloseLoad(*info);
    if (!CarriesStyleList(streamVersion)) {
        const int discard = anyText ? 0 : 1;
        done = styles.EndLoad(discard) != 0 && done;
    }
    return done ? 1 : 0;
}

int QmkTxt::Text::EndLoad(TEXTINFO* info, AbstractFileStream& stream, int mapWithDocument, unsigned codePage)
{
    return EndLoad(info, &stream, &ReadFromFileStream, nullptr, mapWithDocument, codePage);
}
