/*
 * Checks how one paragraph's characters are appended to another, and how the fitted kerning
 * records beside the characters are kept. Appending has to write the look that the source
 * paragraph gave its characters into entries of the target, because entry 0 means a different look
 * there. Two limits can stop it: the length of a paragraph, which gives a message, and the size of
 * the entry table, which makes the call fail. Fitted records exist once CreateFittedKernInfo has
 * run, and they last until they are baked into the style.
 */
#include "support/FormattingTest.h"

#include <control/Messages.h>

using testing::ElementsAre;
using KernInfo = CHARACTERARRAY::KernInfo;

namespace {

using Appending = FormattingTest;

TEST_F(Appending, TakesWhatFitsAndWarnsOfTheRest)
{
    Append(std::u16string(31980, u'a'));
    const CHARACTERARRAY& ten = ParagraphText({u"0123456789"})._Paragraph(0).Characters();
    const HostControl::MessageRecorder user;
    EXPECT_TRUE(m_chars.AppendCharacters(ten, m_attrs));
    // 31980 and twice 10 make exactly 32000, so the limit is reached without a message.
    EXPECT_TRUE(m_chars.AppendCharacters(ten, m_attrs));
    EXPECT_TRUE(user.Messages().empty());

    // The others move down after each removal, so index 0 is a new character every time.
    for (int i = 0; i < 4; ++i)
        m_chars.RemoveAndFree(0);
    EXPECT_TRUE(m_chars.AppendCharacters(ten, m_attrs));
    EXPECT_EQ(m_chars.GetCount(), 32000);
    // There is room for four of the ten, so 0123 follows the 789 of the copy before. Cutting the
    // rest short still counts as success, and the user is told once.
    EXPECT_TRUE(CharsOf(m_paragraph).ends_with(u"7890123"));
    ASSERT_EQ(user.Messages().size(), 1u);
    EXPECT_EQ(user.Messages()[0].text, u"A paragraph cannot hold more than 32000 characters.");
}

TEST_F(Appending, CharactersKeepTheLookThatTheirParagraphGaveThem)
{
    PARAGRAPH& other = ParagraphText({u"xyz"})._Paragraph(0);
    TXT_Attributes& look = other.GetAttributes();
    look.SetTypeNum(kEnglish, HostControl::TypeNumOf(u"EB Garamond"));
    look.SetTypeSize(kEnglish, 777);
    look.SetCharFill(UniformFill(kRed), nullptr);
    other.Characters().ApplyAttributes(1, Sized(888), look);
    other.Characters().SetRTLEnabled(true);
    // Set on the target to show that the newcomers do not pick up its small capitals. Their
    // features must match those of the source.
    m_attrs.SetOpenTypeFeature(Styles::OpenType::smcp, 1, false);

    Append(u"a");
    EXPECT_TRUE(m_chars.AppendCharacters(other.Characters(), m_attrs));
    EXPECT_THAT(Sizes(), ElementsAre(m_baseSize, 777, 888, 777));
    // Entry 0 counts itself and a. The next is shared by x and z, which had the look of their
    // paragraph, and the last belongs to y with its own 888.
    EXPECT_THAT(Counts(), ElementsAre(2, 2, 1));
    EXPECT_EQ(At(3).GetTypeNum(kStored), look.GetTypeNum(kEnglish));
    EXPECT_TRUE(Paints(At(3).GetFill(kStored), kRed));
    EXPECT_EQ(At(3).GetOpenTypeFeatureRecords(), other.GetCharacter(2).GetOpenTypeFeatureRecords());
    EXPECT_TRUE(m_chars.IsRTLEnabled());
}

TEST_F(Appending, StopsWhenTheTableIsFull)
{
    Append(std::u16string(CHARACTERARRAY::kMaxCharInfos - 1, u'a'));
    FillTable();
    EXPECT_FALSE(m_chars.AppendCharacters(ParagraphText({u"xy"})._Paragraph(0).Characters(), m_attrs));
    // The first character still gets in but finds no free entry and falls back on entry 0, which
    // brings that count to 2. The second is not added.
    EXPECT_EQ(m_chars.GetCount(), CHARACTERARRAY::kMaxCharInfos);
    EXPECT_EQ(m_chars.GetCharInfo(0).refCount, 2);
}

class FittedRecords : public FormattingTest
{
protected:
    // Follows the pointer unchecked, so CreateFittedKernInfo must have run before.
    KernInfo& RecordAt(int32_t index) const { return *m_chars.GetFittedKernInfo(At(index)); }
    std::vector<int32_t> Shifts(ShiftPart part) const
    {
        return Each([part](const CHARACTER& character) { return character.GetCharHShift(part, kStored); });
    }
    void Shift(int32_t index, int32_t percent)
    {
        TXT_Attributes record;
        record.SetUseCharHShift(true);
        record.SetCharHShift(percent);
        Apply(record, {index});
    }
};

TEST_F(FittedRecords, ReplaceTheCharactersOwnShiftsAndAreMadeOnce)
{
    Append(u"ab");
    Shift(0, 10);
    Shift(1, 20);
    EXPECT_FALSE(m_chars.GetFittedKernInfo(At(0)));
    m_chars.CreateFittedKernInfo();
    RecordAt(1).hShift = 3;
    m_chars.CreateFittedKernInfo();
    // While records exist they replace the characters' own 10 and 20. The 3 survives the second
    // call, which therefore does not make the records anew.
    EXPECT_THAT(Shifts(ShiftPart::Total), ElementsAre(0, 3));
    EXPECT_FALSE(m_chars.GetFittedKernInfo(m_chars.GetSentinel()));
}

TEST_F(FittedRecords, StayWithTheirCharacters)
{
    Append(u"ab");
    m_chars.CreateFittedKernInfo();
    RecordAt(0) = {.hShift = 1, .pathShift = 11};
    RecordAt(1) = {.hShift = 2, .pathShift = 22};
    Insert(1, {.code = CGlbChar(U'x')});
    m_chars.AppendCharacters(ParagraphText({u"y"})._Paragraph(0).Characters(), m_attrs);
    m_chars.RemoveAndFree(0);
    // The paragraph now holds x, b and y. The inserted x starts with a shift of 0, b has kept its
    // 2 through both moves, and the appended y has 2 as well. The next line shows that x did take
    // the path shift 11 from the character before it.
    EXPECT_THAT(Shifts(ShiftPart::Fitted), ElementsAre(0, 2, 2));
    EXPECT_EQ(RecordAt(0).pathShift, 11);

    std::array<KernInfo, 5> out{};
    // Counted from index 1, two of the three characters are left. A start beyond the end gives 0.
    EXPECT_EQ(m_chars.GetFittedKernInfoRange(out, 1), 2);
    EXPECT_EQ(out[1], RecordAt(1));
    EXPECT_EQ(m_chars.GetFittedKernInfoRange(out, 9), 0);
}

TEST_F(FittedRecords, BakingAddsThemToTheStyle)
{
    Append(u"ab");
    m_chars.CreateFittedKernInfo();
    Apply(Sized(1000000), {0});
    Apply(Sized(0), {1});
    Shift(0, 100);
    RecordAt(0) = {.hShift = 20, .angle = 9};
    RecordAt(1).hShift = 30;
    EXPECT_TRUE(m_chars.BakeFittedKernInfo(m_attrs, 50000));
    EXPECT_FALSE(m_chars.HasFittedKernInfo());
    // The extra 50000 is 5 percent of the size 1000000, so the first shift is 100 + 20 + 5. A size
    // of 0 has no percentage to add, which leaves the second at 30.
    EXPECT_THAT(Shifts(ShiftPart::Style), ElementsAre(125, 30));
    EXPECT_EQ(At(0).GetCharAngle(ShiftPart::Style, kStored), 9);
}

} // namespace
