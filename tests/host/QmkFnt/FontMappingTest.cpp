/*
 * Turns stored font descriptions into type numbers through a mapping session, and looks up
 * embedded fonts by their description. Map opens a session, adds each stored font, runs the
 * mapping, reads the answers by key and closes the session again. The tests compare those answers
 * with what TypeNumOf and NVKGetFace say outside the session. A ScopedFontMapping changes
 * numbering, hides families or forces a failure from its creation on, so a test that needs an old
 * number has to take it first.
 */
#include <QmkFnt/EmbeddedFonts.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/FontMapping.h>
#include <control/Document.h>
#include <control/Fonts.h>

#include <gtest/gtest.h>

using HostControl::TypeNumOf;
using namespace std::literals;

namespace {

/// A font as a document stores it: by name, character set and style.
struct StoredFont
{
    std::u16string name;
    uint8_t charSet = ANSI_CHARSET;
    FONTSTYLE style{kWeightNormal};
    std::u16string secondName;
};

// What NVKGetFontMapping wrote for one key. A key without a mapping becomes nullopt in the results
// of Map, so the zero defaults are not mistaken for an answer.
struct Mapped
{
    int typeNum = 0;
    FONTSTYLE style{};
};

// Results stand in the order of the fonts given, as keys are gathered and read back in that order.
// The optional outputs receive the number of replaced fonts and the return value of NVKMapFontsEx.
// Only one session can be open, so each path through here has to reach NVKEndMapFonts, or the next
// call would get no session.
std::vector<std::optional<Mapped>> Map(const std::vector<StoredFont>& fonts, int* replaced = nullptr,
                                       uint32_t* result = nullptr)
{
    std::vector<FONTMAPINFO>* mapping = NVKBeginMapFonts();
    EXPECT_NE(mapping, nullptr);
    // The refused second begin must leave the first session usable, since the calls below go on
    // with it.
    EXPECT_EQ(NVKBeginMapFonts(), nullptr) << "one mapping at a time";
    std::vector<uint32_t> keys;
    for (const StoredFont& font : fonts)
        keys.push_back(NVKAddFontInfoToBeMapped(mapping, font.name, font.charSet, font.style, {}, font.secondName,
                                                FONTTECH::Any,
                                                nullptr, nullptr));
    const uint32_t mapped = NVKMapFontsEx(mapping, NVKGetDefaultReplaceFontsMode(1), nullptr, replaced, 1, 2);
    if (result)
        *result = mapped;
    std::vector<std::optional<Mapped>> results;
    // NVKGetFontMapping needs the open session, so the answers are copied out before
    // NVKEndMapFonts gets it.
    for (uint32_t key : keys) {
        Mapped font;
        results.push_back(NVKGetFontMapping(mapping, key, &font.typeNum, &font.style) ? std::optional(font)
                                                                                      : std::nullopt);
    }
    NVKEndMapFonts(mapping);
    return results;
}

// A number without a face gives a readable text, so that a comparison fails with a message instead
// of reading an empty optional.
std::u16string NameOf(int typeNum)
{
    const std::optional<NVKFACE> face = NVKGetFace(typeNum);
    return face ? face->name : u"(none)";
}

} // namespace

