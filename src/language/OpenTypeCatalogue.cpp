/*
 * Finds ligatures, fractions and enclosed characters that a font has glyphs for but that its own
 * features do not produce, and puts those glyphs into placed text.
 * BuildOpenTypeSuggestionCatalogue places a list of probes once per font name and keeps a record
 * for each feature that left its source unchanged, with measures per em so that one catalogue
 * serves different sizes. FindOpenTypeSuggestions then rewrites the glyph results of a text
 * wherever a record matches. It works on m_catalogue and m_results, so the build has to come first
 * and the text's own placement after it. The catalogues are shared through one locked map.
 */
#include "language/OpenTypeCatalogue.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string_view>

#include <BvnUtils/Lock.h>
#include <QmkFnt/Font.h>
#include <Windows/CharacterTypes.h>

#include "format/GCPHelper.h"

namespace {

/// Stands for no feature in the probe lists.
constexpr opentype_feature_record kNoFeature{MakeOpenTypeTag(u"XXXX"), 1};
/// "1/10" is the longest source.
constexpr size_t kLongestSource = OpenTypeCatalogue::kLongestSource;

// Each probe carries one of these features. A record is offered only where the same tag and value
// are in effect in the text, and kFrac has a further check on neighbouring digits in
// LookupOpenTypeSuggestion.
constexpr OPENTYPE_TAG kLiga = MakeOpenTypeTag(u"liga");
constexpr OPENTYPE_TAG kHlig = MakeOpenTypeTag(u"hlig");
constexpr OPENTYPE_TAG kDlig = MakeOpenTypeTag(u"dlig");
constexpr OPENTYPE_TAG kFrac = MakeOpenTypeTag(u"frac");
constexpr OPENTYPE_TAG kNalt = MakeOpenTypeTag(u"nalt");

/// The characters that a font may hold a precomposed glyph for, each with the feature that should reach it.
struct Probes
{
    /// Each probe's source, then one space.
    std::vector<std::u32string> strings;
    /// Each probe's feature, then the empty record.
    std::vector<opentype_feature_record> features;
    /// Each probe's target, then a space.
    std::u32string targets;
};

// Adds two entries to each of the three lists, so that one index means the same probe in all of
// them; FillCatalogue relies on this. The spaces stand between neighbouring probes, so that the
// end of one source and the start of the next are not placed as one sequence.
void AppendOpenTypeProbe(Probes& probes, std::u32string source, char32_t target, opentype_feature_record feature)
{
    probes.strings.push_back(std::move(source));
    probes.strings.push_back(U" ");
    probes.features.push_back(feature);
    probes.features.push_back(kNoFeature);
    probes.targets.push_back(target);
    probes.targets.push_back(U' ');
}

// The value chooses among several enclosed forms of one source: "a" leads to U+249C with value 1
// and to U+24D0 with value 2.
constexpr opentype_feature_record Nalt(int32_t value)
{
    return {kNalt, value};
}

// The decimal digits as code points: 12 gives the two characters "1" and "2", which form one
// source.
std::u32string Number(int value)
{
    std::u32string text;
    for (char c : std::to_string(value))
        text.push_back(static_cast<char32_t>(c));
    return text;
}

/// The fourteen Hangul initial consonants in the order of their enclosed forms; the last two swap their targets.
constexpr char32_t kHangulConsonants[] = {0x1100, 0x1102, 0x1103, 0x1105, 0x1106, 0x1107, 0x1109,
                                          0x110B, 0x110C, 0x110E, 0x110F, 0x1110, 0x1112, 0x1111};
constexpr char32_t kHangulA = 0x1161;

/// Targets of the Hangul consonants from `first`: the last two come in reverse order.
char32_t HangulTarget(char32_t first, size_t index)
{
    // Index 12 is U+1112 and index 13 is U+1111, while the enclosed forms have U+1111 first. From
    // U+3200, index 12 therefore gives U+320D and index 13 gives U+320C.
    constexpr size_t kSwapped = 12;
    const size_t place = index < kSwapped ? index : (index == kSwapped ? kSwapped + 1 : kSwapped);
    return first + static_cast<char32_t>(place);
}

// Adds 28 probes: each consonant alone, then each consonant followed by the vowel kHangulA. The
// two target blocks hold fourteen characters each, so with consonants from U+3200 the syllables
// start at U+320E.
void AppendHangul(Probes& probes, opentype_feature_record feature, char32_t consonants, char32_t syllables)
{
    for (size_t i = 0; i < std::size(kHangulConsonants); ++i)
        AppendOpenTypeProbe(probes, {kHangulConsonants[i]}, HangulTarget(consonants, i), feature);
    for (size_t i = 0; i < std::size(kHangulConsonants); ++i)
        AppendOpenTypeProbe(probes, {kHangulConsonants[i], kHangulA}, HangulTarget(syllables, i), feature);
}

// Source number i gets the target firstTarget + i, so the order of the sources is what pairs them
// with their targets. One inserted or missing character would shift every pair after it.
void AppendEach(Probes& probes, std::u32string_view sources, char32_t firstTarget, opentype_feature_record feature)
{
    for (size_t i = 0; i < sources.size(); ++i)
        AppendOpenTypeProbe(probes, {sources[i]}, firstTarget + static_cast<char32_t>(i), feature);
}

// In the order of the targets U+3220 to U+3243, 36 in all. The first kSharedWithCircled of them
// also serve for the circled forms, so the order has to suit both blocks.
constexpr char32_t kIdeographsParenthesized[] = {
    0x4E00, 0x4E8C, 0x4E09, 0x56DB, 0x4E94, 0x516D, 0x4E03, 0x516B, 0x4E5D, 0x5341, 0x6708, 0x706B,
    0x6C34, 0x6728, 0x91D1, 0x571F, 0x65E5, 0x682A, 0x6709, 0x793E, 0x540D, 0x7279, 0x8CA1, 0x795D,
    0x52B4, 0x4EE3, 0x547C, 0x5B66, 0x76E3, 0x4F01, 0x8CC7, 0x5354, 0x796D, 0x4F11, 0x81EA, 0x81F3};
constexpr size_t kSharedWithCircled = 25;
// These continue the circled block after the 25 shared ideographs, from U+3299 to U+32B0. Some
// also stand in the parenthesized list, but at another place in the order, and so cannot be
// shared.
constexpr char32_t kIdeographsCircledOwn[] = {0x79D8, 0x7537, 0x5973, 0x9069, 0x512A, 0x5370, 0x6CE8, 0x9805,
                                              0x4F11, 0x5199, 0x6B63, 0x4E0A, 0x4E2D, 0x4E0B, 0x5DE6, 0x53F3,
                                              0x533B, 0x5B97, 0x5B66, 0x76E3, 0x4F01, 0x8CC7, 0x5354, 0x591C};
constexpr char32_t kMonth = 0x6708;

// Leaves out the small and the voiced katakana, which have no circled form; that is why only some
// stretches can be added as runs. The 47 characters must stay in this order, since AppendEach
// pairs them with U+32D0 to U+32FE.
std::u32string CircledKatakana()
{
    std::u32string text = U"\u30A2\u30A4\u30A6\u30A8\u30AA\u30AB\u30AD\u30AF\u30B1\u30B3\u30B5\u30B7\u30B9\u30BB"
                          U"\u30BD\u30BF\u30C1\u30C4\u30C6\u30C8";
    const auto appendRun = [&](char32_t first, char32_t last) {
        for (char32_t c = first; c <= last; ++c)
            text.push_back(c);
    };
    // A run includes both of its ends, so this one adds six characters.
    appendRun(0x30CA, 0x30CF);
    text += U"\u30D2\u30D5\u30D8\u30DB";
    appendRun(0x30DE, 0x30E2);
    text += U"\u30E4\u30E6";
    appendRun(0x30E8, 0x30ED);
    // Starts at U+30EF because U+30EE, between this run and the one before, is a small letter.
    appendRun(0x30EF, 0x30F2);
    return text;
}

void AppendLigatures(Probes& probes)
{
    constexpr opentype_feature_record liga{kLiga, 1};
    AppendOpenTypeProbe(probes, U"\u0565\u0582", 0x0587, liga);
    AppendOpenTypeProbe(probes, U"ff", 0xFB00, liga);
    AppendOpenTypeProbe(probes, U"fi", 0xFB01, liga);
    AppendOpenTypeProbe(probes, U"fl", 0xFB02, liga);
    // Overlaps with the shorter "ff" and "fi" above. The order of the probes does not decide
    // between them: the lookup tries longer sources first.
    AppendOpenTypeProbe(probes, U"ffi", 0xFB03, liga);
    AppendOpenTypeProbe(probes, U"ffl", 0xFB04, liga);
    AppendOpenTypeProbe(probes, U"\u05F2\u05B7", 0xFB1F, liga);
    AppendOpenTypeProbe(probes, U"\u05D5\u05D5", 0x05F0, liga);
    AppendOpenTypeProbe(probes, U"\u05D5\u05D9", 0x05F1, liga);
    AppendOpenTypeProbe(probes, U"\u05D9\u05D9", 0x05F2, liga);

    constexpr opentype_feature_record hlig{kHlig, 1};
    AppendOpenTypeProbe(probes, U"\u017Ft", 0xFB05, hlig);
    AppendOpenTypeProbe(probes, U"\u05D0\u05DC", 0xFB4F, hlig);

    constexpr opentype_feature_record dlig{kDlig, 1};
    AppendOpenTypeProbe(probes, U"IJ", 0x0132, dlig);
    AppendOpenTypeProbe(probes, U"ij", 0x0133, dlig);
    AppendOpenTypeProbe(probes, U"st", 0xFB06, dlig);
    AppendOpenTypeProbe(probes, U"\u0574\u0576", 0xFB13, dlig);
    AppendOpenTypeProbe(probes, U"\u0574\u0565", 0xFB14, dlig);
    AppendOpenTypeProbe(probes, U"\u0574\u056B", 0xFB15, dlig);
    AppendOpenTypeProbe(probes, U"\u057E\u0576", 0xFB16, dlig);
    AppendOpenTypeProbe(probes, U"\u0574\u056D", 0xFB17, dlig);
    AppendOpenTypeProbe(probes, U"OE", 0x0152, dlig);
    AppendOpenTypeProbe(probes, U"oe", 0x0153, dlig);
    AppendOpenTypeProbe(probes, U"\u041D\u0413", 0x04A4, dlig);
    AppendOpenTypeProbe(probes, U"\u043D\u0433", 0x04A5, dlig);
    AppendOpenTypeProbe(probes, U"\u0422\u0426", 0x04B4, dlig);
    AppendOpenTypeProbe(probes, U"\u0442\u0446", 0x04B5, dlig);
    AppendOpenTypeProbe(probes, U"\u0410\u0415", 0x04D4, dlig);
    AppendOpenTypeProbe(probes, U"\u0430\u0435", 0x04D5, dlig);
}

void AppendFractions(Probes& probes)
{
    constexpr opentype_feature_record frac{kFrac, 1};
    // "1/" is a source of its own, with the fraction numerator one as its target. It does not take
    // the start of "1/7" when that fraction has no record, because the lookup refuses a fraction
    // that is followed by a digit.
    constexpr std::pair<std::u32string_view, char32_t> kFractions[] = {
        {U"1/4", 0x00BC},  {U"1/2", 0x00BD}, {U"3/4", 0x00BE}, {U"1/7", 0x2150}, {U"1/9", 0x2151},
        {U"1/10", 0x2152}, {U"1/3", 0x2153}, {U"2/3", 0x2154}, {U"1/5", 0x2155}, {U"2/5", 0x2156},
        {U"3/5", 0x2157},  {U"4/5", 0x2158}, {U"1/6", 0x2159}, {U"5/6", 0x215A}, {U"1/8", 0x215B},
        {U"3/8", 0x215C},  {U"5/8", 0x215D}, {U"7/8", 0x215E}, {U"1/", 0x215F},  {U"0/3", 0x2189},
    };
    for (const auto& [source, target] : kFractions)
        AppendOpenTypeProbe(probes, std::u32string(source), target, frac);
}

void AppendEnclosedLettersAndNumbers(Probes& probes)
{
    // Small letters have a parenthesized and a circled form and so are probed twice with the same
    // source. Records are stored by tag and value below the source, so the two do not replace each
    // other.
    for (char32_t i = 0; i < 26; ++i) {
        AppendOpenTypeProbe(probes, {U'a' + i}, 0x249C + i, Nalt(1));
        AppendOpenTypeProbe(probes, {U'a' + i}, 0x24D0 + i, Nalt(2));
    }
    for (char32_t i = 0; i < 26; ++i)
        AppendOpenTypeProbe(probes, {U'A' + i}, 0x24B6 + i, Nalt(2));
    AppendOpenTypeProbe(probes, U"0", 0x24EA, Nalt(4));
    AppendOpenTypeProbe(probes, U"0", 0x24FF, Nalt(5));
    // Digits 1 to 9, with d counting from zero, so "1" takes the first target of each block. Zero
    // is handled apart above, as its targets lie outside these blocks.
    for (char32_t d = 0; d < 9; ++d) {
        const std::u32string digit{U'1' + d};
        AppendOpenTypeProbe(probes, digit, 0x2474 + d, Nalt(1));
        AppendOpenTypeProbe(probes, digit, 0x2460 + d, Nalt(4));
        AppendOpenTypeProbe(probes, digit, 0x2776 + d, Nalt(5));
        AppendOpenTypeProbe(probes, digit, 0x2488 + d, Nalt(10));
    }
    // The targets of 10 to 20 follow those of 1 to 9 in three of the four blocks: U+2474 + 9 is
    // U+247D, for example.
    for (int number = 10; number <= 20; ++number) {
        const auto step = static_cast<char32_t>(number - 10);
        AppendOpenTypeProbe(probes, Number(number), 0x247D + step, Nalt(11));
        AppendOpenTypeProbe(probes, Number(number), 0x2469 + step, Nalt(14));
        // Ten ends the block that starts at U+2776, while 11 to 20 lie in a block of their own.
        // Hence the step less one: 11 has step 1 and gives U+24EB, and 20 gives U+24F4.
        AppendOpenTypeProbe(probes, Number(number), number == 10 ? 0x277F : 0x24EB + step - 1, Nalt(15));
        AppendOpenTypeProbe(probes, Number(number), 0x2491 + step, Nalt(10));
    }
    // The circled numbers above 20 lie in two separate blocks, 21 to 35 from U+3251 and 36 to 50
    // from U+32B1, so each needs its own loop.
    for (int number = 21; number <= 35; ++number)
        AppendOpenTypeProbe(probes, Number(number), 0x3251 + static_cast<char32_t>(number - 21), Nalt(14));
    for (int number = 36; number <= 50; ++number)
        AppendOpenTypeProbe(probes, Number(number), 0x32B1 + static_cast<char32_t>(number - 36), Nalt(14));
}

void AppendEnclosedCjk(Probes& probes)
{
    AppendHangul(probes, Nalt(1), 0x3200, 0x320E);
    AppendOpenTypeProbe(probes, U"\u110C\u116E", 0x321C, Nalt(1));
    AppendOpenTypeProbe(probes, U"\u110B\u1169\u110C\u1165\u11AB", 0x321D, Nalt(1));
    AppendOpenTypeProbe(probes, U"\u110B\u1169\u1112\u116E", 0x321E, Nalt(1));
    AppendEach(probes, {kIdeographsParenthesized, std::size(kIdeographsParenthesized)}, 0x3220, Nalt(1));
    AppendEach(probes, U"\u554F\u5E7C\u6587\u7B8F", 0x3244, Nalt(2));
    // The tens from 10 to 80: tens = 1 gives the source "10" and the target U+3248, tens = 8 gives
    // "80" and U+324F.
    for (char32_t tens = 1; tens <= 8; ++tens)
        AppendOpenTypeProbe(probes, {U'0' + tens, U'0'}, 0x3248 + tens - 1, Nalt(13));
    AppendOpenTypeProbe(probes, U"PTE", 0x3250, Nalt(13));
    AppendHangul(probes, Nalt(2), 0x3260, 0x326E);
    AppendOpenTypeProbe(probes, U"\u110E\u1161\u1100", 0x327C, Nalt(2));
    AppendOpenTypeProbe(probes, U"\u110C\u116E\u1174", 0x327D, Nalt(2));
    AppendOpenTypeProbe(probes, U"\u110B\u116E", 0x327E, Nalt(2));
    AppendOpenTypeProbe(probes, U"k", 0x327F, Nalt(13));
    AppendEach(probes, {kIdeographsParenthesized, kSharedWithCircled}, 0x3280, Nalt(2));
    // The target starts 25 places into the circled block, at U+3299, directly after the shared
    // ideographs added by the line before.
    AppendEach(probes, {kIdeographsCircledOwn, std::size(kIdeographsCircledOwn)}, 0x3280 + kSharedWithCircled,
               Nalt(2));
    // The source is the number followed by the ideograph for month, so it has two code points up
    // to September and three from October on.
    for (int month = 1; month <= 12; ++month)
        AppendOpenTypeProbe(probes, Number(month) + kMonth, 0x32C0 + static_cast<char32_t>(month - 1), Nalt(3));
    AppendOpenTypeProbe(probes, U"Hg", 0x32CC, Nalt(4));
    AppendOpenTypeProbe(probes, U"erg", 0x32CD, Nalt(4));
    AppendOpenTypeProbe(probes, U"eV", 0x32CE, Nalt(4));
    AppendOpenTypeProbe(probes, U"LTD", 0x32CF, Nalt(4));
    AppendEach(probes, CircledKatakana(), 0x32D0, Nalt(2));
}

Probes MakeProbes()
{
    Probes probes;
    AppendLigatures(probes);
    AppendFractions(probes);
    AppendEnclosedLettersAndNumbers(probes);
    AppendEnclosedCjk(probes);
    return probes;
}

/// Built on first use; the write lock of the catalogues guards it.
const Probes& TheProbes()
{
    static const Probes probes = MakeProbes();
    return probes;
}

// The lock guards the map and the filling of its entries. Each catalogue is held by pointer and no
// entry is removed here, so a GCPHelper can keep the plain address after the lock is released.
struct Catalogues
{
    Lockable lock;
    std::map<BvnPlatform::BvnStringT, std::unique_ptr<OpenTypeCatalogue>> byFontName;
};

Catalogues& TheCatalogues()
{
    static Catalogues catalogues;
    return catalogues;
}

// The name is the key of the shared map. It comes from the face behind the font's index and style
// and leaves the size out, so fonts that differ only in size find the same catalogue.
std::optional<BvnPlatform::BvnStringT> FontNameOf(FontHandle font)
{
    int typeNum = 0;
    FONTSTYLE style{};
    if (!NVKGetIndexAndStyle(font, typeNum, style))
        return std::nullopt;
    const std::shared_ptr<INVKFONT> face = NVKCreateINVKFONT(typeNum, style);
    return face ? std::optional(face->GetName()) : std::nullopt;
}

/// The font's size, by which the catalogue's measures per em are taken and given back; nothing when the font
/// has none.
std::optional<int32_t> SizeOf(FontHandle font)
{
    // A size of zero or less counts as none, since the measures are divided by it.
    const std::optional<FontCacheKey> key = NVKGetCacheKey(font);
    if (!key || key->size <= 0)
        return std::nullopt;
    return key->size;
}

void AppendText(std::u32string_view text, GlbString& out)
{
    for (char32_t c : text)
        out.push_back(CGlbChar(c));
}

/// The features in effect at each character of a text.
std::vector<GAPITextRangeProperties::Features> FeaturesByPosition(const GAPITextRangeProperties& ranges, size_t count)
{
    std::vector<GAPITextRangeProperties::Features> features;
    features.reserve(count);
    // Repeats the features of a range once for each of its characters and stops at count, even in
    // the middle of a range.
    for (size_t range = 0; range < ranges.NumRanges() && features.size() < count; ++range) {
        for (int32_t i = 0; i < ranges.NumCharsPerRange(range) && features.size() < count; ++i)
            features.push_back(ranges.RangeProperties(range));
    }
    // Characters beyond the last range get empty features, so the result has exactly count entries
    // and the lookup finds nothing for those characters.
    features.resize(count);
    return features;
}

// An advance of 30 at size 60 is 0.5 per em, which AtSize turns into 12 at size 24. Without a
// positive size the result is zero rather than a division by zero.
double PerEm(int32_t length, int32_t size)
{
    return size > 0 ? static_cast<double>(length) / size : 0.0;
}

int32_t AtSize(double perEm, int32_t size)
{
    // Rounds to the nearest unit first and then clamps, so that a large value ends at the limit of
    // int32_t and does not wrap in the cast.
    return static_cast<int32_t>(std::clamp(std::lround(perEm * size), long{INT32_MIN}, long{INT32_MAX}));
}

const OpenTypeCatalogue* FindCatalogue(Catalogues& catalogues, const BvnPlatform::BvnStringT& name)
{
    // The write lock is held from the creation of an entry until it is filled, so a reader under
    // this lock finds either no entry or a finished one.
    const ReadLock lock(catalogues.lock);
    const auto found = catalogues.byFontName.find(name);
    return found != catalogues.byFontName.end() ? found->second.get() : nullptr;
}

/// The records of a source, by feature; null when the catalogue has none.
const OpenTypeCatalogue::ByTag* RecordsOfSource(const OpenTypeCatalogue& catalogue, std::u32string_view source)
{
    // Records are grouped by source length, then by source, tag and value; this resolves the first
    // two steps and RecordFor the last two.
    const auto ofLength = catalogue.records.find(source.size());
    if (ofLength == catalogue.records.end())
        return nullptr;
    const auto ofSource = ofLength->second.find(source);
    return ofSource == ofLength->second.end() ? nullptr : &ofSource->second;
}

/// The source's record for the feature at its value; null when there is none.
const OpenTypeCatalogueRecord* RecordFor(const OpenTypeCatalogue::ByTag& bySource,
                                         const opentype_feature_record& feature)
{
    const auto ofTag = bySource.find(feature.tag);
    if (ofTag == bySource.end())
        return nullptr;
    const auto ofValue = ofTag->second.find(feature.value);
    return ofValue == ofTag->second.end() ? nullptr : &ofValue->second;
}

/// The text that the font places to fill a catalogue: the probes' targets and their sources with no features, then
/// the sources again, each under its own feature.
struct ProbeText
{
    GlbString text;
    GAPITextRangeProperties ranges;
    size_t plainStart = 0;
    size_t featuredStart = 0;
};

// For the probe "ff" alone the text would be the target and a space, then "ff" and a space, then
// the same again under liga. So plainStart is 2 and featuredStart is 5.
ProbeText MakeProbeText(const Probes& probes, bool vertical)
{
    ProbeText out;
    AppendText(probes.targets, out.text);
    out.plainStart = out.text.size();
    for (const std::u32string& source : probes.strings)
        AppendText(source, out.text);
    out.featuredStart = out.text.size();

    out.ranges.vertical = vertical;
    // AddNewRange gives back the character count of the new range, which is set here. One range
    // without features covers the targets and the plain sources together.
    out.ranges.AddNewRange({}) = static_cast<int32_t>(out.featuredStart);
    // One range for each string, the spaces included, in the same order in which the strings are
    // appended below. The range lengths must add up to the text after featuredStart, or a feature
    // would fall on the wrong source.
    for (size_t i = 0; i < probes.strings.size(); ++i) {
        const bool hasFeature = probes.features[i] != kNoFeature;
        out.ranges.AddNewRange(hasFeature ? GAPITextRangeProperties::Features(&probes.features[i], 1)
                                          : GAPITextRangeProperties::Features()) =
            static_cast<int32_t>(probes.strings[i].size());
    }
    for (const std::u32string& source : probes.strings)
        AppendText(source, out.text);
    return out;
}

/// Records each probe whose target the font holds and whose source glyphs the feature leaves alone: the font then
/// lacks the substitution, and the catalogue supplies it.
void FillCatalogue(OpenTypeCatalogue& catalogue, const Probes& probes, const ProbeText& probeText,
                   const GCP_RESULTSW& results, int32_t fontSize)
{
    // lpOrder leads from a character to the index of its glyph; the other result arrays are
    // indexed by glyph, not by character.
    const auto glyphAt = [&results](size_t position) { return results.lpGlyphs[results.lpOrder[position]]; };
    size_t plain = probeText.plainStart;
    size_t featured = probeText.featuredStart;
    for (size_t i = 0; i < probes.strings.size(); ++i) {
        const std::u32string& source = probes.strings[i];
        // Both positions move on before any continue below, so a skipped probe does not throw the
        // following ones out of step.
        const size_t plainAt = std::exchange(plain, plain + source.size());
        const size_t featuredAt = std::exchange(featured, featured + source.size());
        // The text starts with the targets, one character for each entry of strings, so character
        // i is the target of string i.
        const uint32_t target = results.lpOrder[i];
        if (probes.features[i] == kNoFeature || !IsRealGlyph(results.lpGlyphs[target]))
            continue;

        OpenTypeCatalogueRecord record{.feature = probes.features[i]};
        bool leftAlone = true;
        // Stops at the first glyph that the feature changed. The source glyphs are then
        // incomplete, but the record is dropped; a record that is stored has one glyph for each
        // character of its source, which the lookup counts on.
        for (size_t j = 0; j < source.size() && leftAlone; ++j) {
            leftAlone = glyphAt(plainAt + j) == glyphAt(featuredAt + j);
            record.sourceGlyphs.push_back(glyphAt(plainAt + j));
        }
        if (!leftAlone)
            continue;

        record.advancePerEm = PerEm(results.lpDx[target], fontSize);
        record.glyph = results.lpGlyphs[target];
        record.offsetXPerEm = PerEm(results.glyphOffsets[target].du, fontSize);
        record.offsetYPerEm = PerEm(results.glyphOffsets[target].dv, fontSize);
        record.cluster = results.glyphProperties[target];
        catalogue.records[source.size()][source][record.feature.tag][record.feature.value] = record;
        catalogue.NoteSource(source);
        catalogue.featureIndex[record.feature.tag].push_back(record.feature.value);
    }
    // Many probes share a feature and value, such as liga with 1, so the values repeat. They are
    // sorted first because unique removes only neighbouring duplicates.
    for (auto& [tag, values] : catalogue.featureIndex) {
        std::ranges::sort(values);
        values.erase(std::unique(values.begin(), values.end()), values.end());
    }
}

} // namespace

