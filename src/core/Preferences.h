#pragma once

#include <BvnClr/Color.h>
#include <BvnPref/Preferences.h>

/// When it is on, every run is drawn with its bounding box.
CAppPrefObject<bool>& TXTGetBBoxDecoratorPref();

/// The highlight of a selection is rounded where the character formatting changes.
CAppPrefObject<bool>& TXTGetHighlightFormattingChangesPref();
/// The caret has a foot that points to the text it belongs to.
CAppPrefObject<bool>& TXTGetEnhancedTextCursorPref();

/// Which of the three highlight colours a selection takes, by how the keyboard's writing system compares with that of
/// the selected characters.
enum class SelectionColor
{
    /// Both are of one kind.
    Default,
    Second,
    Third,
};
CAppPrefObject<CLR_COLORSPEC>& TXTGetSelectionColorPref(SelectionColor which);
