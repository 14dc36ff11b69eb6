/*
 * Plays the part of an import filter with scripted user choices, and counts how it is used. A
 * caller sets the manager up, gets a file name, reads the header to choose a filter, may show the
 * dialog, and converts. Rich text is handed on as it is, while plain text is decoded and rewritten
 * as a temporary rich-text file. The HostControl functions set the script and read the counts. The
 * script is shared by all managers in the process and guarded by one mutex, while readiness
 * belongs to each manager.
 */
#include <QmkFlt/FilterManager.h>

#include <BvnUtils/SystemIO.h>
#include <Windows/CodePages.h>
#include <control/Filters.h>

#include <unistd.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>

namespace {

constexpr std::string_view kRichTextStart = "{\\rtf";
constexpr std::u16string_view kPlainTextEnding = u".txt";
constexpr size_t kLongestHeader = 8;
constexpr uint32_t kWestern = 1252;

// No choice stands for a cancelled file dialog. The answers are used up one by one from the front,
// while the choice and the refusal stay until they are set again.
struct Script
{
    std::mutex mutex;
    std::optional<std::vector<BvnPlatform::BvnStringT>> choice;
    std::deque<bool> dialogAnswers;
    bool setupRefused = false;
    HostControl::FilterActivity activity;
};

Script& TheScript()
{
    static Script script;
    return script;
}

// Takes the mutex itself, which is not recursive, so it must not be called with the lock held.
// Setup and DisplayImportDialog, which hold it, raise their counters directly.
void Count(int HostControl::FilterActivity::*counter)
{
    const std::lock_guard lock(TheScript().mutex);
    ++(TheScript().activity.*counter);
}

bool EndsWithNoCase(std::u16string_view text, std::u16string_view ending)
{
    return text.size() >= ending.size() && BvnPlatform::EqualsNoCase(text.substr(text.size() - ending.size()), ending);
}

/// The text of a plain-text file: UTF-16 after its mark, UTF-8 when it reads as such, else the Western code page.
BvnPlatform::BvnStringT DecodePlainText(const std::string& bytes)
{
    if (bytes.size() >= 2 && static_cast<uint8_t>(bytes[0]) == 0xFF && static_cast<uint8_t>(bytes[1]) == 0xFE) {
        BvnPlatform::BvnStringT text;
        // Units are little-endian, and an odd byte at the end is dropped: FF FE 41 00 42 gives
        // "A".
        for (size_t i = 2; i + 1 < bytes.size(); i += 2)
            text.push_back(
                static_cast<char16_t>(static_cast<uint8_t>(bytes[i]) | static_cast<uint8_t>(bytes[i + 1]) << 8));
        return text;
    }
    constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
    const std::string_view body =
        std::string_view(bytes).starts_with(kUtf8Mark) ? std::string_view(bytes).substr(3) : std::string_view(bytes);
    const BvnPlatform::BvnStringT utf8 = BvnPlatform::FromUtf8(body);
    // A replacement character in the result is taken as the sign that the bytes are not UTF-8. The
    // Western reading also starts after any UTF-8 mark.
    return utf8.find(u'\uFFFD') == BvnPlatform::BvnStringT::npos ? utf8
                                                                 : MultiByteToWideChar(kWestern, std::string(body));
}

/// Rich text that holds the plain text: each line a paragraph, what is not plain ASCII as escapes.
std::string RichTextOf(std::u16string_view text)
{
    std::string rtf = "{\\rtf1\\ansi\\uc0 ";
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (unit == u'\r' || unit == u'\n') {
            rtf += "\\par\n";
            // CR LF is one line end, while a lone CR or a lone LF each makes a paragraph too.
            if (unit == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
        } else if (unit == u'\t') {
            rtf += "\\tab ";
        } else if (unit == u'\\' || unit == u'{' || unit == u'}') {
            rtf += '\\';
            rtf += static_cast<char>(unit);
        } else if (unit >= 0x20 && unit < 0x7F) {
            rtf += static_cast<char>(unit);
        } else if (unit >= 0x20) {
            // RTF takes the number as signed 16 bits, so U+FF21 (65313) is written as -223. A
            // surrogate pair becomes two escapes. Control characters other than tab and line ends
            // match no branch and are dropped.
            rtf += "\\u" + std::to_string(static_cast<int16_t>(unit)) + " ";
        }
    }
    return rtf + "}";
}

/// A new file in the temporary folder; empty when none can be had.
BvnPlatform::BvnStringT NewRichTextFile()
{
    static std::atomic<int> next = 0;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    if (error)
        return {};
    // The process id keeps processes apart, and the counter keeps calls within one process apart.
    // Only the name is made here; ImportClip writes the file.
    const std::string name = "qmkflt-" + std::to_string(getpid()) + "-" + std::to_string(++next) + ".rtf";
    return (folder / name).u16string();
}

} // namespace

WFilterManager::WFilterManager() = default;
WFilterManager::~WFilterManager() = default;