// Sets m_catalogue to the font's shared catalogue and builds that on first need. It stays null
// when the font has no size or name, and the other methods then do nothing. A build places the
// probes into m_results, so results of an earlier placement do not outlast it.
void GCPHelper::BuildOpenTypeSuggestionCatalogue(FontHandle font, CGlbLang language, bool vertical)
{
    m_catalogue = nullptr;
    // A record measured without a size would give every later size of the font a substitute of no width.
    const std::optional<int32_t> size = SizeOf(font);
    const std::optional<BvnPlatform::BvnStringT> name = size ? FontNameOf(font) : std::nullopt;
    if (!name)
        return;
    // Set before the search, because a catalogue that already exists also needs the size of the
    // current font to scale its measures.
    m_catalogueFontSize = *size;

    Catalogues& catalogues = TheCatalogues();
    // The usual way out, with no more than the read lock.
    if ((m_catalogue = FindCatalogue(catalogues, *name)))
        return;

    const WriteLock lock(catalogues.lock);
    // Creates an empty pointer when the name is new, so a filled one means that the catalogue
    // exists. Testing again under the write lock keeps a catalogue whose address others already
    // hold from being replaced.
    std::unique_ptr<OpenTypeCatalogue>& entry = catalogues.byFontName[*name];
    // Another placement may have built it while this one waited.
    if (entry) {
        m_catalogue = entry.get();
        return;
    }
    entry = std::make_unique<OpenTypeCatalogue>();
    m_catalogue = entry.get();

    const Probes& probes = TheProbes();
    const ProbeText probeText = MakeProbeText(probes, vertical);
    AllocateResults(probeText.text.size());
    // When the placement fails, the empty catalogue stays in the map: the font is not probed
    // again, and FindOpenTypeSuggestions returns at once for it.
    if (GetCharacterPlacement(font, probeText.text, language, probeText.ranges, vertical, PlacementMode::Display))
        FillCatalogue(*entry, probes, probeText, m_results, m_catalogueFontSize);
}

