#include "core/TextImp.h"

bool TextImp::InterruptConditionsMet() const
{
    return false;
}
