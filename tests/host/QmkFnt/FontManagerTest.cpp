/*
 * Checks the table of faces behind type numbers: how a family name and character set become a
 * number, which installed font really shows it, and how weights, vertical forms and identities
 * follow from it. A family that is not installed still gets a number under its own name, and
 * another font draws its text. Numbers stay valid after the manager is shut down, and concurrent
 * requests for the same name agree on one number.
 */
#include <QmkFnt/FontManager.h>

#include <QmkFnt/Font.h>
#include <control/Fonts.h>
#include <control/Layers.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <thread>

using HostControl::kUnknownTypeNum;
using HostControl::TypeNumOf;
using testing::Contains;
using testing::Not;

namespace {

// Each italic bit sits directly above the bit of its upright weight. Normal is 0x40, so its italic
// is 0x80; Bold is 0x1000 and its italic 0x2000.
constexpr uint32_t Italic(uint32_t weight)
{
    return weight << 1;
}

// Returns the name of the font that draws the text, which for a substituted family differs from
// the name in its face.
std::u16string FontShowing(int typeNum, uint32_t weight = kWeightNormal)
{
    return INVKFONT::Create(typeNum, FONTSTYLE(weight))->GetName();
}

std::vector<std::u16string> NamesOf(FaceSelection selection)
{
    std::vector<std::u16string> names;
    // The comma operator is needed because push_back returns nothing, while the callback has to
    // return true.
    NVKEnumFace([&](const NVKFACE& face) { return names.push_back(face.name), true; }, selection);
    return names;
}

TEST(FontManager, WindowsFamiliesKeepTheirNamesAndAreShownByStandIns)
{
    const struct
    {
        std::u16string_view name;
        uint8_t charSet;
        uint32_t codePage;
        std::u16string_view shownBy;
    } cases[] = {
        {u"Arial", ANSI_CHARSET, 1252, u"Liberation Sans"},
        {u"Arial", HEBREW_CHARSET, 1255, u"Liberation Sans"},
        {u"Arial", ARABIC_CHARSET, 1256, u"Noto Sans Arabic Regular"},
        {u"ＭＳ 明朝", SHIFTJIS_CHARSET, 932, u"IPAGothic"},
        {u"ＭＳ ゴシック", SHIFTJIS_CHARSET, 932, u"IPAGothic"},
        {u"宋体", GB2312_CHARSET, 936, u"WenQuanYi Zen Hei"},
        {u"細明體", CHINESEBIG5_CHARSET, 950, u"WenQuanYi Zen Hei"},
        {u"굴림", HANGUL_CHARSET, 949, u"WenQuanYi Zen Hei"},
        {u"Wingdings", SYMBOL_CHARSET, 42, u"Noto Sans Symbols2 Regular"},
    };
    for (const auto& [name, charSet, codePage, shownBy] : cases) {
        // The look-up ignores case, and the face comes back with the family's own spelling: ARIAL
        // finds Arial.
        const NVKFACE face = NVKGetFaceFromFamily(BvnPlatform::ToUpper(name), charSet).value();
        EXPECT_EQ(face.name, name);
        EXPECT_EQ(face.charSet, charSet);
        EXPECT_TRUE(face.GetIsAvailable());
        EXPECT_EQ(NVKGetCodePage(face.typeNum), codePage);
        EXPECT_EQ(FontShowing(face.typeNum), shownBy);
    }
}

TEST(FontManager, AMissingFamilyIsSubstitutedUnderItsOwnName)
{
    const NVKFACE face = NVKGetFaceFromFamily(u"Lost Grotesque", ANSI_CHARSET).value();
    EXPECT_EQ(NVKGetFace(face.typeNum)->name, u"Lost Grotesque");
    EXPECT_FALSE(face.GetIsAvailable());
    // The face itself offers no usable font, yet creating one from its type number gives a
    // substitute. The requested character set picks it, so the same lost name is drawn by a Latin
    // or a Japanese font.
    EXPECT_FALSE(face.GetNVKFont(kWeightNormal)->IsUsable());
    EXPECT_EQ(FontShowing(face.typeNum), u"Liberation Sans");
    EXPECT_EQ(FontShowing(NVKGetFaceFromFamily(u"Lost Grotesque", SHIFTJIS_CHARSET)->typeNum), u"IPAGothic");

    int typeNum = face.typeNum;
    EXPECT_FALSE(NVKChangeScriptForLangCat(CGlbLang::LangCat::FarEast, typeNum));
    EXPECT_THAT(NamesOf(FaceSelection::All), Contains(u"Lost Grotesque"));
    EXPECT_THAT(NamesOf(FaceSelection::Available), Not(Contains(u"Lost Grotesque")));
    EXPECT_FALSE(NVKGetFaceFromFamily(u"", ANSI_CHARSET));
}

TEST(FontManager, ACharacterSetThatTheFamilyLacksGivesItsNearest)
{
    // The character set of the result can differ from the one asked for, so callers have to read
    // it from the face. A Japanese family asked for Hangul answers with Shift-JIS.
    EXPECT_EQ(NVKGetFaceFromFamily(u"IPAGothic", HANGUL_CHARSET)->charSet, SHIFTJIS_CHARSET);
    EXPECT_EQ(NVKGetFaceFromFamily(u"Liberation Sans", SHIFTJIS_CHARSET)->charSet, ANSI_CHARSET);
    EXPECT_EQ(NVKGetFaceFromFamily(u"Noto Sans Arabic", ANSI_CHARSET)->charSet, ARABIC_CHARSET);
    EXPECT_EQ(NVKGetFaceFromFamily(u"Wingdings", ANSI_CHARSET)->charSet, SYMBOL_CHARSET);
}

TEST(FontManager, OnlyThePinnedFontsAreSeen)
{
    // It comes in the same package as the pinned Arabic fonts.
    EXPECT_FALSE(NVKGetFaceFromFamily(u"Noto Sans", ANSI_CHARSET)->GetIsAvailable());
}

TEST(FontManager, NumbersThatAreNoFaceAreRefused)
{
    // For a number without a face, the look-ups come back empty and the setters fail. The style
    // has to come through a failed validation unchanged, and the alternate font is reported as a
    // negative number.
    for (int typeNum : {0, -1, 1, INT_MIN, 1 << 18, kUnknownTypeNum}) {
        FONTSTYLE style(kWeightThin);
        EXPECT_FALSE(NVKGetFace(typeNum));
        EXPECT_FALSE(NVKGetCodePage(typeNum));
        EXPECT_FALSE(NVKValidateFontStyle(typeNum, style));
        EXPECT_EQ(style, FONTSTYLE(kWeightThin));
        EXPECT_FALSE(NVKSetDefaultFont(typeNum, style));
        EXPECT_FALSE(INVKFONT::Create(typeNum, style));
        EXPECT_FALSE(ScopedFont({typeNum, style, 1000}));
        EXPECT_LT(NVKGetAlternateFarEastFont(typeNum, true), 0);
    }
}

TEST(FontManager, BoldAndItalicFindTheFamilysOwnFonts)
{
    const int arial = TypeNumOf(u"Arial");
    // The mask joins upright and italic bits: 0x40 + 0x80 for Normal and 0x1000 + 0x2000 for Bold
    // make 0x30C0.
    EXPECT_EQ(NVKGetFace(arial)->weights, 0x30C0u);
    EXPECT_EQ(FontShowing(arial, kWeightBold), u"Liberation Sans Bold");
    EXPECT_EQ(FontShowing(arial, Italic(kWeightNormal)), u"Liberation Sans Italic");
    EXPECT_EQ(FontShowing(arial, Italic(kWeightBold)), u"Liberation Sans Bold Italic");
    EXPECT_EQ(NVKGetFace(TypeNumOf(u"Inter"))->weights, kAllWeights);
    EXPECT_NE(FontShowing(TypeNumOf(u"Inter"), kWeightLight), FontShowing(TypeNumOf(u"Inter"), kWeightBlack));
}

TEST(FontManager, AWeightThatIsNotOfferedBecomesTheNearest)
{
    // No weight at all, or all of them at once, falls back to Normal. Medium goes down to Normal
    // and SemiBold up to Bold. Italic is kept if the family has one, even at the cost of the
    // weight, as with EB Garamond; IPAGothic loses both.
    const struct
    {
        std::u16string_view family;
        uint32_t wanted, expected;
    } cases[] = {
        {u"Arial", 0, kWeightNormal},
        {u"Arial", kAllWeights, kWeightNormal},
        {u"Arial", kWeightMedium, kWeightNormal},
        {u"Arial", kWeightSemiBold, kWeightBold},
        {u"Arial", Italic(kWeightBlack), Italic(kWeightBold)},
        {u"EB Garamond", Italic(kWeightBold), Italic(kWeightNormal)},
        {u"IPAGothic", Italic(kWeightBold), kWeightNormal},
    };
    for (const auto& [family, wanted, expected] : cases) {
        // The low 18 bits hold the weights, and the mask fills all the others. Validation may
        // replace only the low part: a SemiBold request for Arial has to end as 0xFFFC1000.
        constexpr uint32_t kOtherFields = 0xFFFC0000;
        FONTSTYLE style = FONTSTYLE::FromWord(kOtherFields | wanted);
        EXPECT_TRUE(NVKValidateFontStyle(TypeNumOf(family), style));
        EXPECT_EQ(style.ToWord(), kOtherFields | expected);
        EXPECT_EQ(NVKGetValidWeight(TypeNumOf(family), wanted, kWeightNormal), expected);
    }
}

TEST(FontManager, OnlyEastAsianFacesHaveAVerticalForm)
{
    const int upright = TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET);
    const int vertical = NVKGetAlternateFarEastFont(upright, true);
    EXPECT_TRUE(NVKIsVerticalFont(vertical) && NVKIsFarEastFont(vertical));
    EXPECT_FALSE(NVKIsVerticalFont(upright));
    EXPECT_EQ(NVKGetAlternateFarEastFont(vertical, false), upright);
    // A face without a vertical form is returned as it is, not refused.
    EXPECT_EQ(NVKGetAlternateFarEastFont(TypeNumOf(u"Arial"), true), TypeNumOf(u"Arial"));

