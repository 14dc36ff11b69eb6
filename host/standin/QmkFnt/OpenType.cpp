/*
 * Holds a fixed catalogue of OpenType features and answers questions about it: a feature's record,
 * what turning it on excludes or brings along, and which features to try when alternates are
 * wanted. The tables at the top are plain lists of tags, which the constructor turns into two maps
 * keyed by tag. Instance builds the catalogue on first use, and the queries after that just read
 * it. A tag without an entry is no error: the lookups then give null, no conflict or empty
 * consequences.
 */
#include <QmkFnt/OpenType.h>

#include "FontState.h"

#include <algorithm>

namespace {

// Each text is a list of tags. The features that scripts need, and the contextual ones, are not the user's to choose
// and are left to the shaper.
constexpr std::u16string_view kSubstitutingFeatures =
    u"aalt afrc c2pc c2sc case cswh dlig dnom expt frac fwid hist hlig hojo hwid jp04 jp78 jp83 jp90 liga lnum mgrk "
    u"nalt nlck numr onum ordn ornm pcap pkna pnum pwid qwid rand salt sinf smcp smpl subs sups swsh titl tnam tnum "
    u"trad twid unic zero";
constexpr std::u16string_view kPositioningFeatures = u"cpct cpsp halt palt valt vhal";
// A tag listed here must also stand in one of the two lists above, because the constructor fetches
// its record with at(), which throws when there is none.
constexpr std::u16string_view kOnByDefault = u"liga";

// Of each group one feature at most can be on.
constexpr std::u16string_view kExclusiveGroups[] = {
    u"smcp pcap titl unic",
    u"c2sc c2pc titl unic",
    u"lnum onum",
    u"pnum tnum",
    u"afrc frac",
    u"dnom numr ordn sinf subs sups",
    u"expt hojo jp04 jp78 jp83 jp90 nlck smpl tnam trad",
    u"fwid halt hwid palt pwid qwid twid",
    u"valt vhal",
};

struct Companion
{
    std::u16string_view feature;
    std::u16string_view companion;
};

// These companions end up in the implied list of the feature, those of the next table in its
// possible list. Both carry the value 1.
constexpr Companion kImplied[] = {{u"dlig", u"liga"}, {u"hlig", u"liga"}};
constexpr Companion kAutomatic[] = {{u"case", u"cpsp"}, {u"titl", u"cpsp"}, {u"c2sc", u"smcp"}, {u"c2pc", u"pcap"}};

// Where alternates of a selection are looked for, in the order they are offered. A single character has no
// ligatures; alternates told apart by their characters leave out what only changes the glyphs' shapes.
constexpr std::u16string_view kCharacterGroupsByGlyphs[] = {
    u"salt", u"swsh;cswh", u"smcp", u"c2sc;smcp", u"pcap", u"titl", u"case", u"hist", u"ornm", u"sups", u"subs",
    u"ordn", u"sinf", u"onum", u"lnum", u"nalt", u"zero", u"aalt",
};
constexpr std::u16string_view kCharacterGroups[] = {
    u"salt", u"swsh;cswh", u"smcp", u"c2sc;smcp", u"titl", u"ornm", u"nalt", u"aalt",
};
constexpr std::u16string_view kRangeGroupsByGlyphs[] = {
    u"liga", u"dlig", u"hlig", u"frac", u"afrc", u"salt", u"swsh;cswh", u"smcp", u"c2sc;smcp", u"pcap",
    u"titl", u"case", u"hist", u"sups", u"subs", u"ordn", u"onum", u"lnum", u"tnum", u"pnum", u"nalt", u"aalt",
};
constexpr std::u16string_view kRangeGroups[] = {
    u"liga", u"dlig", u"hlig", u"frac", u"afrc", u"salt", u"swsh;cswh", u"smcp", u"titl", u"nalt", u"aalt",
};

constexpr int32_t kFirstOpenTypeVersion = 1600;
constexpr int32_t kCharacterVariantsVersion = 1700;

// Splits at single spaces. That is why each line of a long list ends with a space inside its
// quotes: without it the last tag of one line would run into the first of the next.
std::vector<OPENTYPE_TAG> TagsOf(std::u16string_view list)
{
    std::vector<OPENTYPE_TAG> tags;
    for (const BvnPlatform::BvnStringT& name : BvnUtils::String::Split(list, u" "))
        tags.push_back(MakeOpenTypeTag(name));
    return tags;
}

// Both ends are included and the number has two digits, so 7 after "ss" gives "ss07". Numbers must
// stay within 0 to 99, as a larger one would run past the digit characters.
std::vector<OPENTYPE_TAG> NumberedTags(std::u16string_view prefix, int first, int last)
{
    std::vector<OPENTYPE_TAG> tags;
    for (int n = first; n <= last; ++n) {
        const char16_t digits[] = {static_cast<char16_t>(u'0' + n / 10), static_cast<char16_t>(u'0' + n % 10), 0};
        tags.push_back(MakeOpenTypeTag(BvnPlatform::BvnStringT(prefix) + digits));
    }
    return tags;
}

} // namespace

