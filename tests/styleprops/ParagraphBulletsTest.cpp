/*
 * Writes bullet settings for nine levels into a paragraph's style and reads them back directly,
 * through a parent, through a WTXT_LevelListStyle record and after copying. Level zero lives in
 * the paragraph's own style, while deeper levels get nested substyles when first written. Beside
 * the style, a paragraph keeps fills, outlines and list style objects, and several tests check
 * that these stay in step with it. FillLevels prepares distinct levels, so that a value landing on
 * the wrong level or in the wrong setting shows.
 */
#include "StyleHolders.h"
#include "support/StyleTest.h"

#include <QmkFnt/Font.h>
#include <QmkTxt/LevelStyle.h>
#include <control/Fonts.h>

#include <gmock/gmock.h>

#include <functional>

namespace {

using ParagraphBullets = StyleTest;

using HostControl::TypeNumOf;
using Key = Styles::PropertyKey;

/// Gives every level settings that no other level has.
void FillLevels(ParagraphStyle& paragraph)
{
    paragraph.SetLevelOn(true);
    for (int level = 0; level < 9; ++level) {
        // Settings with two states alternate, and numeric ones start ten apart: an hShift of 27
        // can only come from level 7.
        const bool odd = level % 2 == 1;
        FONTSTYLE style(odd ? kWeightBold : kWeightNormal);
        style.underline = UNDERLINE::Thick;
        style.script = SCRIPT::Subscript;
        paragraph.SetBulletTypeNum(level, TypeNumOf(odd ? u"Times New Roman" : u"Courier New"));
        paragraph.SetBulletTypeStyle(level, style);
        paragraph.SetBulletTypeSize(level, 1000 + level);
        paragraph.SetBulletAngle(level, 10 + level);
        paragraph.SetBulletHShift(level, 20 + level);
        paragraph.SetBulletVShift(level, 30 + level);
        paragraph.SetBulletFirstCharIndent(level, 40 + level);
        paragraph.SetBulletFirstCharIndentIncludesBullet(level, odd);
        paragraph.SetBulletHanging(level, !odd);
        paragraph.SetBulletInheritFont(level, odd);
        paragraph.SetNumberInheritFont(level, !odd);
        paragraph.SetBulletChar(level, CGlbChar(static_cast<char32_t>(U'a' + level)));
        paragraph.SetBulletFormat(level, odd ? u"(\u2022)" : u"\u2022:");
        // The level number serves as the list type, so nine different types are covered; level 4
        // becomes UpperLatin, which a later test relies on.
        paragraph.SetBulletLevelListStyle(level, static_cast<TXT_LevelListType>(level));
        paragraph.SetBulletFill(level, RedFill(static_cast<uint8_t>(level)));
        // Odd levels have an outline and even ones have none, so later tests can use level 3 for
        // one case and level 2 for the other.
        paragraph.SetBulletOutline(level, odd ? OutlineOfWidth(500 + level) : nullptr);
    }
}

TEST_F(ParagraphBullets, LevelsGetSubstylesWhenWrittenAndNeverWhenRead)
{
    BareParagraph paragraph;
    EXPECT_EQ(paragraph.GetBulletAngle(5), 0);
    // Unset levels answer with the default of their own depth: level 5 is the third in its cycle
    // of three bullets, hence ▪.
    EXPECT_EQ(paragraph.GetBulletCharProp(5), CGlbChar(U'\u25AA'));
    EXPECT_EQ(paragraph.GetBulletFont(5), u"Arial");
    paragraph.GetLevelListStyle();
    // None of the reads above may leave an entry in the style, or the paragraph would seem to
    // override its parent.
    EXPECT_FALSE(paragraph.style.HasOwnProperties());

    // Level zero is stored directly on the paragraph's style, so no "levels" substyle may appear.
    paragraph.SetBulletAngle(0, 20);
    EXPECT_EQ(paragraph.style.GetProperty(Key(u"bulletAngle")).Get<int32_t>(), 20);
    EXPECT_EQ(paragraph.style.GetSubstyle(Key(u"levels")), nullptr);

    paragraph.SetBulletAngle(5, 30);
    // Deeper levels take two steps, first "levels" and then "level5". The category names differ
    // from the keys: "levelList" and "levelStyle5".
    const Styles::Style* levels = paragraph.style.GetSubstyle(Key(u"levels"));
    ASSERT_NE(levels, nullptr);
    EXPECT_EQ(levels->GetCategoryName(), Key(u"levelList"));
    const Styles::Style* level = levels->GetSubstyle(Key(u"level5"));
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->GetCategoryName(), Key(u"levelStyle5"));
    EXPECT_EQ(level->GetProperty(Key(u"bulletAngle")).Get<int32_t>(), 30);
    EXPECT_EQ(paragraph.GetBulletAngle(4), 0);
}

