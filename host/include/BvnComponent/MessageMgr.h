#pragma once

#include <BvnPlatform/String.h>

// The styles of a question, and its answers.
inline constexpr uint32_t MB_YESNO = 0x04;
inline constexpr uint32_t MB_ICONWARNING = 0x30;
inline constexpr int IDYES = 6;
inline constexpr int IDNO = 7;

/// Message boxes. Each call returns when the user has answered.
namespace BvnComponent::MessageMgr {

QMKHOST_API void ShowWarning(std::u16string_view text);
QMKHOST_API void ShowError(std::u16string_view text);
QMKHOST_API int ShowConfirmation(std::u16string_view text, uint32_t style);

} // namespace BvnComponent::MessageMgr
