/*
 * Checks how a stored bullet font name, style, technology and version lead to a type number.
 * MatchBulletFontFace weighs one face against the wanted key and files it in the BulletFontSearch
 * as exact or as fallback, while FindBulletFontTypeNum gives the final number for a name. Expected
 * numbers are looked up at run time, so the tests compare with the faces the host really offers.
 * The host's enumeration counter shows whether an answer was found without listing fonts again.
 */
#include "styleprops/BulletFontFace.h"

#include <QmkFnt/Font.h>
#include <control/Fonts.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <thread>

using HostControl::TypeNumOf;

namespace {

constexpr FONTSTYLE kNormal(kWeightNormal);

int64_t Enumerations()
{
    return HostControl::GetFontActivity().enumerations;
}

TEST(BulletFontFace, AStoredNameFindsItsFaceOrAFallback)
{
    // The two absent names end differently: this one gets the face that the family look-up puts in
    // its place, the other gets Arial.
    const int missing = NVKGetFaceFromFamily(u"Bullets Not Installed", ANSI_CHARSET)->typeNum;
    const struct
    {
        std::u16string_view name;
        uint32_t weight;
        int expected;
    } cases[] = {
        {u"wingdings", kWeightNormal, TypeNumOf(u"Wingdings", SYMBOL_CHARSET)},
        {u"IPAGothic", kWeightBold, TypeNumOf(u"IPAGothic")},
        {u"Bullets Not Installed", kWeightNormal, missing},
        {u"Bullets Never Heard Of", kWeightNormal, TypeNumOf(u"Arial")},
    };
    for (const auto& [name, weight, expected] : cases)
        EXPECT_EQ(FindBulletFontTypeNum(name, FONTSTYLE(weight), FONTTECH::Any, u""), expected);
}

TEST(BulletFontFace, AMatchIsExactOnlyWhenWeightTechnologyAndVersionAgree)
{
    const NVKFACE face = NVKGetFace(TypeNumOf(u"EB Garamond")).value();
    const std::u16string version = face.GetNVKFont(kWeightNormal)->GetVersion();
    const struct
    {
        BulletFontFaceKey wanted;
        bool exact;
    } cases[] = {
        {{u"eb garamond", kNormal, FONTTECH::PostScript, version}, true},
        {{u"EB Garamond", FONTSTYLE(kWeightBold)}, true},
        {{u"EB Garamond", FONTSTYLE(kWeightThin)}, false},
        {{u"EB Garamond", kNormal, FONTTECH::TrueType}, false},
        {{u"EB Garamond", kNormal, FONTTECH::Any, u"Version 99"}, false},
        {{u"Arial", kNormal}, false},
    };
    for (const auto& [wanted, exact] : cases) {
        BulletFontSearch search{wanted};
        // False comes back with an exact match. Wanting bold is still exact although the match
        // reports the normal style, whereas thin, TrueType, another version or another name leaves
        // the face as a fallback.
        EXPECT_EQ(MatchBulletFontFace(face, search), !exact);
        const BulletFontMatch match = (exact ? search.exact : search.fallback).value();
        EXPECT_EQ(match.typeNum, face.typeNum);
        EXPECT_EQ(match.style, kNormal);
    }
}

TEST(BulletFontFace, AFaceWithoutWeightsIsNoFallback)
{
    // The names agree, so it is the lack of weights that keeps this face out of the fallback.
    BulletFontSearch search{{u"Empty", kNormal}};
    EXPECT_TRUE(MatchBulletFontFace({.typeNum = TypeNumOf(u"Arial"), .name = u"Empty"}, search));
    EXPECT_FALSE(search.fallback);
}

TEST(BulletFontFace, ASecondLookUpDoesNotEnumerateWhateverItsTopStyleBit)
{
    // This look-up may enumerate, so it has to come before the counter is read.
    const int typeNum = FindBulletFontTypeNum(u"Courier New", kNormal, FONTTECH::TrueType, u"");
    const int64_t before = Enumerations();

    FONTSTYLE flagged = kNormal;
    flagged.reserved = 1;
    EXPECT_EQ(FindBulletFontTypeNum(u"Courier New", kNormal, FONTTECH::TrueType, u""), typeNum);
    EXPECT_EQ(FindBulletFontTypeNum(u"Courier New", flagged, FONTTECH::TrueType, u""), typeNum);
    EXPECT_EQ(Enumerations(), before);
}

TEST(BulletFontFace, ConcurrentLookUpsAgree)
{
    std::vector<int> found(8);
    {
        // The vector of threads joins them at the end of this block, so every result is written
        // before it is compared.
        std::vector<std::jthread> threads;
        for (int& typeNum : found)
            threads.emplace_back([&] { typeNum = FindBulletFontTypeNum(u"inter", kNormal, FONTTECH::Any, u""); });
    }
    EXPECT_THAT(found, testing::Each(TypeNumOf(u"Inter")));
}

} // namespace
