#include "core/TextImp.h"
#include "edit/PartialBackup.h"
#include "format/FormatCursor.h"

bool TextImp::InterruptConditionsMet() const
{
    return false;
}

TXT_RESULT TextImp::LazyBreakFormat(__DVXDC*, int32_t, int32_t, const WPartialBackup&, bool, int32_t, int32_t)
{
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::LazyBreakFormatCore(__DVXDC*, int32_t, int32_t, const WPartialBackup&, bool, int32_t, int32_t,
                                        bool)
{
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::FormatAndRender(__DVXDC*, FORMATDATA&, const WPartialBackup&, bool, bool, bool)
{
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::FormatAndRender(__DVXDC*, int32_t, FORMATOBJECT)
{
    return TXT_RESULT::Done;
}

TXT_RESULT TextImp::FormatAndRender(__DVXDC*, bool)
{
    return TXT_RESULT::Done;
}

bool TextImp::ReformatRenderAutoHeightFrame_AfterLazyLineDraw(__DVXDC*)
{
    return false;
}
