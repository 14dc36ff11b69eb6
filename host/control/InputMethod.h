#pragma once

#include <BvnPlatform/Export.h>
#include <Windows/InputMethod.h>

#include <optional>
#include <string>
#include <vector>

namespace HostControl {

struct ImeNotification
{
    DWORD action = 0;
    DWORD index = 0;
    DWORD value = 0;

    friend bool operator==(const ImeNotification&, const ImeNotification&) = default;
};

/// What the engine has told the input method, since the last reset.
struct InputMethodRecord
{
    std::optional<int32_t> fontSize;
    std::optional<std::u16string> face;
    std::optional<bool> verticalText;
    std::optional<bool> verticalFont;
    std::optional<POINT> compositionWindow;
    std::optional<POINT> candidateWindow;
    std::vector<ImeNotification> notifications;
    /// Contexts got and not yet released.
    int openContexts = 0;
};

QMKHOST_API InputMethodRecord GetInputMethodRecord();
/// Forgets the record.
QMKHOST_API void ResetInputMethod();

} // namespace HostControl