TEST_F(ParagraphBullets, AChildInheritsWhatItDoesNotWriteAndLeavesItsParentAlone)
{
    BareParagraph parent;
    parent.SetBulletAngle(3, 30);
    parent.SetBulletTypeSize(3, 500);
    BareParagraph child;
    child.SetAppliedParagraphStyle(&parent.style, nullptr, false);
    EXPECT_EQ(child.GetBulletAngle(3), 30);

    // This gives the child a level 3 of its own, yet the angle and size that it does not hold must
    // still come from the parent's level 3.
    child.SetBulletHShift(3, 7);
    child.SetBulletEffect(3, EFFECT::AllCaps);
    EXPECT_EQ(child.GetBulletAngle(3), 30);
    EXPECT_EQ(child.GetBulletTypeSizeProp(3), 500);
    EXPECT_EQ(parent.GetBulletHShift(3), 0);
    EXPECT_EQ(parent.GetBulletEffect(3), EFFECT::None);
    EXPECT_TRUE(child.DoesOverrideLevelListStyleProperty(3, Paragraph_BulletHShift));
    EXPECT_FALSE(child.DoesOverrideLevelListStyleProperty(3, Paragraph_BulletAngle));
}

TEST_F(ParagraphBullets, TheParagraphsLevelIsInRangeHoweverItWasStored)
{
    for (const auto& [given, level] : {std::pair{12, 8}, {-1, 0}, {3, 3}}) {
        BareParagraph paragraph;
        // Two ways in are tried: this setter limits the value as it stores it, so 12 is stored as
        // 8.
        paragraph.SetLevelIndent(given);
        EXPECT_EQ(QmkTxt::GetValue(paragraph.style, Paragraph_LevelIndent), level);
        // Written past the setter, the raw value stays in the style, so the getter has to limit it
        // on reading.
        SetLongStyleProperty(paragraph.style, Paragraph_LevelIndent, given);
        EXPECT_EQ(paragraph.GetLevelIndent(), level);
    }
}

TEST_F(ParagraphBullets, TheCumulativeIndentSumsTheLevelsAbove)
{
    BareParagraph paragraph;
    FillLevels(paragraph);
    // The paragraph's own level is left out: level 0 gives nothing, and level 3 gives 123 without
    // its own 43.
    EXPECT_EQ(paragraph.GetBulletFirstCharIndentCummulative(0), 0);
    EXPECT_EQ(paragraph.GetBulletFirstCharIndentCummulative(3), 40 + 41 + 42);
}

TEST_F(ParagraphBullets, TheListStyleObjectFollowsTheNumbering)
{
    BareParagraph paragraph;
    // Two reads must return the same object, so it is kept between calls instead of being built
    // anew.
    EXPECT_EQ(paragraph.GetBulletLevelListStyle(2), paragraph.GetBulletLevelListStyle(2));
    paragraph.SetBulletLevelListStyle(2, TXT_LevelListType::Hebrew);
    EXPECT_EQ(paragraph.GetBulletLevelListStyle(2)->GetLevelListType(), TXT_LevelListType::Hebrew);

    // The paragraph is handed the very object it keeps, so the setter must not discard it before
    // the type has been taken from it.
    paragraph.SetBulletLevelListStyle(2, paragraph.GetBulletLevelListStyle(2));
    EXPECT_EQ(paragraph.GetBulletLevelListStyle(2)->GetLevelListType(), TXT_LevelListType::Hebrew);

    // Null removes the local value, after which the default type, Bullet, applies again.
    paragraph.SetBulletLevelListStyle(2, nullptr);
    EXPECT_FALSE(paragraph.DoesOverrideLevelListStyleProperty(2, Paragraph_BulletNumberStyle));
    EXPECT_EQ(paragraph.GetBulletLevelListStyle(2)->GetLevelListType(), TXT_LevelListType::Bullet);
}

TEST_F(ParagraphBullets, AFontIsStoredByNameAndFoundAgain)
{
    BareParagraph paragraph;
    for (const char16_t* name : {u"Courier New", u"Times New Roman"}) {
        const int typeNum = TypeNumOf(name);
        paragraph.SetBulletTypeNum(1, typeNum);
        EXPECT_EQ(paragraph.GetBulletTypeNumProp(1), typeNum);
        // With the remembered font number gone, the number has to be found again from the stored
        // name.
        paragraph.ClearCache(1);
        EXPECT_EQ(paragraph.GetBulletTypeNumProp(1), typeNum);

        const auto font = INVKFONT::Create(typeNum, FONTSTYLE(kWeightNormal));
        EXPECT_EQ(paragraph.GetBulletFont(1), name);
        EXPECT_EQ(paragraph.GetBulletFontTechnology(1), font->GetTechnology());
        EXPECT_EQ(paragraph.GetBulletFontVersion(1), font->GetVersion());
    }

    // A number that belongs to no font leaves the previous name in place.
    paragraph.SetBulletTypeNum(1, 987654);
    EXPECT_EQ(paragraph.GetBulletFont(1), u"Times New Roman");
    paragraph.SetBulletWeight(1, 0);
    EXPECT_EQ(paragraph.GetBulletFontTechnology(1), FONTTECH::Any);
    EXPECT_EQ(paragraph.GetBulletFontVersion(1), u"");
}