int WFilterManager::Setup(const SETUPFM& setup)
{
    constexpr uint32_t kSetupSize = 616;
    Script& script = TheScript();
    const std::lock_guard lock(script.mutex);
    ++script.activity.setups;
    // ReadHeader and ImportClip do nothing useful until this is true. The attempt is counted even
    // when it is refused.
    m_ready = setup.size == kSetupSize && !script.setupRefused;
    return m_ready ? 1 : 0;
}

void WFilterManager::ShutDown()
{
    Count(&HostControl::FilterActivity::shutdowns);
    m_ready = false;
}

int WFilterManager::ReadHeader(FLTCLIPDATA& clip)
{
    Count(&HostControl::FilterActivity::headersRead);
    clip.filter = 0;
    const BvnUtils::Stream file = m_ready ? BvnUtils::CFile::Open(clip.fileName) : nullptr;
    if (!file)
        return 0;
    std::vector<uint8_t> header(kLongestHeader);
    // Cuts the buffer to what was read, so a file shorter than the header is not compared with
    // filler bytes.
    header.resize(file->Read(header));
    // Content goes before the name: a .txt file that starts with the rich-text mark is rich text.
    // A file that fits neither test leaves the filter at 0, which ImportClip turns down.
    if (std::string_view(reinterpret_cast<const char*>(header.data()), header.size()).starts_with(kRichTextStart))
        clip.filter = kRichText;
    else if (EndsWithNoCase(clip.fileName, kPlainTextEnding))
        clip.filter = kPlainText;
    return clip.filter;
}

int WFilterManager::DisplayImportDialog(FLTCLIPDATA&, HWND)
{
    Script& script = TheScript();
    const std::lock_guard lock(script.mutex);
    ++script.activity.dialogs;
    // With no answers left, the dialog counts as confirmed.
    if (script.dialogAnswers.empty())
        return 1;
    const bool confirmed = script.dialogAnswers.front();
    script.dialogAnswers.pop_front();
    return confirmed ? 1 : 0;
}

int WFilterManager::ImportClip(FLTCLIPDATA& clip)
{
    Count(&HostControl::FilterActivity::conversions);
    clip.error = 0;
    clip.tempFileName.clear();
    // This refusal leaves error at 0, unlike a failed read or write below, which sets it to 1.
    if (!m_ready || clip.filter == 0)
        return 0;
    if (clip.filter == kRichText) {
        // The result names the source file itself, not a temporary copy.
        clip.tempFileName = clip.fileName;
        return 1;
    }
    const std::optional<std::string> bytes = SystemIO::File::ReadAllBytes(clip.fileName);
    const BvnPlatform::BvnStringT target = bytes ? NewRichTextFile() : BvnPlatform::BvnStringT();
    // A failed read leaves the target empty, so the first test also keeps the missing bytes from
    // being dereferenced.
    if (target.empty() || !SystemIO::File::WriteAllBytes(target, RichTextOf(DecodePlainText(*bytes)))) {
        clip.error = 1;
        return 0;
    }
    clip.tempFileName = target;
    return 1;
}

void WFilterManager::EndImport(FLTCLIPDATA*)
{
    Count(&HostControl::FilterActivity::endImports);
}

bool FltUIGetImportFileName(WFilterManager&, FLTCLIPDATA& clip, HWND, const FLTDIALOGOPTIONS&)
{
    Script& script = TheScript();
    const std::lock_guard lock(script.mutex);
    // Returns before touching the clip, so a cancelled choice leaves its old names in place.
    if (!script.choice || script.choice->empty())
        return false;
    clip.fileName = script.choice->front();
    clip.selectedNames.clear();
    // Names without folders, each ended by a null, with one more null after the last: a.txt and
    // b.txt give "a.txt\0b.txt\0\0". Only the first file's full path is kept, in fileName.
    for (const BvnPlatform::BvnStringT& path : *script.choice) {
        clip.selectedNames += SystemIO::Path::GetFileName(path);
        clip.selectedNames += u'\0';
    }
    clip.selectedNames += u'\0';
    return true;
}

namespace HostControl {

void SetImportFileChoice(std::optional<std::vector<BvnPlatform::BvnStringT>> paths)
{
    const std::lock_guard lock(TheScript().mutex);
    TheScript().choice = std::move(paths);
}

void SetFilterSetupRefused(bool refused)
{
    const std::lock_guard lock(TheScript().mutex);
    TheScript().setupRefused = refused;
}

void SetFilterDialogAnswers(std::vector<bool> confirmed)
{
    const std::lock_guard lock(TheScript().mutex);
    // Replaces any answers still waiting rather than adding to them.
    TheScript().dialogAnswers.assign(confirmed.begin(), confirmed.end());
}

FilterActivity GetFilterActivity()
{
    const std::lock_guard lock(TheScript().mutex);
    return TheScript().activity;
}

// Resets the counts only; the file choice, the dialog answers and the refusal stay.
void ClearFilterActivity()
{
    const std::lock_guard lock(TheScript().mutex);
    TheScript().activity = {};
}

} // namespace HostControl
