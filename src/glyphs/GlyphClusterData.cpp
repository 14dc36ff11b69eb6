#include "glyphs/GlyphClusterData.h"

#include <BvnMath/Rounding.h>
#include <QmkGfx/Weld.h>

#include <algorithm>
#include <shared_mutex>
#include <unordered_map>

#include "glyphs/GlyphClusterFontInfo.h"

namespace {

using Font = WGlyphClusterData::Font;

constexpr size_t Mix(size_t hash, uint32_t value)
{
    constexpr size_t kOddMultiplier = 0x9E3779B97F4A7C15;
    return (hash + value) * kOddMultiplier;
}

size_t HashOf(const Font& font)
{
    if (!font)
        return 0;
    const FontRecord& record = font->GetFontRecord();
    size_t hash = Mix(Mix(Mix(0, record.typeNum), record.typeSize), record.style.ComparedBits());
    for (const auto& [tag, axis] : font->GetVariableAxes())
        hash = Mix(hash + std::hash<double>{}(axis.value), tag);
    return hash;
}

size_t HashOf(const ClusterShape& shape, const Font& font)
{
    size_t hash = Mix(HashOf(font), shape.symbol.Code());
    for (const ShapedGlyph& glyph : shape.glyphs)
        hash = Mix(Mix(Mix(hash, glyph.index), glyph.advance), glyph.offsetX);
    return hash;
}

bool Holds(const WGlyphClusterData& record, const ClusterShape& shape, const Font& font)
{
    const ClusterShape& held = record.Shape();
    const Font& heldFont = record.GetFontInfo();
    return std::ranges::equal(held.glyphs, shape.glyphs) && held.leadingAdded == shape.leadingAdded &&
           held.ownGlyphs == shape.ownGlyphs && held.traits == shape.traits && held.symbol == shape.symbol &&
           (heldFont && font ? heldFont->CanStandFor(*font) : heldFont == font);
}

// Overlapping outlines become one, so that no seam shows between them.
QmkCrv::Polycurve Welded(const QmkCrv::Polycurve& outlines, int count)
{
    return count > 1 ? CLPWeld2(outlines).value_or(outlines) : outlines;
}

QmkCrv::Polycurve OutlineOf(std::span<const WGlyph> glyphs, std::optional<uint32_t> kashida)
{
    QmkCrv::Polycurve result;
    QmkCrv::Polycurve joined;
    int joinedCount = 0;
    double pen = 0;
    for (const WGlyph& glyph : glyphs) {
        if (QmkCrv::Polycurve outline = glyph.GetOutline(); !outline.IsEmpty()) {
            outline.TranslatePoints({pen + glyph.GetOffsetX(), static_cast<double>(glyph.GetOffsetY())});
            joined.PushBack(outline);
            ++joinedCount;
            if (glyph.GetGlyphIndex() != kashida)
                result.PushBack(Welded(std::exchange(joined, {}), std::exchange(joinedCount, 0)));
        }
        pen += glyph.GetAdvance();
    }
    result.PushBack(Welded(joined, joinedCount));
    return result;
}

} // namespace

/// The records that clusters share, found by shape and font.
///
/// It lets go of the records that no cluster shares once it holds more than it may, so that it holds at most twice
/// as many as are shared, or the bound. Clusters find their records again as they were: a record that is let go is
/// one that nothing refers to, and its font stays as long as another record has it.
class RecordPool
{
public:
    ClusterRecord Intern(const ClusterShape& shape, const Font& font)
    {
        const size_t hash = HashOf(shape, font);
        if (const std::shared_lock reading(m_lock); const WGlyphClusterData* record = Find(hash, shape, font))
            return ClusterRecord(*record);

        const std::unique_lock writing(m_lock);
        if (const WGlyphClusterData* record = Find(hash, shape, font))
            return ClusterRecord(*record);
        if (m_records.size() >= m_sweepAt)
            Sweep();
        const auto added = m_records.emplace(hash, std::make_unique<WGlyphClusterData>(shape, PooledFont(font)));
        return ClusterRecord(*added->second);
    }

    /// A record that no share counts, as the empty one.
    const WGlyphClusterData& Pin(const ClusterShape& shape, const Font& font)
    {
        const std::unique_lock writing(m_lock);
        auto record = std::make_unique<WGlyphClusterData>(shape, PooledFont(font));
        record->m_counted = false;
        return *m_records.emplace(HashOf(shape, font), std::move(record))->second;
    }

    size_t Count()
    {
        const std::shared_lock reading(m_lock);
        return m_records.size();
    }

private:
    /// Unshared records cost little, and a text that is laid out again finds its shapes among them.
    static constexpr size_t kKeptRecords = 1 << 14;

