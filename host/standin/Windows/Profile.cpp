/*
 * Reads and writes settings in ini files, treated as lists of lines. A call loads the whole file,
 * finds the section's heading and then the key below it; a write changes or inserts that line and
 * stores everything again. Nothing is cached between calls. Writers hold a mutex from the read to
 * the write; readers take none.
 */
#include <Windows/Profile.h>

#include <BvnUtils/SystemIO.h>

#include <algorithm>
#include <mutex>
#include <optional>

namespace {

using BvnPlatform::BvnStringT;
using BvnPlatform::EqualsNoCase;
using BvnPlatform::Trim;
using Lines = std::vector<BvnStringT>;

constexpr std::string_view kUtf16Mark = "\xFF\xFE";
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";

/// A write reads the whole file first; two at once would lose one of them.
std::mutex g_writeMutex;

/// Files are written as UTF-16. One that somebody made by hand may be UTF-8.
BvnStringT Decode(std::string_view bytes)
{
    if (!bytes.starts_with(kUtf16Mark))
        return BvnPlatform::FromUtf8(bytes.substr(bytes.starts_with(kUtf8Mark) ? kUtf8Mark.size() : 0));
    BvnStringT text;
    // The low byte comes first, so 41 00 gives 'A'. An odd byte at the end is dropped. The casts
    // to uint8_t keep a high byte from spreading its sign over the whole unit.
    for (size_t i = kUtf16Mark.size(); i + 1 < bytes.size(); i += 2)
        text += static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8);
    return text;
}

/// A missing file has no lines. The answer is empty when there is a file and it cannot be read.
std::optional<Lines> ReadLines(std::u16string_view path)
{
    if (!SystemIO::File::Exists(path))
        return Lines();
    const std::optional<std::string> bytes = SystemIO::File::ReadAllBytes(path);
    if (!bytes)
        return std::nullopt;
    Lines lines = BvnUtils::String::Split(BvnPlatform::ReplaceAll(Decode(*bytes), u"\r\n", u"\n"), u"\n");
    // The last line's own line end yields an empty piece. Were it kept, every write would add a
    // blank line to the file.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

bool WriteLines(std::u16string_view path, const Lines& lines)
{
    std::string bytes(kUtf16Mark);
    for (const BvnStringT& line : lines) {
        for (const char16_t unit : line + u"\r\n")
            bytes += {static_cast<char>(unit), static_cast<char>(unit >> 8)};
    }
    return SystemIO::File::WriteAllBytes(path, bytes);
}

bool IsHeading(std::u16string_view line)
{
    return Trim(line).starts_with(u'[');
}

Lines::iterator FindHeading(Lines& lines, std::u16string_view section)
{
    return std::ranges::find_if(lines, [section](std::u16string_view line) {
        // For " [ Fonts ]", the cut before the bracket and the trim leave "[ Fonts", and dropping
        // the first character and trimming again leaves "Fonts". A heading without its closing
        // bracket is taken to the end of the line.
        return IsHeading(line) && EqualsNoCase(Trim(Trim(line.substr(0, line.find(u']'))).substr(1)), section);
    });
}

/// The key's line, or else the line after the section's last.
Lines::iterator FindKey(Lines& lines, Lines::iterator heading, std::u16string_view key)
{
    // Stopping at the next heading keeps a key of the same name in a later section from matching.
    // Callers must therefore check whether they got the key, a heading or the end.
    return std::find_if(heading + 1, lines.end(), [key](std::u16string_view line) {
        const size_t equals = line.find(u'=');
        return IsHeading(line) || (equals != line.npos && EqualsNoCase(Trim(line.substr(0, equals)), key));
    });
}

} // namespace

int32_t GetPrivateProfileIntW(std::u16string_view section, std::u16string_view key, int32_t defaultValue,
                              std::u16string_view path)
{
    // A file that cannot be read gives the default, just as a missing one does.
    Lines lines = ReadLines(path).value_or(Lines());
    const auto heading = FindHeading(lines, section);
    if (heading == lines.end())
        return defaultValue;
    const auto line = FindKey(lines, heading, key);
    if (line == lines.end() || IsHeading(*line))
        return defaultValue;
    // FindKey matched this line, so it has an equals sign; "Size = 12" gives "12".
    const std::u16string_view value = Trim(std::u16string_view(*line).substr(line->find(u'=') + 1));
    return value.empty() ? defaultValue : BvnPlatform::ToInt32(value);
}

bool WritePrivateProfileStringW(std::u16string_view section, std::u16string_view key, std::u16string_view value,
                                std::u16string_view path)
{
    const std::lock_guard lock(g_writeMutex);
    std::optional<Lines> lines = ReadLines(path);
    // Going on with no lines would overwrite a file whose content could not be read.
    if (!lines)
        return false;

    auto heading = FindHeading(*lines, section);
    // Inserting may move the lines in memory, so the heading is taken anew from the result.
    if (heading == lines->end())
        heading = lines->insert(heading, BvnStringT(u"[").append(section).append(u"]"));
    auto line = FindKey(*lines, heading, key);
    // A new key gets an empty line before the next heading or at the end. An existing line is
    // rewritten whole below, so its old spacing and spelling are lost.
    if (line == lines->end() || IsHeading(*line))
        line = lines->emplace(line);
    line->assign(key).append(u"=").append(value);
    return WriteLines(path, *lines);
}

bool UTLCreateUnicodeIniFile(std::u16string_view path)
{
    const std::lock_guard lock(g_writeMutex);
    // An existing file is left as it is; a new one holds only the byte order mark.
    return SystemIO::File::Exists(path) || WriteLines(path, {});
}
