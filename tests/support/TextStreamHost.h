#pragma once

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/BlockIO.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// A host's end of a text stream, in memory. Raw and value blocks go into a run of bytes; objects go into a table
// beside it, each marked with the place in the bytes at which it was written, so that a reader that takes an object
// anywhere else, or of another kind, is caught. Either end can be made to fail at a given block or at a given byte.

/// One call of a writer or a reader.
struct TextStreamBlock
{
    TEXTIO_BlockType type = TEXTIO_BlockType::Bytes;
    int length = 0;
    /// Where in the bytes it happened.
    size_t offset = 0;
    bool done = false;
};

/// What a writer took.
struct RecordedTextStream
{
    struct Object
    {
        TEXTIO_BlockType type = TEXTIO_BlockType::Bytes;
        size_t offset = 0;
        /// Copies of what was handed over; both null for a null handle.
        std::shared_ptr<const WFillHandle> fill;
        std::shared_ptr<const WOutlineHandle> outline;
        /// A style is kept as the address it was handed over at; the reader's hook makes the new one.
        const void* style = nullptr;
    };

    std::vector<uint8_t> bytes;
    std::vector<Object> objects;
};

/// What makes either end refuse. Block numbers count every call from 0, refused ones included.
struct TextStreamFailure
{
    std::optional<int> atBlock;
    /// The bytes end here: a block that would reach past it is refused, and so is an object written or stored there.
    std::optional<size_t> atByte;
};

class TextStreamWriterHost
{
public:
    explicit TextStreamWriterHost(TextStreamFailure failure = {}) : m_failure(failure) {}

    void* Context() { return this; }
    static int Write(void* context, const void* block, int length, TEXTIO_BlockType type);

    const RecordedTextStream& Recorded() const { return m_recorded; }
    const std::vector<TextStreamBlock>& Blocks() const { return m_blocks; }
    /// The identity that the writer gave a fill or an outline handle (of the three identity kinds): 1, 2, ... in the
    /// order in which handles were first seen, and the handle each stands for.
    const std::vector<const void*>& Identities() const { return m_identities; }

private:
    bool Take(const void* block, int length, TEXTIO_BlockType type);
    bool Fits(size_t length) const;

    TextStreamFailure m_failure;
    RecordedTextStream m_recorded;
    std::vector<TextStreamBlock> m_blocks;
    std::vector<const void*> m_identities;
};

class TextStreamReaderHost
{
public:
    /// Makes a new style from the address that a writer was handed; null refuses.
    using StyleReader = std::function<void*(const void* written)>;

    explicit TextStreamReaderHost(RecordedTextStream recorded, TextStreamFailure failure = {},
                                  StyleReader readStyle = {})
        : m_recorded(std::move(recorded)), m_failure(failure), m_readStyle(std::move(readStyle))
    {}

    void* Context() { return this; }
    static int Read(void* context, void* block, int length, TEXTIO_BlockType type);

    const std::vector<TextStreamBlock>& Blocks() const { return m_blocks; }
    size_t BytesRead() const { return m_position; }
    size_t ObjectsRead() const { return m_nextObject; }
    /// Every byte and every object has been read.
    bool AtEnd() const { return m_position == m_recorded.bytes.size() && m_nextObject == m_recorded.objects.size(); }

private:
    bool Give(void* block, int length, TEXTIO_BlockType type);
    bool GiveObject(void* block, TEXTIO_BlockType type);
    size_t End() const;

    RecordedTextStream m_recorded;
    TextStreamFailure m_failure;
    StyleReader m_readStyle;
    std::vector<TextStreamBlock> m_blocks;
    size_t m_position = 0;
    size_t m_nextObject = 0;
};
