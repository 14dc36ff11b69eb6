#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnUtl/Duplication.h>
#include <QmkCrv/Polycurve.h>
#include <QmkTxt/Export.h>
#include <Windows/Types.h>

#include <cstdint>

class IBvnCharacter;

enum class GlyphDirection : uint8_t
{
    Unknown = 0,
    LeftToRight = 1,
    RightToLeft = 2,
};

/// One glyph of a font, as shaping placed it.
class IBvnGlyph
{
public:
    virtual uint32_t GetGlyphIndex() const = 0;
    virtual int32_t GetAdvance() const = 0;
    /// From its pen position.
    virtual int32_t GetOffsetX() const = 0;
    virtual int32_t GetOffsetY() const = 0;
    /// Moved by the offsets, which the outline is not.
    virtual RECT GetBBox() const = 0;
    virtual const QmkCrv::Polycurve& GetOutline() const = 0;

protected:
    ~IBvnGlyph() = default;
};

/// The smallest unit of formatted text: characters, and the glyphs that show them and must stay together.
class IBvnGlyphCluster : public BvnUtl::Duplicatable
{
public:
    /// The glyphs' advances with all spacing and justification.
    virtual int32_t GetWidth() const = 0;
    /// How far the next cluster's place lies from this one's.
    virtual int32_t GetAdvance() const = 0;
    virtual int32_t GetGlyphsAdvance() const = 0;
    virtual int32_t GetLeadingSpacing() const = 0;
    virtual int32_t GetTrailingSpacing() const = 0;
    virtual int32_t GetLeadingJustification() const = 0;
    virtual int32_t GetTrailingJustification() const = 0;

    /// In millionths of a degree.
    virtual int32_t GetAngle() const = 0;
    /// The origin, from the cluster's place on the baseline.
    virtual int32_t GetX() const = 0;
    virtual int32_t GetY() const = 0;
    virtual GlyphDirection GetDirection() const = 0;

    /// From the origin. Every glyph counts as if it stood first.
    virtual RECT GetGlyphBBox() const = 0;
    /// The same, from the cluster's place.
    virtual RECT GetBBox() const = 0;
    virtual QmkCrv::Polycurve GetOutline() const = 0;
    virtual void GetAscentDescent(int32_t& ascent, int32_t& descent) const = 0;

    virtual int32_t GetGlyphCount() const = 0;
    virtual const IBvnGlyph& GetGlyph(int32_t index) const = 0;
    virtual int32_t GetCharacterCount() const = 0;
    virtual const IBvnCharacter& Character(int32_t index) const = 0;
    virtual uint32_t GetKashidaGlyphIndex() const = 0;
};

/// The symbol that stands for a space, a tab or a break when such characters are shown. Without one, as in a symbol
/// font, the answer is false and `symbol` has code 0.
QMKTXT_API bool TXTGetVisualRepForNonPrintingChar(const CGlbChar& ch, CGlbChar& symbol, bool symbolFont, bool farEast);
/// The way back, for the symbols that can be typed. Any other is its own character, and the answer false.
QMKTXT_API bool TXTGetNonPrintingCharFromVisualRep(const CGlbChar& symbol, CGlbChar& ch);
