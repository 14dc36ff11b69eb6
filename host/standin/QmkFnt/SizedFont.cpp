/*
 * Builds a font of one size from a request, and tells whether a font already built answers another
 * request. Create finds the face, picks the typeface nearest in weight and opens it; the
 * constructor then sets up a HarfBuzz font with its scale, its axes and, for symbol families, a
 * translation of codes. Size and transform are kept in the same adjusted form that Answers works
 * out for a new request, so like is compared with like.
 */
#include "SizedFont.h"

#include <BvnMath/Rounding.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

using namespace QmkFnt;

namespace {

int32_t SizeOf(const FontRequest& request)
{
    // Far above any type size, and low enough for a glyph of many ems to be measured in 32 bits.
    constexpr int32_t kMaxSize = 1 << 26;
    // A negative size becomes 0. The upper limit of 1 << 26 leaves room for just under 32 ems in a
    // signed 32-bit number.
    return std::clamp(request.size, 0, kMaxSize);
}

MATRIX RasterTransformOf(const FontRequest& request)
{
    MATRIX transform = request.transform;
    // The translation is dropped, so requests that differ in nothing else share a font.
    transform.tx = 0;
    transform.ty = 0;
    UTLRotateMatrix(transform, request.angle);
    return transform;
}

/// By their bits, so that a request with a NaN in it also finds its font again.
bool SameBits(const MATRIX& a, const MATRIX& b)
{
    // Compiles only if the matrix is exactly six 64-bit values. By their bits, 0.0 and -0.0 count
    // as different.
    return std::bit_cast<std::array<uint64_t, 6>>(a) == std::bit_cast<std::array<uint64_t, 6>>(b);
}

void ApplyAxes(hb_font_t* font, const VariableAxisMap& own, const VariableAxisMap* requested)
{
    // Goes through the font's own axes, so a requested axis that it lacks is ignored. A request
    // for 1000 on an axis from 100 to 900 gives 900; a NaN is passed over, since clamping would
    // let it through. Unrequested axes are stated as well, because HarfBuzz puts those left out
    // back to their defaults.
    std::vector<hb_variation_t> variations;
    for (const auto& [tag, axis] : own) {
        double value = axis.value;
        if (requested && requested->contains(tag) && !std::isnan(requested->at(tag).value))
            value = std::clamp(requested->at(tag).value, axis.minValue, axis.maxValue);
        variations.push_back({tag, static_cast<float>(value)});
    }
    if (!variations.empty())
        hb_font_set_variations(font, variations.data(), static_cast<unsigned>(variations.size()));
}

/// A font that differs from its parent only in taking the codes of a symbol font.
HarfBuzzPtr<hb_font_t> WithDingbatCodes(hb_font_t* parent)
{
    const auto glyphOf = [](hb_font_t* font, void*, hb_codepoint_t code, hb_codepoint_t* glyph, void*) -> hb_bool_t {
        const std::optional<char32_t> dingbat = DingbatOf(code);
        // The parent must be asked: the font itself would call this function again without end. A
        // code with no dingbat has no glyph.
        return dingbat && hb_font_get_nominal_glyph(hb_font_get_parent(font), *dingbat, glyph);
    };

    // The child takes over the parent's scale and axes and holds a reference to it, so the caller
    // may let go of its own.
    HarfBuzzPtr<hb_font_t> font(hb_font_create_sub_font(parent));
    hb_font_funcs_t* functions = hb_font_funcs_create();
    hb_font_funcs_set_nominal_glyph_func(functions, glyphOf, nullptr, nullptr);
    hb_font_set_funcs(font.get(), functions, nullptr, nullptr);
    // The font holds its own reference to the functions, so this gives up just the local one.
    hb_font_funcs_destroy(functions);
    return font;
}

hb_codepoint_t VerticalGlyphOf(hb_font_t* font, hb_codepoint_t code, hb_codepoint_t upright)
{
    hb_buffer_t* buffer = EmptyBuffer();
    hb_buffer_add_codepoints(buffer, &code, 1, 0, 1);
    // Punctuation has no script of its own, and East-Asian fonts may list the feature under theirs alone.
    hb_buffer_set_script(buffer, HB_SCRIPT_HAN);
    hb_buffer_set_direction(buffer, HB_DIRECTION_LTR);
    hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES);
    const hb_feature_t vertical{HB_TAG('v', 'e', 'r', 't'), 1, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    hb_shape(font, buffer, &vertical, 1);

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    // A result of more or fewer glyphs cannot stand for one character, so the upright glyph is
    // kept.
    return count == 1 ? infos->codepoint : upright;
}

} // namespace

