#include <QmkFlt/FilterManager.h>

// The filters are not built yet: the manager cannot be set up, and no file is taken.

WFilterManager::WFilterManager() = default;
WFilterManager::~WFilterManager() = default;

int WFilterManager::Setup(const SETUPFM&)
{
    return 0;
}

void WFilterManager::ShutDown()
{
    m_ready = false;
}

int WFilterManager::ReadHeader(FLTCLIPDATA&)
{
    return 0;
}

int WFilterManager::DisplayImportDialog(FLTCLIPDATA&, HWND)
{
    return 0;
}

int WFilterManager::ImportClip(FLTCLIPDATA&)
{
    return 0;
}

void WFilterManager::EndImport(FLTCLIPDATA*) {}

bool FltUIGetImportFileName(WFilterManager&, FLTCLIPDATA&, HWND, const FLTDIALOGOPTIONS&)
{
    return false;
}
