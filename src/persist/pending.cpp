#include <BvnUtils/Stream.h>
#include <QmkTxt/FittedText.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/fitpath/FitToPathImp.h"
#include "persist/FitTextRecord.h"
#include "persist/FontList.h"
#include "persist/StreamAdapters.h"
#include "persist/StreamStrings.h"
#include "persist/TextStream.h"

// Brackets of a save or a load

int QmkTxt::Text::BeginSave(TEXTINFO*, void*, TEXTIO_Writer, int* count, const WDocVersion&)
{
    if (count)
        *count = 0;
    return 0;
}

int QmkTxt::Text::BeginSave(TEXTINFO*, AbstractFileStream&, const WDocVersion&)
{
    return 0;
}

int QmkTxt::Text::BeginSave(TEXTINFO*, AbstractFileStream&)
{
    return 0;
}

int QmkTxt::Text::EndSave(TEXTINFO*, void*, TEXTIO_Writer, int* count)
{
    if (count)
        *count = 0;
    return 0;
}

int QmkTxt::Text::EndSave(TEXTINFO*, AbstractFileStream&)
{
    return 0;
}

int QmkTxt::Text::BeginLoad(TEXTINFO*, void*, TEXTIO_Reader, int* count)
{
    if (count)
        *count = 0;
    return 0;
}

int QmkTxt::Text::BeginLoad(TEXTINFO*, AbstractFileStream&)
{
    return 0;
}

int QmkTxt::Text::EndLoad(TEXTINFO*, void*, TEXTIO_Reader, int* count, int, unsigned)
{
    if (count)
        *count = 0;
    return 0;
}

int QmkTxt::Text::EndLoad(TEXTINFO*, AbstractFileStream&, int, unsigned)
{
    return 0;
}

int WriteToFileStream(void*, const void*, int, TEXTIO_BlockType)
{
    return 0;
}

int ReadFromFileStream(void*, void*, int, TEXTIO_BlockType)
{
    return 0;
}

bool ListFontsForSave(const TextImp&)
{
    return false;
}

// The text object record

QmkTxt::Text* CreateTEXT(TEXTINFO*, void*, TEXTIO_Reader, QmkTxt::TextReadMetaData, int* count, BvnFOM::FOMStyleSheet*,
                         unsigned, int)
{
    if (count)
        *count = 0;
    return nullptr;
}

QmkTxt::Text* CreateTEXT(TEXTINFO*, AbstractFileStream&, unsigned)
{
    return nullptr;
}

int TextImp::Save(void*, TEXTIO_Writer, int* count, QmkTxt::PlaceholderTextFunction, int, const Styles::StyleSheet&)
{
    if (count)
        *count = 0;
    return 0;
}

int TextImp::Save(AbstractFileStream&, int)
{
    return 0;
}

int TextImp::Save32(TextStreamWriter&, QmkTxt::PlaceholderTextFunction, int, const Styles::StyleSheet&)
{
    return 0;
}

int TextImp::Save16(TextStreamWriter&)
{
    return 0;
}

int TextImp::ReadStreamInfo32(TextStreamReader&, const QmkTxt::TextReadMetaData&, unsigned, const Styles::StyleSheet&)
{
    return 0;
}

int TextImp::ReadStreamInfo16(TEXTINFO&, TextStreamReader&, unsigned)
{
    return 0;
}

SavePlaceholderResult TextImp::SavePlaceholderText(PARAGRAPH&, void*, QmkTxt::PlaceholderTextFunction) const
{
    return SavePlaceholderResult::Failure;
}

// Frame records

int TextImp::SaveFrames32(int, TextStreamWriter&, int, const Styles::StyleSheet&)
{
    return 0;
}

int TextImp::ReadFrames32(int, TextStreamReader&, bool, bool&, std::unique_ptr<FITTED_TEXT_PARAMETERS>&,
                          const Styles::StyleSheet&)
{
    return 0;
}

void FitToPathImp::ConvertFromFitTextData(int32_t, const FITTED_TEXT_PARAMETERS&, FITTEXTDATA32& out)
{
    out = {};
}

// Paragraph records

PARAGRAPH::PARAGRAPH(TextImp& text, CGlbLang language, const ParagraphStreamSource&) : PARAGRAPH(text, language)
{
}

int PARAGRAPH::Read32(const QmkTxt::TextReadMetaData&, TextStreamReader&, int, unsigned, const Styles::StyleSheet&)
{
    return 0;
}

int PARAGRAPH::Read16(TextStreamReader&, unsigned)
{
    return 0;
}

int PARAGRAPH::Write32(TextStreamWriter&, int, const Styles::StyleSheet&, const WStyle*)
{
    return 0;
}

// Character array records

int CHARACTERARRAY::RemapAfterRead(void*, const IBavinCmn_Doc*, FontRemapCallback, HandleRemapCallback,
                                   HandleRemapCallback, const TXT_Attributes&, TXT_Attributes&, void*, int)
{
    return 0;
}

// Remapping after a load

int TextImp::RemapAfterRead(void*, const IBavinCmn_Doc*, FontRemapCallback, HandleRemapCallback, HandleRemapCallback,
                            int)
{
    return 0;
}

void TextImp::OnLoadedAndRemapped(const WDocVersion&)
{
}

void TextImp::OnLoadedAndRemappedInternal(int)
{
}

// Records of the oldest streams

bool TextImp::AppendNewParaForV1234FileIO(const Styles::Style*)
{
    return false;
}

int TextImp::LoadCharacter(CGlbChar, int, const TXT_Attributes*, int)
{
    return 0;
}

int TextImp::ConvertFromQuill5Spacing()
{
    return 1;
}

// Down-saving

int TextImp::DoesContainColumnBreakCharacter() const
{
    return 0;
}

int TextImp::ConvertColumnBreakInfo()
{
    return 0;
}

int TextImp::ConvertColumnBreakInfoInFrame(int32_t, int& converted)
{
    converted = 0;
    return 0;
}

int TextImp::ConvertColumnBreakInfoforAllColumn(int32_t, int& converted)
{
    converted = 0;
    return 0;
}

int TextImp::RemoveColumnBreakfromCurrentFrameColumn(int32_t, int32_t)
{
    return 0;
}

int TextImp::BreakLineatColumnBreakPositionInColumn(int32_t, int32_t, int32_t)
{
    return 0;
}

int TextImp::PadColumnBreakWithSoftReturn(int32_t, int32_t)
{
    return 0;
}

int TextImp::RemoveInvisibleColumnBreak()
{
    return 0;
}

int TextImp::DoesContainOptionalHyphen() const
{
    return 0;
}

int TextImp::ConvertOptionalHyphen()
{
    return 0;
}

bool TextImp::CanSaveFirstLinePosToV8(FrameID) const
{
    return false;
}

bool TextImp::ConvertFirstLinePosSpacingForV8(FrameID)
{
    return false;
}

void TextImp::ForceParaBreaksForV8Columns(WFrame&)
{
}

void TextImp::ConvertFirstParaSpacingInV8Columns(WFrame&)
{
}

bool TextImp::CanSaveParaBidiFormattingForV8(FrameID) const
{
    return false;
}

int TextImp::IOGetV9FrameBackgrounds(FrameID, std::vector<QmkTxt::CharOutlineInfo>& backgrounds)
{
    backgrounds.clear();
    return 0;
}
