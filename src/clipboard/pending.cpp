/*
 * Answers import calls with fixed results, 0 or false, without reading their arguments or touching
 * the text or window passed in.
 */
#include <QmkTxt/ClipBoardAPI.h>
#include <QmkTxt/GlyphClipboard.h>
#include <QmkTxt/ImportFormat.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/FilterImport.h"
#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"
#include "clipboard/GraphicStores.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "clipboard/PlainTextPort.h"
#include "clipboard/RasterQueue.h"
#include "core/TextImp.h"

// ---- Importing

int ImportImp::OnImport(TXTAppInfo*, HWND, const char16_t*)
{
    return 0;
}

bool ImportFilesThroughFilters(HWND, TextImp&, const char16_t*)
{
    return false;
}

// Releases nothing and keeps no state, so neither repeated calls nor their order matter.
void TXTFLTMShutDownFilterManager() {}
