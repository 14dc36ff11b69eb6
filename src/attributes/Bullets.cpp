// The bullets of an attribute record as they are drawn, once each level has or has not taken the paragraph's font.

#include <QmkTxt/Attributes.h>

#include "attributes/FontTests.h"

#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/LevelStyle.h>
#include <Windows/CodePages.h>

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace {

/// Which fonts have a glyph for which bullets. Layout asks for every bullet of every line, on any thread.
class BulletGlyphCache
{
public:
    // Readers share the lock, so lookups on several threads do not wait for one another. An empty
    // result means "not asked yet" and must be kept apart from a stored false.
    std::optional<bool> Find(int typeNum, CGlbChar bullet) const
    {
        const std::shared_lock lock(m_mutex);
        const auto found = m_answers.find(KeyOf(typeNum, bullet));
        return found != m_answers.end() ? std::optional(found->second) : std::nullopt;
    }

    void Store(int typeNum, CGlbChar bullet, bool hasGlyph)
    {
        const std::unique_lock lock(m_mutex);
        // A full cache is emptied as a whole instead of tracking which answers are old: with 4096
        // answers held, the next Store leaves just its own. The emplace below keeps an answer that
        // another thread stored in the meantime.
        if (m_answers.size() >= kCapacity)
            m_answers.clear();
        m_answers.emplace(KeyOf(typeNum, bullet), hasGlyph);
    }

private:
    static constexpr size_t kCapacity = 4096;

    static uint64_t KeyOf(int typeNum, CGlbChar bullet)
    {
        // The font number fills the upper 32 bits and the raw character the lower ones: font 3
        // with raw value 0x2022 gives 0x0000000300002022. This keeps pairs apart as long as a raw
        // character fits in 32 bits.
        return uint64_t{static_cast<uint32_t>(typeNum)} << 32 | bullet.ToRaw();
    }

    mutable std::shared_mutex m_mutex;
    std::unordered_map<uint64_t, bool> m_answers;
};

/// Nothing when the font cannot be asked. A blank counts as defined in any font, but is a bullet only with a glyph.
std::optional<bool> HasGlyph(int typeNum, FONTSTYLE style, CGlbChar bullet)
{
    const std::optional<bool> defined = TXTUTL_IsCharDefinedInFont(typeNum, bullet);
    // Both "not defined" and "cannot be asked" end here, and the caller can still tell them apart.
    if (!defined.value_or(false))
        return defined;

    // The size has no bearing on whether a glyph exists, but a font cannot be opened without one.
    constexpr int32_t kAnySize = 10;
    const ScopedFont font({typeNum, style, kAnySize});
    if (!font)
        return std::nullopt;
    return QMKFNTGetFontEngine().GetGlyph(font, bullet) != 0;
}

WTXT_LevelStyle DefaultLevel(int level)
{
    WTXT_LevelListStyle list;
    list.SetToDefaults(/*firstLevelBulletInheritsFont=*/false);
    // The list is local, so the level is moved out of it into the returned value and no reference
    // to it outlives the call.
    return std::move(list.GetLevelStyle(level));
}

} // namespace

void TXT_Attributes::SetTypeNum(CGlbLang lang, int typeNum)
{
    CharacterStyle::SetTypeNum(lang, typeNum);
    // A level that inherits its font depends on this number, so the cached answers of every level
    // are dropped, whichever language was set.
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level)
        DropLevelCaches(level);
}

void TXT_Attributes::SetBulletInheritFont(int level, bool inherit)
{
    ParagraphStyle::SetBulletInheritFont(level, inherit);
    // Dropped after the flag is stored, since the cached font number was worked out from the old
    // flag. Other levels do not depend on it.
    DropLevelCaches(level);
}

void TXT_Attributes::SetNumberInheritFont(int level, bool inherit)
{
    ParagraphStyle::SetNumberInheritFont(level, inherit);
    DropLevelCaches(level);
}

bool TXT_Attributes::IsBulletLevelListEnabled(int level) const
{
    return GetBulletLevelListStyle(level)->GetLevelListType() == TXT_LevelListType::Bullet;
}

bool TXT_Attributes::GetInheritFont(int level) const
{
    // Bullet levels and number levels keep separate inherit flags, and the type of the level's
    // list decides which one counts.
    return IsBulletLevelListEnabled(level) ? GetBulletInheritFont(level) : GetNumberInheritFont(level);
}

bool TXT_Attributes::IsBulletInheritParagraphStyle(int level) const
{
    // Inheriting is not enough: if the paragraph's font lacks the bullet, GetBulletTypeNum answers
    // the default level's font, and this is false unless the two fonts are the same.
    return GetInheritFont(level) && GetBulletTypeNum(level) == GetTypeNum(GetGlbLang());
}

