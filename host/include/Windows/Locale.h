#pragma once

#include <BvnPlatform/String.h>
#include <Windows/Types.h>

inline constexpr LCID LOCALE_USER_DEFAULT = 0x400;
/// The decimal separator.
inline constexpr uint32_t LOCALE_SDECIMAL = 14;

constexpr LANGID PRIMARYLANGID(LANGID id)
{
    return id & 0x3FF;
}
constexpr LANGID SUBLANGID(LANGID id)
{
    return id >> 10;
}

/// Empty for an unknown locale or kind of information.
QMKHOST_API BvnPlatform::BvnStringT GetLocaleInfoW(LCID locale, uint32_t infoType);

/// The language of the system's own texts, which the user's locale need not share.
QMKHOST_API LANGID GetSystemDefaultLangID();