// False when the character before or after maps to the same glyph, as in a ligature the font made
// itself. With lpOrder {0, 0, 1} the first two characters fail and the third passes. Replacing
// such a glyph would also change a character outside the match.
bool GCPHelper::HasOwnGlyph(uint32_t position, uint32_t count) const
{
    const std::vector<uint32_t>& order = m_results.lpOrder;
    return !(position + 1 < count && order[position + 1] == order[position]) &&
           !(position > 0 && order[position - 1] == order[position]);
}

// Looks for the longest source that starts at position, ends by end and has a record whose feature
// and glyphs match. The end must not lie beyond the text. Only a return of true sets length and
// found.
bool GCPHelper::LookupOpenTypeSuggestion(GlbStringView text, uint32_t position, uint32_t end,
                                         std::span<const GAPITextRangeProperties::Features> features,
                                         uint32_t* length, const OpenTypeCatalogueRecord** found) const
{
    // The smallest of the three sizes, so that an index below count is valid in the text, the
    // order and the features alike.
    const auto count = static_cast<uint32_t>(std::min({text.size(), m_results.lpOrder.size(), features.size()}));
    if (!m_catalogue || position >= end || position >= count || features[position].empty() ||
        !m_catalogue->MayStartSource(text[position].CodePoint()))
        return false;
    const auto isDigitAt = [&](uint32_t at) { return at < text.size() && Crt::iswdigit(text[at].CodePoint()); };
    const auto glyphAt = [&](uint32_t at) { return m_results.lpGlyphs[m_results.lpOrder[at]]; };
    const auto inEffectAt = [&](uint32_t at, const opentype_feature_record& feature) {
        return at < count && std::ranges::find(features[at], feature) != features[at].end();
    };

    char32_t key[kLongestSource];
    uint32_t keyLength = 0;
    for (uint32_t at = position; at < end && keyLength < kLongestSource; ++at)
        key[keyLength++] = text[at].CodePoint();

    // Longest first, so that "ffi" wins over "ff". A length without a match falls back to the next
    // shorter one.
    for (uint32_t n = keyLength; n > 0; --n) {
        if (!m_catalogue->MayStartSource(key[0], n))
            continue;
        const OpenTypeCatalogue::ByTag* bySource = RecordsOfSource(*m_catalogue, std::u32string_view(key, n));
        if (!bySource)
            continue;
        // When several features in effect have a record for the same source, the first in the
        // order of the text's features wins.
        for (const opentype_feature_record& feature : features[position]) {
            const OpenTypeCatalogueRecord* record = RecordFor(*bySource, feature);
            // A fraction's digits that another digit joins are part of a longer number.
            if (!record ||
                (feature.tag == kFrac && (isDigitAt(position + n) || (position > 0 && isDigitAt(position - 1)))))
                continue;
            bool matches = true;
            for (uint32_t k = 0; k < n && matches; ++k) {
                const uint32_t at = position + k;
                // The feature must cover every character of the source, not just the first. Its
                // test comes first because it also checks the position against count before
                // glyphAt reads the arrays. Comparing glyphs leaves alone any text that the font
                // has already changed.
                matches = inEffectAt(at, feature) && glyphAt(at) == record->sourceGlyphs[k] && HasOwnGlyph(at, count);
            }
            if (matches) {
                *length = n;
                *found = record;
                return true;
            }
        }
    }
    return false;
}

