#include "core/Preferences.h"

#include "styleprops/ConversionPolicies.h"

namespace {

// Made when the library loads, so that the host finds them in the store before anything is drawn.
CAppPrefObject<bool> g_bboxDecorator(u"TextTool", u"BBoxDecorator", false);
CAppPrefObject<bool> g_highlightFormattingChanges(u"Text Engine", u"HighlightFormattingChanges", true);
CAppPrefObject<bool> g_enhancedTextCursor(u"Text Engine", u"EnhancedTextCursor", false);
CAppPrefObject<CLR_COLORSPEC> g_selectionDefaultColor(u"TextTool", u"SelectionDefaultColor",
                                                      CLR_COLORSPEC::MakeRGB(198, 230, 253));
CAppPrefObject<CLR_COLORSPEC> g_selectionSecondColor(u"TextTool", u"SelectionSecondColor",
                                                     CLR_COLORSPEC::MakeRGB(215, 237, 211));
CAppPrefObject<CLR_COLORSPEC> g_selectionThirdColor(u"TextTool", u"SelectionThirdColor",
                                                    CLR_COLORSPEC::MakeRGB(205, 219, 235));

} // namespace

CAppPrefObject<bool>& TXTGetBBoxDecoratorPref()
{
    return g_bboxDecorator;
}

CAppPrefObject<bool>& TXTGetHighlightFormattingChangesPref()
{
    return g_highlightFormattingChanges;
}

CAppPrefObject<bool>& TXTGetEnhancedTextCursorPref()
{
    return g_enhancedTextCursor;
}

CAppPrefObject<CLR_COLORSPEC>& TXTGetSelectionColorPref(SelectionColor which)
{
    switch (which) {
    case SelectionColor::Default: break;
    case SelectionColor::Second: return g_selectionSecondColor;
    case SelectionColor::Third: return g_selectionThirdColor;
    }
    return g_selectionDefaultColor;
}
