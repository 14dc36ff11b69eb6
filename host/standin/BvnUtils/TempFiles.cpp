#include <BvnUtils/TempFiles.h>

#include <BvnUtils/SystemIO.h>
#include <control/TempFiles.h>

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace {

/// The process's temporary files, removed with their folder when the process ends.
class TemporaryFiles
{
public:
    ~TemporaryFiles()
    {
        std::error_code ignored;
        if (!m_folder.empty())
            std::filesystem::remove_all(m_folder, ignored);
    }

    /// A new, empty file; 0 when it cannot be made.
    uint32_t Create()
    {
        const std::lock_guard lock(m_mutex);
        if (refusing || !MakeFolder())
            return 0;
        const uint32_t number = m_next++;
        const std::filesystem::path path = m_folder / ("file-" + std::to_string(number));
        if (!BvnUtils::CFile::Create(path.u16string()))
            return 0;
        m_files.emplace(number, path.u16string());
        return number;
    }

    std::optional<BvnPlatform::BvnStringT> PathOf(uint32_t number)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_files.find(number);
        return found == m_files.end() ? std::nullopt : std::optional(found->second);
    }

    bool Delete(uint32_t number)
    {
        const std::lock_guard lock(m_mutex);
        const auto found = m_files.find(number);
        if (found == m_files.end())
            return false;
        SystemIO::File::Delete(found->second);
        m_files.erase(found);
        return true;
    }

    int64_t Count()
    {
        const std::lock_guard lock(m_mutex);
        return static_cast<int64_t>(m_files.size());
    }

    std::atomic<bool> refusing = false;

private:
    /// The caller holds the lock.
    bool MakeFolder()
    {
        if (!m_folder.empty())
            return true;
        std::error_code error;
        const std::filesystem::path folder =
            std::filesystem::temp_directory_path(error) /
            ("qmkhost-" + std::to_string(getpid()) + "-" + std::to_string(reinterpret_cast<uintptr_t>(this)));
        if (error || !std::filesystem::create_directories(folder, error))
            return false;
        m_folder = folder;
        return true;
    }

    std::mutex m_mutex;
    std::filesystem::path m_folder;
    std::map<uint32_t, BvnPlatform::BvnStringT> m_files;
    uint32_t m_next = 1;
};

TemporaryFiles& Files()
{
    static TemporaryFiles files;
    return files;
}

} // namespace

uint32_t TMPCreateFile()
{
    return Files().Create();
}

uint32_t TMPCreateFileFromMem(std::span<const uint8_t> bytes)
{
    const uint32_t number = TMPCreateFile();
    const BvnUtils::Stream stream = TMPOpenFile(number);
    if (!stream || stream->Write(bytes) != bytes.size()) {
        TMPDeleteFile(number);
        return 0;
    }
    return number;
}

uint32_t TMPDuplicateTmpFile(uint32_t number)
{
    const std::optional<BvnPlatform::BvnStringT> source = Files().PathOf(number);
    if (!source)
        return 0;
    const uint32_t copy = TMPCreateFile();
    const std::optional<BvnPlatform::BvnStringT> target = Files().PathOf(copy);
    if (!target || !SystemIO::File::Copy(*source, *target, true)) {
        TMPDeleteFile(copy);
        return 0;
    }
    return copy;
}

bool TMPDeleteFile(uint32_t number)
{
    return Files().Delete(number);
}

bool TMPFileExists(uint32_t number)
{
    return Files().PathOf(number).has_value();
}

uint64_t TMPGetFileSize(uint32_t number)
{
    const BvnUtils::Stream stream = TMPOpenFile(number);
    return stream ? stream->GetSize() : 0;
}

BvnUtils::Stream TMPOpenFile(uint32_t number)
{
    const std::optional<BvnPlatform::BvnStringT> path = Files().PathOf(number);
    if (!path || Files().refusing)
        return nullptr;
    return BvnUtils::CFile::OpenForUpdate(*path);
}

namespace HostControl {

int64_t TemporaryFilesHeld()
{
    return Files().Count();
}

ScopedTemporaryFileRefusal::ScopedTemporaryFileRefusal()
{
    Files().refusing = true;
}

ScopedTemporaryFileRefusal::~ScopedTemporaryFileRefusal()
{
    Files().refusing = false;
}

} // namespace HostControl