GAPIOpenTypeFeatures::GAPIOpenTypeFeatures()
{
    // The record comes by value, so the loop can fill in tag and name for each feature while the
    // version and flags stay as the caller gave them.
    const auto add = [this](const std::vector<OPENTYPE_TAG>& tags, OPENTYPE_FEATURE_RECORD_EX record) {
        for (OPENTYPE_TAG tag : tags) {
            record.tag = tag;
            record.name = OPENTYPE_TAG2CString(tag);
            m_features[tag] = record;
        }
    };
    add(TagsOf(kSubstitutingFeatures), {.version = kFirstOpenTypeVersion, .substitutesGlyphs = true});
    add(NumberedTags(u"ss", 1, 20), {.version = kFirstOpenTypeVersion, .substitutesGlyphs = true});
    add(NumberedTags(u"cv", 0, 99), {.version = kCharacterVariantsVersion, .substitutesGlyphs = true});
    add(TagsOf(kPositioningFeatures), {.version = kFirstOpenTypeVersion});
    for (OPENTYPE_TAG tag : TagsOf(kOnByDefault)) {
        m_features.at(tag).isOnByDefault = true;
        m_features.at(tag).defaultValue = 1;
    }

    for (std::u16string_view list : kExclusiveGroups) {
        const std::vector<OPENTYPE_TAG> group = TagsOf(list);
        for (OPENTYPE_TAG tag : group) {
            // A tag may stand in several groups, so its list grows from one group to the next. For
            // "titl" the first group gives smcp, pcap and unic; the second adds c2sc and c2pc and
            // skips unic, which is there already.
            std::vector<OPENTYPE_TAG>& excluded = m_whenTurnedOn[tag].excluded;
            for (OPENTYPE_TAG other : group) {
                if (other != tag && std::ranges::count(excluded, other) == 0)
                    excluded.push_back(other);
            }
        }
    }
    for (const auto& [feature, companion] : kImplied)
        m_whenTurnedOn[MakeOpenTypeTag(feature)].implied.push_back({MakeOpenTypeTag(companion), 1});
    // "c2sc" and "smcp" share no exclusive group, nor do "c2pc" and "pcap", so these companions
    // can be on together.
    for (const auto& [feature, companion] : kAutomatic)
        m_whenTurnedOn[MakeOpenTypeTag(feature)].possible.push_back({MakeOpenTypeTag(companion), 1});
}

const GAPIOpenTypeFeatures& GAPIOpenTypeFeatures::Instance()
{
    static const GAPIOpenTypeFeatures catalogue;
    return catalogue;
}

BvnPlatform::BvnStringT GAPIOpenTypeFeatures::OPENTYPE_TAG2CString(OPENTYPE_TAG tag)
{
    // The first letter sits in the highest byte: 0x6C696761 gives "l", "i", "g", "a".
    const auto letter = [tag](int shift) { return static_cast<char16_t>(tag >> shift & 0xFF); };
    return {letter(24), letter(16), letter(8), letter(0)};
}

const OPENTYPE_FEATURE_RECORD_EX* GAPIOpenTypeFeatures::GetOpenTypeFeature(OPENTYPE_TAG tag) const
{
    const auto found = m_features.find(tag);
    return found != m_features.end() ? &found->second : nullptr;
}

// Exclusion is mutual, as both tags of a pair come from the same group, so swapping the two gives
// the same answer. A tag does not conflict with itself.
bool GAPIOpenTypeFeatures::AreFeaturesIncompatible(OPENTYPE_TAG tag, std::span<const OPENTYPE_TAG> others) const
{
    const auto found = m_whenTurnedOn.find(tag);
    return found != m_whenTurnedOn.end() && std::ranges::find_first_of(others, found->second.excluded) != others.end();
}

// Turning a feature off has no consequences here: what it brought along is not listed for removal.
OpenTypeConsequences GAPIOpenTypeFeatures::GetExcludedImpliedAndPossibleAutoActivatedElements(OPENTYPE_TAG tag,
                                                                                              bool on) const
{
    const auto found = m_whenTurnedOn.find(tag);
    return on && found != m_whenTurnedOn.end() ? found->second : OpenTypeConsequences{};
}

// The spans view constant tables, so they stay valid. An entry such as "swsh;cswh" is handed out
// unsplit, and the caller has to take it apart.
std::span<const std::u16string_view> GAPIOpenTypeFeatures::GetSuggestionGroups(bool singleCharacter,
                                                                            bool byGlyphs) const
{
    using Groups = std::span<const std::u16string_view>;
    if (singleCharacter)
        return byGlyphs ? Groups(kCharacterGroupsByGlyphs) : Groups(kCharacterGroups);
    return byGlyphs ? Groups(kRangeGroupsByGlyphs) : Groups(kRangeGroups);
}

bool QMKFNTGetEnableRandomizePref()
{
    return QmkFnt::g_fontState.randomizeAlternates;
}