TEST_F(ParagraphBullets, AllNineLevelsSurviveTheRecord)
{
    BareParagraph source;
    FillLevels(source);
    const WTXT_LevelListStyle record = source.GetLevelListStyle();
    // Level 7 is odd and hence bold Times New Roman; its shifts and angle are 30 + 7, 20 + 7 and
    // 10 + 7.
    const WTXT_LevelStyle& seventh = record.GetLevelStyle(7);
    EXPECT_EQ(seventh.GetKernInfo(), (TXT_KernInfo{.vShift = 37, .hShift = 27, .angle = 17}));
    EXPECT_EQ(seventh.GetFontInfo().typeNum, TypeNumOf(u"Times New Roman"));
    // The record points at the paragraph's own fill and makes no copy, so the paragraph has to
    // outlive its use.
    EXPECT_EQ(seventh.GetFillHandle(), source.GetBulletFill(7));

    BareParagraph target;
    EXPECT_FALSE(target.DoesOverrideLevelListStyle());
    target.SetLevelListStyle(record);
    EXPECT_EQ(target.style, source.style);
    EXPECT_TRUE(target.IsLevelListStyleEqual(source));
    EXPECT_TRUE(target.DoesOverrideLevelListStyle());
    // Writing the record gives the target a fill handle of its own, so it no longer depends on the
    // source.
    EXPECT_NE(target.GetBulletFill(7), source.GetBulletFill(7));

    // The record does not carry this setting: reading gives 0, and writing a record back leaves
    // the stored true untouched.
    target.SetBulletMultiColor(4, true);
    EXPECT_EQ(target.GetLevelListStyle().GetLevelStyle(4).GetMultiColor(), 0);
    target.SetLevelListStyle(record);
    EXPECT_TRUE(target.GetBulletMultiColor(4));
}

TEST_F(ParagraphBullets, ARecordMayLendOneLevelsFillToAnother)
{
    BareParagraph paragraph;
    paragraph.SetBulletFill(0, RedFill());
    WTXT_LevelListStyle record = paragraph.GetLevelListStyle();
    // Level 8 now borrows the fill that the same paragraph holds for level 0. Writing the record
    // replaces level 0 along the way, so the borrowed fill must survive until level 8 has been
    // written.
    record.GetLevelStyle(8).SetFillHandle(record.GetLevelStyle(0).GetFillHandle());
    paragraph.SetLevelListStyle(record);
    EXPECT_TRUE(paragraph.GetBulletFill(8)->SameContentsAs(*RedFill()));
}

TEST_F(ParagraphBullets, ClearedAndDefaultLevels)
{
    BareParagraph paragraph;
    FillLevels(paragraph);
    // Clearing is not a return to the defaults: it leaves no bullet character and an empty format,
    // whereas the defaults further down bring back • and an indent of 63500.
    paragraph.ClearLevelListStyle();
    EXPECT_FALSE(paragraph.GetLevelOn());
    EXPECT_EQ(paragraph.GetBulletCharProp(3), GLBCHAR_NULL);
    EXPECT_EQ(paragraph.GetBulletFormat(3), u"");
    EXPECT_FALSE(paragraph.UseBulletFill(3));
    EXPECT_TRUE(paragraph.GetNumberInheritFont(3));

    paragraph.SetLevelListStyleToDefaults();
    EXPECT_TRUE(paragraph.GetBulletInheritFont(0));
    EXPECT_FALSE(paragraph.GetBulletInheritFont(1));
    // The three bullets repeat, so level 3 is round again, like level 0.
    EXPECT_EQ(paragraph.GetBulletCharProp(3), CGlbChar(U'\u2022'));
    EXPECT_EQ(paragraph.GetBulletFirstCharIndent(3), 63500);
}

