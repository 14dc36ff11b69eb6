#pragma once

#include <QmkTxt/Export.h>

#include <BvnPlatform/String.h>

namespace BvnFOM {
class FOMStyleSheet;
}
namespace Styles {
class Style;
}
class TXT_Attributes;
struct TXT_Hyphenate;
struct TXT_Underlines;

/// Tells the host's style manager the text categories, their properties and the defaults of these. The host calls it
/// once, before it makes any text, attribute record or text style. The defaults follow the locale, the window's script
/// and the installed fonts as they are at that moment.
QMKTXT_API void RegisterTextStyleCategories();

/// Chooses the default font of each language category for the user's locale and makes them the font manager's
/// defaults. False when the font manager refuses one.
bool InitDefaultFonts();

void GetDefaultHyphenate(TXT_Hyphenate& hyphenate);
void GetDefaultUnderlines(TXT_Underlines& underlines);

/// Fill a record with the look of new text: black, in RGB or else in CMYK, and without an outline.
QMKTXT_API void GetDefaultArtisticTextAttribs(TXT_Attributes& attributes, bool rgb);
QMKTXT_API void GetDefaultParagraphTextAttribs(TXT_Attributes& attributes, bool rgb);

/// The same defaults as a style that the engine keeps for the life of the process. It is built on the first call and
/// on a reset; rgb matters only then. Nobody may be reading the style while it is reset.
QMKTXT_API Styles::Style& GetDefaultArtisticTextStyle(bool rgb, bool reset);
QMKTXT_API Styles::Style& GetDefaultParagraphTextStyle(bool rgb, bool reset);

/// The names under which a document's style sheet keeps its own default text styles.
QMKTXT_API BvnPlatform::BvnStringT GetDefaultArtisticTextStyleName();
QMKTXT_API BvnPlatform::BvnStringT GetDefaultParagraphTextStyleName();

/// The document's own default style when the sheet, which may be null, has one; else the engine's. Never null, and
/// never the caller's to delete.
QMKTXT_API Styles::Style* GetDefaultTextStyle(BvnFOM::FOMStyleSheet* sheet, bool artistic);
