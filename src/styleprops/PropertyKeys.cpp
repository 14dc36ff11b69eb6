/*
 * Defines the keys of the text style categories, the names of the underline kinds, and the fonts
 * and characters that list levels use for bullets by default. The category functions return fixed
 * keys. The per-level functions index into lists that MakeLevelPropertyKeys generates from a
 * pattern the first time they are needed.
 */
#include <QmkTxt/PropertyKeys.h>

using QmkTxt::kListLevelCount;

namespace {

constexpr Styles::PropertyKey kFontCategory{u"font"};
constexpr Styles::PropertyKey kCharacterCategory{u"character"};
constexpr Styles::PropertyKey kFrameCategory{u"frame"};

} // namespace

const BvnPlatform::BvnStringT Paragraph_Underline_Thin = u"thin";
const BvnPlatform::BvnStringT Paragraph_Underline_Thick = u"thick";
const BvnPlatform::BvnStringT Paragraph_Underline_DblUnderline1 = u"dblUnderline1";
const BvnPlatform::BvnStringT Paragraph_Underline_DblUnderline2 = u"dblUnderline2";
const BvnPlatform::BvnStringT Paragraph_Underline_ThinOverline = u"thinOverline";
const BvnPlatform::BvnStringT Paragraph_Underline_ThickOverline = u"thickOverline";
const BvnPlatform::BvnStringT Paragraph_Underline_DblOverline1 = u"dblOverline1";
const BvnPlatform::BvnStringT Paragraph_Underline_DblOverline2 = u"dblOverline2";
const BvnPlatform::BvnStringT Paragraph_Underline_ThinStrikeout = u"thinStrikeout";
const BvnPlatform::BvnStringT Paragraph_Underline_ThickStrikeout = u"thickStrikeout";
const BvnPlatform::BvnStringT Paragraph_Underline_DblStrikeout1 = u"dblStrikeout1";
const BvnPlatform::BvnStringT Paragraph_Underline_DblStrikeout2 = u"dblStrikeout2";

// One entry per list level. If kListLevelCount grew, the added levels would get empty strings
// here, and null characters in the array below, until they are filled in.
const std::array<BvnPlatform::BvnStringT, kListLevelCount> DefaultLevelBulletFonts = {
    u"Arial", u"Arial", u"Arial", u"Arial", u"Arial", u"Arial", u"Arial", u"Arial", u"Arial"};
// Three shapes repeat, so level 3 looks like level 0 again.
const std::array<char16_t, kListLevelCount> DefaultLevelBulletChars = {u'•', u'◦', u'▪', u'•', u'◦',
                                                                       u'▪', u'•', u'◦', u'▪'};

Styles::PropertyKey GetFontStyleCategoryName()
{
    return kFontCategory;
}

Styles::PropertyKey GetCharacterStyleCategoryName()
{
    return kCharacterCategory;
}

Styles::PropertyKey GetParagraphStyleCategoryName()
{
    return ParagraphStyleCategoryName;
}

Styles::PropertyKey GetFrameStyleCategoryName()
{
    return kFrameCategory;
}

Styles::PropertyKey GetLevelStyleCategoryName(int level)
{
    // Built once and kept. `level` indexes the list directly and must lie between 0 and
    // kListLevelCount - 1; level 1 gives "levelStyle1".
    static const auto keys = MakeLevelPropertyKeys(u"levelStyle%d");
    return keys[level];
}

Styles::PropertyKey GetLevelListLevelPropKey(int level)
{
    static const auto keys = MakeLevelPropertyKeys(u"level%d");
    return keys[level];
}

// Keys are added in level order, so a level is also the index of its key.
std::vector<Styles::PropertyKey> MakeLevelPropertyKeys(const BvnPlatform::BvnStringT& pattern)
{
    std::vector<Styles::PropertyKey> keys;
    for (int level = 0; level < kListLevelCount; ++level)
        keys.emplace_back(BvnPlatform::ReplaceAll(pattern, u"%d", BvnPlatform::FormatInt(level)));
    return keys;
}
