#include "core/TextImp.h"

std::unique_ptr<QmkTxt::Text> TextImp::DuplicateTextRange(const CharRange&, QmkTxt::IDuplicationContext&) const
{
    return nullptr;
}

bool TextImp::InsertAtCaret(const Text&, const CharRange&, bool)
{
    return false;
}
