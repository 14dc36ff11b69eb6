/*
 * Tests how characters are split into runs that are shaped together, and when two characters may
 * also be drawn together. The character array keeps a list of run ends up to date through edits,
 * and the formatter can build the same list from nothing; the edit tests compare the two after
 * each change. The other tests ask the formatter about pairs of characters directly.
 */
#include "format/Formatter.h"
#include "format/FormatterVersions.h"
#include "support/FormattingTest.h"

#include <random>

using QmkTxt::FontProperty;
using testing::ElementsAre;

namespace {

class Runs : public FormattingTest
{
protected:
    std::vector<int32_t> Built() const { return m_formatter.BuildRunEnds(m_chars); }

    // The record is taken by value, so the caller's stays as it was and can be used again in the
    // same table.
    static TXT_Attributes With(TXT_Attributes record, Styles::PropertyKey feature)
    {
        record.SetOpenTypeFeature(feature, 1, false);
        return record;
    }

    const QmkTxt::WFormatter& m_formatter = m_chars.GetFormatter();
};

TEST_F(Runs, EndWhereTheFontChanges)
{
    EXPECT_THAT(Built(), ElementsAre());
    Append(u"abcdefg");
    Apply(InFont(u"Liberation Mono"), {2, 3});
    Apply(Bold(), {4});
    Apply(Filled(kRed), {6});
    // The entries are the last index of each run. The red character 6 stays in one run with 5,
    // since a fill alone does not part a run.
    EXPECT_THAT(Built(), ElementsAre(1, 3, 4, 6));
}

TEST_F(Runs, TheDropCapIsOneWithItsMarks)
{
    Append(u"Abc");
    m_chars.SetCharKind(0, CharKind::DropCap);
    EXPECT_THAT(Built(), ElementsAre(0, 2));

    Insert(1, {.code = CGlbChar(U'\u0301')});
    // The mark joins the cap's run, which now ends at 1 instead of 0; removing it must bring the
    // old ends back.
    EXPECT_THAT(m_chars.GetRunEnds(), ElementsAre(1, 3));
    m_chars.RemoveAndFree(1);
    EXPECT_THAT(m_chars.GetRunEnds(), ElementsAre(0, 2));
}

TEST_F(Runs, AreKeptAsIfBuiltAnewThroughScatteredEdits)
{
    // The first two looks are equal but separate records, so runs have to be compared by content
    // and not by address. The fixed seed makes a failure repeatable.
    const TXT_Attributes looks[] = {Sized(100), Sized(100), Sized(200), Filled(kRed)};
    std::mt19937 random(7);
    for (int edit = 0; edit < 1500; ++edit) {
        const auto below = [&](int32_t limit) { return static_cast<int32_t>(random() % limit); };
        // The chance of a removal is (count + 6) / 24. It is even at 6 characters and certain from
        // 18 on, so the text stays short and edits keep hitting run boundaries.
        if (below(24) < m_chars.GetCount() + 6 && !m_chars.IsEmpty())
            m_chars.RemoveAndFree(below(m_chars.GetCount()));
        else
            Insert(below(m_chars.GetCount() + 1), {.code = CGlbChar(U'a'), .attributes = &looks[below(4)]});
        ASSERT_EQ(m_chars.GetRunEnds(), Built()) << "after edit " << edit;
    }
}

TEST_F(Runs, AreKeptAsIfBuiltAnewWhileTypedAtTheEnd)
{
    const TXT_Attributes looks[] = {Sized(100), Sized(100), Sized(200), Filled(kRed)};
    std::mt19937 random(11);
    for (int paragraph = 0; paragraph < 2; ++paragraph) {
        while (!m_chars.IsEmpty())
            m_chars.RemoveAndFree(0);
        // Appending is tested apart from scattered edits, with a space at each seventh character.
        for (int typed = 0; typed < 300; ++typed) {
            const TXT_Attributes& look = looks[random() % std::size(looks)];
            Insert(m_chars.GetCount(), {.code = CGlbChar(typed % 7 == 0 ? U' ' : U'a'), .attributes = &look});
            // The second paragraph starts with a drop cap, whose run takes in the marks after it. Making it gives up
            // the list, which the next character builds again.
            if (paragraph == 1 && typed == 0) {
                m_chars.SetCharKind(0, CharKind::DropCap);
                continue;
            }
            ASSERT_EQ(m_chars.GetRunEnds(), Built()) << "paragraph " << paragraph << ", character " << typed;
        }
    }
}

TEST_F(Runs, AnEffectSharesOnlyWhenAFeatureOfTheFontDrawsIt)
{
    using Styles::OpenType::smcp, Styles::OpenType::sups;
    const TXT_Attributes plain;
    const TXT_Attributes raised =
        UsingFontProperty(FontProperty::Script, &CharacterStyle::SetScript, SCRIPT::Superscript);
    const TXT_Attributes small = UsingFontProperty(FontProperty::Effect, &CharacterStyle::SetEffect, EFFECT::SmallCaps);
    // An effect that the font does not draw is made by scaling, so it cannot share with plain text
    // or with the font's own form. With neither side drawn by a feature, two superscripts share.
    // In small capitals "Ab" is parted without the feature, as the capital keeps its full size,
    // while "ab" is not.
    const struct
    {
        std::u16string_view family, chars;
        TXT_Attributes first, second;
        bool share;
    } cases[] = {
        {u"EB Garamond", u"12", plain, raised, false},
        {u"EB Garamond", u"12", plain, With(raised, sups), true},
        {u"IPAGothic", u"12", plain, With(raised, sups), false},
        {u"EB Garamond", u"12", raised, With(raised, sups), false},
        {u"IPAGothic", u"12", raised, With(raised, sups), true},
        {u"EB Garamond", u"ab", small, small, true},
        {u"EB Garamond", u"Ab", small, small, false},
        {u"EB Garamond", u"Ab", With(small, smcp), With(small, smcp), true},
        {u"EB Garamond", u"ab", small, With(small, smcp), false},
    };
    for (int row = 0; const auto& [family, chars, first, second, share] : cases) {
        PARAGRAPH& paragraph = ParagraphText({chars})._Paragraph(0);
        CHARACTERARRAY& pair = paragraph.Characters();
        paragraph.GetAttributes().SetTypeNum(kEnglish, HostControl::TypeNumOf(family));
        pair.ApplyAttributes(0, first, paragraph.GetAttributes());
        pair.ApplyAttributes(1, second, paragraph.GetAttributes());
        EXPECT_EQ(m_formatter.CanShareRun({}, pair.GetAt(0), pair.GetAt(1)), share) << "row " << row;
        ++row;

        // A font is asked once for each feature.
        const int64_t fontsMade = HostControl::GetFontActivity().fontsMade;
        EXPECT_EQ(m_formatter.CanShareRun({}, pair.GetAt(0), pair.GetAt(1)), share);
        // The repeated question must be answered without making another font.
        EXPECT_EQ(HostControl::GetFontActivity().fontsMade, fontsMade);
    }
}

TEST_F(Runs, DrawingTogetherAsksMoreThanShapingTogether)
{
    Append(u"abcde");
    Apply(Filled(kRed), {1});
    Apply(UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, UNDERLINE::Thin), {2});
    Apply(With({}, Styles::OpenType::smcp), {3});
    // Colour, underline and the feature leave one run for shaping, though the first two prevent
    // drawing with character 0. The feature is noticed by the stricter check below, which version
    // 15 answers without regard to it.
    EXPECT_THAT(Built(), ElementsAre(4));

    const auto drawnWithFirst = [&](const CHARACTER& other) { return m_formatter.SameRunAttributes({}, At(0), other); };
    EXPECT_THAT(Each(drawnWithFirst), ElementsAre(true, false, false, true, true));
    EXPECT_FALSE(m_formatter.CanShareRunWithFeatures({}, At(0), At(3)));
    EXPECT_TRUE(QmkTxt::WFormatter15(m_text).CanShareRunWithFeatures({}, At(0), At(3)));

    // The fitted kerning records have to be created before one can be fetched. An angle on one
    // character is enough to draw it apart.
    m_chars.CreateFittedKernInfo();
    m_chars.GetFittedKernInfo(At(4))->angle = 5;
    EXPECT_FALSE(drawnWithFirst(At(4)));
}

} // namespace
