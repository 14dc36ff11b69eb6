/*
 * Lays the same text out again and again under changed OpenType features and keeps the results
 * that look different, so that they can be offered as alternates. A search places the text as it
 * stands, then without features on the selection, then group by group and value by value. Each
 * placement leaves its outcome in the helper, so a form has to be copied out of it before the next
 * placement. Without an output list the same search only answers whether an alternate exists and
 * stops at the first. The rest picks a random alternate for one character and decides when
 * suggestions are offered and whether a point hits their arrow.
 */
#include "language/OpenTypeSuggestions.h"

#include <algorithm>
#include <cstdlib>
#include <optional>

#include <BvnMath/Matrix.h>
#include <QmkFnt/OpenType.h>
#include <chrono>

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/BackgroundDC.h"
#include "format/GCPHelper.h"
#include "format/Line.h"
#include "format/LineArray.h"
#include "glyphs/OpenTypePromptDecorator.h"
#include "language/OpenTypeCatalogue.h"

namespace {

/// The most values of one feature that are tried.
constexpr int32_t kLastValueTried = 100;
// The answer when no value of the feature changes the character; a font with a single alternate
// yields the same number.
constexpr int32_t kPlainRandomAlternate = 1;
// Negative, so that it cannot be taken for a feature value, since those answered start at 1.
constexpr int32_t kPlacementFailed = -1;
// Compared with the whole text of a group, so a group that lists this tag among others is not put
// off to the end.
constexpr std::u16string_view kAllAlternates = u"aalt";
constexpr OPENTYPE_TAG kRand = MakeOpenTypeTag(u"rand");
// A group with this tag is searched even where the font lacks the feature, and the catalogue's
// values for it steer the search.
constexpr OPENTYPE_TAG kNalt = MakeOpenTypeTag(u"nalt");
/// The catalogue stands in for these where the font lacks them.
constexpr OPENTYPE_TAG kCatalogueFeatures[] = {MakeOpenTypeTag(u"liga"), MakeOpenTypeTag(u"hlig"),
                                               MakeOpenTypeTag(u"dlig"), MakeOpenTypeTag(u"frac")};

using FeatureList = std::vector<opentype_feature_record>;

/// Feature ranges as one list a character, so that the features of some characters can be changed.
class FeaturesByChar
{
public:
    // Keeps a reference to the ranges for their direction flags, so they must outlive this object.
    explicit FeaturesByChar(const GAPITextRangeProperties& ranges) : m_template(ranges)
    {
        for (size_t range = 0; range < ranges.NumRanges(); ++range) {
            const auto features = ranges.RangeProperties(range);
            // Ranges of 2 and 3 characters become five separate lists, so a change to some
            // characters may split a range without further bookkeeping.
            for (int32_t i = 0; i < ranges.NumCharsPerRange(range); ++i)
                m_chars.emplace_back(features.begin(), features.end());
        }
    }

    /// Answers whether the feature was on at each of the characters.
    bool TurnOffFeature(QmkTxt::CharSpan chars, OPENTYPE_TAG tag)
    {
        // Stays true for a span that reaches no character.
        bool wasOn = true;
        ForEach(chars, [&](FeatureList& features) {
            // The erasure stands on the right of a plain &=, which does not short-circuit, so the
            // tag is removed from the later characters even after one that lacked it.
            wasOn &= std::erase_if(features, [&](const opentype_feature_record& f) { return f.tag == tag; }) > 0;
        });
        return wasOn;
    }
    /// Answers whether any feature was on.
    bool TurnOffAllFeatures(QmkTxt::CharSpan chars)
    {
        bool changed = false;
        ForEach(chars, [&](FeatureList& features) { changed |= !std::exchange(features, {}).empty(); });
        return changed;
    }
    void TurnOnFeature(QmkTxt::CharSpan chars, OPENTYPE_TAG tag, int32_t value)
    {
        ForEach(chars, [&](FeatureList& features) {
            // An earlier entry goes first, so that a tag stands at most once in a list and the new
            // value replaces the old one.
            std::erase_if(features, [&](const opentype_feature_record& f) { return f.tag == tag; });
            features.push_back({tag, value});
        });
    }

