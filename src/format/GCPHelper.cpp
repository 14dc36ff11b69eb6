/*
 * Turns a range of a paragraph's characters into glyphs, advances and clusters. PlaceRange works
 * in three steps: PrepareRange splits the range into runs of equal features and builds the host's
 * text, GetCharacterPlacement shapes that into m_results, and FixUpPlacement mends the outcome.
 * The steps share m_displayed and the position lists, which BuildRangeText fills anew. Except for
 * a bullet, the text has one entry for each character, so that one position serves for text,
 * classes and lpOrder alike.
 */
#include "format/GCPHelper.h"

#include <QmkFnt/FontManager.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/FormatPassMemo.h"

using QmkTxt::CharSpan;

namespace {

/// A carriage return would end the host's paragraph, so it is placed as this letter and put right afterwards.
constexpr CGlbChar kCarriageReturnStandIn{U'a'};

/// What the host's features are chosen by when only the order matters.
constexpr CGlbLang kProbeLanguage("ENU");

/// Records from this version on are too new for every helper.
constexpr int32_t kFirstUnknownFeatureVersion = 1701;

FontRequest FontOf(const CHARACTER& character)
{
    return {character.GetTypeNum(LookMode::Shown), character.GetFontStyle(LookMode::Shown),
            character.GetTypeSize(LookMode::Shown), &character.GetVariableAxes(LookMode::Shown)};
}

/// The features in force along a walk over characters.
class FeatureWalk
{
public:
    FeatureWalk(const CHARACTERARRAY& chars, int32_t first, bool spaceCapitals)
        : m_chars(chars), m_first(first), m_spaceCapitals(spaceCapitals)
    {}

    const std::vector<opentype_feature_record>& Features() const { return m_features; }

    /// To be called for each index in turn. False when the features are sure to be those of the character before.
    bool MoveTo(int32_t index)
    {
        const CHARACTER& character = m_chars.GetAt(index);
        // A carriage return has no features. It also clears m_previous, so the character after it
        // is read afresh even if the style goes on.
        const bool isReturn = character.GetGlbChar() == GLBCHAR_CRETURN;
        const bool restyled = isReturn || !m_previous || !character.HasSameStyle(*m_previous);
        m_previous = isReturn ? nullptr : &character;
        if (restyled) {
            m_features = isReturn ? std::vector<opentype_feature_record>() : RecordsOf(character);
            m_effect = character.GetEffect(LookMode::Shown);
            // The new records hold no capital spacing. Were the flag left on, FollowCapitals could
            // later pop a feature of the style's own.
            m_spaced = false;
        }
        const bool respaced = m_spaceCapitals && FollowCapitals(index);
        return restyled || respaced;
    }

private:
    std::vector<opentype_feature_record> RecordsOf(const CHARACTER& character) const
    {
        QmkTxt::FormatPassMemo* memo = m_chars.GetParagraph()._GetText().GetPassMemo();
        return memo ? memo->features.RecordsOf(character) : character.GetOpenTypeFeatureRecords();
    }

    // Looks beyond the walked range, so that a range starting or ending inside a run of capitals
    // is still spaced. Indexes off either end count as no capital.
    bool IsCapital(int32_t index) const
    {
        return index >= 0 && index < m_chars.GetCount() && m_chars.GetAt(index).IsShownAsCapital();
    }

    /// Two or more capitals in a row are spaced. True when that starts or stops here.
    bool FollowCapitals(int32_t index)
    {
        if (!m_chars.GetAt(index).IsShownAsCapital(m_effect)) {
            if (m_spaced)
                m_features.pop_back();
            return std::exchange(m_spaced, false);
        }

        // m_capitalFollows must be read before the next line replaces it: it still holds what the
        // previous capital saw ahead. Only the first index has to look back. In "ABc", A sees B
        // and adds the feature, B finds it in place, and c removes it.
        const bool followsCapital = m_capitalFollows || (index == m_first && IsCapital(index - 1));
        m_capitalFollows = IsCapital(index + 1);
        if (m_spaced || !(followsCapital || m_capitalFollows))
            return false;
        m_features.push_back({MakeOpenTypeTag(u"cpsp"), 1});
        m_spaced = true;
        return true;
    }

