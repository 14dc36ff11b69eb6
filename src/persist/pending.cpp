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

// Records of the oldest streams
