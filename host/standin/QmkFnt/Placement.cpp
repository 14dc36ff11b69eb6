/*
 * Turns a text into glyphs with advances, offsets and a map from each character to its cluster.
 * The text is cut into items in visual order, and each item appends its glyphs to the results, so
 * the glyph arrays run from left to right while lpOrder stays in text order. A Placer carries one
 * call: its constructor resets the results and analyses the text, then either HarfBuzz or a plain
 * one-to-one lookup supplies the glyphs. Single glyphs are substituted last, because that step
 * finds its target through lpOrder.
 */
#include <QmkFnt/Placement.h>

#include "FontState.h"
#include "Itemizer.h"
#include "SizedFont.h"
#include "TextAnalysis.h"

#include <algorithm>

using namespace QmkFnt;

namespace {

constexpr uint32_t kZeroWidthNonJoiner = 0x200C;

constexpr hb_feature_t Everywhere(hb_tag_t tag, uint32_t value)
{
    return {tag, value, HB_FEATURE_GLOBAL_START, HB_FEATURE_GLOBAL_END};
}

constexpr hb_feature_t Off(std::u16string_view tag)
{
    return Everywhere(MakeOpenTypeTag(tag), 0);
}

/// One span for each stretch of text in which a feature keeps its value.
void AppendFeatureSpans(const GAPITextRangeProperties& ranges, std::vector<hb_feature_t>& spans)
{
    // Ranges lie end to end: each starts where the one before ended, and a negative character
    // count is taken as zero. Text after the last range gets no spans.
    unsigned start = 0;
    for (size_t range = 0; range < ranges.NumRanges(); ++range) {
        const unsigned end = start + static_cast<unsigned>(std::max(ranges.NumCharsPerRange(range), 0));
        for (const opentype_feature_record& feature : ranges.RangeProperties(range)) {
            const auto value = static_cast<uint32_t>(std::max(feature.value, 0));
            // A span is lengthened when it has the same tag and value and ends just where this
            // range starts. Two ranges of 3 and 4 characters with the same value give one span
            // from 0 to 7; with different values they give 0 to 3 and 3 to 7.
            const auto open = std::find_if(spans.rbegin(), spans.rend(), [&](const hb_feature_t& span) {
                return span.tag == feature.tag && span.value == value && span.end == start;
            });
            if (open != spans.rend())
                open->end = end;
            else
                spans.push_back({feature.tag, value, start, end});
        }
        start = end;
    }
}

/// One call's text on its way to glyphs.
class Placer
{
public:
    // Keeps references to the font and the results, so both must outlive the placer. The
    // attributes are found here, from the characters as given, before Shape replaces some of them.
    Placer(const NVKFONT& font, GlbStringView text, GCP_RESULTSW& results) : m_font(font), m_results(results)
    {
        m_text.resize(text.size());
        std::ranges::transform(text, m_text.begin(), &CGlbChar::CodePoint);
        m_results.Reset(text.size(), 0);
        ReserveGlyphs(text.size());
        FindLogicalAttributes(m_text, m_results.logicalAttributes);
    }

    void PlaceOneToOne(BaseDirection base)
    {
        for (const Item& item : Itemize(m_text, m_results.lpClass, base)) {
            for (uint32_t n = 0; n < item.end - item.start; ++n) {
                // A right-to-left item is walked backwards to get visual order: one from 4 to 7
                // yields positions 6, 5 and 4.
                const uint32_t position = item.IsRightToLeft() ? item.end - 1 - n : item.start + n;
                const uint16_t glyph = m_font.GlyphOf(CGlbChar(static_cast<char32_t>(m_text[position])));
                // StartCluster runs as an argument, before AddGlyph grows the arrays, so the glyph
                // count it reads is the index the new glyph will get.
                AddGlyph(glyph, m_font.AdvanceOf(glyph), {}, StartCluster(position, position + 1, item), item);
            }
        }
    }

