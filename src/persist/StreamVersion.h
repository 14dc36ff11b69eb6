#pragma once

#include <QmkUtl/DocVersion.h>

namespace streamversion {

/// The 16-bit record form; every higher version is a 32-bit form.
inline constexpr int kSixteenBit = -1;
/// The newest form, that of documents from 22.0 on.
inline constexpr int kNewest = 14;

/// Styles travel with the oldest streams in the version-6 form of the style list.
inline constexpr int kFirstWithoutStyleList = 2;
/// Font list records are 52 bytes before this version, 88 bytes at it and 288 bytes after it.
inline constexpr int kNarrowFontRecordWithCharSet = 5;
inline constexpr int kWideFontRecord = 6;
/// From this version paragraphs carry their attributes, drop cap and shifts themselves, and fonts are stored by name;
/// before it a paragraph's attributes come through its legacy style.
inline constexpr int kFirstWithStyleText = 12;

} // namespace streamversion

/// The version of the text stream that a document of that version is written in, from -1 to 14.
int StreamVersionOf(const WDocVersion& version);