    const FeatureList& At(int32_t position) const
    {
        // Static, so that the reference handed out for a position outside the text stays valid
        // after the call.
        static const FeatureList none;
        return position >= 0 && position < static_cast<int32_t>(m_chars.size()) ? m_chars[position] : none;
    }

    // Joins neighbouring characters with equal lists into ranges again. Lists A, A, B give a range
    // of two characters and one of one. Equality includes the order of the records, so the same
    // features in another order start a new range.
    GAPITextRangeProperties Ranges() const
    {
        GAPITextRangeProperties ranges;
        ranges.rightToLeft = m_template.rightToLeft;
        ranges.vertical = m_template.vertical;
        ranges.verticalAlternates = m_template.verticalAlternates;
        // Points at the character count of the newest range, which starts at one. It is set anew
        // with each added range, so no pointer to an earlier range is used after the container has
        // grown.
        int32_t* open = nullptr;
        for (size_t i = 0; i < m_chars.size(); ++i) {
            if (open && m_chars[i] == m_chars[i - 1])
                ++*open;
            else
                open = &ranges.AddNewRange(m_chars[i]);
        }
        return ranges;
    }

private:
    template <typename Change>
    void ForEach(QmkTxt::CharSpan chars, Change change)
    {
        // The span includes its last position; whatever lies outside the text is passed over.
        for (int32_t i = std::max(chars.first, 0); i <= chars.last && i < static_cast<int32_t>(m_chars.size()); ++i)
            change(m_chars[i]);
    }

