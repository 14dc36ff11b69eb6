#pragma once

#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/StyleCallbacks.h>

#include <cstdint>

class TXT_Attributes;
class WStyle;

// What a text calls in the host while its formatting is walked. Each gets the caller's context back unchanged, and asks
// to stop by answering 0. The records last for the call only.

/// Is shown a paragraph's style of the style list.
using StyleCallback = int (*)(WStyle* style, void* context);

/// What it puts in use in `changes`, which comes empty, the paragraph takes on.
using StyleAttributesCallback = int (*)(WStyle* style, TXT_Attributes* changes, void* context);

/// Is told of a paragraph before its characters, with the language of its end.
using ParagraphCallback = int (*)(WStyle* style, int characters, void* context, CGlbLang language);
using AfterParagraphCallback = int (*)(void* context);

/// Is shown the attributes of some characters. Null means that they have none but their paragraph's.
using AttributesCallback = int (*)(TXT_Attributes* attributes, void* context);

/// What it puts in use in `changes`, which comes empty, is applied to the characters that have `current`.
using ModifyAttributesCallback = int (*)(const TXT_Attributes* current, TXT_Attributes* changes, void* context);

using CharacterCallback = int (*)(int isBullet, CGlbChar code, void* context, int rightToLeft);

/// May change the type size, which is in 254000ths of an inch.
using TypeSizeCallback = int (*)(int32_t* typeSize, void* context);

/// The replacements are made with `new` and become the text's.
using FillOutlineCallback = StylePaintCallback;

/// Is lent a temporary file with a copy of an inline metafile, or 0 for an image. With a nonzero answer, the temporary
/// file that it names in `replacement` becomes the text's, and takes the graphic's place.
using GraphicFileCallback = int (*)(uint32_t file, uint32_t& replacement, void* context);

struct __DVXDC;

/// The host's record for its own font-size function, which the engine hands on unread.
struct CHARFONTDATA;

/// A change of the fills and outlines of some characters, which the host works out one look at a time.
struct TXT_PaintChange
{
    FillOutlineCallback onPaint = nullptr;
    void* context = nullptr;
    /// Keeps the change for undo. Only then do the replacements take effect.
    bool recordUndo = false;
    /// Offers the inline graphics too when given.
    GraphicFileCallback onGraphic = nullptr;
    /// Characters without a fill or an outline of their own show what they are drawn with.
    bool useEffective = true;
    /// Draws the changed lines again, on `dc` when there is one.
    bool redraw = true;
    __DVXDC* dc = nullptr;
};
