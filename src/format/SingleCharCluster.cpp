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

    Prototype Find(const SingleCharKey& key) const
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_prototypes.find(key);
        return found != m_prototypes.end() ? found->second : nullptr;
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

/// A character that the font lacks is placed as its default character.
bool PlaceOrDefault(GCPHelper& helper, FontHandle font, const SingleCharKey& key)
{
    const auto place = [&](CGlbChar ch) {
        return helper.PlaceSingleChar(font, ch, key.language, key.vertical) &&
               helper.GetResults().lpGlyphs.front() != 0;
    };
    if (place(key.ch))
        return true;
    const std::optional<FontCharRange> range = NVKGetFontCharRange(font);
    return range && place(range->defaultChar);
}

std::optional<PlacedCluster> BuildSingleCharCluster(const WFormatter& formatter, FontHandle font,
                                                    const SingleCharKey& key)
{
    std::unique_ptr<GCPHelper> helper = formatter.CreateGCPHelper(font);
    if (!PlaceOrDefault(*helper, font, key)) {
        helper = std::make_unique<GCPHelper>();
        if (!PlaceOrDefault(*helper, font, key))
            return std::nullopt;
    }

    PlacedCluster cluster;
    cluster.Read(*helper, 0);
    if (key.ch == GLBCHAR_CRETURN) {
        const auto mark = formatter.GetSingleCharCluster(GLBCHAR_VSBL_HRDRET, font, key.language, ClusterKind::Plain);
        cluster.glyphs.front().advance = mark->GetGlyph(0).GetAdvance();
    }
    return cluster;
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
    if (SingleCharCache::Prototype known = cache.Find(key))
        return known;

    // No lock is held meanwhile: building the paragraph mark asks the cache for another character.
    std::optional<PlacedCluster> built = BuildSingleCharCluster(formatter, font, key);
    return built ? cache.Add(std::move(key), std::make_shared<PlacedCluster>(std::move(*built))) : nullptr;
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