TEST(FontMapping, FindsFontsByNameAndStyleUnderOtherNumbers)
{
    // Both numbers are taken before the shift and play the part of numbers from an earlier run.
    // After it, the same fonts must be found under different ones.
    const int arial = TypeNumOf(u"Arial");
    const int courierGreek = TypeNumOf(u"Courier New", GREEK_CHARSET);
    const HostControl::ScopedFontMapping elsewhere({.numberShift = 3});
    EXPECT_NE(NameOf(arial), u"Arial") << "the old number means something else now";

    // A weight shifted left by one bit is its italic form, so this asks for bold italic. Together
    // with the underline it has to come back unchanged.
    FONTSTYLE boldItalic(kWeightBold << 1);
    boldItalic.underline = UNDERLINE::Thin;
    int replaced = -1;
    // Three ways to ask: a name in lower case, a name with a character set other than ANSI, and a
    // name with a null inside. The s suffix keeps the null and the text behind it in the string,
    // and the lookup must stop at the null.
    const auto mapped = Map({{u"arial", ANSI_CHARSET, boldItalic},
                             {u"Courier New", GREEK_CHARSET},
                             {u"Times New Roman\0junk"s, ANSI_CHARSET}},
                            &replaced);
    ASSERT_TRUE(mapped[0] && mapped[1] && mapped[2]);
    EXPECT_EQ(NameOf(mapped[0]->typeNum), u"Arial");
    EXPECT_NE(mapped[0]->typeNum, arial);
    EXPECT_EQ(mapped[0]->style.ToWord(), boldItalic.ToWord());
    EXPECT_EQ(NVKGetCharSet(mapped[1]->typeNum), GREEK_CHARSET);
    EXPECT_EQ(NameOf(mapped[1]->typeNum), u"Courier New");
    EXPECT_NE(mapped[1]->typeNum, courierGreek);
    EXPECT_EQ(NameOf(mapped[2]->typeNum), u"Times New Roman");
    EXPECT_EQ(replaced, 0);
    EXPECT_EQ(NVKGetDefaultFontNum(), TypeNumOf(u"Arial")) << "the defaults keep their faces";
}

TEST(FontMapping, ReplacesMissingAndHiddenFamiliesWithTheDefault)
{
    // The name is given in capitals and still hides Courier New, so hiding ignores case.
    const HostControl::ScopedFontMapping elsewhere({.hiddenFamilies = {u"COURIER NEW"}});
    int replaced = 0;
    uint32_t result = 0;
    FONTSTYLE bold(kWeightBold);
    const auto mapped = Map({{u"Courier New", ANSI_CHARSET, bold}, {u"No Such Family"}, {u"Times New Roman"}},
                            &replaced, &result);
    // A replaced font still counts as mapped: the call returns 3 for three fonts, although two of
    // them got the default.
    EXPECT_EQ(result, 3u);
    EXPECT_EQ(replaced, 2);
    ASSERT_TRUE(mapped[0] && mapped[1]);
    EXPECT_EQ(mapped[0]->typeNum, NVKGetDefaultFontNum());
    // A replacement changes the family and keeps the weight that was asked for.
    EXPECT_EQ(mapped[0]->style.weight, kWeightBold);
    EXPECT_EQ(mapped[1]->typeNum, NVKGetDefaultFontNum());
    EXPECT_EQ(NameOf(mapped[2]->typeNum), u"Times New Roman");
    // Outside mappings the family is still there.
    EXPECT_EQ(NameOf(TypeNumOf(u"Courier New")), u"Courier New");
}

TEST(FontMapping, FallsBackOnTheNameOfTheFamilyThatShowedTheFace)
{
    const std::optional<NVKFACE> arial = NVKGetFace(TypeNumOf(u"Arial"));
    ASSERT_TRUE(arial);
    EXPECT_EQ(arial->secondName, u"Liberation Sans");

    // Starting from -1 shows that the mapping itself wrote the 0. A font found by its second name
    // is not counted as replaced.
    int replaced = -1;
    const auto mapped = Map({{u"Arial Of Another Machine", ANSI_CHARSET, FONTSTYLE(kWeightNormal), arial->secondName}},
                            &replaced);
    ASSERT_TRUE(mapped[0]);
    EXPECT_EQ(NameOf(mapped[0]->typeNum), u"Liberation Sans");
    EXPECT_EQ(replaced, 0);
}

