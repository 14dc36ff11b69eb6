#pragma once

#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>

class WFillHandle;
class WOutlineHandle;

/// A font of a loaded document, for the host to replace by one of this system.
struct FONTREMAPDATA
{
    int32_t typeNum = 0;
    FONTSTYLE style;
    /// What a text knows of the face besides its number, for a host that maps by name. Empty where it knows nothing.
    BvnPlatform::BvnStringT faceName;
    int32_t charSet = 0;
    FONTTECH technology{};
    BvnPlatform::BvnStringT version;
    /// For the host to set when the font is not the very one that was asked for.
    uint32_t result = 0;
    CGlbLang::LangCat category = CGlbLang::LangCat::Latin;
};

// What the style list calls in the host. Each gets the caller's context back unchanged.

/// Is told of a font that a style uses; 0 asks to stop.
using StyleFontCallback = int (*)(int fontNumber, FONTSTYLE style, void* context);

/// May replace a fill and an outline. Either can be null, and for a style's own so is the place for its replacement.
/// With a nonzero result the replacements count; they are made with `new` and become the list's.
using StylePaintCallback = int (*)(const WFillHandle* fill, const WOutlineHandle* outline, WFillHandle** newFill,
                                   WOutlineHandle** newOutline, void* context);

/// Maps a font of a loaded document to one of this system; 0 when there is none.
using FontRemapCallback = int (*)(FONTREMAPDATA* font, void* context);

/// May replace the loaded fill or outline handle that `handle` points to, by one made with `new`. The list then
/// deletes the old one. 0 is a failure, and changes nothing.
using HandleRemapCallback = int (*)(void** handle, void* context);
