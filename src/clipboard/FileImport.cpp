// Files brought into a text through the host's import filters: a filter turns each file into rich text, which is
// played into the text's import port. Whatever could not be imported is named in one message at the end.

#include <BvnComponent/MessageMgr.h>
#include <BvnResources/Resources.h>
#include <BvnUtils/SystemIO.h>
#include <QmkFlt/FilterManager.h>
#include <QmkGfx/Rtf.h>
#include <QmkTxt/ImportAPI.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/FilterImport.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

namespace {

using BvnPlatform::BvnStringT;

constexpr std::u16string_view kImportFailedMessage = u"66bc7c4b-8735-4725-b25e-83ce0a58f98d";
/// What the filters are told of every file of an import; the values are the filter manager's own.
constexpr uint32_t kImportClipFlags = 0x4800088;
constexpr FLTDIALOGOPTIONS kFileDialogOptions{.flags = 0x40184, .kinds = 0x11000, .view = 4};
/// The rich-text player's options for a file; its own values.
constexpr int32_t kRtfFileOptions = 256;

/// The host's filters, shared by every text of the process, set up by the first import and kept until shut down.
struct Filters
{
    WFilterManager manager;
    bool setUp = false;
};

Filters& TheFilters()
{
    static Filters filters;
    return filters;
}

bool SetUpFilters(const TXTAppInfo* info)
{
    Filters& filters = TheFilters();
    if (filters.setUp)
        return true;
    SETUPFM setup;
    if (info) {
        const auto end = std::find(info->path.begin(), info->path.end(), u'\0');
        setup.path.assign(info->path.begin(), end);
        setup.name = info->name;
    }
    filters.setUp = filters.manager.Setup(setup) != 0;
    return filters.setUp;
}

/// The names of a list: names separated by zero characters and ended by an empty name, or by the end of the list.
std::vector<BvnStringT> NamesOf(std::u16string_view list)
{
    std::vector<BvnStringT> names;
    while (!list.empty() && list.front() != u'\0') {
        const size_t end = std::min(list.find(u'\0'), list.size());
        names.emplace_back(list.substr(0, end));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return names;
}

/// The whole of a list handed in, up to its empty name.
std::u16string_view WholeList(const char16_t* list)
{
    size_t length = 0;
    while (list[length] != u'\0')
        length += std::u16string_view(list + length).size() + 1;
    return {list, length};
}

/// Ends the filter's work on a file when the file is done with.
class FilterWork
{
public:
    FilterWork(WFilterManager& filters, FLTCLIPDATA& clip) : m_filters(filters), m_clip(clip) {}
    FilterWork(const FilterWork&) = delete;
    FilterWork& operator=(const FilterWork&) = delete;
    ~FilterWork() { m_filters.EndImport(&m_clip); }

private:
    WFilterManager& m_filters;
    FLTCLIPDATA& m_clip;
};

/// Lets go of the rich text that a filter made and deletes it, unless the filter passed the file itself through.
class ConvertedFile
{
public:
    ConvertedFile(FLTCLIPDATA& clip, std::u16string_view source) : m_clip(clip), m_source(source) {}
    ConvertedFile(const ConvertedFile&) = delete;
    ConvertedFile& operator=(const ConvertedFile&) = delete;
    ~ConvertedFile()
    {
        m_clip.memoryFile.reset();
        if (!m_clip.tempFileName.empty() && m_clip.tempFileName != m_source)
            SystemIO::File::Delete(m_clip.tempFileName);
    }

private:
    FLTCLIPDATA& m_clip;
    std::u16string_view m_source;
};

/// One import of a list of files into one text.
class FilterImport
{
public:
    FilterImport(WFilterManager& filters, HWND parent, TextImp& text)
        : m_filters(filters), m_parent(parent), m_text(text)
    {}

    /// True when every file was imported.
    bool Run(const char16_t* paths);

private:
    enum class Outcome
    {
        Imported,
        /// Left out on the host's word, which is no failure.
        Skipped,
        Failed,
        /// The user cancelled the whole import.
        Cancelled,
    };

    /// The user's choice in the file dialog, each with its folder; nothing when the user cancelled.
    std::vector<BvnStringT> ChooseFiles();
    Outcome ImportFile(const BvnStringT& path);
    Outcome Play(const BvnUtils::Stream& richText);
    void ReportFailures() const;

    WFilterManager& m_filters;
    HWND m_parent;
    TextImp& m_text;
    /// The file dialog's answer, which every file's clip starts from.
    FLTCLIPDATA m_chosen;
    std::vector<BvnStringT> m_failed;
    bool m_allImported = true;
};

bool FilterImport::Run(const char16_t* paths)
{
    std::optional<WaitCursor> wait;
    if (!paths)
        wait.emplace();
    const std::vector<BvnStringT> files = paths ? NamesOf(WholeList(paths)) : ChooseFiles();

    LocalUndoGroup group(m_text.ImpUndo(), UndoAPI::UNDOOPERATION::Paste);
    for (const BvnStringT& file : files) {
        const Outcome outcome = ImportFile(file);
        if (outcome == Outcome::Cancelled) {
            m_allImported = false;
            break;
        }
        if (outcome == Outcome::Failed) {
            m_allImported = false;
            m_failed.push_back(file);
        }
    }
    group.End();

    m_filters.EndImport(nullptr);
    wait.reset();
    if (!m_allImported)
        ReportFailures();
    return m_allImported;
}

std::vector<BvnStringT> FilterImport::ChooseFiles()
{
    if (!FltUIGetImportFileName(m_filters, m_chosen, m_parent, kFileDialogOptions))
        return {};
    const BvnStringT folder = SystemIO::Path::GetFolderName(m_chosen.fileName);
    std::vector<BvnStringT> files;
    for (const BvnStringT& name : NamesOf(m_chosen.selectedNames))
        files.push_back(SystemIO::Path::Combine(folder, name));
    return files;
}

FilterImport::Outcome FilterImport::ImportFile(const BvnStringT& path)
{
    FLTCLIPDATA clip = m_chosen;
    clip.fileName = path;
    const FilterWork work(m_filters, clip);
    if (!m_filters.ReadHeader(clip) || clip.filter == 0)
        return Outcome::Failed;
    clip.flags |= kImportClipFlags;
    if (!m_filters.DisplayImportDialog(clip, m_parent))
        return Outcome::Cancelled;

    const ConvertedFile converted(clip, path);
    const bool made = m_filters.ImportClip(clip) != 0;
    if (clip.error != 0)
        m_allImported = false;
    if (made)
        clip.memoryFile = BvnUtils::CFile::Open(clip.tempFileName);
    if (!clip.memoryFile)
        return Outcome::Failed;
    return Play(clip.memoryFile);
}

FilterImport::Outcome FilterImport::Play(const BvnUtils::Stream& richText)
{
    const WaitCursor wait;
    bool cancelled = false;
    UDIPort* port = ImportPortCreate(m_text, true, &cancelled);
    if (cancelled)
        return Outcome::Skipped;
    if (!port)
        return Outcome::Failed;
    UDI_RC played = UDI_RC::Refused;
    {
        const ProgressTask progress(m_text.ImpClipBoard().StartProgressMeter());
        RTF2UDI_FILERECORD record;
        record.port = port;
        record.file = richText;
        record.progress = progress.get();
        record.options = kRtfFileOptions;
        played = RTF2UDI_PlayRTFFromFile(record);
    }
    // Destroying the port finishes a stream that a damaged file left open, so the text is whole either way.
    UDIDestroyPort(port);
    m_text.Validate();
    return played == UDI_RC::Ok ? Outcome::Imported : Outcome::Failed;
}

void FilterImport::ReportFailures() const
{
    BvnStringT message = Framework::Resources::GetString(kImportFailedMessage);
    if (!m_failed.empty()) {
        message += u":\n\n";
        for (const BvnStringT& name : m_failed) {
            message += name;
            message += u'\n';
        }
    }
    BvnComponent::MessageMgr::ShowError(message);
}

} // namespace

// ---- Importing

int ImportImp::OnImport(TXTAppInfo* info, HWND parent, const char16_t* path)
{
    if (!SetUpFilters(info)) {
        BvnComponent::MessageMgr::ShowError(Framework::Resources::GetString(kImportFailedMessage));
        return 0;
    }
    if (!ImportFilesThroughFilters(parent, m_text, path))
        return 0;
    m_text.FormatFrame(m_text.GetFirstFrameID(), false);
    return 1;
}

bool ImportFilesThroughFilters(HWND parent, TextImp& text, const char16_t* paths)
{
    return FilterImport(TheFilters().manager, parent, text).Run(paths);
}

void TXTFLTMShutDownFilterManager()
{
    Filters& filters = TheFilters();
    if (!filters.setUp)
        return;
    filters.manager.ShutDown();
    filters.setUp = false;
}
