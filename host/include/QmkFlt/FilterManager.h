#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <BvnUtils/Stream.h>
#include <Windows/Types.h>

#include <cstdint>
#include <memory>

// Import filters: each identifies files of its kind and converts one into rich text in a temporary file. Lists of
// file names are names separated by zero characters and ended by an empty name.

/// How the filter manager is set up.
struct SETUPFM
{
    uint32_t size = 616;
    uint32_t flags = 32;
    /// The application's folder.
    BvnPlatform::BvnStringT path;
    BvnPlatform::BvnStringT name;
};

/// One import on its way through a filter.
struct FLTCLIPDATA
{
    /// The file to import; after the file dialog, the first file chosen, with its folder.
    BvnPlatform::BvnStringT fileName;
    /// What the file dialog chose: a name list of file names, all in the folder of the first.
    BvnPlatform::BvnStringT selectedNames;
    /// The filter that ReadHeader found; 0 for none.
    int32_t filter = 0;
    /// The rich text that ImportClip made. It is the file itself when that is rich text already, so a caller deletes
    /// it only when its name differs from the file's.
    BvnPlatform::BvnStringT tempFileName;
    /// The caller's stream on the rich text.
    BvnUtils::Stream memoryFile;
    uint32_t flags = 0;
    /// Nonzero when the conversion failed.
    int32_t error = 0;
};

/// What the file dialog shows; the values are the filter manager's own.
struct FLTDIALOGOPTIONS
{
    uint32_t flags = 0;
    uint32_t kinds = 0;
    uint32_t view = 0;
};

/// The filters of the application. The stand-in has two: rich text, which passes through as the file itself, and
/// plain text (a file named ".txt": UTF-16 with its mark, UTF-8, or else the Western code page), which becomes rich
/// text in a new file of the temporary folder.
class QMKHOST_API WFilterManager
{
public:
    static constexpr int32_t kRichText = 1;
    static constexpr int32_t kPlainText = 2;

    /// Not set up yet.
    WFilterManager();
    ~WFilterManager();
    WFilterManager(const WFilterManager&) = delete;
    WFilterManager& operator=(const WFilterManager&) = delete;

    /// Nonzero when the filters are ready.
    int Setup(const SETUPFM& setup);
    void ShutDown();

    /// Finds the filter of the clip's file. Nonzero when the file is there and a filter takes it.
    int ReadHeader(FLTCLIPDATA& clip);
    /// The filter's own options for the file. Nonzero unless the user cancelled.
    int DisplayImportDialog(FLTCLIPDATA& clip, HWND parent);
    /// Nonzero when the file was converted into the clip's temporary file; a failure is also told by its error.
    int ImportClip(FLTCLIPDATA& clip);
    /// The filter is done with the clip's file; the clip may be null.
    void EndImport(FLTCLIPDATA* clip);

private:
    bool m_ready = false;
};

/// Lets the user choose files to import. True when confirmed: the clip's names are then set.
QMKHOST_API bool FltUIGetImportFileName(WFilterManager& manager, FLTCLIPDATA& clip, HWND parent,
                                        const FLTDIALOGOPTIONS& options);