    const CHARACTERARRAY& m_chars;
    const int32_t m_first;
    const bool m_spaceCapitals;
    const CHARACTER* m_previous = nullptr;
    std::vector<opentype_feature_record> m_features;
    EFFECT m_effect = EFFECT::None;
    /// The last of the features is ours.
    bool m_spaced = false;
    bool m_capitalFollows = false;
};

} // namespace

// A font without an informer gets the newest helper. For a vertical font, either missing
// positioning or the Type1 kind is enough to choose GCPHelper15.
std::unique_ptr<GCPHelper> MakeGCPHelperForFont(FontHandle font)
{
    const std::optional<FontInformer> informer = NVKCreateFontInformer(font);
    if (informer && NVKIsVerticalFont(font) &&
        (!informer->hasPositioning || informer->kind == FontInformer::Kind::Type1))
        return std::make_unique<GCPHelper15>();
    return std::make_unique<GCPHelper>();
}

// The range is checked first because later steps read the character at range.first. Space boxes
// count as success; false means that the host's placement failed.
bool GCPHelper::PlaceRange(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow, CGlbLang language,
                           FontHandle font)
{
    if (!range.IsWithin(chars.GetCount()))
        return PlaceAsSpaceBoxes(font, range.Count());

    // Needed before FixUpPlacement: FindOpenTypeSuggestions is not told the font and relies on the
    // catalogue chosen here.
    BuildOpenTypeSuggestionCatalogue(font, language, flow.vertical);
    const Request request{chars, range, flow, language, font};
    GAPITextRangeProperties ranges;
    ranges.rightToLeft = flow.rightToLeft;
    GlbString text = PrepareRange(request, range, ranges);
    if (text.empty())
        return PlaceAsSpaceBoxes(font, range.Count());

    if (!GetCharacterPlacement(font, text, language, ranges, flow.vertical, PlacementMode::Display))
        return false;
    FixUpPlacement(request, text, ranges);
    return true;
}

// Shapes in the default reorder font, without features or mending, so the results serve for order
// and not for the characters' real widths.
bool GCPHelper::PlaceRangeForReorder(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow)
{
    if (!range.IsWithin(chars.GetCount()))
        return false;
    DirectionsSeen seen;
    const GlbString text = BuildRangeText(chars, range, flow.rightToLeft, seen);

    GAPITextRangeProperties ranges;
    ranges.rightToLeft = flow.rightToLeft || (seen.rightToLeft && !seen.leftToRight);
    const ScopedFont font({NVKGetDefaultReorderFontNum(), NVKGetDefaultReorderFontStyle()});
    return GetCharacterPlacement(font, text, kProbeLanguage, ranges, flow.vertical, PlacementMode::Probe);
}

bool GCPHelper::PlaceRangeInCharacterFont(const CHARACTERARRAY& chars, CharSpan range, PlacementFlow flow)
{
    if (!range.IsWithin(chars.GetCount()))
        return false;
    DirectionsSeen seen;
    const GlbString text = BuildRangeText(chars, range, flow.rightToLeft, seen);
    const ScopedFont font(FontOf(chars.GetAt(range.first)));
    return GetCharacterPlacement(font, text, kProbeLanguage, {}, flow.vertical, PlacementMode::Probe);
}

// AllocateResults also drops the previous placement's glyph-index characters, which would
// otherwise go to the host with this one.
bool GCPHelper::PlaceSingleChar(FontHandle font, CGlbChar ch, CGlbLang language, bool vertical)
{
    AllocateResults(1);
    return GetCharacterPlacement(font, {&ch, 1}, language, {}, vertical, PlacementMode::Display);
}

// Each box is as wide as the font's space, or 0 if that width is unknown. A count of 3 gives
// lpOrder 0, 1, 2; a negative count is taken as 0.
bool GCPHelper::PlaceAsSpaceBoxes(FontHandle font, int32_t count)
{
    const auto size = static_cast<uint32_t>(std::max(count, 0));
    AllocateResults(size);
    m_results.Reset(size, size);
    const int32_t width = NVKGetCharWidths(font, SPACE).value_or(0);
    for (uint32_t i = 0; i < size; ++i) {
        m_results.logicalAttributes[i] = {.softBreak = true, .charStop = true, .wordStop = true};
        m_results.lpOrder[i] = i;
        m_results.lpDx[i] = width;
        m_results.glyphProperties[i] = {.justification = SCRIPT_JUSTIFY::Character, .clusterStart = true};
    }
    return true;
}

