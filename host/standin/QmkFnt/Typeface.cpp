/*
 * Turns fontconfig patterns into typefaces and reads font files through HarfBuzz when their tables
 * are first needed. FromPattern copies the cheap facts and borrows the pattern's coverage set;
 * IsBetterThan ranks typefaces from those facts without touching a file. Open runs ReadTables once
 * per typeface, which gathers the cell, names, axes and kerning flags and makes the HarfBuzz face
 * immutable. EmptyBuffer stands apart and lends each thread its own reusable buffer.
 */
#include "Typeface.h"

#include <hb-ot.h>

#include <algorithm>
#include <cmath>

namespace QmkFnt {
namespace {

// The text belongs to the pattern. Null for an `n` past the last value, which is what ends the
// loop over family names.
const char* TextOf(const FcPattern& pattern, const char* property, int n = 0)
{
    FcChar8* text = nullptr;
    return FcPatternGetString(&pattern, property, n, &text) == FcResultMatch ? reinterpret_cast<char*>(text) : nullptr;
}

// Fontconfig converts whole numbers here, so this also reads integer properties such as the slant
// and the index.
double NumberOf(const FcPattern& pattern, const char* property, double otherwise)
{
    double number = 0;
    return FcPatternGetDouble(&pattern, property, 0, &number) == FcResultMatch ? number : otherwise;
}

bool FlagOf(const FcPattern& pattern, const char* property)
{
    FcBool flag = FcFalse;
    return FcPatternGetBool(&pattern, property, 0, &flag) == FcResultMatch && flag == FcTrue;
}

// Any marks a format that is not taken; FromPattern rejects it.
FONTTECH TechnologyOf(const FcPattern& pattern)
{
    const char* text = TextOf(pattern, FC_FONTFORMAT);
    const std::string_view format = text ? text : "";
    return format == "TrueType" ? FONTTECH::TrueType : format == "CFF" ? FONTTECH::PostScript : FONTTECH::Any;
}

// Each hundred has two neighbouring bits, upright and then italic. Bold has class 700, so it
// shifts by 2 * (7 - 1) = 12, or by 13 when slanted. Oblique counts as italic, and the clamp keeps
// extreme weights within the nine hundreds.
uint32_t WeightOf(const FcPattern& pattern)
{
    const double weightClass = FcWeightToOpenTypeDouble(NumberOf(pattern, FC_WEIGHT, FC_WEIGHT_REGULAR));
    const long hundreds = std::clamp(std::lround(weightClass / 100), 1L, 9L);
    const bool italic = NumberOf(pattern, FC_SLANT, FC_SLANT_ROMAN) != FC_SLANT_ROMAN;
    return kWeightThin << (2 * (hundreds - 1) + italic);
}

BvnPlatform::BvnStringT NameOf(hb_face_t* face, hb_ot_name_id_t id)
{
    // The first call only measures. HarfBuzz ends the text with a zero, hence the extra unit; the
    // second call sets `size` to the units written without that zero. A missing name gives an
    // empty string.
    unsigned size = hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, nullptr, nullptr) + 1;
    std::vector<uint16_t> units(size);
    hb_ot_name_get_utf16(face, id, HB_LANGUAGE_INVALID, &size, units.data());
    return {units.begin(), units.begin() + size};
}

/// `instance` counts from 1; 0 is the font's default.
VariableAxisMap AxesOf(hb_face_t* face, unsigned instance)
{
    unsigned count = hb_ot_var_get_axis_count(face);
    std::vector<hb_ot_var_axis_info_t> infos(count);
    hb_ot_var_get_axis_infos(face, 0, &count, infos.data());

    std::vector<float> values(count);
    // HarfBuzz counts instances from 0, and returns 0 for one that does not exist, in which case
    // the axes keep their defaults.
    const bool hasValues =
        instance > 0 && hb_ot_var_named_instance_get_design_coords(face, instance - 1, &count, values.data()) > 0;

    VariableAxisMap axes;
    for (const hb_ot_var_axis_info_t& info : infos) {
        axes[info.tag] = {.tag = info.tag,
                          .flags = static_cast<uint32_t>(info.flags),
                          .value = hasValues ? values[info.axis_index] : info.default_value,
                          .defaultValue = info.default_value,
                          .minValue = info.min_value,
                          .maxValue = info.max_value,
                          .name = NameOf(face, info.name_id)};
    }
    return axes;
}

/// The cell is the one Windows uses, so that lines are as high as they are there.
void MeasureCell(Typeface::Tables& tables)
{
    // A new HarfBuzz font is scaled to its units per em, so positions come in font units: an
    // ascent of 1854 with 2048 units per em becomes about 0.905.
    const HarfBuzzPtr<hb_font_t> font(hb_font_create(tables.face.get()));
    hb_position_t ascent = 0;
    hb_position_t descent = 0;
    hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_ASCENT, &ascent);
    hb_ot_metrics_get_position(font.get(), HB_OT_METRICS_TAG_HORIZONTAL_CLIPPING_DESCENT, &descent);
    // Reached when the font has no usable clipping metrics. The general extents then replace both
    // values, so that ascent and descent come from one source.
    if (ascent <= 0) {
        hb_font_extents_t extents{};
        hb_font_get_extents_for_direction(font.get(), HB_DIRECTION_LTR, &extents);
        ascent = extents.ascender;
        descent = extents.descender;
    }