    const int chinese = TypeNumOf(u"宋体", GB2312_CHARSET);
    // The first argument sets the orientation, the second is the face to convert. The result is
    // empty when the orientations already agree or when the second face has no vertical form.
    EXPECT_EQ(NVKMatchFontsOrientation(vertical, chinese)->typeNum, NVKGetAlternateFarEastFont(chinese, true));
    EXPECT_FALSE(NVKMatchFontsOrientation(upright, chinese));
    EXPECT_FALSE(NVKMatchFontsOrientation(vertical, TypeNumOf(u"Arial")));
}

TEST(FontManager, FacesShareAnIdentityOnlyWhenTheyShowTheSameGlyphs)
{
    const auto id = NVKGetCharsetIndependentUniqueID;
    const int japanese = TypeNumOf(u"IPAGothic", SHIFTJIS_CHARSET);
    // Arial and its Hebrew set are both drawn by Liberation Sans and so share an identity. Arabic
    // Arial is drawn by another font, and a vertical form counts as different from its upright
    // face.
    EXPECT_EQ(id(TypeNumOf(u"Arial")), id(TypeNumOf(u"Arial", HEBREW_CHARSET)));
    EXPECT_EQ(id(TypeNumOf(u"IPAGothic")), id(japanese));
    EXPECT_NE(id(TypeNumOf(u"Arial")), id(TypeNumOf(u"Arial", ARABIC_CHARSET)));
    EXPECT_NE(id(TypeNumOf(u"Arial")), id(TypeNumOf(u"Courier New")));
    EXPECT_NE(id(japanese), id(NVKGetAlternateFarEastFont(japanese, true)));
}

