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

// The rule by which loaded texts take their mapped fonts

int RemapFontByTable(FONTREMAPDATA*, void*)
{
    return 0;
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
