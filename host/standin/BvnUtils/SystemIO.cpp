#include <BvnUtils/SystemIO.h>

#include <BvnUtils/Stream.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>

namespace SystemIO {
namespace {

namespace fs = std::filesystem;
using BvnPlatform::BvnStringT;

constexpr std::u16string_view kSeparators = u"/\\";

bool IsSeparator(char16_t c)
{
    return kSeparators.find(c) != kSeparators.npos;
}

} // namespace

BvnStringT Path::Combine(std::u16string_view folder, std::u16string_view name)
{
    BvnStringT path(folder);
    Append(path, name);
    return path;
}

void Path::Append(BvnStringT& path, std::u16string_view name)
{
    if (!path.empty() && !name.empty()) {
        AddBackslash(path);
        name.remove_prefix(std::min(name.find_first_not_of(kSeparators), name.size()));
    }
    path += name;
}

void Path::AddBackslash(BvnStringT& path)
{
    if (!path.empty() && !IsSeparator(path.back()))
        path += u'/';
}

BvnStringT Path::GetFolderName(std::u16string_view path)
{
    const size_t separator = path.find_last_of(kSeparators);
    return separator == path.npos ? BvnStringT() : BvnStringT(path.substr(0, std::max<size_t>(separator, 1)));
}

BvnStringT Path::GetFileName(std::u16string_view path)
{
    const size_t separator = path.find_last_of(kSeparators);
    return BvnStringT(separator == path.npos ? path : path.substr(separator + 1));
}

std::string Path::ToNative(std::u16string_view path)
{
    std::string native = BvnPlatform::ToUtf8(path);
    std::ranges::replace(native, '\\', '/');
    return native;
}

bool File::Exists(std::u16string_view path)
{
    std::error_code error;
    return fs::is_regular_file(Path::ToNative(path), error);
}

bool File::Copy(std::u16string_view source, std::u16string_view target, bool overwrite)
{
    std::error_code error;
    return fs::copy_file(Path::ToNative(source), Path::ToNative(target),
                         overwrite ? fs::copy_options::overwrite_existing : fs::copy_options::none, error);
}

bool File::Delete(std::u16string_view path)
{
    return unlink(Path::ToNative(path).c_str()) == 0;
}

bool File::Move(std::u16string_view source, std::u16string_view target)
{
    // A hard link refuses an existing target, where a rename would replace it.
    const std::string from = Path::ToNative(source);
    const std::string to = Path::ToNative(target);
    if (link(from.c_str(), to.c_str()) != 0)
        return false;
    unlink(from.c_str());
    return true;
}

std::optional<std::string> File::ReadAllBytes(std::u16string_view path)
{
    const BvnUtils::Stream file = BvnUtils::CFile::Open(path);
    if (!file)
        return std::nullopt;
    std::string bytes(file->GetSize(), '\0');
    if (file->Read({reinterpret_cast<uint8_t*>(bytes.data()), bytes.size()}) != bytes.size())
        return std::nullopt;
    return bytes;
}

bool File::WriteAllBytes(std::u16string_view path, std::string_view bytes)
{
    const BvnStringT draft = BvnStringT(path).append(u".new").append(BvnPlatform::FormatInt(gettid()));
    const BvnUtils::Stream file = BvnUtils::CFile::Create(draft);
    if (!file)
        return false;
    if (file->Write({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}) == bytes.size() &&
        std::rename(Path::ToNative(draft).c_str(), Path::ToNative(path).c_str()) == 0)
        return true;
    Delete(draft);
    return false;
}

bool Folder::Exists(std::u16string_view path)
{
    std::error_code error;
    return fs::is_directory(Path::ToNative(path), error);
}

bool Folder::Create(std::u16string_view path)
{
    // The application's folders are asked for far more often than they are missing.
    if (Exists(path))
        return true;
    std::error_code error;
    fs::create_directories(Path::ToNative(path), error);
    return Exists(path);
}

} // namespace SystemIO