    void Shape(BaseDirection base, CGlbLang language, const GAPITextRangeProperties& ranges, bool vertical)
    {
        // The shaper would turn these on unasked. Without a "GPOS" table, kerning is NVKGetNormalCharSpacing's.
        m_features = {Off(u"liga"), Off(u"rand")};
        if (!m_font.Tables().hasPositioning)
            m_features.push_back(Off(u"kern"));
        if (vertical)
            m_features.push_back(Everywhere(MakeOpenTypeTag(ranges.verticalAlternates ? u"vrt2" : u"vert"), 1));
        // These come last because HarfBuzz lets a later entry win for the characters it covers.
        // Ligatures thus stay off except where a range asks for them.
        AppendFeatureSpans(ranges, m_features);

        const std::string_view tag = language.GetLanguageTag();
        // The length is passed along, so the tag need not end in a zero. HarfBuzz keeps the
        // language itself, and there is nothing to release.
        m_language = hb_language_from_string(tag.data(), static_cast<int>(tag.size()));

        // The replacements are made in a loop of their own because the shaper gets the whole text
        // as context: an item must not see characters of a neighbour that are still to be
        // replaced.
        const std::vector<Item> items = Itemize(m_text, m_results.lpClass, base);
        for (const Item& item : items)
            KeepBreaksOutOfLigatures(item);
        for (const Item& item : items)
            ShapeItem(item);
    }

    // Puts a given glyph in the place of a character's base glyph. Other glyphs of the cluster
    // stay, and a position past the end of the text is ignored.
    void SubstituteGlyph(GlyphIndexChar ch)
    {
        if (ch.position >= m_text.size())
            return;
        const uint32_t first = m_results.lpOrder[ch.position];
        SCRIPT_GLYPHPROP_EX& cluster = m_results.glyphProperties[first];
        // lpOrder names the leftmost glyph of the cluster. From right to left the base comes last,
        // so a cluster of 3 glyphs that starts at 5 has its base at 7.
        const uint32_t base = cluster.rightToLeft ? first + GBavGetClusterGlyphCount(m_results, first) - 1 : first;
        m_results.lpGlyphs[base] = m_font.GlyphOf(CGlbChar::FromGlyphIndex(ch.glyph));
        m_results.lpDx[base] = m_font.AdvanceOf(m_results.lpGlyphs[base]);
        m_results.glyphOffsets[base] = {};
        m_results.logicalAttributes[ch.position].whiteSpace = false;
        cluster.justification = SCRIPT_JUSTIFY::Character;
    }

private:
    /// Most characters become one glyph each, so the glyph vectors grow once rather than glyph by glyph.
    void ReserveGlyphs(size_t count)
    {
        m_results.lpGlyphs.reserve(count);
        m_results.lpDx.reserve(count);
        m_results.glyphOffsets.reserve(count);
        m_results.glyphProperties.reserve(count);
    }

    /// The shaper looks through invisible characters, but a line cannot end inside a cluster. Arabic letters keep
    /// their joins across an optional hyphen.
    void KeepBreaksOutOfLigatures(const Item& item)
    {
        // One code replaces one code, so positions in the text still hold. A symbol font keeps its
        // optional hyphen, since that code may be a visible sign there.
        const bool hyphenBreaks = item.script != HB_SCRIPT_ARABIC && !m_font.IsSymbol();
        for (uint32_t& code : std::span(m_text).subspan(item.start, item.end - item.start)) {
            if (code == GLBCHAR_COLUMNBREAK.CodePoint() || (code == GLBCHAR_OPTIONALHYPHEN.CodePoint() && hyphenBreaks))
                code = kZeroWidthNonJoiner;
        }
    }

    /// What covers the whole item is stated for all of it, which the shaper does faster and with one cached plan.
    const std::vector<hb_feature_t>& FeaturesOf(const Item& item)
    {
        // The list is reused, so the reference is good until the next call. Spans keep their
        // order, on which their precedence rests.
        std::vector<hb_feature_t>& features = m_itemFeatures;
        features.clear();
        for (const hb_feature_t& span : m_features) {
            // For an item from 10 to 20, a span from 5 to 25 is stated for everything, one from 12
            // to 30 is passed on unchanged, and one from 0 to 10 is dropped because it ends where
            // the item starts.
            if (span.start <= item.start && span.end >= item.end)
                features.push_back(Everywhere(span.tag, span.value));
            else if (span.start < item.end && span.end > item.start)
                features.push_back(span);
        }
        return features;
    }