std::unique_ptr<NVKFONT> NVKFONT::Create(const FontRequest& request)
{
    const std::optional<Face> face = Face::FromTypeNum(request.typeNum);
    if (!face)
        return nullptr;
    const Typeface& typeface = face->GetFamily().Nearest(request.style.weight);
    // The constructor uses the opened tables without a test of its own, so a typeface that does
    // not open has to end here as null.
    return std::unique_ptr<NVKFONT>(typeface.Open() ? new NVKFONT(*face, typeface, request) : nullptr);
}

NVKFONT::NVKFONT(const Face& face, const Typeface& typeface, const FontRequest& request)
    : m_face(face), m_typeface(typeface), m_tables(*typeface.Open()), m_style(request.style), m_size(SizeOf(request)),
      m_rasterTransform(RasterTransformOf(request))
{
    m_ascent = BvnMath::RoundToInt32(m_tables.ascent * m_size);
    m_descent = BvnMath::RoundToInt32(m_tables.descent * m_size);

    if (request.axes) {
        // Kept as requested, before any clamping, because Answers compares them with the raw
        // values of the next request.
        for (const auto& [tag, axis] : *request.axes)
            m_requestedAxes.emplace_back(tag, axis.value);
    }

    m_font.reset(hb_font_create(m_tables.face.get()));
    hb_font_set_scale(m_font.get(), m_size, m_size);
    // The axes must be set before the child font is made, which copies them at that moment. Making
    // the font immutable comes last, as HarfBuzz ignores changes after it.
    ApplyAxes(m_font.get(), m_tables.axes, request.axes);
    if (face.GetFamily().ShowsDingbats())
        m_font = WithDingbatCodes(m_font.get());
    hb_font_make_immutable(m_font.get());
}

bool NVKFONT::Answers(const FontRequest& request) const
{
    if (request.typeNum != m_face.TypeNum() || request.style != m_style || SizeOf(request) != m_size ||
        !SameBits(RasterTransformOf(request), m_rasterTransform))
        return false;
    // A request with no axes and one with an empty list both match a font that was made with
    // neither.
    if (!request.axes)
        return m_requestedAxes.empty();

    // By their bits, so that a request with a NaN in it also finds its font again.
    return std::ranges::equal(*request.axes, m_requestedAxes, [](const auto& asked, const auto& held) {
        return asked.first == held.first &&
               std::bit_cast<uint64_t>(asked.second.value) == std::bit_cast<uint64_t>(held.second);
    });
}

uint16_t NVKFONT::GlyphOf(CGlbChar ch) const
{
    // A character that already names a glyph is checked against the number of glyphs in the face,
    // and one out of range becomes glyph 0, the missing glyph.
    if (ch.IsGlyphIndex())
        return ch.Code() < hb_face_get_glyph_count(hb_font_get_face(m_font.get())) ? ch.Code() : 0;

    hb_codepoint_t glyph = 0;
    if (!hb_font_get_nominal_glyph(m_font.get(), ch.CodePoint(), &glyph))
        return 0;
    // A vertical face exchanges the upright glyph for its vertical form, where the font has one.
    return static_cast<uint16_t>(m_face.IsVertical() ? VerticalGlyphOf(m_font.get(), ch.CodePoint(), glyph) : glyph);
}