    const GAPITextRangeProperties& m_template;
    std::vector<FeatureList> m_chars;
};

_IOpenTypeSuggestion::Features NamedFeatures(const FeatureList& features)
{
    _IOpenTypeSuggestion::Features named;
    for (const opentype_feature_record& feature : features)
        named.emplace_back(GAPIOpenTypeFeatures::OPENTYPE_TAG2CString(feature.tag), feature.value);
    return named;
}

// Splits a group such as "liga;clig" into its tags. Empty pieces are skipped, so ";;" gives none.
std::vector<OPENTYPE_TAG> TagsOf(std::u16string_view group)
{
    std::vector<OPENTYPE_TAG> tags;
    while (!group.empty()) {
        // Without a further separator find answers npos, which the minimum turns into the end of
        // the text.
        const size_t end = std::min(group.find(u';'), group.size());
        if (end > 0)
            tags.push_back(GAPIOpenTypeFeatures::CString2OPENTYPE_TAG(group.substr(0, end)));
        // The last piece has no separator behind it: with "clig" left, end is 4 and end + 1 would
        // run past the text, so only 4 are removed and the loop ends.
        group.remove_prefix(std::min(end + 1, group.size()));
    }
    return tags;
}

/// Milliseconds since some moment of the machine's start.
unsigned TickCount()
{
    using namespace std::chrono;
    // The narrowing lets the count wrap around; it serves only as a seed, which needs no order in
    // time.
    return static_cast<unsigned>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

} // namespace

// ---- One form

COpenTypeSuggestion::COpenTypeSuggestion(ESuggestionType type, uint32_t placedStart, uint32_t start, uint32_t count,
                                         Features features, const GCPHelper& placement)
    : m_type(type), m_start(start), m_count(count), m_features(std::move(features))
{
    // placedStart counts within the placed text and is used to read the results, while start is
    // merely kept as the position of the form. With nothing to read the form stays without glyphs.
    const GCP_RESULTSW& results = placement.GetResults();
    if (count == 0 || placedStart + count > results.lpOrder.size() || results.NumGlyphs() == 0)
        return;
    // Most characters take one glyph; the room for half as many again and a few more spares regrowing the vectors.
    constexpr size_t kSpareGlyphs = 16;
    // One character reserves 1 + 0 + 16 = 17 entries, ten reserve 10 + 5 + 16 = 31.
    const size_t reserved = count + count / 2 + kSpareGlyphs;
    m_advances.reserve(reserved);
    m_glyphOffsets.reserve(reserved);
    m_glyphIndexes.reserve(reserved);
    m_glyphOrigins.reserve(reserved);

    // A character may map into the middle of a cluster, so both ends are widened to take in whole
    // clusters.
    uint32_t first = placement.GetClusterStart(results.lpOrder[placedStart]);
    uint32_t last = placement.GetClusterStart(results.lpOrder[placedStart + count - 1]);
    // The empty body is intended: the call itself moves last on to the final glyph of its cluster.
    while (placement.NextGlyphInCluster(last)) {
    }
    if (first > last)
        std::swap(first, last);

    // Entries count from the form's own first glyph. With first at 7, characters at glyphs 7, 7
    // and 9 get 0, 0 and 2.
    for (uint32_t i = 0; i < count; ++i)
        m_clusterMap.push_back(static_cast<uint16_t>(results.lpOrder[placedStart + i] - first));

    int32_t x = 0;
    for (uint32_t glyph = first; glyph <= last && glyph < results.NumGlyphs(); ++glyph) {
        const uint16_t id = results.lpGlyphs[glyph];
        // A glyph without a shape is left out and its advance is not added to x. Entries behind it
        // move down by one: if the middle of glyphs 0, 1, 2 goes, entry 2 becomes 1, and entry 1
        // now names the glyph that followed. If the final glyph goes, an entry may point just past
        // the glyphs, which CompareTo has to allow for.
        if (!IsRealGlyph(id)) {
            const auto kept = static_cast<uint16_t>(m_glyphIndexes.size());
            for (uint16_t& entry : m_clusterMap) {
                if (entry > kept)
                    --entry;
            }
            continue;
        }
        const GOFFSET offset = results.glyphOffsets[glyph];
        // The bare offset is kept beside the origin, because the origin also contains the advances
        // of all glyphs before it.
        m_glyphOffsets.emplace_back(offset.du, offset.dv);
        m_glyphOrigins.push_back({x + offset.du, offset.dv});
        m_glyphIndexes.push_back(CGlbChar::FromGlyphIndex(id));
        m_advances.push_back(static_cast<uint32_t>(results.lpDx[glyph]));
        x += results.lpDx[glyph];
    }
}

// Answers zero for forms that look the same. Forms of different character ranges differ whatever
// their glyphs are.
uint32_t COpenTypeSuggestion::CompareTo(const COpenTypeSuggestion& other, bool byGlyphs) const
{
    constexpr uint32_t kSame = 0;
    constexpr uint32_t kDifferent = 1;
    if (m_start != other.m_start || m_count != other.m_count)
        return kDifferent;

    // A single character is compared strictly even when byGlyphs is set.
    if (!byGlyphs || m_count < 2) {
        if (m_glyphIndexes.size() != other.m_glyphIndexes.size())
            return kDifferent;
        for (size_t i = 0; i < m_glyphIndexes.size(); ++i) {
            // Origins carry the advances of the preceding glyphs, so a change of spacing is
            // noticed too. The advance of the last glyph moves no origin, and a difference there
            // alone is not seen.
            if (m_glyphOrigins[i] != other.m_glyphOrigins[i] || m_glyphIndexes[i] != other.m_glyphIndexes[i])
                return kDifferent;
        }
        return kSame;
    }

    // Two forms of several characters are alike as soon as one character looks the same in both.
    for (size_t c = 0; c < m_clusterMap.size() && c < other.m_clusterMap.size(); ++c) {
        const size_t mine = m_clusterMap[c];
        const size_t theirs = other.m_clusterMap[c];
        // An entry past the glyphs belongs to a character whose glyph was left out. Such forms
        // count as the same, so the search drops the candidate.
        if (mine >= m_glyphIndexes.size() || theirs >= other.m_glyphIndexes.size())
            return kSame;
        // Offsets and advances are compared here and not origins, which would differ merely
        // because an earlier character became wider.
        if (m_glyphIndexes[mine] == other.m_glyphIndexes[theirs] &&
            m_glyphOffsets[mine] == other.m_glyphOffsets[theirs] && m_advances[mine] == other.m_advances[theirs])
            return kSame;
    }
    return kDifferent;
}

// Transforms the origins alone. Advances and offsets keep the units of the placement, so forms
// should be compared before they are scaled.
void COpenTypeSuggestion::ScaleData(const MATRIX& transform)
{
    for (POINT& origin : m_glyphOrigins)
        origin = UTLTransformPoint(transform, origin);
}

// ---- The search for forms

/// Places a selection again and again under changed features, and gathers the forms that differ.
class OpenTypeSuggestionSearch
{
public:
    using Form = COpenTypeSuggestion;

