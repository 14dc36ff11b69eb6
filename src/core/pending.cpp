#include "core/TextImp.h"

std::unique_ptr<QmkTxt::Text> TextImp::DuplicateTextRange(const CharRange&, QmkTxt::IDuplicationContext&) const
{
    return nullptr;
}

bool TextImp::GetTextBBox(int32_t, RECT&, const QmkTxt::TextBoxOptions&)
{
    return false;
}
