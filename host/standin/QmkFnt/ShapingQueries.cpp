/*
 * Answers questions about a font that need no full placement: which features and scripts its
 * tables offer, how wide a character is before its neighbour, how small caps and raised or lowered
 * text change the size, and what key tells its glyphs apart in a cache. Features and scripts are
 * looked up directly in the layout tables. Kerning is measured by shaping the two characters and
 * comparing the advances with the plain ones.
 */
#include <QmkFnt/Placement.h>

#include "SizedFont.h"

#include <BvnMath/Rounding.h>
#include <QmkFnt/FontManager.h>

#include <hb-ot.h>

#include <algorithm>

using namespace QmkFnt;

namespace {

// A feature or script counts as present when either table has it.
constexpr hb_tag_t kLayoutTables[] = {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS};

// In ems of the unchanged size.
constexpr double kSmallCapsSize = 0.75;
constexpr double kScriptSize = 0.6;
constexpr double kSuperscriptRise = 0.35;
constexpr double kSubscriptDrop = 0.15;

/// Under any script, in the language's system or else the default one.
bool HasFeature(hb_face_t* face, hb_tag_t table, hb_tag_t language, hb_tag_t feature)
{
    const unsigned scripts = hb_ot_layout_table_get_script_tags(face, table, 0, nullptr, nullptr);
    for (unsigned script = 0; script < scripts; ++script) {
        // Set anew for each script, because the call below writes to it. It ends as the default
        // system when the script has none for the language.
        unsigned system = HB_OT_LAYOUT_DEFAULT_LANGUAGE_INDEX;
        hb_ot_layout_script_select_language(face, table, script, 1, &language, &system);
        if (hb_ot_layout_language_find_feature(face, table, script, system, feature, nullptr))
            return true;
    }
    return false;
}

bool HasScript(hb_face_t* face, hb_script_t script)
{
    // A script can have several OpenType tags, a newer and an older one for some Indic scripts.
    // The count goes in as the room in the array and comes back as the number of tags written.
    hb_tag_t tags[HB_OT_MAX_TAGS_PER_SCRIPT];
    unsigned count = std::size(tags);
    hb_ot_tags_from_script_and_language(script, HB_LANGUAGE_INVALID, &count, tags, nullptr, nullptr);
    return std::ranges::any_of(kLayoutTables, [&](hb_tag_t table) {
        // HarfBuzz also reports false when it merely fell back to a default script, so a font
        // without this script is not taken to have it.
        return hb_ot_layout_table_select_script(face, table, count, tags, nullptr, nullptr) != 0;
    });
}

hb_buffer_t* BufferOf(GlbStringView text)
{
    hb_buffer_t* buffer = EmptyBuffer();
    // Characters added one by one do not set the content type, and guessing the properties
    // requires it to be Unicode.
    hb_buffer_set_content_type(buffer, HB_BUFFER_CONTENT_TYPE_UNICODE);
    for (unsigned i = 0; i < text.size(); ++i)
        hb_buffer_add(buffer, text[i].CodePoint(), i);
    hb_buffer_guess_segment_properties(buffer);
    return buffer;
}

int32_t KerningOf(const NVKFONT& font, CGlbChar left, CGlbChar right)
{
    if (!font.Tables().mayKern || left.IsGlyphIndex() || right.IsGlyphIndex())
        return 0;
    const uint16_t glyphs[] = {font.GlyphOf(left), font.GlyphOf(right)};
    if (glyphs[0] == 0 || glyphs[1] == 0)
        return 0;

    const CGlbChar pair[] = {left, right};
    hb_buffer_t* buffer = BufferOf(pair);
    if (hb_buffer_get_direction(buffer) != HB_DIRECTION_LTR)
        return 0;
    const auto off = [](std::u16string_view tag) {
        return hb_feature_t{MakeOpenTypeTag(tag), 0, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
    };
    // Keeps the two characters from being joined or exchanged. Kerning is not mentioned, so it
    // stays on as HarfBuzz has it by default.
    const hb_feature_t plainGlyphs[] = {off(u"liga"), off(u"clig"), off(u"calt"), off(u"rand")};
    hb_shape(font.HarfBuzzFont(), buffer, plainGlyphs, std::size(plainGlyphs));

    unsigned count = 0;
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    // The difference in advances is kerning only if both plain glyphs came back, each in its own
    // cluster. A second glyph with cluster 0 was merged with the first.
    if (count != 2 || infos[0].codepoint != glyphs[0] || infos[1].codepoint != glyphs[1] || infos[1].cluster == 0)
        return 0;
    // An old kerning table is applied half to each glyph.
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    // Both glyphs are summed, so plain advances of 600 and 500 that come back as 570 and 500, or
    // as 585 and 485, give -30 either way.
    return positions[0].x_advance - font.AdvanceOf(glyphs[0]) + positions[1].x_advance - font.AdvanceOf(glyphs[1]);
}

} // namespace

// The caller fills in the number of characters through the reference. Do so before adding another
// range, as that may move the records.
int32_t& GAPITextRangeProperties::AddNewRange(Features features)
{
    m_ranges.push_back({.features = {features.begin(), features.end()}});
    return m_ranges.back().numChars;
}

bool GAPITextRangeProperties::NeedFullRangeShaping() const
{
    static constexpr OPENTYPE_TAG kFarReaching[] = {MakeOpenTypeTag(u"afrc"), MakeOpenTypeTag(u"cswh"),
                                                    MakeOpenTypeTag(u"frac"), MakeOpenTypeTag(u"rand")};
    return std::ranges::any_of(m_ranges, [](const Range& range) {
        return std::ranges::any_of(range.features, [](const opentype_feature_record& feature) {
            // A feature that is switched off with the value 0 does not call for shaping the full
            // range.
            return feature.value != 0 && std::ranges::count(kFarReaching, feature.tag) != 0;
        });
    });
}

bool GBavIsOpenTypeFeatureAvailableInFont(FontHandle font, CGlbLang language, OPENTYPE_TAG feature)
{
    return font && std::ranges::any_of(kLayoutTables, [&](hb_tag_t table) {
               return HasFeature(font->Tables().face.get(), table, language.GetOpenTypeLang(), feature);
           });
}

bool GBavIsOpenTypeShapingEngineForFontAvailable(FontHandle font, GlbStringView text)
{
    return font && HasScript(font->Tables().face.get(), hb_buffer_get_script(BufferOf(text)));
}

std::optional<KernedAdvance> NVKGetNormalCharSpacing(FontHandle font, CGlbChar ch, CGlbChar next)
{
    const std::optional<int32_t> width = NVKGetCharWidths(font, ch);
    if (!width)
        return std::nullopt;
    // With a width of 600 and a kerning of -30 the answer is 570, marked as kerned. A kerning of 0
    // leaves the mark off.
    const int32_t kerning = KerningOf(*font, ch, next);
    return KernedAdvance{*width + kerning, kerning != 0};
}

bool NVKGetSmallCapsEffectFontSize(CGlbChar ch, CGlbLang language, FONTSTYLE style, int32_t& size)
{
    // The size stays as it was for a character that is its own upper case, such as a digit or a
    // capital.
    if (style.effect != EFFECT::SmallCaps || ch.CharUpperLinguistic(language) == ch)
        return false;
    size = BvnMath::RoundToInt32(size * kSmallCapsSize);
    return true;
}

bool NVKGetSubscriptSuperscriptEffectFontSizeAndGlyphShift(FONTSTYLE style, int32_t& size, POINT& shift)
{
    if (style.script == SCRIPT::None)
        return false;
    const double rise = style.script == SCRIPT::Superscript ? kSuperscriptRise : -kSubscriptDrop;
    // The shift must be worked out before the size shrinks, as it is a share of the unchanged
    // size. A size of 1000 adds 350 to the shift for a superscript or takes away 150 for a
    // subscript, and becomes 600 in both cases.
    shift.y = BvnMath::RoundToInt32(shift.y + size * rise);
    size = BvnMath::RoundToInt32(size * kScriptSize);
    return true;
}

bool NVKIsVerticalFont(FontHandle font)
{
    return font && font->GetFace().IsVertical();
}

std::optional<FontInformer> NVKCreateFontInformer(FontHandle font)
{
    if (!font)
        return std::nullopt;
    const bool isTrueType = font->GetTypeface().Technology() == FONTTECH::TrueType;
    return FontInformer{isTrueType ? FontInformer::Kind::TrueType : FontInformer::Kind::PostScript,
                        font->Tables().hasPositioning};
}

std::optional<FontCacheKey> NVKGetCacheKey(FontHandle font)
{
    if (!font)
        return std::nullopt;
    unsigned count = 0;
    // The coordinates belong to the HarfBuzz font, so the key takes a copy. A font without axes
    // gives a count of 0 and an empty list.
    const float* axes = hb_font_get_var_coords_design(font->HarfBuzzFont(), &count);
    // The face's number fills the upper 32 bits and the weight the lower ones, so two weights of
    // one face get different keys: number 3 with weight 700 gives 0x3000002BC.
    const uint64_t face = static_cast<uint64_t>(font->GetFace().StableNumber()) << 32 | font->GetTypeface().Weight();
    return FontCacheKey{face, font->Size(), {axes, axes + count}};
}

int NVKGetDefaultReorderFontNum()
{
    return NVKGetDefaultFormattingCharacterFont();
}

FONTSTYLE NVKGetDefaultReorderFontStyle()
{
    return FONTSTYLE(kWeightNormal);
}
