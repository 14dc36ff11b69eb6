#pragma once

#include <BvnPlatform/String.h>

#include <cstdint>

/// Stands for the system's ANSI code page.
inline constexpr uint32_t CP_ACP = 0;
/// The code page of symbol fonts: the bytes from 0x20 on are U+F020 to U+F0FF.
inline constexpr uint32_t CP_SYMBOL = 42;
inline constexpr uint32_t CP_WESTERN = 1252;

QMKHOST_API uint32_t GetACP();

// The conversions know the symbol page and the ANSI pages (874, 932, 936, 949, 950, 1250 to 1258), and take any other
// for 1252.

/// The page has characters of two bytes.
QMKHOST_API bool IsDoubleByteCodePage(uint32_t codePage);
QMKHOST_API bool IsDBCSLeadByteEx(uint32_t codePage, uint8_t byte);

/// Bytes that mean nothing in the page become U+FFFD.
QMKHOST_API BvnPlatform::BvnStringT MultiByteToWideChar(uint32_t codePage, std::string_view bytes);
/// A character that the page lacks becomes "?".
QMKHOST_API std::string WideCharToMultiByte(uint32_t codePage, std::u16string_view text);
