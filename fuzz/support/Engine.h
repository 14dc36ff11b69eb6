#pragma once

#include <QmkUtl/DocVersion.h>

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "support/Input.h"

class TextImp;
struct TEXTINFO;

// What every fuzz target shares: the engine, started once for the process in a profile of its own, and the round
// that whatever came in goes through: laid out, drawn and saved.

namespace fuzzing {

/// The engine of the process. The first call starts it.
TEXTINFO& Engine();

/// Paragraph text in one frame of a letter page, or artistic text; each paragraph of the list is one of its own.
std::unique_ptr<TextImp> NewText(std::span<const std::u16string_view> paragraphs, bool artistic = false);

/// Lays out every frame, draws each into a small bitmap of the page, and saves the text as a document of the newest
/// version. None of these may fail in a way that harms the process; whether they succeed is the text's affair.
void FormatDrawAndSave(TextImp& text);

/// The texts as one document of that version, as a host saves it.
Bytes SaveDocument(std::span<TextImp* const> texts, const WDocVersion& version = {});

/// Reads the texts of a document of that version as a host does, and ends the load whatever the stream holds.
std::vector<std::unique_ptr<TextImp>> LoadDocument(std::span<const uint8_t> bytes, const WDocVersion& version);

/// The versions a stored document may be in, oldest first.
std::span<const WDocVersion> DocumentVersions();

} // namespace fuzzing