    const double unitsPerEm = hb_face_get_upem(tables.face.get());
    tables.ascent = ascent / unitsPerEm;
    // Descents below the baseline may come as negative numbers, while the cell wants a height.
    tables.descent = std::abs(descent) / unitsPerEm;
}

std::unique_ptr<Typeface::Tables> ReadTables(const std::string& path, int index)
{
    // An index of 0x20001 means face 1 and its second named instance; a high half of 0 means no
    // instance.
    const unsigned faceIndex = index & 0xFFFF;
    const unsigned instance = index >> 16;

    const HarfBuzzPtr<hb_blob_t> file(hb_blob_create_from_file(path.c_str()));
    auto tables = std::make_unique<Typeface::Tables>();
    tables->face.reset(hb_face_create(file.get(), faceIndex));
    hb_face_t* face = tables->face.get();
    // HarfBuzz answers an unreadable file with an empty blob and an empty face rather than null,
    // so having no glyphs is the sign of failure.
    if (hb_face_get_glyph_count(face) == 0)
        return nullptr;
    // Threads share the face through the typeface, so it must not change from here on.
    hb_face_make_immutable(face);

    MeasureCell(*tables);
    const HarfBuzzPtr<hb_blob_t> kerning(hb_face_reference_table(face, HB_TAG('k', 'e', 'r', 'n')));
    tables->hasPositioning = hb_ot_layout_has_positioning(face);
    tables->mayKern = tables->hasPositioning || hb_blob_get_length(kerning.get()) > 0;
    tables->version = NameOf(face, HB_OT_NAME_ID_VERSION_STRING);
    tables->axes = AxesOf(face, instance);
    tables->uniqueName = NameOf(face, HB_OT_NAME_ID_FULL_NAME);
    // Instances share the full name of their file, so the instance's own subfamily name is added
    // to tell them apart.
    if (instance > 0)
        tables->uniqueName += u' ' + NameOf(face, hb_ot_var_named_instance_get_subfamily_name_id(face, instance - 1));
    return tables;
}

} // namespace

// The caller borrows the buffer and must not destroy it. Two buffers cannot be in use at once on
// one thread through this function.
hb_buffer_t* EmptyBuffer()
{
    thread_local const HarfBuzzPtr<hb_buffer_t> buffer(hb_buffer_create());
    hb_buffer_reset(buffer.get());
    return buffer.get();
}

std::unique_ptr<Typeface> Typeface::FromPattern(const FcPattern& pattern)
{
    // A variable font is listed once as a whole and once for each of its named instances. We take the instances.
    const char* path = TextOf(pattern, FC_FILE);
    const FONTTECH technology = TechnologyOf(pattern);
    FcCharSet* coverage = nullptr;
    if (!path || technology == FONTTECH::Any || !FlagOf(pattern, FC_OUTLINE) || FlagOf(pattern, FC_VARIABLE) ||
        FcPatternGetCharSet(&pattern, FC_CHARSET, 0, &coverage) != FcResultMatch)
        return nullptr;

    std::unique_ptr<Typeface> typeface(new Typeface);
    typeface->m_path = path;
    typeface->m_index = static_cast<int>(NumberOf(pattern, FC_INDEX, 0));
    for (int n = 0; const char* name = TextOf(pattern, FC_FAMILY, n); ++n)
        typeface->m_familyNames.push_back(BvnPlatform::FromUtf8(name));
    typeface->m_weight = WeightOf(pattern);
    typeface->m_width = NumberOf(pattern, FC_WIDTH, FC_WIDTH_NORMAL);
    typeface->m_technology = technology;
    typeface->m_hasSymbolEncoding = FlagOf(pattern, FC_SYMBOL);
    // Borrowed from the pattern, not referenced, which is why the pattern has to live longer.
    typeface->m_coverage = coverage;
    return typeface;
}

bool Typeface::IsBetterThan(const Typeface& other) const
{
    // The path and the index only make the choice independent of the order in which the files were found.
    const auto rank = [](const Typeface& typeface) {
        // Compared from left to right, the smaller being better. A normal width scores 0 and beats
        // a width of 75, which scores 25, however many characters that one covers. The count is
        // widened before it is negated, as an unsigned value would wrap.
        return std::tuple(std::abs(typeface.m_width - FC_WIDTH_NORMAL), -int64_t{FcCharSetCount(typeface.m_coverage)},
                          std::string_view(typeface.m_path), typeface.m_index);
    };
    return rank(*this) < rank(other);
}

const Typeface::Tables* Typeface::Open() const
{
    // Threads that arrive during the read wait for it and then see its result. A null result is
    // kept as well, so an unreadable file is not tried again.
    std::call_once(m_opened, [this] { m_tables = ReadTables(m_path, m_index); });
    return m_tables.get();
}

} // namespace QmkFnt