// Opens a new run where the features change or the boundary cuts. For range 0 to 9 in one style
// with boundary 3 to 5, runs open at 0, 3 and 6.
void GCPHelper::BuildFeatureRanges(const CHARACTERARRAY& chars, CharSpan range, CharSpan boundary,
                                   GAPITextRangeProperties& ranges) const
{
    ranges.vertical = chars.GetParagraph()._GetText().IsVerticalText();
    ranges.verticalAlternates = false;
    if (ranges.vertical) {
        const CHARACTER& first = chars.GetAtClamped(range.first);
        ranges.verticalAlternates =
            IsOpenTypeFeatureAvailableInFont(ScopedFont(FontOf(first)), first.GetGlbLang(), MakeOpenTypeTag(u"vrt2"));
    }

    const auto isUnsupported = [this](const opentype_feature_record& record) {
        const OPENTYPE_FEATURE_RECORD_EX* feature = GAPIOpenTypeFeatures::Instance().GetOpenTypeFeature(record.tag);
        return !feature || !IsFeatureSupported(*feature);
    };

    FeatureWalk walk(chars, range.first, AppliesCapitalSpacing());
    std::vector<opentype_feature_record> openFeatures;
    int32_t* openCount = nullptr;
    for (int32_t i = range.first; i <= range.last; ++i) {
        // MoveTo stands first because the walk must see every index. Features are compared before
        // filtering, so neighbouring runs can end up with the same supported features.
        const bool changed = walk.MoveTo(i) && walk.Features() != openFeatures;
        if (openCount && !changed && i != boundary.first && i != boundary.last + 1) {
            ++*openCount;
            continue;
        }
        openFeatures = walk.Features();
        std::vector<opentype_feature_record> supported = openFeatures;
        std::erase_if(supported, isUnsupported);
        // Only the characters after this one are added to the count, so AddNewRange has to count
        // this one itself.
        openCount = &ranges.AddNewRange(supported);
    }
}

bool GCPHelper::IsFeatureSupported(const OPENTYPE_FEATURE_RECORD_EX& feature) const
{
    return feature.version < kFirstUnknownFeatureVersion;
}

bool GCPHelper::CanApplyFeature(FontHandle font, CGlbLang language, OPENTYPE_TAG feature) const
{
    return IsOpenTypeFeatureAvailableInFont(font, language, feature);
}

bool GCPHelper::IsOpenTypeFeatureAvailableInFont(FontHandle font, CGlbLang language, OPENTYPE_TAG feature)
{
    // The suggestion catalogue supplies annotation forms where the font's own tables do not.
    return feature == MakeOpenTypeTag(u"nalt") || GBavIsOpenTypeFeatureAvailableInFont(font, language, feature);
}

bool GCPHelper::IsOpenTypeShapingEngineForFontAvailable(FontHandle font, GlbStringView text)
{
    return GBavIsOpenTypeShapingEngineForFontAvailable(font, text);
}

bool GCPHelper::CanCharBeConnectedToNextChar(FontHandle font, GlbStringView text)
{
    return GBavCanCharBeConnectedtoNextChar(font, text).value_or(false);
}

GlbString GCPHelper::PrepareRange(const Request& request, CharSpan boundary, GAPITextRangeProperties& ranges)
{
    BuildFeatureRanges(request.chars, request.range, boundary, ranges);
    if (request.IsBullet()) {
        GlbString text = GetRangeText(request.chars);
        // The bullet's text can be longer than its one character in the array: for "10." the run
        // must count 3 to cover it.
        ranges.NumCharsPerRange(0) = static_cast<int32_t>(text.size());
        AllocateResults(text.size());
        return text;
    }

    DirectionsSeen seen;
    GlbString text = BuildRangeText(request.chars, request.range, request.flow.rightToLeft, seen);
    if (!m_carriageReturns.empty()) {
        // The glyph-index characters belong to the text, not to the lone carriage return.
        std::vector<GlyphIndexChar> ofText = std::exchange(m_glyphIndexChars, {});
        if (GetCharacterPlacement(request.font, {&GLBCHAR_CRETURN, 1}, request.language, {}, request.flow.vertical,
                                  PlacementMode::Probe))
            m_carriageReturn = {m_results.lpGlyphs[m_results.lpOrder[0]], m_results.lpDx[m_results.lpOrder[0]]};
        m_glyphIndexChars = std::move(ofText);
    }
    return text;
}