    // The placed text begins at the start of the request's range, so a selection at 12 in a range
    // from 10 has its placed start at 2. The selection must not begin before the range, or the
    // subtraction wraps.
    OpenTypeSuggestionSearch(GCPHelper& helper, const GCPHelper::Request& request, QmkTxt::CharSpan selection,
                             bool byGlyphs, _IOpenTypeSuggestions* out)
        : m_helper(helper), m_request(request), m_selection(selection), m_byGlyphs(byGlyphs), m_out(out),
          m_placedStart(static_cast<uint32_t>(selection.first - request.range.first))
    {}

    bool Run()
    {
        // The forms are compared with the text as the layout places it, so in the same direction.
        m_ranges.rightToLeft = m_request.flow.rightToLeft;
        // Fills m_ranges with the features as they stand. Each later attempt starts from these and
        // changes a copy.
        m_shapingText = m_helper.PrepareRange(m_request, m_request.range, m_ranges);
        if (m_shapingText.empty() || !Place(m_ranges))
            return false;
        // The features of the first selected character stand for the whole selection.
        m_current = MakeForm(_IOpenTypeSuggestion::Current, NamedFeatures(FeaturesOf(m_ranges)));
        if (!FindPlainForm())
            return Finish();

        const auto groups = GAPIOpenTypeFeatures::Instance().GetSuggestionGroups(m_selection.Count() == 1, m_byGlyphs);
        bool allAlternates = false;
        for (std::u16string_view group : groups) {
            // The forms added first win, because later look-alikes are dropped. Taking this group
            // last lets a more specific feature be named for a form that both can produce.
            if (group == kAllAlternates) {
                allAlternates = true;
                continue;
            }
            if (SearchGroup(group) && !m_out)
                return true;
        }
        if (allAlternates && SearchGroup(kAllAlternates) && !m_out)
            return true;
        return Finish();
    }

private:
    bool Place(const GAPITextRangeProperties& ranges)
    {
        // Each attempt gets its own copy, so that nothing done to the text in one placement
        // carries over into the next.
        GlbString text = m_shapingText;
        if (!m_helper.GetCharacterPlacement(m_request.font, text, m_request.language, ranges, m_request.flow.vertical,
                                            PlacementMode::Display))
            return false;
        m_helper.FixUpPlacement(m_request, text, ranges);
        return true;
    }

    /// The selection counted in the placed characters.
    QmkTxt::CharSpan Placed() const
    {
        return {static_cast<int32_t>(m_placedStart), static_cast<int32_t>(m_placedStart) + m_selection.Count() - 1};
    }

    FeatureList FeaturesOf(const GAPITextRangeProperties& ranges) const
    {
        // At refers into the temporary object, so the list is returned by value, before that
        // object is gone.
        return FeaturesByChar(ranges).At(static_cast<int32_t>(m_placedStart));
    }

