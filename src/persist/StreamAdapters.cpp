#include "persist/StreamAdapters.h"

#include <span>
#include <type_traits>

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

/// Makes the object of one record, and remembers it. A host that keeps an archive of its own over the stream shares
/// its references with ours, so a record may instead refer to an object that an earlier block returned, and that
/// object is not ours to hand over.
class RecordFactory : public ArchiveObjectFactory
{
public:
    explicit RecordFactory(ArchiveObjectFactory& classes) : m_classes(classes) {}

    ArchiveObject* CreateObject(std::u16string_view className) override
    {
        ArchiveObject* object = m_classes.CreateObject(className);
        if (!m_made)
            m_made = object;
        return object;
    }

    bool Made(const ArchiveObject* object) const { return object && object == m_made; }

private:
    ArchiveObjectFactory& m_classes;
    const ArchiveObject* m_made = nullptr;
};

/// Makes an empty object of one class, whatever name the record stores; the archive refuses one of another class.
template <typename T> class OneClass : public ArchiveObjectFactory
{
public:
    ArchiveObject* CreateObject(std::u16string_view) override { return new T(); }
};

int WriteObject(AbstractFileStream& stream, const ArchiveObject* object)
{
    ArchiveCreator archive(stream);
    return archive.WriteObject(object) ? 1 : 0;
}

template <typename T> T* CopyOfShared(ArchiveObject* shared)
{
    if constexpr (std::is_same_v<T, WStyle>)
        return nullptr;
    else {
        const T* object = dynamic_cast<const T*>(shared);
        return object ? new T(*object) : nullptr;
    }
}

/// Hands the reader's caller an object of the class it asked for, or none. An object of another class, or one that
/// could not be read whole, is deleted. An object that an earlier block returned stays with its first reader: a fill or
/// an outline is handed on as a copy, and a style, whose copy would point into what another handle owns, is refused.
template <typename T> int TakeObject(AbstractFileStream& stream, ArchiveObject* read, bool made, void* block)
{
    T* object = nullptr;
    if (made) {
        object = dynamic_cast<T*>(read);
        if (!object || !stream.IsGood()) {
            delete read;
            object = nullptr;
            stream.ClearGood();
        }
    } else if (read) {
        object = stream.IsGood() ? CopyOfShared<T>(read) : nullptr;
        if (!object)
            stream.ClearGood();
    }
    *static_cast<T**>(block) = object;
    return stream.IsGood() ? 1 : 0;
}

template <typename T> int ReadObjectOf(AbstractFileStream& stream, ArchiveObjectFactory& classes, void* block)
{
    ArchiveCreator archive(stream);
    RecordFactory factory(classes);
    ArchiveObject* read = archive.ReadObject(factory);
    return TakeObject<T>(stream, read, factory.Made(read), block);
}

int ReadObject(AbstractFileStream& stream, void* block, TEXTIO_BlockType type)
{
    // A stream that has failed before cannot tell a stored null from a broken record.
    if (!block || !stream.IsGood())
        return 0;
    switch (type) {
    case TEXTIO_BlockType::Style: {
        WStyleFactory styles;
        return ReadObjectOf<WStyle>(stream, styles, block);
    }
    case TEXTIO_BlockType::Outline: {
        OneClass<WOutlineHandle> outlines;
        return ReadObjectOf<WOutlineHandle>(stream, outlines, block);
    }
    default: break;
    }
    OneClass<WFillHandle> fills;
    return ReadObjectOf<WFillHandle>(stream, fills, block);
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
