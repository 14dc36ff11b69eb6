#include <map>
#include <mutex>
#include <shared_mutex>

#include "core/TextImp.h"
#include "format/PlacedCluster.h"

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

/// The shapes of the single characters that all texts and threads have asked for.
class SingleCharCache
{
public:
    using Prototype = std::shared_ptr<const PlacedCluster>;

    static SingleCharCache& Instance()
    {
        static SingleCharCache cache;
        return cache;
    }

    /// Empty when nobody has asked yet; a null prototype stands for a character that the font cannot show.
    std::optional<Prototype> Find(const SingleCharKey& key) const
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_prototypes.find(key);
        return found != m_prototypes.end() ? std::optional(found->second) : std::nullopt;
    }

    Prototype Add(SingleCharKey key, Prototype prototype)
    {
        const std::unique_lock lock(m_mutex);
        if (m_prototypes.size() >= kCapacity)
            m_prototypes.clear();
        return m_prototypes.try_emplace(std::move(key), std::move(prototype)).first->second;
    }

private:
    /// Dragging a text's size makes a font at every step.
    static constexpr size_t kCapacity = 4096;

    mutable std::shared_mutex m_mutex;
    std::map<SingleCharKey, Prototype> m_prototypes;
};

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
    SingleCharCache::Prototype prototype;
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
SingleCharCache::Prototype PrototypeOf(const WFormatter& formatter, CGlbChar ch, FontHandle font, CGlbLang language)
{
    std::optional<FontCacheKey> fontKey = NVKGetCacheKey(font);
    if (!fontKey)
        return nullptr;
    const bool vertical = NVKIsVerticalFont(font) && formatter._GetText().IsVerticalText();
    SingleCharKey key{CGlbChar(ch.CodePoint()), language, vertical, formatter.GetFormatterID(), std::move(*fontKey)};

    SingleCharCache& cache = SingleCharCache::Instance();
    if (std::optional<SingleCharCache::Prototype> known = cache.Find(key))
        return *known;

    // No lock is held meanwhile: building the paragraph mark asks the cache for another character.
    BuiltPrototype built = BuildSingleCharCluster(formatter, font, key);
    return built.final ? cache.Add(std::move(key), std::move(built.prototype)) : nullptr;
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