    const WGlyphClusterData* Find(size_t hash, const ClusterShape& shape, const Font& font) const
    {
        for (auto at = m_records.find(hash); at != m_records.end() && at->first == hash; ++at) {
            if (Holds(*at->second, shape, font))
                return at->second.get();
        }
        return nullptr;
    }

    // With one description for a font, each of its outlines is fetched and kept once.
    Font PooledFont(const Font& font)
    {
        if (!font)
            return font;
        const size_t hash = HashOf(font);
        const auto [first, last] = m_fonts.equal_range(hash);
        const auto known = std::find_if(first, last, [&](const auto& entry) { return entry.second->CanStandFor(*font); });
        return (known != last ? known : m_fonts.emplace(hash, font))->second;
    }

    // Runs under the writing lock, so no share is taken from the pool meanwhile, and a share is copied only from
    // another: a record that shows none has none.
    void Sweep()
    {
        std::erase_if(m_records, [](const auto& entry) {
            const WGlyphClusterData& record = *entry.second;
            return record.m_counted && record.m_shares.load(std::memory_order_acquire) == 0;
        });
        // A font that only the pool holds belongs to no record and no cluster.
        std::erase_if(m_fonts, [](const auto& entry) { return entry.second.use_count() == 1; });
        m_sweepAt = std::max(kKeptRecords, 2 * m_records.size());
    }

    std::shared_mutex m_lock;
    std::unordered_multimap<size_t, std::unique_ptr<WGlyphClusterData>> m_records;
    std::unordered_multimap<size_t, Font> m_fonts;
    size_t m_sweepAt = kKeptRecords;
};

namespace {

RecordPool& Pool()
{
    // Never destroyed: a host may keep texts in objects that outlive this file's.
    static RecordPool& pool = *new RecordPool;
    return pool;
}

} // namespace

RECT WGlyph::GetBBox() const
{
    RECT box = m_font ? m_font->GetGlyphOutline(m_glyph.index).box : BvnMath::kEmptyRect;
    BvnMath::TranslateValidRect(box, m_glyph.offsetX, m_glyph.offsetY);
    return box;
}

const QmkCrv::Polycurve& WGlyph::GetOutline() const
{
    static const QmkCrv::Polycurve nothing;
    return m_font ? m_font->GetGlyphOutline(m_glyph.index).outline : nothing;
}

ClusterRecord WGlyphClusterData::Intern(const ClusterShape& shape, const Font& font)
{
    return Pool().Intern(shape, font);
}

const WGlyphClusterData& WGlyphClusterData::Empty()
{
    static const WGlyphClusterData& empty = Pool().Pin({.traits = {GlyphDirection::Unknown, SCRIPT_JUSTIFY::None}}, {});
    return empty;
}

size_t WGlyphClusterData::PooledCount()
{
    return Pool().Count();
}

WGlyphClusterData::WGlyphClusterData(const ClusterShape& shape, Font font)
    : m_shaped(shape.glyphs.begin(), shape.glyphs.end()), m_shape(shape), m_font(std::move(font))
{
    m_shape.glyphs = m_shaped;
    m_glyphs.reserve(m_shaped.size());
    int64_t advance = 0;
    for (const ShapedGlyph& glyph : m_shaped) {
        m_glyphs.emplace_back(glyph, m_font.get());
        advance += glyph.advance;
    }
    m_glyphsAdvance = BvnMath::ClampToInt32(advance);
}

bool WGlyphClusterData::IsSameShape(const WGlyphClusterData& other) const
{
    return m_shape.traits == other.m_shape.traits && m_shaped.size() == other.m_shaped.size() &&
           std::ranges::equal(m_shape.Own(), other.m_shape.Own()) && m_font == other.m_font;
}

const RECT& WGlyphClusterData::MakeBox(const std::function<RECT()>& symbolBox) const
{
    std::call_once(m_boxMade, [&] {
        m_box = m_shape.symbol != CGlbChar{} ? symbolBox() : BvnMath::kEmptyRect;
        for (const WGlyph& glyph : m_glyphs)
            BvnMath::UnionRect(m_box, glyph.GetBBox());
        m_boxReady.store(true, std::memory_order_release);
    });
    return m_box;
}

const QmkCrv::Polycurve& WGlyphClusterData::GetOutline(const std::function<uint32_t()>& kashidaGlyph) const
{
    std::call_once(m_outlineMade, [&] {
        const bool mayJoin = m_font && m_glyphs.size() > 1 && m_shape.traits.direction == GlyphDirection::RightToLeft;
        m_outline = OutlineOf(m_glyphs, mayJoin ? std::optional(kashidaGlyph()) : std::nullopt);
    });
    return m_outline;
}
