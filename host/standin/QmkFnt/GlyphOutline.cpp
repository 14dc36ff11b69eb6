/*
 * Copies a glyph's outline from HarfBuzz into a Polycurve, in whole units. HarfBuzz walks the
 * shape and calls the pen's functions, which get the curve back through an untyped pointer.
 */
#include <QmkFnt/GlyphOutline.h>

#include "SizedFont.h"

namespace {

// The pointer must be the Polycurve that was passed to hb_font_get_glyph_shape.
QmkCrv::Polycurve& CurveOf(void* data)
{
    return *static_cast<QmkCrv::Polycurve*>(data);
}

POINT At(float x, float y)
{
    return BvnMath::RoundToPoint({x, y});
}

// Quadratic curves have no function here, so HarfBuzz hands them over as cubic ones.
hb_draw_funcs_t* MakePen()
{
    hb_draw_funcs_t* pen = hb_draw_funcs_create();
    hb_draw_funcs_set_move_to_func(
        pen,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) { CurveOf(data).MoveTo(At(x, y)); },
        nullptr, nullptr);
    hb_draw_funcs_set_line_to_func(
        pen,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x, float y, void*) { CurveOf(data).LineTo(At(x, y)); },
        nullptr, nullptr);
    hb_draw_funcs_set_cubic_to_func(
        pen,
        [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, float x1, float y1, float x2, float y2, float x, float y,
           void*) { CurveOf(data).CurveTo(At(x1, y1), At(x2, y2), At(x, y)); },
        nullptr, nullptr);
    hb_draw_funcs_set_close_path_func(
        pen, [](hb_draw_funcs_t*, void* data, hb_draw_state_t*, void*) { CurveOf(data).Close(); }, nullptr, nullptr);
    hb_draw_funcs_make_immutable(pen);
    return pen;
}

} // namespace

bool NVKGetGlyphOutlineData(FontHandle font, uint32_t glyph, SGlyphOutlineData& data)
{
    // Glyph indexes start at 0, so with 100 glyphs 99 is the last one accepted. A refusal leaves
    // data as it was.
    if (!font || glyph >= hb_face_get_glyph_count(hb_font_get_face(font->HarfBuzzFont())))
        return false;

    // Built on the first call and shared by later ones, which is why MakePen makes it immutable.
    static hb_draw_funcs_t* const pen = MakePen();
    // The pen only appends, so an earlier outline would otherwise stay in front of the new one.
    data.outline.Clear();
    hb_font_get_glyph_shape(font->HarfBuzzFont(), glyph, pen, &data.outline);
    data.box = data.outline.GetTightBBox();
    return true;
}
