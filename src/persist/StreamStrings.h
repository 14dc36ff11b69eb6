#pragma once

#include <string>
#include <string_view>

#include <BvnPlatform/String.h>

class TextStreamReader;
class TextStreamWriter;

// Strings in a text record: a u32 count, then the text, UTF-16 before stream version 13 and UTF-8 from it on. Every
// function fails the record, and answers false, when a block could not be moved.

bool WriteStringBlock(TextStreamWriter& out, int streamVersion, std::u16string_view text);
bool ReadStringBlock(TextStreamReader& in, int streamVersion, BvnPlatform::BvnStringT& text);

/// The texts of anchors and hot links.
bool WriteAnchorText(TextStreamWriter& out, std::u16string_view text, int streamVersion);
bool ReadAnchorText(TextStreamReader& in, std::u16string& text, int streamVersion);

/// Whether a JSON style text is a styleset rather than a bare style.
bool IsStylesetJson(std::u16string_view text);
