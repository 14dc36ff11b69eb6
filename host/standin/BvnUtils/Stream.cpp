#include <BvnUtils/Stream.h>

#include <BvnUtils/SystemIO.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstddef>

namespace BvnUtils {
namespace {

/// Keeps the position for a store that is addressed by offset.
class PositionedStream : public AbstractFileStream
{
public:
    size_t Read(std::span<uint8_t> bytes) final { return Advance(ReadAt(m_position, bytes)); }
    size_t Write(std::span<const uint8_t> bytes) final { return Advance(WriteAt(m_position, bytes)); }
    uint64_t GetPosition() const final { return m_position; }

    bool Seek(uint64_t position) final
    {
        if (position > GetSize())
            return false;
        m_position = position;
        return true;
    }

private:
    virtual size_t ReadAt(uint64_t offset, std::span<uint8_t> bytes) = 0;
    virtual size_t WriteAt(uint64_t offset, std::span<const uint8_t> bytes) = 0;

    size_t Advance(size_t count)
    {
        m_position += count;
        return count;
    }

    uint64_t m_position = 0;
};

size_t CopyOut(std::span<const uint8_t> store, uint64_t offset, std::span<uint8_t> bytes)
{
    const std::span<const uint8_t> rest = store.subspan(std::min<size_t>(offset, store.size()));
    const size_t count = std::min(rest.size(), bytes.size());
    std::copy_n(rest.begin(), count, bytes.begin());
    return count;
}

class VectorStream final : public PositionedStream
{
public:
    explicit VectorStream(std::vector<uint8_t>& store) : m_store(store) {}

    uint64_t GetSize() const override { return m_store.size(); }

private:
    size_t ReadAt(uint64_t offset, std::span<uint8_t> bytes) override { return CopyOut(m_store, offset, bytes); }

    size_t WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override
    {
        // Most writes append: those grow the store once, without first filling it with zeros.
        if (offset > m_store.size())
            m_store.resize(offset);
        const size_t overwritten = std::min<size_t>(bytes.size(), m_store.size() - offset);
        std::ranges::copy(bytes.first(overwritten), m_store.begin() + static_cast<ptrdiff_t>(offset));
        m_store.insert(m_store.end(), bytes.begin() + static_cast<ptrdiff_t>(overwritten), bytes.end());
        return bytes.size();
    }

    std::vector<uint8_t>& m_store;
};

class SpanStream final : public PositionedStream
{
public:
    explicit SpanStream(std::span<const uint8_t> store) : m_store(store) {}

    uint64_t GetSize() const override { return m_store.size(); }

private:
    size_t ReadAt(uint64_t offset, std::span<uint8_t> bytes) override { return CopyOut(m_store, offset, bytes); }
    size_t WriteAt(uint64_t, std::span<const uint8_t>) override { return 0; }

    std::span<const uint8_t> m_store;
};

/// Unbuffered, so that a full disk shows in the count of the write that met it.
class FileStream final : public PositionedStream
{
public:
    FileStream(std::u16string_view path, int flags)
        : m_file(open(SystemIO::Path::ToNative(path).c_str(), flags | O_CLOEXEC, DEFFILEMODE))
    {}

    ~FileStream() override
    {
        if (IsOpen())
            close(m_file);
    }

    bool IsOpen() const { return m_file >= 0; }

    uint64_t GetSize() const override
    {
        struct stat status = {};
        return fstat(m_file, &status) == 0 ? static_cast<uint64_t>(status.st_size) : 0;
    }

private:
    size_t ReadAt(uint64_t offset, std::span<uint8_t> bytes) override { return Transfer(pread, offset, bytes); }
    size_t WriteAt(uint64_t offset, std::span<const uint8_t> bytes) override { return Transfer(pwrite, offset, bytes); }

    template <typename Call, typename Byte>
    size_t Transfer(Call call, uint64_t offset, std::span<Byte> bytes)
    {
        size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t count = call(m_file, &bytes[done], bytes.size() - done, static_cast<off_t>(offset + done));
            if (count > 0)
                done += static_cast<size_t>(count);
            else if (count == 0 || errno != EINTR)
                break;
        }
        return done;
    }

    int m_file;
};

Stream OpenFile(std::u16string_view path, int flags)
{
    auto stream = std::make_shared<FileStream>(path, flags);
    return stream->IsOpen() ? stream : nullptr;
}

} // namespace

Stream MemStream::Create(std::vector<uint8_t>& bytes)
{
    return std::make_shared<VectorStream>(bytes);
}

Stream MemStream::Open(std::span<const uint8_t> bytes)
{
    return std::make_shared<SpanStream>(bytes);
}

Stream CFile::Create(std::u16string_view path)
{
    return OpenFile(path, O_RDWR | O_CREAT | O_TRUNC);
}

Stream CFile::Open(std::u16string_view path)
{
    return SystemIO::File::Exists(path) ? OpenFile(path, O_RDONLY) : nullptr;
}

Stream CFile::OpenForUpdate(std::u16string_view path)
{
    return SystemIO::File::Exists(path) ? OpenFile(path, O_RDWR) : nullptr;
}

} // namespace BvnUtils