TEST_F(ParagraphBullets, CopiedLevelsAreEqualUntilAnySettingChanges)
{
    BareParagraph source;
    FillLevels(source);
    // Records leave this setting out, so a copy made by way of a record would lose it.
    source.SetBulletMultiColor(4, true);
    // The level a paragraph stands on is not part of its list style; the copies below must stay on
    // level 0.
    source.SetLevelIndent(2);
    // Copying onto itself must not clear the levels before they are read; the assertion below
    // confirms that level 4 is still there.
    source.CopyLevelListStyleFrom(source);
    ASSERT_EQ(source.GetBulletLevelListStyle(4)->GetLevelListType(), TXT_LevelListType::UpperLatin);

    using P = BareParagraph&;
    // Makes an outline with the same contents in a new reference-counted object. Outlines count as
    // equal only when they share that object, whereas fills are compared by their contents.
    const auto separateOutline = [&] {
        const PLM_OUTLINE& same = *source.GetBulletOutline(3)->GetPLMOutline();
        return std::make_shared<WOutlineHandle>(std::make_shared<WRefCountOutline>(same));
    };
    // The flag says whether the copy still equals the source. Switching the list off does not
    // count, and a new fill with the same red, RedFill(3), makes no difference, while RedFill(4)
    // does.
    const std::pair<std::function<void(P)>, bool> changes[] = {
        {[](P p) { p.SetLevelOn(false); }, true},
        {[](P p) { p.SetBulletFill(3, RedFill(3)); }, true},
        {[](P p) { p.SetBulletFill(3, RedFill(4)); }, false},
        {[](P p) { p.SetBulletFill(3, nullptr); }, false},
        {[&](P p) { p.SetBulletOutline(3, separateOutline()); }, false},
        {[](P p) { p.SetBulletAngle(8, 0); }, false},
        {[](P p) { p.SetBulletMultiColor(4, false); }, false},
        {[](P p) { p.SetBulletFormat(0, u"-"); }, false},
        {[](P p) { p.SetBulletTypeNum(2, TypeNumOf(u"Arial")); }, false},
        {[](P p) { p.SetBulletTypeSize(2, 1); }, false},
        {[](P p) { p.SetBulletOverline(2, OVERLINE::Thin); }, false},
        {[](P p) { p.SetBulletInheritFont(2, true); }, false},
        {[](P p) { p.SetNumberInheritFont(2, false); }, false},
        {[](P p) { p.SetBulletLevelListStyle(2, TXT_LevelListType::Legal); }, false},
    };
    for (const auto& change : changes) {
        BareParagraph copy;
        copy.CopyLevelListStyleFrom(source);
        // Without equality beforehand, an unequal result after the change would prove nothing.
        ASSERT_TRUE(copy.IsLevelListStyleEqual(source));
        EXPECT_EQ(copy.GetLevelIndent(), 0);
        change.first(copy);
        EXPECT_EQ(copy.IsLevelListStyleEqual(source), change.second) << "change " << &change - changes;
    }
}

TEST_F(ParagraphBullets, LevelsThatHoldTheSameDifferByWhatTheirStylesetsInherit)
{
    BareParagraph named;
    BareParagraph otherNamed;
    named.SetBulletAngle(3, 5);
    otherNamed.SetBulletAngle(3, 6);

    BareParagraph paragraph;
    BareParagraph other;
    // The difference sits in the parents of the stylesets, 5 against 6, while both paragraphs hold
    // the same local shift on level 3. Comparing just the local values would wrongly call them
    // equal.
    paragraph.styleset.SetParent(&named.styleset);
    other.styleset.SetParent(&otherNamed.styleset);
    for (BareParagraph* each : {&paragraph, &other})
        each->SetBulletHShift(3, 1);
    ASSERT_EQ(paragraph.GetBulletAngle(3), 5);
    ASSERT_EQ(other.GetBulletAngle(3), 6);
    EXPECT_FALSE(paragraph.IsLevelListStyleEqual(other));

    // With a common parent the inherited angle agrees too, and nothing local had to change.
    other.styleset.SetParent(&named.styleset);
    EXPECT_TRUE(paragraph.IsLevelListStyleEqual(other));
}

TEST_F(ParagraphBullets, HandlesAreRebuiltFromTheStyleOnlyWithASheet)
{
    BareParagraph source;
    FillLevels(source);
    BareParagraph paragraph;
    // Without a sheet the properties are taken over but no fill handle is built, so the fill does
    // not count as used.
    paragraph.SetParagraphStyle(source.style, nullptr);
    EXPECT_FALSE(paragraph.UseBulletFill(3));

    BvnFOM::FOMStyleSheet sheet;
    // With a sheet the handles are built, and the paragraph equals its source.
    paragraph.SetParagraphStyle(source.style, &sheet);
    EXPECT_TRUE(paragraph.IsLevelListStyleEqual(source));
    // FillLevels gave level 2 a null outline, so none is in use yet; the rebuild with true as its
    // second argument is what brings one in.
    EXPECT_FALSE(paragraph.UseBulletOutline(2));
    paragraph.BuildParagraphDependentMembersFromStyle(&sheet, true);
    EXPECT_TRUE(paragraph.UseBulletOutline(2));
}

} // namespace
