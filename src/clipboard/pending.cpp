#include "clipboard/FieldImp.h"

bool FieldImp::HasField() const
{
    return false;
}

void FieldImp::FixEmptyPlaceholders() {}
