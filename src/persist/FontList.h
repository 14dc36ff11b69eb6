#pragma once

class TextImp;

/// Lists the fonts of the text in the running save's font list, in the record form of its stream version, or in a
/// list of the call's own when no save has one. False when a font could not be listed.
bool ListFontsForSave(const TextImp& text);
