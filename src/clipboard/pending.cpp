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

// ---- Copying

ClipBoardImp::CIntermClipBUDI::CIntermClipBUDI(HGLOBAL budi) : m_budi(budi) {}

ClipBoardImp::CIntermClipBUDI::~CIntermClipBUDI()
{
    GlobalFree(m_budi);
}

int ClipBoardImp::CIntermClipBUDI::CopyToClipboardAs(std::span<const BvnClip::format* const>)
{
    return 0;
}

int ClipBoardImp::CIntermClipBUDI::CopyToClipboardWith(const BvnClip::format*, HGLOBAL extraData)
{
    GlobalFree(extraData);
    return 0;
}

int ClipBoardImp::CIntermClipBUDI::CopyToClipboard()
{
    return 0;
}

std::shared_ptr<BvnClip::DataObject> ClipBoardImp::CIntermClipBUDI::CreateClipboardObject()
{
    return nullptr;
}

HGLOBAL ClipBoardImp::CIntermClipBUDI::GetBUDI32() const
{
    return nullptr;
}

HGLOBAL ClipBoardImp::CIntermClipBUDI::GetText() const
{
    return nullptr;
}

HGLOBAL ClipBoardImp::CIntermClipBUDI::GetUnicodeText() const
{
    return nullptr;
}

int ClipBoardImp::CopySelectedTextToClipboard()
{
    return 0;
}

int ClipBoardImp::CopyTextToClipboard()
{
    return 0;
}

HGLOBAL ClipBoardImp::RenderTextToBUDI(bool)
{
    return nullptr;
}

std::unique_ptr<IIntermClipBUDI> ClipBoardImp::RenderTextToIntermediateBUDI(bool)
{
    return nullptr;
}

UDIPort* TXTCBD_UDI2PlainTxt_GetPort(HGLOBAL*, int)
{
    return nullptr;
}

// ---- Pasting

bool ClipBoardImp::InsertTextFromClipboard(BvnClip::DataPtr)
{
    return false;
}

int ClipBoardImp::InsertPlainTxt(HGLOBAL, int)
{
    return 0;
}

int ClipBoardImp::InsertBUDI(HGLOBAL, int)
{
    return 0;
}

int ClipBoardImp::InsertBUDIGraphic(HGLOBAL)
{
    return 0;
}

int ClipBoardImp::InsertDib(HGLOBAL)
{
    return 0;
}

int ClipBoardImp::InsertGlyph(HGLOBAL)
{
    return 0;
}

int ClipBoardImp::InsertBUDIGraphic_ChangeOwner(unsigned int)
{
    return 0;
}

int ClipBoardImp::InsertTessaryItem(HGLOBAL)
{
    return 0;
}

int ClipBoardImp::InsertBUDIImp(HGLOBAL, bool, bool)
{
    return 0;
}

std::shared_ptr<BvnUtl::ITaskProgress> ClipBoardImp::StartProgressMeter()
{
    return nullptr;
}

int ClipBoardImp::CBDGetTextFormatAmt(PXRV_TE_GetFormatAmtData*)
{
    return 0;
}

bool TXTCBDIsPasteTextAvailable()
{
    return false;
}

bool TXTCBDIsEditingPlainText()
{
    return false;
}

void TXTCBDSetEditingPlainText(bool) {}

// ---- Single glyphs

HGLOBAL CopyGlyphInfoToHGLOBAL(const int&, const FONTSTYLE&, const BavinOpenType::SSubstitutionEntry&,
                               const VariableAxisMap&)
{
    return nullptr;
}

bool CopyGlyphInfoToClipboard(const int&, const FONTSTYLE&, const BavinOpenType::SSubstitutionEntry&,
                              const VariableAxisMap&)
{
    return false;
}

bool BeginDragGlyph(const int&, const FONTSTYLE&, const BavinOpenType::SSubstitutionEntry&, const VariableAxisMap&)
{
    return true;
}

int ImportImp::ImportGlyph(const BvnPlatform::BvnStringT&, const BvnPlatform::BvnStringT&, int, const FONTSTYLE&,
                           const BavinOpenType::SSubstitutionParms&, const VariableAxisMap&)
{
    return 0;
}

// ---- Importing

int ImportImp::OnImport(TXTAppInfo*, HWND, const char16_t*)
{
    return 0;
}

bool ImportFilesThroughFilters(HWND, TextImp&, const char16_t*)
{
    return false;
}

void TXTFLTMShutDownFilterManager() {}
