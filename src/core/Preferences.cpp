#include "core/Preferences.h"

namespace {

// Made when the library loads, so that the host finds it in the store before anything is drawn.
CAppPrefObject<bool> g_bboxDecorator(u"TextTool", u"BBoxDecorator", false);

} // namespace

CAppPrefObject<bool>& TXTGetBBoxDecoratorPref()
{
    return g_bboxDecorator;
}