    // Reads whatever the helper placed last, so it has to follow a successful Place directly.
    Form MakeForm(_IOpenTypeSuggestion::ESuggestionType type, _IOpenTypeSuggestion::Features features) const
    {
        return Form(type, m_placedStart, static_cast<uint32_t>(m_selection.first),
                    static_cast<uint32_t>(m_selection.Count()), std::move(features), m_helper);
    }

    bool Differ(const Form& a, const Form& b) const { return a.CompareTo(b, m_byGlyphs) != 0; }

    /// False when placing failed, which ends the search.
    bool FindPlainForm()
    {
        FeaturesByChar plain(m_ranges);
        // With no feature on the selection, the plain form would equal the current one, so m_plain
        // stays empty and the search goes on.
        if (!plain.TurnOffAllFeatures(Placed()))
            return true;
        if (!Place(plain.Ranges()))
            return false;
        m_plain = MakeForm(_IOpenTypeSuggestion::NoFeatures, {});
        return true;
    }

    struct Group
    {
        std::vector<OPENTYPE_TAG> tags;
        // True while each accepted tag was on at each selected character; one gap makes it false.
        bool inEffect = true;
        /// The values that the catalogue knows of, ascending.
        std::vector<int32_t> values;
        // The starting ranges with the accepted tags taken off the selection; the surrounding
        // characters keep theirs.
        GAPITextRangeProperties withoutIt;
    };

    // One available tag makes the whole group usable. Tags that are unknown or unsupported are
    // passed over and stay as they are in the text. A group that is returned has at least one tag.
    std::optional<Group> UsableGroup(std::u16string_view text) const
    {
        Group group;
        FeaturesByChar without(m_ranges);
        bool usable = false;
        for (OPENTYPE_TAG tag : TagsOf(text)) {
            const OPENTYPE_FEATURE_RECORD_EX* feature = GAPIOpenTypeFeatures::Instance().GetOpenTypeFeature(tag);
            if (!feature || !m_helper.IsFeatureSupported(*feature))
                continue;
            group.tags.push_back(tag);
            group.inEffect &= without.TurnOffFeature(Placed(), tag);
            // The catalogue can stand in for some features, so their absence from the font does
            // not rule the group out.
            usable |= GBavIsOpenTypeFeatureAvailableInFont(m_request.font, m_request.language, tag) ||
                      std::ranges::count(kCatalogueFeatures, tag) > 0 || tag == kNalt;
            if (tag == kNalt && m_helper.m_catalogue) {
                const auto found = m_helper.m_catalogue->featureIndex.find(kNalt);
                if (found != m_helper.m_catalogue->featureIndex.end())
                    group.values = found->second;
            }
        }
        if (!usable)
            return std::nullopt;
        group.withoutIt = without.Ranges();
        return group;
    }

    _IOpenTypeSuggestion::Features FeaturesAt(const Group& group, int32_t value) const
    {
        FeatureList features;
        for (OPENTYPE_TAG tag : group.tags)
            features.push_back({tag, value});
        return NamedFeatures(features);
    }

    /// Answers whether an alternate has been found so far.
    bool SearchGroup(std::u16string_view text)
    {
        const std::optional<Group> group = UsableGroup(text);
        if (!group)
            return m_found;

        // Stays empty when the group was not fully on or could not be placed; the values are tried
        // all the same.
        std::optional<Form> whole;
        if (group->inEffect && Place(group->withoutIt)) {
            whole = MakeForm(_IOpenTypeSuggestion::Group, FeaturesAt(*group, 0));
            // Where switching the group off changes nothing it is not offered, but whole is still
            // kept for comparison with the values.
            if (Differ(*whole, *m_current)) {
                m_found = true;
                m_groupForms.push_back(*whole);
            }
        }
        if (m_found && !m_out)
            return true;
        SearchValues(*group, whole);
        return m_found;
    }

