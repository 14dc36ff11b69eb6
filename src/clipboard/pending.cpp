#include <QmkTxt/ClipBoardAPI.h>
#include <QmkTxt/GlyphClipboard.h>
#include <QmkTxt/ImportFormat.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/FieldImp.h"
#include "clipboard/FilterImport.h"
#include "clipboard/GraphicData.h"
#include "clipboard/GraphicFiles.h"
#include "clipboard/GraphicStores.h"
#include "clipboard/ImportImp.h"
#include "clipboard/ImportPort.h"
#include "clipboard/PlainTextPort.h"
#include "clipboard/RasterQueue.h"
#include "core/TextImp.h"

// ---- Fields

TXT_RESULT FieldImp::Insert(FieldTypes, __DVXDC*)
{
    return TXT_RESULT::Failed;
}

TXT_RESULT FieldImp::InsertAndSubstitute(FieldTypes, const CGlbChar*)
{
    return TXT_RESULT::Failed;
}

TXT_RESULT FieldImp::InsertCustom(const CGlbChar*, __DVXDC*)
{
    return TXT_RESULT::Failed;
}

TXT_RESULT FieldImp::LoadPlaceholderText(void*, PlaceholderTextFunction)
{
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::FillData(FieldTypes, const CGlbChar*, __DVXDC*)
{
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::FillData()
{
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::FillCustomData(const std::vector<CustomValue>&, bool, __DVXDC*)
{
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::FillCustomData(const CGlbChar*, const CGlbChar*, __DVXDC*)
{
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::ClearCustomData(const CGlbChar*, __DVXDC*)
{
    return TXT_RESULT::Done;
}

int FieldImp::HasField(FieldTypes) const
{
    return 0;
}

int FieldImp::HasField() const
{
    return 0;
}

int FieldImp::HasCustomField(const CGlbChar*) const
{
    return 0;
}

void FieldImp::FixEmptyPlaceholders() {}

TXT_RESULT FieldImp::InsertMemberChars(__DVXDC*, int32_t, int32_t, int32_t*)
{
    return TXT_RESULT::Failed;
}

bool FieldImp::IsFieldMember(const QmkTxt::CharIndex&) const
{
    return false;
}

QmkTxt::CharIndex FieldImp::GetFieldMarkerIndexForMemberChar(QmkTxt::CharIndex) const
{
    return {QmkTxt::kNoIndex, QmkTxt::kNoIndex};
}

const CHARACTER* FieldImp::GetFieldMarkerForMemberChar(const QmkTxt::CharIndex&) const
{
    return nullptr;
}

bool FieldImp::IsEditFieldIndex(const QmkTxt::CharIndex&, bool&) const
{
    return false;
}

bool FieldImp::GetFieldCharRange(const QmkTxt::CharIndex&, QmkTxt::CharRange&) const
{
    return false;
}

bool FieldImp::HandleFieldSelection(__DVXDC*, MOVEMENTTYPE, QmkTxt::CharIndex, bool)
{
    return false;
}

void FieldImp::SetTempRenderMovableSelPoint(const QmkTxt::CharIndex&) {}

// ---- Inline graphics

EmbeddedGraphic LoadMetafileGraphic(uint32_t, TEXTINFO&)
{
    return {};
}

EmbeddedGraphic LoadMetafileGraphic(const BvnUtils::Stream&, TEXTINFO&)
{
    throw EG_Data_Exception();
}

void ReleaseGraphicFile(uint32_t) {}

EG_Data_Interface* EG_Data_Base::LoadNoThrow(void*, TEXTIO_Reader, int*, TEXTINFO&)
{
    return nullptr;
}

EG_Data_Interface* EG_Data_Base::Load(void*, TEXTIO_Reader, int*, TEXTINFO&)
{
    return nullptr;
}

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

int ImportImp::ImportDib(HGLOBAL)
{
    return 0;
}

int ImportImp::ImportBUDIGraphic(HGLOBAL)
{
    return 0;
}

int ImportImp::ImportBUDIGraphic_ChangeOwner(unsigned int)
{
    return 0;
}

int ImportImp::OnImport(TXTAppInfo*, HWND, const char16_t*)
{
    return 0;
}

bool ImportFilesThroughFilters(HWND, TextImp&, const char16_t*)
{
    return false;
}

void TXTFLTMShutDownFilterManager() {}

// ---- Attributes of imported text

bool ImportImp::AssignParagraphEmbeddedFontsDoc(PARAGRAPH&)
{
    return false;
}
