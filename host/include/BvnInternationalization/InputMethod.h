#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/Types.h>

#include <string_view>

// Where the East-Asian input method shows what is being composed, and in which font. Points are device pixels of the
// editing window.

/// Opens or closes the input method, as BavSetIMEOpenStatus does.
QMKHOST_API void GAPISetFarEastIMEOpenStatus(bool open);

/// The height of the composition font, in device pixels.
QMKHOST_API void BavSetIMEFontSize(int32_t size);
QMKHOST_API void BavIMESetFontFaceName(std::u16string_view face);
/// Whether the text runs vertically, and whether the font is a vertical one.
QMKHOST_API void BavSetFontToVertical(bool verticalText, bool verticalFont);
/// The composition window's top left corner.
QMKHOST_API void GAPISetFarEastIMECompositionWindow(POINT point);
QMKHOST_API void GAPISetFarEastIMECandidateWindowPos(POINT point);