bool TXT_Attributes::DoesParagraphFontSupportBullet(int level) const
{
    return DoesParagraphFontSupportSpecificBullet(GetBulletCharProp(level));
}

bool TXT_Attributes::DoesParagraphFontSupportSpecificBullet(CGlbChar bullet) const
{
    // One cache serves all records, so an answer found for one paragraph is reused for others in
    // the same font.
    static BulletGlyphCache cache;

    const int typeNum = GetTypeNum(GetGlbLang());
    if (const std::optional<bool> known = cache.Find(typeNum, bullet))
        return *known;

    // A font that cannot be asked now may answer later, so that failure is not kept.
    const std::optional<bool> hasGlyph = HasGlyph(typeNum, GetTypeStyle(GetGlbLang()), bullet);
    if (hasGlyph)
        cache.Store(typeNum, bullet, *hasGlyph);
    // A font that cannot be asked counts for this call as one without the bullet, which sends the
    // callers to the default bullet.
    return hasGlyph.value_or(false);
}

int TXT_Attributes::GetBulletTypeNum(int level) const
{
    return GetBulletTypeNumImpl(level, GetBulletCharProp(level));
}

int TXT_Attributes::GetBulletTypeNumImpl(int level, CGlbChar bullet) const
{
    // The font number is worked out once for a level and then reused. `bullet` matters only to the
    // call that fills the cache.
    std::optional<int>& typeNum = CachedBulletTypeNum(level);
    if (typeNum)
        return *typeNum;

    if (!GetInheritFont(level))
        typeNum = GetBulletTypeNumProp(level);
    else if (IsBulletLevelListEnabled(level) && !DoesParagraphFontSupportSpecificBullet(bullet))
        typeNum = DefaultLevel(level).GetFontInfo().typeNum;
    else
        typeNum = GetTypeNum(GetGlbLang());
    return *typeNum;
}

int32_t TXT_Attributes::GetBulletTypeSize(int level) const
{
    // The size is inherited even when the font itself falls back to the default one, so the bullet
    // still fits the text beside it.
    return GetInheritFont(level) ? GetTypeSizeForOwnLang() : GetBulletTypeSizeProp(level);
}

FONTSTYLE TXT_Attributes::GetBulletTypeStyle(int level) const
{
    // The style is taken from the paragraph only when the bullet really is set in the paragraph's
    // font. A fallback font keeps the style stored for the level.
    return IsBulletInheritParagraphStyle(level) ? GetTypeStyle(GetGlbLang()) : GetBulletTypeStyleProp(level);
}

CGlbChar TXT_Attributes::GetBulletChar(int level) const
{
    const bool fallsBack = GetInheritFont(level) && !DoesParagraphFontSupportBullet(level);
    CGlbChar bullet = fallsBack ? DefaultLevel(level).GetBulletChar() : GetBulletCharProp(level);
    const int typeNum = GetBulletTypeNumImpl(level, bullet);

    const std::shared_ptr<INVKFONT> font = INVKFONT::Create(typeNum, GetBulletTypeStyle(level));
    if (font && font->IsSymbolFont())
        bullet.SetFromMultiByte(bullet.GetMultiByte(CP_SYMBOL), NVKGetUnvalidatedCodePage(typeNum).value_or(CP_SYMBOL));
    return bullet;
}

int32_t TXT_Attributes::GetBulletCharWidth(int level, bool ignoreIncludesBullet) const
{
    // When the first-line indent already includes the bullet, a width here would be counted twice.
    // `ignoreIncludesBullet` is for callers that need the real width regardless.
    if (!ignoreIncludesBullet && GetBulletFirstCharIndentIncludesBullet(level))
        return 0;
    const ScopedFont font({GetBulletTypeNum(level), GetBulletTypeStyle(level), GetBulletTypeSize(level)});
    return font ? NVKGetCharWidths(font, GetBulletChar(level)).value_or(0) : 0;
}

void TXT_Attributes::UpdateBulletInheritedProperties(int level)
{
    if (!GetInheritFont(level))
        return;
    // Writes the resolved font, size and style into the level's own properties, so that they hold
    // what is drawn. A level that does not inherit has left above, because its properties are
    // already the source of these values.
    SetBulletTypeNum(level, GetBulletTypeNum(level));
    SetBulletTypeSize(level, GetBulletTypeSize(level));
    SetBulletTypeStyle(level, GetBulletTypeStyle(level));
    if (!DoesParagraphFontSupportBullet(level))
        SetBulletChar(level, GetBulletChar(level));
}
