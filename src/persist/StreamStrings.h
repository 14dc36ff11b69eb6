#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <BvnPlatform/String.h>

class TextStreamReader;
class TextStreamWriter;

// Strings in a text record: a u32 count, then the text, UTF-16 before stream version 13 and UTF-8 from it on. Every
// function fails the record, and answers false, when a block could not be moved.

bool WriteStringBlock(TextStreamWriter& out, int streamVersion, std::u16string_view text);
bool ReadStringBlock(TextStreamReader& in, int streamVersion, BvnPlatform::BvnStringT& text);

/// The block that WriteStringBlock writes, count and all; nothing for a text too long for the count.
std::optional<std::vector<uint8_t>> StringBlock(int streamVersion, std::u16string_view text);
/// The bytes of a block's text as the stream stores them, which DecodeStoredString turns into the text.
std::optional<std::vector<uint8_t>> ReadStoredString(TextStreamReader& in, int streamVersion);
std::u16string DecodeStoredString(std::span<const uint8_t> stored, int streamVersion);

/// The texts of anchors and hot links.
bool WriteAnchorText(TextStreamWriter& out, std::u16string_view text, int streamVersion);
bool ReadAnchorText(TextStreamReader& in, std::u16string& text, int streamVersion);

/// Whether a JSON style text is a styleset rather than a bare style.
bool IsStylesetJson(std::u16string_view text);
