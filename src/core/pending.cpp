/*
 * Definitions of text operations that do no work: they ignore their arguments, leave the text
 * unchanged and return null, 0 or false.
 */
#include "core/TextImp.h"

std::unique_ptr<QmkTxt::Text> TextImp::DuplicateTextRange(const CharRange&, QmkTxt::IDuplicationContext&) const
{
    return nullptr;
}

int TextImp::Combine(Text*, ECombineTextFlags)
{
    return 0;
}

int TextImp::CopyTextStreamFrom(Text*)
{
    return 0;
}

bool TextImp::AppendText(const CGlbChar*, CGlbLang, bool, int32_t)
{
    return false;
}

int TextImp::ConvertToArtisticText(POINT*)
{
    return 0;
}

int TextImp::ConvertToParagraphText(POINT*)
{
    return 0;
}