TEST(FontManager, StartsNestAndNumbersOutliveThem)
{
    using HostControl::Layer;
    // The manager may already be started by the surrounding program, so the test compares with
    // this count instead of zero.
    const int before = HostControl::OpenStarts(Layer::Fonts);
    ASSERT_TRUE(NVKInitFontManager());
    const int typeNum = NVKGetFaceFromFamily(u"Asked For While Started", ANSI_CHARSET)->typeNum;
    {
        const HostControl::FailingLayer failing(Layer::Fonts);
        // A failed nested start must not be counted; otherwise one shutdown would no longer bring
        // the count back.
        EXPECT_FALSE(NVKInitFontManager());
    }
    EXPECT_EQ(HostControl::OpenStarts(Layer::Fonts), before + 1);

    NVKShutdownFontManagerEx(nullptr);
    EXPECT_EQ(HostControl::OpenStarts(Layer::Fonts), before);
    EXPECT_EQ(NVKGetFace(typeNum)->name, u"Asked For While Started");
}

TEST(FontManager, ThreadsGetOneNumberForOneNewName)
{
    // The four vectors exist before any thread starts and the outer vector never grows, so the
    // captured references stay valid, and each thread writes only to its own.
    std::vector<std::vector<int>> numbers(4);
    {
        std::vector<std::jthread> threads;
        for (std::vector<int>& own : numbers) {
            threads.emplace_back([&own] {
                for (int i = 0; i < 20; ++i)
                    own.push_back(NVKGetFaceFromFamily(u"Raced " + BvnPlatform::FormatInt(i), ANSI_CHARSET)->typeNum);
            });
        }
    }
    // The inner scope has joined the threads by now. All four lists must match in order, so index
    // 7 is the number of "Raced 7" in each.
    EXPECT_THAT(numbers, testing::Each(numbers[0]));
    EXPECT_EQ(NVKGetFace(numbers[0][7])->name, u"Raced 7");
}

TEST(FontStyle, PacksItsFieldsAsStreamsHoldThemAndIgnoresTheTopBit)
{
    FONTSTYLE style(kWeightBold);
    style.underline = UNDERLINE::Thin;
    style.overline = OVERLINE::ThinWords;
    style.strikeOut = STRIKEOUT::DoubleThin;
    style.script = SCRIPT::Subscript;
    style.effect = EFFECT::SmallCaps;
    // The weight Bold gives 0x1000 and the five other fields fill the bits from 18 upwards,
    // together 0x35440000.
    EXPECT_EQ(style.ToWord(), 0x35441000u);
    // This word differs from the one above in bit 31 alone and compares equal; the next differs in
    // bit 30, which belongs to the style.
    EXPECT_EQ(FONTSTYLE::FromWord(0xB5441000), style);
    EXPECT_NE(FONTSTYLE::FromWord(0x75441000), style);
}

} // namespace