// "Liberation Sa" has 13 characters, far from the 31 of a cut name, so it is taken as a full name,
// matches no family and gets the default.
TEST(FontMapping, FindsNamesThatDocumentsCut)
{
    // No pinned family has a name of 31 characters or more, so a cut name stands for one that begins with it.
    const auto mapped = Map({{u"Liberation Sans"}, {u"Liberation Sa"}});
    ASSERT_TRUE(mapped[0] && mapped[1]);
    EXPECT_EQ(NameOf(mapped[0]->typeNum), u"Liberation Sans");
    EXPECT_EQ(mapped[1]->typeNum, NVKGetDefaultFontNum()) << "only a name of the cut length is a prefix";
}

TEST(FontMapping, FailsWhenTold)
{
    // The failure strikes the mapping step alone: Map still expects the session to open, and each
    // key then has no answer.
    const HostControl::ScopedFontMapping failing({.failMapping = true});
    uint32_t result = 0;
    const auto mapped = Map({{u"Arial"}}, nullptr, &result);
    EXPECT_EQ(result, kFontMappingFailed);
    EXPECT_FALSE(mapped[0]);
    EXPECT_EQ(NVKGetFontMapping(nullptr, 1, nullptr, nullptr), false);
}

TEST(FontMapping, DescribesFacesFromTheirFonts)
{
    const std::optional<PANOSE> panose = NVKGetPanoseNumber(TypeNumOf(u"Arial"));
    ASSERT_TRUE(panose);
    EXPECT_EQ((*panose)[0], 2) << "a Latin text face";
    EXPECT_FALSE(NVKGetPanoseNumber(HostControl::kUnknownTypeNum));
    // The PostScript name is that of the face which really draws Arial, hence Liberation Sans.
    EXPECT_EQ(NVKGetPostScriptFaceName(TypeNumOf(u"Arial"), FONTSTYLE(kWeightBold)), u"LiberationSans-Bold");
    EXPECT_EQ(WFontNameScriptCharSet::MapFontCharsetToFontScript(u"arial", HEBREW_CHARSET), u"Arial");
    EXPECT_FALSE(WFontNameScriptCharSet::MapFontCharsetToFontScript(u"IPAGothic", HEBREW_CHARSET));
}

TEST(EmbeddedFonts, AreFoundWhileTheirRegistrationLives)
{
    const HostControl::Document doc;
    const EmbeddedFontDescriptor bold{.faceName = u"Arial", .weight = kWeightBold, .charSet = ANSI_CHARSET};
    EXPECT_EQ(NVKRetrieveEmbeddedFontHandle(&doc, bold), nullptr);
    {
        // The returned object holds the registration. When it goes out of scope at the end of this
        // block, the lookups below find nothing again.
        const auto embedded = HostControl::EmbedFont(&doc, bold, kEmbeddingPreviewAndPrint);
        // The case of the name, and a technology and version that the registered descriptor leaves
        // at their defaults, do not prevent a match.
        EmbeddedFontDescriptor asked = bold;
        asked.faceName = u"ARIAL";
        asked.technology = FONTTECH::TrueType;
        asked.version = u"Version 2.1";
        EXPECT_EQ(NVKRetrieveEmbeddedFontHandle(&doc, asked), embedded);
        EXPECT_EQ(NVKGetEmbeddedFontPermissions(&doc, u"Arial", ANSI_CHARSET, kWeightBold, FONTTECH::TrueType, u""),
                  kEmbeddingPreviewAndPrint);
        asked.weight = kWeightBold << 1;
        EXPECT_EQ(NVKRetrieveEmbeddedFontHandle(&doc, asked), nullptr) << "the italic is another font";
        EXPECT_EQ(NVKRetrieveEmbeddedFontHandle(nullptr, bold), nullptr) << "another document";
    }
    EXPECT_EQ(NVKRetrieveEmbeddedFontHandle(&doc, bold), nullptr);
    EXPECT_EQ(NVKGetEmbeddedFontPermissions(&doc, u"Arial", ANSI_CHARSET, kWeightBold, FONTTECH::Any, u""),
              kEmbeddingUnknown);
}
