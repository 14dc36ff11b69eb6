#pragma once

#include <Windows/Types.h>

class TextImp;

/// Converts each file through the host's filters and plays it into the text: the files of the list, names separated
/// by zero characters and ended by an empty name, or without a list those that the user chooses. The files that could
/// not be imported are named in one error message. True when every file was imported.
bool ImportFilesThroughFilters(HWND parent, TextImp& text, const char16_t* paths);
