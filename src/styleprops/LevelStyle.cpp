/*
 * Holds the values of single list levels and of the whole set, and works out their default
 * bullets. SetToDefaults looks for a face, falls back to others if the named one is not found, and
 * swaps a character that the font lacks for one it has. As this search is slow, the results are
 * kept in function statics: one full set of levels for each setting of the inherit flag, and one
 * symbol font. Each level owns its list style, so copying a level clones it.
 */
#include <QmkTxt/LevelStyle.h>

#include "attributes/FontTests.h"
#include "styleprops/BulletChars.h"
#include "styleprops/BulletFontFace.h"
#include "styleprops/ParagraphDefaults.h"

#include <QmkTxt/FontInfo.h>
#include <QmkTxt/PropertyKeys.h>

#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <Windows/CodePages.h>

#include <tuple>

// The number of levels goes by two names; changing only one of them stops the build here.
static_assert(WTXT_LevelListStyle::nLevelListSize == QmkTxt::kListLevelCount);

namespace {

constexpr std::u16string_view kUnnamedBulletFace = u"wingdings";
constexpr std::u16string_view kLastResortFace = u"Symbol";
constexpr CGlbChar kLastResortBullet{U'\u00B7'};
constexpr std::string_view kSymbolPageBullet = "\x9F";
constexpr char16_t kDefaultFormat[] = u"\u2022.";

struct Bullet
{
    WFNT_FontInfo font;
    CGlbChar ch;
};

BulletFontSearch SearchFaces(std::u16string_view name, FONTSTYLE style, FaceSelection selection)
{
    BulletFontSearch search{.wanted = {name, style}};
    // The search is captured by reference, so the matches noted during the enumeration are there
    // once it returns.
    NVKEnumFace([&search](const NVKFACE& face) { return MatchBulletFontFace(face, search); }, selection);
    return search;
}

// Tries the exact named face first, then the last resort face, and only then a near match for the
// name. If all fail, an empty match is used, so the caller gets a bullet in every case.
Bullet FindBulletFace(std::u16string_view faceName, CGlbChar ch)
{
    TXT_FontInfo defaults;
    defaults.SetToDefaults(false);
    const FONTSTYLE style = defaults.latin.typeStyle;
    const auto bulletIn = [&defaults](const BulletFontMatch& face, CGlbChar bullet) {
        return Bullet{{face.typeNum, defaults.latin.typeSize, face.style}, bullet};
    };

    const BulletFontSearch named = SearchFaces(faceName, style, FaceSelection::All);
    if (named.exact)
        return bulletIn(*named.exact, ch);
    // The character changes along with the face, because the one asked for was chosen for another
    // font.
    if (const auto lastResort = SearchFaces(kLastResortFace, style, FaceSelection::Available).exact)
        return bulletIn(*lastResort, kLastResortBullet);
    return bulletIn(named.fallback.value_or(BulletFontMatch()), ch);
}

CGlbChar ShowableChar(const Bullet& bullet)
{
    // An unknown answer counts as defined: the character is replaced only when the font is known
    // to lack it.
    if (TXTUTL_IsCharDefinedInFont(bullet.font.typeNum, bullet.ch).value_or(true))
        return bullet.ch;
    const ScopedFont font({bullet.font.typeNum, bullet.font.typeStyle});
    const std::optional<FontCharRange> range = NVKGetFontCharRange(font);
    if (!range)
        return bullet.ch;
    const auto isDefined = [&font](CGlbChar ch) { return NVKIsCharBetweenFirstLast(font, ch); };
    return FindSubstituteBullet(*range, isDefined).value_or(bullet.ch);
}

WTXT_LevelListStyle MakeDefaultLevels(bool firstLevelBulletInheritsFont)
{
    WTXT_LevelListStyle levels;
    for (int level = 0; level < WTXT_LevelListStyle::nLevelListSize; ++level) {
        const auto index = static_cast<size_t>(level);
        // The flag governs every level, not just the first. When it is false no bullet inherits
        // its font; when it is true each level's own default decides.
        levels.GetLevelStyle(level).SetToDefaults(firstLevelBulletInheritsFont &&
                                                      WTXT_LevelListStyle::GetDefLevelBulletInheritFont(level),
                                                  WTXT_LevelListStyle::GetDefLevelNumberInheritFont(level),
                                                  BvnPlatform::BvnStringT(DefaultLevelBulletFonts[index]),
                                                  CGlbChar(DefaultLevelBulletChars[index], {}), kDefaultFormat);
    }
    return levels;
}

// Each value of the template argument has its own static, built on the first call for it and
// shared from then on.
template <bool kFirstLevelBulletInheritsFont>
const WTXT_LevelListStyle& DefaultLevels()
{
    static const WTXT_LevelListStyle levels = MakeDefaultLevels(kFirstLevelBulletInheritsFont);
    return levels;
}

} // namespace

