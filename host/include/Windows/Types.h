#pragma once

#include <cstdint>

// The platform's value types, with the widths they have on 64-bit Windows.

using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = uint32_t;
using WPARAM = uint64_t;
using LPARAM = int64_t;
using LRESULT = int64_t;

/// A language identifier: the primary language in the low ten bits, the sublanguage above them.
using LANGID = uint16_t;
/// A locale identifier, whose low word is a LANGID.
using LCID = uint32_t;

/// Opaque handles.
using HWND = struct WindowObject*;
using HDC = struct DeviceContextObject*;
using HMODULE = struct ModuleObject*;
using HINSTANCE = HMODULE;
using HBITMAP = struct BitmapObject*;
using HBRUSH = struct BrushObject*;
using HPEN = struct PenObject*;

struct POINT
{
    int32_t x = 0;
    int32_t y = 0;

    friend constexpr bool operator==(const POINT&, const POINT&) = default;
};

struct SIZE
{
    int32_t cx = 0;
    int32_t cy = 0;

    friend constexpr bool operator==(const SIZE&, const SIZE&) = default;
};

/// In a drawing y points up and top >= bottom; on a device it is the other way round.
struct RECT
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend constexpr bool operator==(const RECT&, const RECT&) = default;
};

constexpr void SetRectEmpty(RECT& rect)
{
    rect = {};
}

/// Wraps around at the ends of 32 bits, as the coordinates themselves would.
constexpr void OffsetRect(RECT& rect, int32_t dx, int32_t dy)
{
    const auto add = [](int32_t value, int32_t step) {
        return static_cast<int32_t>(static_cast<uint32_t>(value) + static_cast<uint32_t>(step));
    };
    rect = {add(rect.left, dx), add(rect.top, dy), add(rect.right, dx), add(rect.bottom, dy)};
}

/// A device colour, 0x00BBGGRR.
using COLORREF = uint32_t;

constexpr COLORREF RGB(uint8_t red, uint8_t green, uint8_t blue)
{
    return COLORREF{red} | COLORREF{green} << 8 | COLORREF{blue} << 16;
}

constexpr uint8_t GetRValue(COLORREF color)
{
    return static_cast<uint8_t>(color);
}
constexpr uint8_t GetGValue(COLORREF color)
{
    return static_cast<uint8_t>(color >> 8);
}
constexpr uint8_t GetBValue(COLORREF color)
{
    return static_cast<uint8_t>(color >> 16);
}

constexpr WORD LOWORD(uint64_t value)
{
    return static_cast<WORD>(value);
}
constexpr WORD HIWORD(uint64_t value)
{
    return static_cast<WORD>(value >> 16);
}

// The character sets of fonts.
inline constexpr uint8_t ANSI_CHARSET = 0;
inline constexpr uint8_t DEFAULT_CHARSET = 1;
inline constexpr uint8_t SYMBOL_CHARSET = 2;
inline constexpr uint8_t SHIFTJIS_CHARSET = 128;
inline constexpr uint8_t HANGUL_CHARSET = 129;
inline constexpr uint8_t JOHAB_CHARSET = 130;
inline constexpr uint8_t GB2312_CHARSET = 134;
inline constexpr uint8_t CHINESEBIG5_CHARSET = 136;
inline constexpr uint8_t GREEK_CHARSET = 161;
inline constexpr uint8_t TURKISH_CHARSET = 162;
inline constexpr uint8_t VIETNAMESE_CHARSET = 163;
inline constexpr uint8_t HEBREW_CHARSET = 177;
inline constexpr uint8_t ARABIC_CHARSET = 178;
inline constexpr uint8_t BALTIC_CHARSET = 186;
inline constexpr uint8_t RUSSIAN_CHARSET = 204;
inline constexpr uint8_t THAI_CHARSET = 222;
inline constexpr uint8_t EASTEUROPE_CHARSET = 238;
inline constexpr uint8_t OEM_CHARSET = 255;