    void ShapeItem(const Item& item)
    {
        hb_buffer_t* buffer = EmptyBuffer();
        // The whole text goes in with the item marked off in it. The shaper can then see the
        // neighbouring characters, which Arabic joining needs, and the cluster values it returns
        // are positions in the whole text.
        hb_buffer_add_codepoints(buffer, m_text.data(), static_cast<int>(m_text.size()), item.start,
                                 static_cast<int>(item.end - item.start));
        hb_buffer_set_direction(buffer, item.IsRightToLeft() ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        // An East-Asian font may list its vertical punctuation under its own scripts alone.
        const bool isFarEast = m_font.GetFace().Category() == CGlbLang::LangCat::FarEast;
        hb_buffer_set_script(buffer, item.script == HB_SCRIPT_COMMON && isFarEast ? HB_SCRIPT_HAN : item.script);
        hb_buffer_set_language(buffer, m_language);
        // Without this flag the shaper would hide the codes that Unicode calls ignorable, though a
        // symbol font may have a sign there.
        if (m_font.IsSymbol())
            hb_buffer_set_flags(buffer, HB_BUFFER_FLAG_PRESERVE_DEFAULT_IGNORABLES);

        const std::vector<hb_feature_t>& features = FeaturesOf(item);
        hb_shape(m_font.HarfBuzzFont(), buffer, features.data(), static_cast<unsigned>(features.size()));
        TakeGlyphs(buffer, item);
    }

    void TakeGlyphs(hb_buffer_t* buffer, const Item& item)
    {
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, nullptr);
        // Even then the characters need a glyph to point at, so the whole item becomes one cluster
        // with glyph 0 and no width.
        if (count == 0) {
            // A font without a space has nothing to show for invisible characters.
            AddGlyph(0, 0, {}, StartCluster(item.start, item.end, item), item);
            return;
        }

        // The item's glyphs are written in place, which spares a check of room for every glyph.
        const uint32_t base = m_results.NumGlyphs();
        GrowGlyphs(count);
        // Glyphs with the same cluster value belong together. Such a run ends in the text where
        // the next cluster starts, and from right to left that one stands to its left, since the
        // values fall. In a right-to-left item from 0 to 5 with the values 3, 1, 1, 0 the runs
        // cover 3 to 5, 1 to 3 and 0 to 1.
        for (unsigned first = 0, next = 0; first < count; first = next) {
            while (next < count && infos[next].cluster == infos[first].cluster)
                ++next;
            const bool endsItem = item.IsRightToLeft() ? first == 0 : next == count;
            const uint32_t end = endsItem ? item.end : infos[item.IsRightToLeft() ? first - 1 : next].cluster;

            SCRIPT_GLYPHPROP_EX properties = StartCluster(infos[first].cluster, end, item, base + first);
            // The first glyph takes the cluster's record and leaves an empty one for the rest, so
            // that GBavGetClusterGlyphCount can tell where the next cluster starts.
            for (unsigned i = first; i < next; ++i) {
                SetGlyph(base + i, static_cast<uint16_t>(infos[i].codepoint), positions[i].x_advance,
                         {positions[i].x_offset, positions[i].y_offset}, std::exchange(properties, {}), item);
            }
        }
    }

    // The four arrays grow together, because one index must mean the same glyph in each of them.
    void GrowGlyphs(size_t count)
    {
        const size_t size = m_results.NumGlyphs() + count;
        m_results.lpGlyphs.resize(size);
        m_results.lpDx.resize(size);
        m_results.glyphOffsets.resize(size);
        m_results.glyphProperties.resize(size);
    }

    /// Points the characters at the glyph that comes next, and answers its record.
    SCRIPT_GLYPHPROP_EX StartCluster(uint32_t start, uint32_t end, const Item& item)
    {
        return StartCluster(start, end, item, m_results.NumGlyphs());
    }

    // Every character of the cluster gets the index of its leftmost glyph, so several characters
    // in a ligature share one entry.
    SCRIPT_GLYPHPROP_EX StartCluster(uint32_t start, uint32_t end, const Item& item, uint32_t glyph)
    {
        for (uint32_t position = start; position < end; ++position)
            m_results.lpOrder[position] = glyph;
        return DescribeCluster(m_text, start, end, item);
    }

