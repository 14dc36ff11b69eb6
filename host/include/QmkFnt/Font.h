#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnMath/Matrix.h>
#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>

#include <cstdint>
#include <memory>
#include <optional>

// Everything here may be called from any thread. Lengths are in 254000ths of an inch.

/// One weight of a face, at no particular size.
class QMKHOST_API INVKFONT
{
public:
    /// The face's weight nearest to the style's; null for an unknown type number.
    static std::shared_ptr<INVKFONT> Create(int typeNum, FONTSTYLE style);

    virtual ~INVKFONT() = default;

    virtual int GetTypeNum() const = 0;
    /// The style asked for, with the weight found.
    virtual FONTSTYLE GetStyle() const = 0;
    /// Tells this font from every other installed one.
    virtual const BvnPlatform::BvnStringT& GetName() const = 0;
    virtual FONTTECH GetTechnology() const = 0;
    virtual const BvnPlatform::BvnStringT& GetVersion() const = 0;
    /// The axes at the values of this weight; empty unless the font is variable.
    virtual const VariableAxisMap& GetVariableAxes() const = 0;
    virtual bool IsSymbolFont() const = 0;
    /// The face is not installed, and another font is shown under its name.
    virtual bool IsSubstituted() const = 0;
    /// Its row in the font manager's table of installed fonts, which holds while the manager runs.
    virtual int32_t GetRowID() const = 0;

    bool IsUsable() const { return !IsSubstituted(); }
};

inline std::shared_ptr<INVKFONT> NVKCreateINVKFONT(int typeNum, FONTSTYLE style)
{
    return INVKFONT::Create(typeNum, style);
}

/// A font at one size, ready to measure with. The font engine lends it out.
class NVKFONT;
using FontHandle = const NVKFONT*;

struct FontRequest
{
    int typeNum = 0;
    FONTSTYLE style{};
    /// The em. 0 gives a font that knows its characters and measures them all as 0.
    int32_t size = 0;
    /// Null, like an axis left out, means the values of the style's weight. Read during the call only.
    const VariableAxisMap* axes = nullptr;
    /// How the font's rasters (NVKGetFontBitmapFromRas) are drawn: each glyph goes through the transform, whose
    /// translation is ignored, and is then turned about its origin by the angle, in millionths of a degree
    /// anticlockwise. Measures and outlines stay upright.
    MATRIX transform{};
    int32_t angle = 0;
};

struct __DVXDC;
struct DeviceFontRequest;
class DeviceFont;
/// A font that draws on a device context (QmkFnt/DeviceText.h).
using DeviceFontHandle = const DeviceFont*;

class QMKHOST_API IFontEngine
{
public:
    /// Null when no font can be made. Each handle goes back through ReleaseFont.
    virtual FontHandle MakeFont(const FontRequest& request) = 0;
    virtual void ReleaseFont(FontHandle font) = 0;

    /// 0 when the font lacks the character; no other font is tried. A glyph-index character is its own glyph.
    virtual uint16_t GetGlyph(FontHandle font, CGlbChar ch) const = 0;

    /// Null without a context, for an unknown type number, or a size that is not positive. Each font goes back
    /// through ReleaseDeviceFont; the context must outlive it.
    virtual DeviceFontHandle MakeDeviceFont(__DVXDC* dc, const DeviceFontRequest& request) = 0;
    virtual void ReleaseDeviceFont(DeviceFontHandle font) = 0;

protected:
    ~IFontEngine() = default;
};

QMKHOST_API IFontEngine& QMKFNTGetFontEngine();

/// Borrows a font from the font engine for a scope. It converts to its handle, which is null when none could be made.
class ScopedFont
{
public:
    explicit ScopedFont(const FontRequest& request) : m_font(QMKFNTGetFontEngine().MakeFont(request)) {}
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    ~ScopedFont()
    {
        if (m_font)
            QMKFNTGetFontEngine().ReleaseFont(m_font);
    }

    operator FontHandle() const { return m_font; }

private:
    FontHandle m_font;
};

/// Distances from a character's origin on the baseline. `top` counts upward and `bottom` downward, as ascent and
/// descent do.
struct CharExtents
{
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend constexpr bool operator==(const CharExtents&, const CharExtents&) = default;
};

/// The lowest and highest characters of a font within 16 bits, and the one to show in place of a missing one.
struct FontCharRange
{
    CGlbChar first;
    CGlbChar last;
    CGlbChar defaultChar;
};

// These answer nothing, or false, for a null handle.

QMKHOST_API bool NVKIsCharDefined(FontHandle font, CGlbChar ch);
QMKHOST_API std::optional<FontCharRange> NVKGetFontCharRange(FontHandle font);

/// Whether the character is one of those that the font defines within its range.
QMKHOST_API bool NVKIsCharBetweenFirstLast(FontHandle font, CGlbChar ch);

/// The advance. A missing character has that of the missing-glyph box, and a missing space its customary width.
QMKHOST_API std::optional<int32_t> NVKGetCharWidths(FontHandle font, CGlbChar ch);

/// The character's cell: from 0 to its advance, and the ascent and descent that all characters of the font share.
QMKHOST_API std::optional<CharExtents> NVKGetCharExtents(FontHandle font, CGlbChar ch);

/// The box of the character's ink. A blank has no height and reaches to its advance.
QMKHOST_API std::optional<CharExtents> NVKGetExactCharExtents(FontHandle font, CGlbChar ch);

/// Whether text in the font is shown through shaped glyphs, not code by code as in a symbol font.
QMKHOST_API bool NVKGetOutputGlyphs(FontHandle font);

/// The type number and style that the font was asked for with.
QMKHOST_API bool NVKGetIndexAndStyle(FontHandle font, int& typeNum, FONTSTYLE& style);