    void SearchValues(const Group& group, const std::optional<Form>& whole)
    {
        std::optional<Form> previous;
        // Allows one dropped value beyond those listed, and the second ends the search. With no
        // list, 1 and 2 are tried and dropped. With 1 and 5 listed and nothing kept, 1, 5 and 6
        // are tried. A kept form does not reset it.
        bool droppedPastList = false;
        for (int32_t k = 1; k <= kLastValueTried;) {
            FeaturesByChar on(m_ranges);
            for (OPENTYPE_TAG tag : group.tags)
                on.TurnOnFeature(Placed(), tag, k);
            // A failed placement ends this group only; forms found before it remain.
            if (!Place(on.Ranges()))
                return;
            const Form candidate = MakeForm(_IOpenTypeSuggestion::GroupValue, FeaturesAt(group, k));

            // The same text without the group's tags. It is needed where whole is empty, to
            // recognise a value that has no effect. The candidate already holds its own copy of
            // the glyphs, so placing again does not disturb it.
            for (OPENTYPE_TAG tag : group.tags)
                on.TurnOffFeature(Placed(), tag);
            if (!Place(on.Ranges()))
                return;
            const Form comparison = MakeForm(_IOpenTypeSuggestion::NoFeatures, {});

            if (!IsDropped(candidate, previous, whole, comparison)) {
                Count(candidate);
                previous = candidate;
                ++k;
                if (!m_out)
                    return;
                continue;
            }
            // Finds the first listed value strictly above k, so the loop always moves forward.
            // This relies on the ascending order. A value above the limit ends the loop.
            const auto next = std::ranges::upper_bound(group.values, k);
            if (next != group.values.end())
                k = *next;
            else if (std::exchange(droppedPastList, true))
                return;
            else
                ++k;
        }
    }

    bool IsDropped(const Form& candidate, const std::optional<Form>& previous, const std::optional<Form>& whole,
                   const Form& comparison) const
    {
        // An empty form matches nothing, so comparisons with forms that were never made do not
        // drop a candidate.
        const auto same = [&](const std::optional<Form>& form) { return form && !Differ(candidate, *form); };
        if (same(m_current) || same(previous) || same(whole) || same(m_plain) || same(comparison))
            return true;
        // Spans all groups, so a form that an earlier group has put in the list is not offered
        // again under another feature.
        for (const Form& added : m_added) {
            if (!Differ(candidate, added))
                return true;
        }
        return false;
    }

    // Needs an output list. The copy in m_added is what later candidates are compared with.
    void Add(const Form& form)
    {
        m_added.push_back(form);
        m_out->AddSuggestion(std::make_shared<Form>(form));
    }

    // The current form enters just before the first other form, so a search that turns up nothing
    // leaves the list untouched.
    void AddCurrentOnce()
    {
        if (!std::exchange(m_currentAdded, true))
            Add(*m_current);
    }

    void Count(const Form& candidate)
    {
        m_found = true;
        if (!m_out)
            return;
        AddCurrentOnce();
        Add(candidate);
    }

    // Adds what was held back: first the forms with a group switched off, then the plain one. The
    // plain form does not count as an alternate, so the answer can be false although it was added.
    bool Finish()
    {
        if (!m_out || !m_current)
            return m_found;
        if (!m_groupForms.empty())
            AddCurrentOnce();
        for (const Form& form : m_groupForms)
            Add(form);
        if (m_plain && Differ(*m_plain, *m_current)) {
            AddCurrentOnce();
            Add(*m_plain);
        }
        return m_found;
    }

    GCPHelper& m_helper;
    // Held by reference, so the request has to live as long as the search.
    const GCPHelper::Request& m_request;
    const QmkTxt::CharSpan m_selection;
    const bool m_byGlyphs;
    // Null when only the answer is wanted; the search then stops at the first alternate.
    _IOpenTypeSuggestions* const m_out;
    const uint32_t m_placedStart;

