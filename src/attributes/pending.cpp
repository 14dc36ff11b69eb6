/*
 * Defines the attribute reader, which answers false and leaves the record untouched.
 */
#include "core/TextImp.h"

bool TextImp::GetTextAttributes(TXT_Attributes&, bool)
{
    return false;
}
