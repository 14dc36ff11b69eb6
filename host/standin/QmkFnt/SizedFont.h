#pragma once

#include "FaceTable.h"

#include <QmkFnt/Font.h>

#include <atomic>
#include <utility>
#include <vector>

/// What a font handle points to. All that can be read of it is immutable, so threads share it without a lock.
class NVKFONT
{
public:
    /// Null for an unknown type number, and when the font's file cannot be read.
    static std::unique_ptr<NVKFONT> Create(const FontRequest& request);

    /// Whether the request asks for just this font.
    bool Answers(const FontRequest& request) const;

    const QmkFnt::Face& GetFace() const { return m_face; }
    const QmkFnt::Typeface& GetTypeface() const { return m_typeface; }
    const QmkFnt::Typeface::Tables& Tables() const { return m_tables; }
    bool IsSymbol() const { return m_face.GetCharSet() == QmkFnt::kSymbol; }
    /// As it was asked for; the typeface has the weight that was found.
    FONTSTYLE Style() const { return m_style; }
    int32_t Size() const { return m_size; }
    int32_t Ascent() const { return m_ascent; }
    int32_t Descent() const { return m_descent; }
    /// How rasters are drawn: the request's transform without its translation, then the turn.
    const MATRIX& RasterTransform() const { return m_rasterTransform; }

    /// Immutable and unhinted. It measures in 254000ths of an inch, has the axes applied, and maps the characters of a
    /// symbol font.
    hb_font_t* HarfBuzzFont() const { return m_font.get(); }

    /// 0 for a missing character. A vertical face gives the forms for vertical text.
    uint16_t GlyphOf(CGlbChar ch) const;
    int32_t AdvanceOf(uint16_t glyph) const { return hb_font_get_glyph_h_advance(m_font.get(), glyph); }

    /// The handles that are out. The font engine drops a font only when there are none.
    mutable std::atomic<int> handles = 0;

private:
    NVKFONT(const QmkFnt::Face& face, const QmkFnt::Typeface& typeface, const FontRequest& request);

    const QmkFnt::Face m_face;
    const QmkFnt::Typeface& m_typeface;
    const QmkFnt::Typeface::Tables& m_tables;
    const FONTSTYLE m_style;
    const int32_t m_size;
    int32_t m_ascent = 0;
    int32_t m_descent = 0;
    std::vector<std::pair<uint32_t, double>> m_requestedAxes;
    MATRIX m_rasterTransform;
    QmkFnt::HarfBuzzPtr<hb_font_t> m_font;
};