    GlbString m_shapingText;
    GAPITextRangeProperties m_ranges;
    std::optional<Form> m_current;
    std::optional<Form> m_plain;
    std::vector<Form> m_groupForms;
    /// What the output list holds.
    std::vector<Form> m_added;
    bool m_currentAdded = false;
    bool m_found = false;
};

bool GCPHelper::BuildOpenTypeSuggestions(const CHARACTERARRAY& chars, CharSpan context, CharSpan selection,
                                         const SuggestionQuery& query, _IOpenTypeSuggestions* out)
{
    if (!context.IsWithin(chars.GetCount()) || !query.font)
        return false;
    // The end is cut to the context but the start is not moved: in a context of 0 to 9, a
    // selection of 5 to 12 becomes 5 to 9, while one that starts before the context is refused.
    selection.last = std::min(selection.last, context.last);
    if (selection.first < context.first || selection.first > selection.last)
        return false;

    // Has to come before the search, which looks up feature values in the catalogue.
    BuildOpenTypeSuggestionCatalogue(query.font, query.language, query.vertical);
    const Request request{chars, context, {query.rightToLeft, query.vertical}, query.language, query.font};
    return OpenTypeSuggestionSearch(*this, request, selection, query.widen, out).Run();
}

// Counts how many values in a row, from 1 on, change the character, and answers one of them at
// random.
int32_t GCPHelper::BuildRandomSuggestion(CGlbChar ch, const SuggestionQuery& query)
{
    using Form = COpenTypeSuggestion;
    BuildOpenTypeSuggestionCatalogue(query.font, query.language, query.vertical);
    const GlbString text{ch};
    const auto place = [&](const FeatureList& features) {
        GAPITextRangeProperties ranges;
        ranges.AddNewRange(features);
        AllocateResults(text.size());
        return GetCharacterPlacement(query.font, text, query.language, ranges, query.vertical, PlacementMode::Display);
    };

    if (!place({}))
        return kPlacementFailed;
    const Form base(_IOpenTypeSuggestion::Group, 0, 0, 1, {}, *this);
    int32_t alternates = 0;
    for (int32_t k = 1; k <= kLastValueTried; ++k) {
        if (!place({{kRand, k}}))
            return kPlacementFailed;
        // The first value that looks like the plain character ends the count, so values behind
        // such a gap are not considered.
        if (Form(_IOpenTypeSuggestion::GroupValue, 0, 0, 1, {}, *this).CompareTo(base, false) == 0)
            break;
        ++alternates;
    }
    if (alternates == 0)
        return kPlainRandomAlternate;
    std::srand(TickCount());
    // The remainder plus one lies between 1 and the count: with 4 alternates, a random 10 gives 10
    // % 4 + 1 = 3.
    return std::rand() % alternates + 1;
}

// ---- When suggestions are offered

bool IsFeatureEnabled(const FeatureManagement::WFeature& feature)
{
    // Only the low byte of the answer decides; a value such as 0x100 counts as off.
    constexpr uint32_t kLowByte = 0xFF;
    return (FeatureManagement::FeatureSet::GetInstance().IsEnabled(feature.name) & kLowByte) != 0;
}

CAppPrefObject<bool>& prefShowOpenTypeFeaturePopup()
{
    static CAppPrefObject<bool> pref(u"Text Options", u"ShowOpenTypeFeaturePopup", true);
    return pref;
}

namespace {

CSecretAppPrefObject<bool>& prefEnableCaretSuggestions()
{
    static CSecretAppPrefObject<bool> pref(u"TextTool", u"EnableCaretSuggestionner", false);
    return pref;
}

} // namespace

bool IsOpenTypePromptEnabled()
{
    return prefEnableCaretSuggestions().GetValue() && IsFeatureEnabled(FeatureManagement::Features::Text::Prototypes);
}

namespace {

/// Suggestions are offered at a caret while the prompt is on, and for a selection that one line holds.
bool SelectionTakesSuggestions(const TextImp& text)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    if (selection.IsSelectionEmpty())
        return IsOpenTypePromptEnabled();