// Text, classes and position lists are filled in step. AllocateResults has to come before the
// loop, since it clears the lists. Carriage returns keep the Natural class it gives; those in a
// right-to-left language also stay in the text.
GlbString GCPHelper::BuildRangeText(const CHARACTERARRAY& chars, CharSpan range, bool rightToLeft, DirectionsSeen& seen)
{
    chars.GetFormatter().BuildShapingText(chars, range, m_displayed);
    AllocateResults(m_displayed.size());

    GlbString text;
    text.reserve(m_displayed.size());
    for (uint32_t position = 0; position < m_displayed.size(); ++position) {
        const CHARACTER& character = chars.GetAt(range.first + static_cast<int32_t>(position));
        AppendCharForShaping(m_displayed[position], text);
        text.back() = WithPlainHyphen(text.back());

        if (text.back() != GLBCHAR_CRETURN) {
            m_results.lpClass[position] = GetCharClass(rightToLeft, character, seen);
        } else if (!character.GetGlbLang().IsRTL()) {
            text.back() = kCarriageReturnStandIn;
            m_carriageReturns.push_back(position);
        }
        if (m_displayed[position].IsSpecialSpaceChar(character.IsKind3()))
            m_specialSpaces.push_back(position);
    }
    return text;
}

void GCPHelper::FixUpPlacement(const Request& request, GlbString& text, const GAPITextRangeProperties& ranges)
{
    // A bullet's text does not pass through BuildRangeText, so m_displayed and the position lists
    // do not describe it.
    if (request.IsBullet()) {
        MergeIntoBulletCluster(request.range);
        return;
    }

    for (uint32_t position : m_carriageReturns) {
        text[position] = GLBCHAR_CRETURN;
        SetGlyphOf(position, m_carriageReturn);
    }
    for (uint32_t position : m_specialSpaces)
        PlaceMissingSpace(request, position);
    FindOpenTypeSuggestions(text, ranges);
    // Comes last because it judges the final glyphs: one that a suggestion has replaced is no
    // longer the character's plain glyph.
    ApplyPairSpacing(request);
}

// Makes all glyphs one cluster. A single clusterStart is not enough: ContinuesCluster also ends a
// cluster where rightToLeft changes.
void GCPHelper::MergeIntoBulletCluster(CharSpan range)
{
    for (SCRIPT_GLYPHPROP_EX& glyph : m_results.glyphProperties) {
        glyph.clusterStart = &glyph == m_results.glyphProperties.data();
        glyph.rightToLeft = false;
    }

    // All positions point to glyph 0. For "10." in a range of one character, the larger count, 3,
    // is used.
    const size_t positions = std::max(m_results.lpOrder.size(), static_cast<size_t>(range.Count()));
    m_results.lpOrder.assign(positions, 0);
    // Shrinking first keeps the first position's attributes and gives the others their defaults.
    m_results.logicalAttributes.resize(1);
    m_results.logicalAttributes.resize(positions);
}

void GCPHelper::SetGlyphOf(uint32_t position, Glyph glyph)
{
    m_results.lpGlyphs[m_results.lpOrder[position]] = glyph.index;
    m_results.lpDx[m_results.lpOrder[position]] = glyph.advance;
}

// For a space that the font lacks, the ordinary space glyph is used with the width reported for
// the missing character. Without a width, both glyph and advance become 0.
void GCPHelper::PlaceMissingSpace(const Request& request, uint32_t position)
{
    const CGlbChar space = request.chars.GetAt(request.range.first + static_cast<int32_t>(position)).GetGlbChar();
    if (NVKIsCharDefined(request.font, space))
        return;
    const std::optional<int32_t> width = NVKGetCharWidths(request.font, space);
    SetGlyphOf(position,
               width ? Glyph{QMKFNTGetFontEngine().GetGlyph(request.font, GLBCHAR_LatinSpace), *width} : Glyph{});
}

