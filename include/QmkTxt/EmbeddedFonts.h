#pragma once

#include <QmkFnt/EmbeddedFonts.h>
#include <QmkTxt/Export.h>
#include <Styles/Style.h>

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

// Which fonts a text uses, and which of them its document carries embedded. A font style is the "font" substyle of a
// language category: the latin, far-east or right-to-left substyle of a "character" substyle, or the font of a
// bullet.

class IBavinCmn_Doc;

namespace QmkTxt {
class Text;
}

/// The font styles of one style, each once, in the order of their addresses. `inherited` lets the lookup of the
/// "character" and "paragraph" substyles, and of the categories, take inherited ones too; with `levelList` the bullet
/// fonts of all nine levels count when the style's list level is on.
QMKTXT_API std::vector<const Styles::Style*> ExtractFontStylesFrom(const Styles::Style& style, bool inherited,
                                                                   bool levelList);
QMKTXT_API std::vector<Styles::Style*> ExtractFontStylesFrom(Styles::Style& style, bool inherited, bool levelList);

/// The font styles of the text's characters and paragraphs, or of the selected characters only, each once.
QMKTXT_API std::vector<const Styles::Style*> GetUsedFontStyles(const QmkTxt::Text& text, bool inherited,
                                                               bool selectionOnly);

/// The fonts that those styles name, in the order of face name, weight, character set, technology and version, each
/// once. Throws std::bad_cast for a font property stored with another type.
QMKTXT_API std::vector<EmbeddedFontDescriptor> GetUsedFontDescriptors(const QmkTxt::Text& text, bool inherited,
                                                                      bool selectionOnly);

/// The permission level of the font as the document, which may be null, carries it; lower levels allow more.
QMKTXT_API uint32_t GetEmbeddedFontPermissions(const IBavinCmn_Doc* document, std::u16string_view faceName,
                                               int charSet, uint32_t weight, FONTTECH technology,
                                               std::u16string_view version);

/// The embedded fonts of the text, or of its selection, whose permission level is at most `limit`, each once.
QMKTXT_API std::vector<std::shared_ptr<EmbeddedFontHandle>>
GetEmbeddedFontHandles(const IBavinCmn_Doc* document, const QmkTxt::Text& text, bool selectionOnly, uint32_t limit);
