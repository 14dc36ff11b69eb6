#pragma once

#include <BvnClip/Clipboard.h>

#include <span>
#include <vector>

#include "support/Input.h"

// The clipboard's door: another program's data in one format, pasted into a text that the user edits.

namespace fuzzing {

/// Puts the bytes alone on the clipboard and pastes them inside a paragraph of an edited text, then undoes and redoes
/// the paste; the text then goes round.
void PasteAndUse(const BvnClip::format& format, std::span<const uint8_t> bytes);

/// What copying each sample text puts on the clipboard in that format; formats that a copy does not offer give none.
std::vector<Bytes> CopiedAs(const BvnClip::format& format);

} // namespace fuzzing