    // Copies, so the trimming below leaves the selection itself alone.
    QmkTxt::CharIndex start = selection.GetSelectionStart();
    QmkTxt::CharIndex end = selection.GetSelectionEnd();
    if (start.paragraph != end.paragraph)
        return false;
    // From here on end means the last selected character itself, as the comparison with the line's
    // last character requires.
    if (!selection.IsSelectedNext())
        --end.character;
    const PARAGRAPH& paragraph = text._Paragraph(start.paragraph);
    // Answers false outside the paragraph, so the loops below may probe any position.
    const auto isReturn = [&](int32_t at) {
        return at >= 0 && at < paragraph.NumCharacters() && paragraph.Characters().GetAt(at).GetGlbChar() == GLBCHAR_CRETURN;
    };
    // Leading returns could lie on an earlier line than the text after them, and the line is
    // looked up from start.
    while (start.character < end.character && isReturn(start.character))
        ++start.character;

    const int32_t line = text.CurrentLine(start, QmkTxt::LineScope::Valid);
    if (line < 0)
        return false;
    const QmkTxt::SimpleCharRange chars = text.CurrentLine(line);
    if (end.character <= chars.last)
        return true;
    // Trailing returns are trimmed only once the end is known to lie past the line, so text
    // followed by returns can still count as held by one line.
    while (end.character > start.character && isReturn(end.character))
        --end.character;
    return end.character >= chars.first && end.character <= chars.last;
}

} // namespace

bool TextImp::CanShowOpenTypeFeatureSuggestions() const
{
    if (!IsFeatureEnabled(FeatureManagement::Features::Text::OpenType::Suggestions) ||
        GetEditMode() != EditMode::TextTool || !prefShowOpenTypeFeaturePopup().GetValue())
        return false;
    // Every line drawn asks this, so the frames of a long story are looked through only when all else allows it.
    if (!SelectionTakesSuggestions(*this))
        return false;
    return !IsFrameFittedToACurve(QmkTxt::kNoIndex);
}

bool TextImp::HitTestDropDownArrow(__DVXDC* dc, const POINT& point)
{
    std::shared_ptr<WGlyphRun> run;
    // Placeholders for results that this overload throws away.
    QmkTxt::CharRange range(-1, -1, -1, -1);
    return HitTestDropDownArrow(dc, point, run, range, nullptr);
}

// Writes run, range and rect only on a hit, and rect only if the decorator that was hit is a
// prompt; otherwise they keep what the caller put in.
bool TextImp::HitTestDropDownArrow(__DVXDC* dc, const POINT& point, std::shared_ptr<WGlyphRun>& run,
                                   QmkTxt::CharRange& range, RECT* rect)
{
    if (!CanShowOpenTypeFeatureSuggestions())
        return false;
    const SELECTION& selection = m_stream->selection;
    const int32_t first = CurrentLine(selection.GetSelectionStart(), QmkTxt::LineScope::Valid);
    const int32_t last = CurrentLine(selection.GetSelectionEnd(), QmkTxt::LineScope::Valid);
    if (first < 0 || first > last)
        return false;

    constexpr int32_t kTolerancePixels = 3;
    // Converts device pixels to logical units, so the reach on screen stays the same at any zoom.
    // If a pixel is 20 units wide, the tolerance is 60.
    const int32_t tolerance = kTolerancePixels * GetLogicalSizeOfDevicePixel(dc).cx;
    for (int32_t line = first; line <= last && line < _Lines().Count(); ++line) {
        // The first decorator hit wins, in the order of lines and then of decorators within a
        // line.
        for (const auto& decorator : _Lines().GetLine(line).GetOpenTypePromptDecorators()) {
            const std::optional<QmkTxt::CharRange> hit = decorator->HitTest(point, tolerance);
            if (!hit)
                continue;
            run = decorator->GetGlyphRun();
            range = *hit;
            if (rect)
                if (const auto* prompt = dynamic_cast<const WOpenTypePromptDecorator*>(decorator.get()))
                    *rect = prompt->GetPlacedArrowBox();
            return true;
        }
    }
    return false;
}
