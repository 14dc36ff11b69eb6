#include "persist/StreamAdapters.h"

#include <span>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnUtils/Archive.h>
#include <BvnUtils/Stream.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleFactories.h>

#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "persist/TextStream.h"

namespace {

AbstractFileStream& StreamOf(void* context)
{
    return *static_cast<AbstractFileStream*>(context);
}

/// A transfer that moved fewer bytes than asked fails, and marks the stream as the host expects.
bool Moved(AbstractFileStream& stream, size_t moved, size_t asked)
{
    if (moved == asked)
        return true;
    stream.ClearGood();
    return false;
}

int WriteBytes(AbstractFileStream& stream, const void* block, int length)
{
    if (length < 0 || (length > 0 && !block))
        return 0;
    const std::span bytes(static_cast<const uint8_t*>(block), static_cast<size_t>(length));
    return Moved(stream, bytes.empty() ? 0 : stream.Write(bytes), bytes.size()) ? 1 : 0;
}

int ReadBytes(AbstractFileStream& stream, void* block, int length)
{
    if (length < 0 || (length > 0 && !block))
        return 0;
    const std::span bytes(static_cast<uint8_t*>(block), static_cast<size_t>(length));
    return Moved(stream, bytes.empty() ? 0 : stream.Read(bytes), bytes.size()) ? 1 : 0;
}

/// The four bytes of a value block: all ones is stored as 0, anything else as its low 32 bits.
int WriteValue(AbstractFileStream& stream, const void* block)
{
    if (!block)
        return 0;
    const uint64_t value = *static_cast<const uint64_t*>(block);
    ByteWriter out;
    out.U32(value == textstream::kNoValue ? 0 : static_cast<uint32_t>(value));
    return Moved(stream, stream.Write(out.Data()), out.Size()) ? 1 : 0;
}

int ReadValue(AbstractFileStream& stream, void* block)
{
    if (!block)
        return 0;
    uint8_t bytes[textstream::kValueBytes] = {};
    if (!Moved(stream, stream.Read(bytes), sizeof bytes))
        return 0;
    *static_cast<uint64_t*>(block) = ByteReader(bytes).U32();
    return 1;
}

ArchiveObject* CreateFill()
{
    return new WFillHandle();
}

ArchiveObject* CreateOutline()
{
    return new WOutlineHandle();
}

int WriteObject(AbstractFileStream& stream, const ArchiveObject* object)
{
    ArchiveCreator archive(stream);
    return archive.WriteObject(object) ? 1 : 0;
}

/// Hands the reader's caller an object of the class it asked for, or none. An object of another class, or one that
/// could not be read whole, is deleted.
template <typename T> int TakeObject(AbstractFileStream& stream, ArchiveObject* read, void* block)
{
    T* object = dynamic_cast<T*>(read);
    if (!stream.IsGood() || (read && !object)) {
        delete read;
        stream.ClearGood();
        object = nullptr;
    }
    *static_cast<T**>(block) = object;
    return stream.IsGood() ? 1 : 0;
}

int ReadObject(AbstractFileStream& stream, void* block, TEXTIO_BlockType type)
{
    // A stream that has failed before cannot tell a stored null from a broken record.
    if (!block || !stream.IsGood())
        return 0;
    ArchiveCreator archive(stream);
    switch (type) {
    case TEXTIO_BlockType::Style: {
        WStyleFactory factory;
        return TakeObject<WStyle>(stream, archive.ReadObject(factory), block);
    }
    case TEXTIO_BlockType::Outline:
        return TakeObject<WOutlineHandle>(stream, archive.ReadObject(&CreateOutline), block);
    default: break;
    }
    return TakeObject<WFillHandle>(stream, archive.ReadObject(&CreateFill), block);
}

} // namespace

int WriteToFileStream(void* context, const void* block, int length, TEXTIO_BlockType type)
{
    if (!context)
        return 0;
    AbstractFileStream& stream = StreamOf(context);
    switch (type) {
    case TEXTIO_BlockType::Fill:
    case TEXTIO_BlockType::ExtendedFill: return WriteObject(stream, static_cast<const WFillHandle*>(block));
    case TEXTIO_BlockType::Outline: return WriteObject(stream, static_cast<const WOutlineHandle*>(block));
    case TEXTIO_BlockType::Style: return WriteObject(stream, static_cast<const WStyle*>(block));
    case TEXTIO_BlockType::Value: return WriteValue(stream, block);
    default: break;
    }
    return WriteBytes(stream, block, length);
}

int ReadFromFileStream(void* context, void* block, int length, TEXTIO_BlockType type)
{
    if (!context)
        return 0;
    AbstractFileStream& stream = StreamOf(context);
    switch (type) {
    case TEXTIO_BlockType::Fill:
    case TEXTIO_BlockType::ExtendedFill:
    case TEXTIO_BlockType::Outline:
    case TEXTIO_BlockType::Style: return ReadObject(stream, block, type);
    case TEXTIO_BlockType::Value: return ReadValue(stream, block);
    default: break;
    }
    return ReadBytes(stream, block, length);
}
