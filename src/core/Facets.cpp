#include "clipboard/ClipBoardImp.h"
#include "clipboard/FieldImp.h"
#include "clipboard/ImportImp.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "format/fitpath/FitToPathImp.h"
#include "render/RasterImp.h"

TEXTINFO& BaseImp::Info() const
{
    return m_text.GetThreadInfo();
}

STREAMINFO& BaseImp::Stream() const
{
    return m_text.GetStreamInfo();
}

SHAREDDATA& BaseImp::Shared() const
{
    return m_text.GetSharedData();
}

ClipBoardAPI& TextImp::APIClipBoard()
{
    return *m_clipBoard;
}

FieldAPI& TextImp::APIField()
{
    return *m_field;
}

ImportAPI& TextImp::APIImport()
{
    return *m_import;
}

IFitToPath& TextImp::APIFitToPath()
{
    return *m_fitToPath;
}

RasterAPI& TextImp::APIRaster()
{
    return *m_raster;
}

UndoAPI& TextImp::APIUndo()
{
    return *m_undo;
}

const IFitToPath& TextImp::FitToPathMgr() const
{
    return *m_fitToPath;
}
