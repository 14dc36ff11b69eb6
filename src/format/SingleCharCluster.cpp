#include "core/TextImp.h"
#include "format/PlacedCluster.h"
#include "format/SharedAnswers.h"

namespace QmkTxt {
namespace {

struct SingleCharKey
{
    CGlbChar ch;
    CGlbLang language;
    bool vertical = false;
    /// The versions place characters in ways of their own.
    EFormatterID formatter{};
    FontCacheKey font;

    friend bool operator<(const SingleCharKey& a, const SingleCharKey& b)
    {
        return std::tie(a.ch, a.language, a.vertical, a.formatter, a.font) <
               std::tie(b.ch, b.language, b.vertical, b.formatter, b.font);
    }
};

/// A null prototype stands for a character that the font cannot show.
using Prototype = std::shared_ptr<const PlacedCluster>;

/// The shapes of the single characters that all texts and threads have asked for.
SharedAnswers<SingleCharKey, Prototype>& SingleCharCache()
{
    // Dragging a text's size makes a font at every step.
    constexpr size_t kCapacity = 4096;
    static SharedAnswers<SingleCharKey, Prototype> cache(kCapacity);
    return cache;
}

/// A character that the font lacks is placed as its default character. False when the font has neither, and empty
/// when the host could not place anything.
std::optional<bool> PlaceOrDefault(GCPHelper& helper, FontHandle font, const SingleCharKey& key)
{
    const auto place = [&](CGlbChar ch) -> std::optional<bool> {
        if (!helper.PlaceSingleChar(font, ch, key.language, key.vertical))
            return std::nullopt;
        return helper.GetResults().lpGlyphs.front() != 0;
    };
    const std::optional<bool> placed = place(key.ch);
    if (!placed || *placed)
        return placed;
    const std::optional<FontCharRange> range = NVKGetFontCharRange(font);
    return range ? place(range->defaultChar) : false;
}

/// What placing a single character came to: a shape, none ever, or none this time.
struct BuiltPrototype
{
    Prototype prototype;
    /// The font will never show the character otherwise.
    bool final = false;
};

BuiltPrototype BuildSingleCharCluster(const WFormatter& formatter, FontHandle font, const SingleCharKey& key)
{
    std::unique_ptr<GCPHelper> helper = formatter.CreateGCPHelper(font);
    const std::optional<bool> newest = PlaceOrDefault(*helper, font, key);
    if (!newest || !*newest) {
        helper = std::make_unique<GCPHelper>();
        const std::optional<bool> plain = PlaceOrDefault(*helper, font, key);
        if (!plain || !*plain)
            return {.prototype = nullptr, .final = newest && plain};
    }

    auto cluster = std::make_shared<PlacedCluster>();
    cluster->Read(*helper, 0);
    if (key.ch == GLBCHAR_CRETURN) {
        const auto mark = formatter.GetSingleCharCluster(GLBCHAR_VSBL_HRDRET, font, key.language, ClusterKind::Plain);
        cluster->glyphs.front().advance = mark->GetGlyph(0).GetAdvance();
    }
    return {.prototype = std::move(cluster), .final = true};
}

/// Null when nothing can be placed in the font.
Prototype PrototypeOf(const WFormatter& formatter, CGlbChar ch, FontHandle font, CGlbLang language)
{
    std::optional<FontCacheKey> fontKey = NVKGetCacheKey(font);
    if (!fontKey)
        return nullptr;
    const bool vertical = NVKIsVerticalFont(font) && formatter._GetText().IsVerticalText();
    SingleCharKey key{CGlbChar(ch.CodePoint()), language, vertical, formatter.GetFormatterID(), std::move(*fontKey)};

    if (std::optional<Prototype> known = SingleCharCache().Find(key))
        return *known;

    // No lock is held meanwhile: building the paragraph mark asks the cache for another character.
    BuiltPrototype built = BuildSingleCharCluster(formatter, font, key);
    return built.final ? SingleCharCache().Add(std::move(key), std::move(built.prototype)) : nullptr;
}

std::shared_ptr<WGlyphCluster> MakeCluster(ClusterKind kind, ClusterTraits traits, std::span<const ShapedGlyph> glyphs)
{
    if (kind == ClusterKind::Orphan)
        return std::make_shared<WOrphanGlyphCluster>(POINT{}, traits, glyphs);
    return std::make_shared<WGlyphCluster>(POINT{}, traits, glyphs);
}

} // namespace

std::shared_ptr<WGlyphCluster> WFormatter::GetSingleCharCluster(CGlbChar ch, FontHandle font, CGlbLang language,
                                                                ClusterKind kind) const
{
    if (const auto prototype = ch.IsGlyphIndex() ? nullptr : PrototypeOf(*this, ch, font, language))
        return MakeCluster(kind, prototype->traits, prototype->glyphs);

    const ShapedGlyph unplaced{.index = ch.IsGlyphIndex() ? ch.Code() : 0u};
    return MakeCluster(kind, {}, {&unplaced, 1});
}

} // namespace QmkTxt
