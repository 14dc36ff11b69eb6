#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnMath/Matrix.h>
#include <QmkFnt/Font.h>

#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

struct __DVXDC;

/// A font that draws on one device context. Text is placed in the caller's coordinates, which the transform maps to
/// the context's logical ones, and each character turns by the angle about its origin.
struct DeviceFontRequest
{
    int typeNum = 0;
    FONTSTYLE style{};
    /// The em.
    int32_t size = 0;
    MATRIX transform;
    /// Millionths of a degree, anticlockwise with y up.
    int32_t angle = 0;
};

/// Borrows a device font from the font engine for a scope. It converts to its handle, which is null when none could
/// be made.
class ScopedDeviceFont
{
public:
    ScopedDeviceFont(__DVXDC* dc, const DeviceFontRequest& request)
        : m_font(QMKFNTGetFontEngine().MakeDeviceFont(dc, request))
    {}
    ScopedDeviceFont(const ScopedDeviceFont&) = delete;
    ScopedDeviceFont& operator=(const ScopedDeviceFont&) = delete;
    ~ScopedDeviceFont()
    {
        if (m_font)
            QMKFNTGetFontEngine().ReleaseDeviceFont(m_font);
    }

    operator DeviceFontHandle() const { return m_font; }

private:
    DeviceFontHandle m_font;
};

/// Paints characters in one colour, each at its baseline origin, cut by the context's clip. A glyph-index character
/// is its own glyph; any other is looked up in the font. False for a null font or a negative count.
QMKHOST_API bool NVKOutputTextTrans(DeviceFontHandle font, int count, const CGlbChar* codes, const POINT* positions,
                                    COLORREF color);

/// Glyphs placed by the font engine, ready to draw in one font and colour.
struct GCP_RUN
{
    int typeNum = 0;
    FONTSTYLE style{};
    int32_t size = 0;
    COLORREF color = 0;
    /// Glyph-index characters, and the baseline origin of each.
    std::vector<CGlbChar> glyphs;
    std::vector<POINT> positions;
    /// Two corners of the box that the glyphs fill.
    POINT boxCorners[2]{};

    int GetGlyphCount() const { return static_cast<int>(std::min(glyphs.size(), positions.size())); }
};

/// Places a string in one font, its first character's baseline origin at `origin` and the baseline level, as the runs
/// that draw it in black. None for an empty string, a size that is not positive or a font that cannot be made.
QMKHOST_API std::vector<GCP_RUN> NVKConvertStringToGlyphRuns(std::u16string_view text, POINT origin, int typeNum,
                                                            FONTSTYLE style, int32_t size);
