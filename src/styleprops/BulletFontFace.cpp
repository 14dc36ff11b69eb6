/*
 * Finds the type number of the font that best fits a bullet's stored name, style, technology and
 * version. FindBulletFontTypeNum asks a process-wide cache first; on a miss, SearchFaces has the
 * font manager show its faces to MatchBulletFontFace, which collects an exact match or a fallback
 * in a BulletFontSearch, and the result is offered to the cache. The cache lock is held for a
 * lookup or an insertion, not during the search.
 */
#include "styleprops/BulletFontFace.h"

#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {

uint64_t Combine(uint64_t hash, uint64_t value)
{
    constexpr uint64_t kOffset = 0x0fd258f8f3210c68;
    return hash ^ (value + (hash << 6) + (hash >> 2) + kOffset);
}

uint64_t Fnv1a(char16_t unit)
{
    constexpr uint64_t kBasis = 0xcbf29ce484222325;
    constexpr uint64_t kPrime = 0x100000001b3;
    const uint64_t afterLowByte = (kBasis ^ (unit & 0xFF)) * kPrime;
    return (afterLowByte ^ (unit >> 8)) * kPrime;
}

/// Looks at no more than ten units, so that a long name costs what a short one does.
uint64_t HashSampledString(std::u16string_view text)
{
    constexpr uint64_t kSeed = 0x42c52834b230ef45;
    constexpr size_t kSamples = 10;

    // The step is size / 10 + 1: nine units are all hashed, ten give step 2 and five samples, 25
    // give step 3 and nine. Names that differ elsewhere collide, and the key comparison tells them
    // apart.
    uint64_t hash = kSeed;
    for (size_t i = 0; i < text.size(); i += text.size() / kSamples + 1)
        hash = Combine(hash, Fnv1a(text[i]));
    return hash;
}

// With is_transparent here and in KeysAreEqual, find takes a key of views without copying its
// strings. A stored OwnedKey is converted to the same view form for hashing.
struct HashBulletFontFaceKey
{
    using is_transparent = void;

    size_t operator()(const BulletFontFaceKey& key) const
    {
        uint64_t hash = Combine(0, HashSampledString(key.name));
        hash = Combine(hash, key.style.ComparedBits());
        hash = Combine(hash, static_cast<uint64_t>(key.technology));
        return Combine(hash, HashSampledString(key.version));
    }
};

class BulletFontCache
{
public:
    std::optional<int> FindBulletFontFace(const BulletFontFaceKey& key) const
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_typeNums.find(key);
        return found != m_typeNums.end() ? std::optional(found->second) : std::nullopt;
    }

    /// Of two threads that searched for one key, the first to come here wins.
    void InsertBulletFontFace(const BulletFontFaceKey& key, int typeNum)
    {
        const std::unique_lock lock(m_mutex);
        // Once full, the cache keeps its entries and takes no new ones; further keys are searched
        // for on each call.
        if (m_typeNums.size() < kMaxEntries)
            m_typeNums.try_emplace(OwnedKey(key), typeNum);
    }

private:
    // Names come from documents, so there is no other limit to them.
    static constexpr size_t kMaxEntries = 4096;

    struct OwnedKey
    {
        explicit OwnedKey(const BulletFontFaceKey& key)
            : name(key.name), style(key.style), technology(key.technology), version(key.version)
        {}
        operator BulletFontFaceKey() const { return {name, style, technology, version}; }

        BvnPlatform::BvnStringT name;
        FONTSTYLE style;
        FONTTECH technology;
        BvnPlatform::BvnStringT version;
    };

    struct KeysAreEqual
    {
        using is_transparent = void;
        bool operator()(const BulletFontFaceKey& a, const BulletFontFaceKey& b) const { return a == b; }
    };

    mutable std::shared_mutex m_mutex;
    std::unordered_map<OwnedKey, int, HashBulletFontFaceKey, KeysAreEqual> m_typeNums;
};

BulletFontMatch MatchOf(const NVKFACE& face)
{
    BulletFontMatch match{face.typeNum, FONTSTYLE(face.weights)};
    NVKValidateFontStyle(match.typeNum, match.style);
    return match;
}

bool OffersWantedFont(const NVKFACE& face, const BulletFontFaceKey& wanted)
{
    // Tested first because it needs no font object, while the checks below have to create one.
    if ((wanted.style.weight & face.weights) == 0)
        return false;

    const std::shared_ptr<INVKFONT> font = INVKFONT::Create(face.typeNum, wanted.style);
    return font && (wanted.technology == FONTTECH::Any || wanted.technology == font->GetTechnology()) &&
           (wanted.version.empty() || wanted.version == font->GetVersion());
}

int SearchFaces(const BulletFontFaceKey& key)
{
    // One search state serves both passes, so a fallback from the available faces is still there
    // when all faces are shown, and a face of the wanted name can then replace it.
    BulletFontSearch search{key};
    for (FaceSelection selection : {FaceSelection::Available, FaceSelection::All}) {
        NVKEnumFace([&](const NVKFACE& face) { return MatchBulletFontFace(face, search); }, selection);
        if (search.exact)
            return search.exact->typeNum;
    }
    return search.fallback ? search.fallback->typeNum : 0;
}

} // namespace

bool MatchBulletFontFace(const NVKFACE& face, BulletFontSearch& search)
{
    const bool hasWantedName = BvnPlatform::EqualsNoCase(face.name, search.wanted.name);
    if (hasWantedName && OffersWantedFont(face, search.wanted))
        search.exact = MatchOf(face);
    if (search.exact)
        return false;

    // For faces X, N and Y, where only N has the wanted name but does not fit, the fallback
    // becomes X, then N, and Y leaves it alone.
    if ((face.weights & kAllWeights) != 0 && (hasWantedName || !search.fallback))
        search.fallback = MatchOf(face);
    return true;
}

int FindBulletFontTypeNum(std::u16string_view name, FONTSTYLE style, FONTTECH technology, std::u16string_view version)
{
    static BulletFontCache cache;

    const BulletFontFaceKey key{name, style, technology, version};
    if (const std::optional<int> known = cache.FindBulletFontFace(key))
        return *known;

    const int typeNum = SearchFaces(key);
    // An answer of 0 is remembered too, so a search that found nothing need not be repeated.
    cache.InsertBulletFontFace(key, typeNum);
    return typeNum;
}