void GCPHelper::EmptyCluster(uint32_t firstGlyph)
{
    // All glyphs of the cluster are collected before any is changed, so the walk does not run over
    // properties that the loop below overwrites. NextGlyphInCluster moves its argument on to the
    // next glyph.
    std::vector<uint32_t> glyphs{firstGlyph};
    for (uint32_t glyph = firstGlyph; NextGlyphInCluster(glyph);)
        glyphs.push_back(glyph);
    // The glyphs stay in the arrays with no width, so the indices in lpOrder remain valid. Each
    // becomes the start of its own cluster and no longer belongs to the one before it.
    for (uint32_t glyph : glyphs) {
        m_results.lpGlyphs[glyph] = kEmptyGlyph;
        m_results.lpDx[glyph] = 0;
        m_results.glyphOffsets[glyph] = {};
        m_results.glyphProperties[glyph].clusterStart = true;
    }
}

// For "ffi" with lpOrder {0, 1, 2} and a matching liga record, glyph 0 becomes the ligature,
// glyphs 1 and 2 are emptied, and lpOrder becomes {0, 0, 0}.
void GCPHelper::FindOpenTypeSuggestions(GlbStringView text, const GAPITextRangeProperties& ranges)
{
    if (!m_catalogue || m_catalogue->records.empty())
        return;
    const auto count = static_cast<uint32_t>(std::min(text.size(), m_results.lpOrder.size()));
    const std::vector<GAPITextRangeProperties::Features> features = FeaturesByPosition(ranges, count);
    for (uint32_t i = 0; i < count;) {
        uint32_t n = 0;
        const OpenTypeCatalogueRecord* record = nullptr;
        const uint32_t first = m_results.lpOrder[i];
        // Asked here as well, where it spares most characters the call.
        if (!m_catalogue->MayStartSource(text[i].CodePoint()) ||
            !LookupOpenTypeSuggestion(text, i, count, features, &n, &record) ||
            m_results.lpGlyphs[first] == record->glyph) {
            // Also reached when the glyph is already the one from the record, where there is
            // nothing to replace.
            ++i;
            continue;
        }

        // The first glyph is kept for the substitute; only the glyphs that follow it in its
        // cluster are emptied.
        uint32_t further = first;
        if (NextGlyphInCluster(further))
            EmptyCluster(further);
        for (uint32_t k = 1; k < n; ++k) {
            // The old glyph has to be emptied before the character is pointed at the first one, as
            // its index is lost after that.
            if (m_results.lpOrder[i + k] != first)
                EmptyCluster(m_results.lpOrder[i + k]);
            m_results.lpOrder[i + k] = first;
        }
        m_results.lpGlyphs[first] = record->glyph;
        m_results.lpDx[first] = AtSize(record->advancePerEm, m_catalogueFontSize);
        m_results.glyphOffsets[first] = {AtSize(record->offsetXPerEm, m_catalogueFontSize),
                                         AtSize(record->offsetYPerEm, m_catalogueFontSize)};
        // Takes over the cluster properties measured for the target, since those of the first
        // source character describe a glyph that is gone.
        m_results.glyphProperties[first] = record->cluster;
        // Continues after the whole source, so its characters cannot start or join another match.
        i += n;
    }
}

void GCPHelper::EnumerateSuggestionCatalogue(FontHandle font, CGlbLang language, bool vertical,
                                             const SuggestionCatalogueVisitor& visit)
{
    // May place the probes and so overwrite m_results; an enumeration does not belong between
    // placing a text and using its results.
    BuildOpenTypeSuggestionCatalogue(font, language, vertical);
    if (!m_catalogue)
        return;
    for (const auto& [length, bySource] : m_catalogue->records) {
        for (const auto& [source, byTag] : bySource) {
            for (const auto& [tag, byValue] : byTag) {
                for (const auto& [value, record] : byValue) {
                    // Made anew for each record. Glyph indices, not characters, are stored in its
                    // strings, one char16_t for each glyph.
                    SuggestionCatalogueRecord shown{.feature = tag, .value = value};
                    for (uint16_t glyph : record.sourceGlyphs)
                        shown.sourceGlyphs.push_back(static_cast<char16_t>(glyph));
                    shown.targetGlyph.push_back(static_cast<char16_t>(record.glyph));
                    visit(shown);
                }
            }
        }
    }
}
