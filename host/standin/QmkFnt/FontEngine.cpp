/*
 * Lends out sized fonts from a cache that is keyed by a hash of the request. MakeFont looks for a
 * kept font, creates one if there is none, and counts the loan in the font's `handles`;
 * ReleaseFont takes the loan back but leaves the font in the cache. Fonts without loans are
 * dropped when a new one would exceed the capacity. Device fonts wrap such a loan and hold it
 * until they are released.
 */
#include "DeviceFont.h"
#include "FontState.h"
#include "SizedFont.h"

#include <algorithm>
#include <bit>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

using QmkFnt::g_fontState;

namespace {

// Fonts with different requests may share a hash, so Find still asks each candidate whether it
// answers the request.
uint64_t HashOf(const FontRequest& request)
{
    uint64_t hash = 0;
    const auto mix = [&](uint64_t value) { hash = std::rotl((hash ^ value) * 0x9E3779B97F4A7C15, 29); };
    mix(static_cast<uint32_t>(request.typeNum));
    mix(request.style.ComparedBits());
    mix(static_cast<uint32_t>(request.size));
    mix(static_cast<uint32_t>(request.angle));
    for (const double term : {request.transform.xx, request.transform.xy, request.transform.yx, request.transform.yy})
        mix(std::bit_cast<uint64_t>(term));
    if (request.axes) {
        for (const auto& [tag, axis] : *request.axes)
            mix(tag ^ std::bit_cast<uint64_t>(axis.value));
    }
    return hash;
}

/// Layout asks for a font and gives it back for every glyph, so fonts are kept, and a kept one is lent out without
/// allocating.
class FontEngine final : public IFontEngine
{
public:
    FontHandle MakeFont(const FontRequest& request) override
    {
        if (g_fontState.refuseFonts)
            return nullptr;

        const uint64_t hash = HashOf(request);
        {
            // A shared lock lets several threads lend at once, so the counters that Lend raises
            // are touched in parallel.
            const std::shared_lock lock(m_mutex);
            if (const NVKFONT* kept = Find(hash, request))
                return Lend(*kept);
        }

        // Created without the lock, so a slow creation holds up nobody. Another thread may add the
        // same font meanwhile, hence the second Find under the exclusive lock; the font made here
        // is then discarded.
        std::unique_ptr<NVKFONT> font = NVKFONT::Create(request);
        if (!font)
            return nullptr;

        const std::unique_lock lock(m_mutex);
        if (const NVKFONT* madeMeanwhile = Find(hash, request))
            return Lend(*madeMeanwhile);
        DropIdleFontsWhenFull();
        return Lend(*m_fonts.emplace(hash, std::move(font))->second);
    }

    void ReleaseFont(FontHandle font) override
    {
        if (!font)
            return;
        // The font stays in the cache with its count lowered, and the handle must not be used
        // after this, since a later MakeFont may destroy the font.
        ++g_fontState.fontsReleased;
        --font->handles;
    }

    uint16_t GetGlyph(FontHandle font, CGlbChar ch) const override { return font ? font->GlyphOf(ch) : 0; }

    DeviceFontHandle MakeDeviceFont(__DVXDC* dc, const DeviceFontRequest& request) override
    {
        if (!dc || request.size <= 0)
            return nullptr;
        const FontHandle font = MakeFont({request.typeNum, request.style, request.size});
        return font ? new DeviceFont(dc, font, request) : nullptr;
    }

    void ReleaseDeviceFont(DeviceFontHandle font) override
    {
        if (!font)
            return;
        // The loan goes back first, because the handle to it is read from the object that is
        // deleted next.
        ReleaseFont(font->font);
        delete font;
    }

private:
    static constexpr size_t kSpareFonts = 256;

    const NVKFONT* Find(uint64_t hash, const FontRequest& request) const
    {
        const auto [first, last] = m_fonts.equal_range(hash);
        const auto found = std::find_if(first, last, [&](const auto& entry) { return entry.second->Answers(request); });
        return found != last ? found->second.get() : nullptr;
    }

    static FontHandle Lend(const NVKFONT& font)
    {
        ++g_fontState.fontsMade;
        ++font.handles;
        return &font;
    }

    // Needs the exclusive lock, so that no font is lent between the check of its count and its
    // removal.
    void DropIdleFontsWhenFull()
    {
        if (m_fonts.size() < m_capacity)
            return;
        std::erase_if(m_fonts, [](const auto& entry) { return entry.second->handles == 0; });
        // The limit grows with the fonts on loan, so that a sweep is not repeated at each new
        // font. With 256 fonts kept and 40 on loan, 216 go and the next sweep comes at 296.
        m_capacity = m_fonts.size() + kSpareFonts;
    }

    std::shared_mutex m_mutex;
    std::unordered_multimap<uint64_t, std::unique_ptr<NVKFONT>> m_fonts;
    size_t m_capacity = kSpareFonts;
};

} // namespace

IFontEngine& QMKFNTGetFontEngine()
{
    // Never destroyed: other static objects give their fonts back while the process ends.
    static FontEngine& engine = *new FontEngine;
    return engine;
}