// Prefers the font's default character, then takes the first usable one in the range. Returns
// nullopt if there is none.
std::optional<CGlbChar> FindSubstituteBullet(const FontCharRange& range, const std::function<bool(CGlbChar)>& isDefined)
{
    // A font can define a space, but as a bullet it would be invisible. In a range that starts at
    // 0x20, the first candidate is therefore 0x21.
    const auto leavesInk = [&isDefined](CGlbChar ch) { return ch > SPACE && isDefined(ch); };
    if (leavesInk(range.defaultChar))
        return range.defaultChar;

    for (CGlbChar ch = range.first; !(ch > range.last); ch = CGlbChar(static_cast<char16_t>(ch.Code() + 1), {})) {
        if (leavesInk(ch))
            return ch;
        // After 0xFFFF the next code would wrap round to 0, and a range that ends there would be
        // searched for ever.
        if (ch.Code() == UINT16_MAX)
            break;
    }
    return std::nullopt;
}

// The list style has a single owner and must be cloned. A cleared level has none, hence the check
// for null.
WTXT_LevelStyle::WTXT_LevelStyle(const WTXT_LevelStyle& other)
    : m_values(other.m_values),
      m_format(other.m_format),
      m_listStyle(other.m_listStyle ? other.m_listStyle->CloneLevelListStyle() : nullptr)
{}

WTXT_LevelStyle& WTXT_LevelStyle::operator=(const WTXT_LevelStyle& other)
{
    // Makes the full copy first, so a clone that throws leaves this level unchanged. The temporary
    // is then moved in, which depends on a move assignment; without one this line would call
    // itself.
    if (this != &other)
        *this = WTXT_LevelStyle(other);
    return *this;
}

bool WTXT_LevelStyle::operator==(const WTXT_LevelStyle& other) const
{
    // The style goes by its whole word here, with the bit that its own comparison leaves out.
    const auto compared = [](const Values& v) {
        return std::tuple(v.multiColor, v.hanging, v.font.typeNum, v.font.typeSize, v.font.typeStyle.ToWord(), v.kern,
                          v.fill, v.outline, v.bulletChar, v.firstCharIndent, v.indentIncludesBullet,
                          v.bulletInheritFont, v.numberInheritFont);
    };
    // Both levels need a list style to be equal, so a cleared level does not even equal another
    // cleared one.
    return compared(m_values) == compared(other.m_values) && m_format == other.m_format && m_listStyle &&
           other.m_listStyle && m_listStyle->IsEqualTo(*other.m_listStyle);
}

// Leaves the level without a list style until SetToDefaults or an assignment supplies one.
void WTXT_LevelStyle::Clear()
{
    m_values = {};
    m_listStyle.reset();
}

void WTXT_LevelStyle::SetToDefaults(bool bulletInheritFont, bool numberInheritFont,
                                    const BvnPlatform::BvnStringT& fontName, const CGlbChar& bulletChar,
                                    const BvnPlatform::BvnStringT& format)
{
    // A bullet that inherits its font starts from the round bullet and skips ShowableChar, since
    // the face found here is not the one that will show it.
    const Bullet bullet =
        FindBulletFace(fontName.empty() ? kUnnamedBulletFace : fontName, bulletInheritFont ? kRoundBullet : bulletChar);
    m_values = {.hanging = true,
                .font = bullet.font,
                .kern = {},
                .bulletChar = bulletInheritFont ? bullet.ch : ShowableChar(bullet),
                .firstCharIndent = QmkTxt::DefaultTabStep() / 2,
                .bulletInheritFont = bulletInheritFont,
                .numberInheritFont = numberInheritFont};
    m_format = format;
    m_listStyle = std::make_unique<QmkTxt::SimpleLevelListStyle>();
}

// Sends the character through the symbol code page and back. If it returns unchanged it is kept;
// otherwise the page cannot hold it, and a fixed bullet from that page takes its place.
CGlbChar WTXT_LevelStyle::CorrectBulletCharForOldVersions(const CGlbChar& bulletChar)
{
    CGlbChar corrected;
    corrected.SetFromMultiByte(bulletChar.GetMultiByte(CP_SYMBOL), CP_SYMBOL);
    if (corrected != bulletChar)
        corrected.SetFromMultiByte(kSymbolPageBullet, CP_SYMBOL);
    return corrected;
}

void WTXT_LevelListStyle::Clear()
{
    m_levelOn = 0;
    for (WTXT_LevelStyle& level : m_levels)
        level.Clear();
}

void WTXT_LevelListStyle::SetToDefaults(bool firstLevelBulletInheritsFont)
{
    *this = firstLevelBulletInheritsFont ? DefaultLevels<true>() : DefaultLevels<false>();
}

const WFNT_FontInfo& DefaultSymbolBulletFont()
{
    // The search for the face is the same every time, and slow.
    static const WFNT_FontInfo symbols = [] {
        // A temporary level runs the whole search and only its font is kept. The character passed
        // in has no influence on which face is found.
        WTXT_LevelStyle defaults;
        defaults.SetToDefaults(false, true, {}, kSymbolFontBullet, {kRoundBullet.Code()});
        return defaults.GetFontInfo();
    }();
    return symbols;
}
