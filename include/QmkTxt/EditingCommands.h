#pragma once

#include <cstdint>

/// The editing commands that HandleKeyStroke turns keys into, and that a host may send in place of a message, from its
/// own menus. The values are the host's.
namespace OnscreenCommands {

// Caret moves. Each selecting command extends the selection by the unit that its caret command moves by.
inline constexpr uint32_t CaretPrevChar = 43002;
inline constexpr uint32_t CaretNextChar = 43003;
inline constexpr uint32_t CaretPrevWord = 43004;
inline constexpr uint32_t CaretNextWord = 43005;
inline constexpr uint32_t CaretLineUp = 43006;
inline constexpr uint32_t CaretLineDown = 43007;
inline constexpr uint32_t CaretParagraphStart = 43008;
inline constexpr uint32_t CaretNextParagraph = 43009;
inline constexpr uint32_t CaretColumnUp = 43010;
inline constexpr uint32_t CaretColumnDown = 43011;
inline constexpr uint32_t CaretLineStart = 43012;
inline constexpr uint32_t CaretLineEnd = 43013;
inline constexpr uint32_t CaretColumnStart = 43014;
inline constexpr uint32_t CaretColumnEnd = 43015;
inline constexpr uint32_t CaretTextStart = 43016;
inline constexpr uint32_t CaretTextEnd = 43017;

inline constexpr uint32_t kSelectFromCaret = 16;
inline constexpr uint32_t SelectPrevChar = CaretPrevChar + kSelectFromCaret;
inline constexpr uint32_t SelectNextChar = CaretNextChar + kSelectFromCaret;
inline constexpr uint32_t SelectPrevWord = CaretPrevWord + kSelectFromCaret;
inline constexpr uint32_t SelectNextWord = CaretNextWord + kSelectFromCaret;
inline constexpr uint32_t SelectLineUp = CaretLineUp + kSelectFromCaret;
inline constexpr uint32_t SelectLineDown = CaretLineDown + kSelectFromCaret;
inline constexpr uint32_t SelectParagraphStart = CaretParagraphStart + kSelectFromCaret;
inline constexpr uint32_t SelectNextParagraph = CaretNextParagraph + kSelectFromCaret;
inline constexpr uint32_t SelectColumnUp = CaretColumnUp + kSelectFromCaret;
inline constexpr uint32_t SelectColumnDown = CaretColumnDown + kSelectFromCaret;
inline constexpr uint32_t SelectLineStart = CaretLineStart + kSelectFromCaret;
inline constexpr uint32_t SelectLineEnd = CaretLineEnd + kSelectFromCaret;
inline constexpr uint32_t SelectColumnStart = CaretColumnStart + kSelectFromCaret;
inline constexpr uint32_t SelectColumnEnd = CaretColumnEnd + kSelectFromCaret;
inline constexpr uint32_t SelectTextStart = CaretTextStart + kSelectFromCaret;
inline constexpr uint32_t SelectTextEnd = CaretTextEnd + kSelectFromCaret;

// Deleting and kerning.
inline constexpr uint32_t DeletePrevChar = 43034;
inline constexpr uint32_t DeletePrevWord = 43035;
inline constexpr uint32_t DeleteNextChar = 43036;
inline constexpr uint32_t DeleteNextWord = 43037;
inline constexpr uint32_t KernMore = 43038;
inline constexpr uint32_t KernLess = 43039;

inline constexpr uint32_t FirstEditingCommand = CaretPrevChar;
inline constexpr uint32_t LastEditingCommand = KernLess;

// The clipboard and drag and drop.
/// Its wParam is a memory handle of the glyph record to insert.
inline constexpr uint32_t InsertGlyph = 42967;
/// The host's drag and drop ends over the text. Its wParam is the drop effect: 1 copy, 2 move.
inline constexpr uint32_t HostDrop = 43046;
inline constexpr uint32_t Copy = 57634;
inline constexpr uint32_t Cut = 57635;
inline constexpr uint32_t Paste = 57637;

} // namespace OnscreenCommands