    void AddGlyph(uint16_t glyph, int32_t advance, GOFFSET offset, SCRIPT_GLYPHPROP_EX properties, const Item& item)
    {
        GrowGlyphs(1);
        SetGlyph(m_results.NumGlyphs() - 1, glyph, advance, offset, properties, item);
    }

    void SetGlyph(uint32_t at, uint16_t glyph, int32_t advance, GOFFSET offset, SCRIPT_GLYPHPROP_EX properties,
                  const Item& item)
    {
        // Direction and kerning are set for each glyph, including the later ones of a cluster,
        // whose records are otherwise empty.
        properties.rightToLeft = item.IsRightToLeft();
        properties.kerned = m_font.Tables().hasPositioning;
        m_results.lpGlyphs[at] = glyph;
        m_results.lpDx[at] = advance;
        m_results.glyphOffsets[at] = offset;
        m_results.glyphProperties[at] = properties;
    }

    const NVKFONT& m_font;
    GCP_RESULTSW& m_results;
    // One code for each character of the text. Items, feature spans and cluster values all count
    // in positions of this vector, so it must not change its length.
    std::vector<uint32_t> m_text;
    std::vector<hb_feature_t> m_features;
    /// Those of the item being shaped, kept from one item to the next.
    std::vector<hb_feature_t> m_itemFeatures;
    hb_language_t m_language = HB_LANGUAGE_INVALID;
};

// Tested before a Placer exists, so a refused call leaves the caller's results untouched. Itemize
// relies on the text not being empty.
bool CanPlace(FontHandle font, GlbStringView text)
{
    return font && !text.empty() && !g_fontState.refusePlacement;
}

} // namespace

bool GBavGetCharacterPlacement(FontHandle font, GlbStringView text, GCP_RESULTSW& results, CGlbLang language,
                               const GAPITextRangeProperties& ranges, const PlacementOptions& options)
{
    if (!CanPlace(font, text))
        return false;

    const BaseDirection base = ranges.rightToLeft ? BaseDirection::RightToLeft : BaseDirection::LeftToRight;
    Placer placer(*font, text, results);
    // Probing leaves out the shaper, and with it the language, the features and the vertical
    // forms; the reading direction still counts.
    if (options.mode == PlacementMode::Probe)
        placer.PlaceOneToOne(base);
    else
        placer.Shape(base, language, ranges, options.vertical);
    for (GlyphIndexChar ch : options.glyphIndexChars)
        placer.SubstituteGlyph(ch);
    return true;
}

bool GBavGetCharacterPlacement15(FontHandle font, GlbStringView text, GCP_RESULTSW& results, CGlbLang language)
{
    if (!CanPlace(font, text))
        return false;
    // No feature ranges are given, and vertical forms depend on the font itself instead of an
    // option.
    Placer(*font, text, results).Shape(BaseDirection::FromText, language, {}, font->GetFace().IsVertical());
    return true;
}

// Counts up to the next glyph that starts a cluster, so firstGlyph should be the first of its own.
// Where glyphs 0 and 3 start clusters, asking from 0 gives 3, but asking from 1 gives 2. An index
// past the end gives 0.
uint32_t GBavGetClusterGlyphCount(const GCP_RESULTSW& results, uint32_t firstGlyph)
{
    if (firstGlyph >= results.NumGlyphs())
        return 0;
    uint32_t end = firstGlyph + 1;
    while (end < results.NumGlyphs() && !results.glyphProperties[end].clusterStart)
        ++end;
    return end - firstGlyph;
}

std::optional<bool> GBavCanCharBeConnectedtoNextChar(FontHandle font, GlbStringView text)
{
    if (!font || text.empty())
        return std::nullopt;
    // The whole text is handed over as context, but the answer concerns its first character alone.
    // The font is needed only to be there.
    std::vector<uint32_t> codes(text.size());
    std::ranges::transform(text, codes.begin(), &CGlbChar::CodePoint);
    return JoinsNext(codes, 0);
}