// Fills in pair spacing where the host has not kerned. The advance replaces the first glyph's
// width and is not added to it. Characters sharing one glyph, as in an "fi" ligature, have no gap
// to adjust.
void GCPHelper::ApplyPairSpacing(const Request& request)
{
    const auto isPlain = [&](uint32_t glyph, CGlbChar ch) {
        return GBavGetClusterGlyphCount(m_results, glyph) == 1 &&
               m_results.lpGlyphs[glyph] == QMKFNTGetFontEngine().GetGlyph(request.font, ch);
    };

    for (size_t position = 1; position < m_displayed.size(); ++position) {
        const uint32_t firstGlyph = m_results.lpOrder[position - 1];
        const uint32_t secondGlyph = m_results.lpOrder[position];
        if (m_results.glyphProperties[firstGlyph].kerned || firstGlyph == secondGlyph)
            continue;

        // The host was given plain hyphens, so isPlain must look up the same characters to find
        // their glyphs.
        const CGlbChar first = WithPlainHyphen(m_displayed[position - 1]);
        const CGlbChar second = WithPlainHyphen(m_displayed[position]);
        const std::optional<KernedAdvance> spacing = NVKGetNormalCharSpacing(request.font, first, second);
        if (spacing && spacing->kerned && isPlain(firstGlyph, first) && isPlain(secondGlyph, second))
            m_results.lpDx[firstGlyph] = spacing->advance;
    }
}

bool GCPHelper::GetCharacterPlacement(FontHandle font, GlbStringView text, CGlbLang language,
                                      const GAPITextRangeProperties& ranges, bool vertical, PlacementMode mode)
{
    return GBavGetCharacterPlacement(font, text, m_results, language, ranges, {vertical, mode, m_glyphIndexChars});
}

// Must add exactly one entry, or later positions would shift. The index is noted before the push,
// while text.size() is still this character's position; a space then holds the place.
void GCPHelper::AppendCharForShaping(CGlbChar ch, GlbString& text)
{
    if (ch.IsGlyphIndex())
        m_glyphIndexChars.push_back({static_cast<uint32_t>(text.size()), ch.Code()});
    text.push_back(ch.IsGlyphIndex() ? GLBCHAR_LatinSpace : CGlbChar(ch.CodePoint()));
}

// Reports both directions at once, so that PlaceRangeForReorder takes its base from the flow
// alone. Bullets and graphics follow the flow, and a tab goes by its language.
GCPCLASS GCPHelper::GetCharClass(bool rightToLeft, const CHARACTER& character, DirectionsSeen& seen) const
{
    seen = {.leftToRight = true, .rightToLeft = true};
    if (character.IsBullet() || character.IsEmbeddedGraphic())
        return rightToLeft ? GCPCLASS::RightToLeft : GCPCLASS::LeftToRight;
    if (character.GetGlbChar() == HTABCHAR)
        return GetLanguageClass(rightToLeft, character);
    return character.IsRTL() ? GCPCLASS::RightToLeft : GCPCLASS::LeftToRight;
}

// Flow and language must agree: in a right-to-left flow a Hebrew tab is RightToLeft, but an
// English one is LeftToRight.
GCPCLASS GCPHelper::GetLanguageClass(bool rightToLeft, const CHARACTER& character) const
{
    const CGlbLang language = character.GetGlbLang();
    const bool readsFromRight = language.IsHebrew() || language.IsArabic() || language.IsFarsi();
    return rightToLeft && readsFromRight ? GCPCLASS::RightToLeft : GCPCLASS::LeftToRight;
}

// Without a level the text is empty, and PlaceRange falls back on space boxes.
GlbString GCPHelper::GetRangeText(const CHARACTERARRAY& chars) const
{
    const QmkTxt::LEVEL* level = chars.GetParagraph().Level();
    return level ? CGlbChar::WStrToGlbStr(level->GetLevelString()) : GlbString();
}

// Leaves no room for glyphs: code that fills them without the host must call Reset with the size
// afterwards, as PlaceAsSpaceBoxes does. m_displayed is kept, since BuildRangeText fills it
// beforehand.
void GCPHelper::AllocateResults(size_t count)
{
    m_results.Reset(0, 0);
    m_results.lpClass.assign(count, GCPCLASS::Natural);
    m_carriageReturns.clear();
    m_specialSpaces.clear();
    m_glyphIndexChars.clear();
}

// The first character decides for the whole range, so range.first must be valid.
bool GCPHelper::Request::IsBullet() const
{
    return chars.GetAt(range.first).IsBullet();
}
