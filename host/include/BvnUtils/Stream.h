#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

/// Bytes with one position for reading and writing.
class QMKHOST_API AbstractFileStream
{
public:
    AbstractFileStream() = default;
    AbstractFileStream(const AbstractFileStream&) = delete;
    AbstractFileStream& operator=(const AbstractFileStream&) = delete;
    virtual ~AbstractFileStream() = default;

    /// Both return the number of bytes moved. It is for the caller to call a short count a failure.
    virtual size_t Read(std::span<uint8_t> bytes) = 0;
    virtual size_t Write(std::span<const uint8_t> bytes) = 0;

    /// False, without moving, for a position past the end.
    virtual bool Seek(uint64_t position) = 0;
    virtual uint64_t GetPosition() const = 0;
    virtual uint64_t GetSize() const = 0;

    /// True until a reader or writer marks the stream as failed. A failed stream still moves bytes.
    bool IsGood() const { return m_good; }
    void ClearGood() { m_good = false; }

private:
    bool m_good = true;
};

namespace BvnUtils {

/// A shared stream; null is the empty stream.
using Stream = std::shared_ptr<AbstractFileStream>;

/// Streams over memory that the caller owns and keeps alive. Both start at position 0.
namespace MemStream {

/// Reads and writes the vector, which grows as needed.
QMKHOST_API Stream Create(std::vector<uint8_t>& bytes);
/// Reads the bytes and takes no writes.
QMKHOST_API Stream Open(std::span<const uint8_t> bytes);

} // namespace MemStream

/// Streams over files; null when the file cannot be opened.
namespace CFile {

/// Reads and writes a new, empty file, which replaces any of that name.
QMKHOST_API Stream Create(std::u16string_view path);
/// Reads the file and takes no writes.
QMKHOST_API Stream Open(std::u16string_view path);
/// Reads and writes the file that is there, from its start.
QMKHOST_API Stream OpenForUpdate(std::u16string_view path);

} // namespace CFile

} // namespace BvnUtils
