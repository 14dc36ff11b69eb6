/*
 * Checks what a text hands out as plain characters: the whole text, a segment, a short sample and
 * a word count. The tests build a text, let it write into an array and compare the characters up
 * to the terminator. The fixture's buffer starts zero-filled, so a lone mark put in its first cell
 * reads back as a one-character string, and a refused call shows that it wrote nothing by leaving
 * that mark in place.
 */
#include "support/TextTest.h"

namespace {

GlbString Chars(std::u16string_view text)
{
    return CGlbChar::WStrToGlbStr(text);
}

std::u16string UpToTerminator(const CGlbChar* chars)
{
    return CGlbChar::GlbStrToWStr(CGlbChar::View(chars));
}

class Extraction : public TextTest
{
protected:
    std::u16string Copied() const { return UpToTerminator(buffer.data()); }

    std::array<CGlbChar, 32> buffer{};
};

// Of "*ab" and "c#d@e" the three marked characters drop out, leaving ab and cde; with the
// paragraph break at index 2 that makes 6.
TEST_F(Extraction, TheWholeTextLeavesOutBulletsFieldsAndGraphics)
{
    TextImp& text = ParagraphText({u"*ab", u"c#d@e"});
    text._Character({0, 0}).SetKind(CharKind::Bullet);
    text._Character({1, 1}).SetKind(CharKind::FieldMarker);
    text._Character({1, 3}).SetKind(CharKind::EmbeddedGraphic);

    CGlbChar* chars = nullptr;
    EXPECT_EQ(text.GetText(chars), 6);
    // GetText hands over the array, so the caller has to release it with delete[].
    const std::unique_ptr<CGlbChar[]> owner(chars);
    GlbString expected = Chars(u"ab cde");
    expected[2] = NEWPARAG;
    EXPECT_TRUE(std::ranges::equal(CGlbChar::View(chars), expected));
    // The index counts the characters that remain: c, d and e are 0, 1 and 2, although e is stored
    // at 4.
    EXPECT_EQ(text.GetGlbChar(1, 2), CGlbChar(U'e'));
    EXPECT_EQ(text.GetParagraphText(chars, 2), -1);
}

TEST_F(Extraction, ATextWithoutParagraphsGivesATerminatorAlone)
{
    CGlbChar* chars = nullptr;
    EXPECT_EQ(Keep(CreateTEXT(m_info, nullptr, /*artistic=*/true)).GetText(chars), 0);
    const std::unique_ptr<CGlbChar[]> owner(chars);
    EXPECT_TRUE(chars[0].IsNull());
}

TEST_F(Extraction, ASegmentTellsWhyItEnded)
{
    const TextImp& text = ParagraphText({u"", u"abcd"});
    // Both ends of the range are included, so 1 to 2 gives bc. An end of 7 lies past abcd, yet bcd
    // is still delivered. Three cells hold two characters and the terminator; one cell holds the
    // terminator alone and reports MoreFollows, not BufferFull.
    const struct
    {
        size_t size;
        int32_t last;
        std::u16string chars;
        TXT_RESULT result;
    } cases[] = {
        {9, 2, u"bc", TXT_RESULT::MoreFollows},
        {9, 7, u"bcd", TXT_RESULT::NotSupported},
        {3, 3, u"bc", TXT_RESULT::BufferFull},
        {1, 3, u"", TXT_RESULT::MoreFollows},
    };
    for (const auto& [size, last, chars, result] : cases) {
        EXPECT_EQ(text.GetTextSegment(std::span(buffer).first(size), {.characters = {1, last}}).result, result);
        EXPECT_EQ(Copied(), chars);
    }
}

TEST_F(Extraction, ANormalizedSegmentHasPlainDashes)
{
    TextImp& text = ParagraphText({u"a"});
    text._Paragraph(0).InsertChar(1, {.code = GLBCHAR_NONBREAKHYPHEN, .language = CGlbLang("ENU")}, Reshape::Later);
    text.GetTextSegment(buffer, {.characters = {0, 1}});
    EXPECT_EQ(buffer[1], GLBCHAR_NONBREAKHYPHEN);
    text.GetTextSegment(buffer, {.characters = {0, 1}, .normalize = true});
    EXPECT_EQ(buffer[1], GLBCHAR_NORM_DASH);
}

TEST_F(Extraction, ABufferWithoutRoomIsLeftAlone)
{
    TextImp& text = ParagraphText({u"abc"});
    buffer[0] = CGlbChar(U'!');
    const std::span<CGlbChar> none = std::span(buffer).first(0);
    text.GetTextSegment(none, {.characters = {0, 2}});
    text.GetTextSample(none, TXT_SampleRequest{});
    text.GetTextSample(none, TXT_SampleOptions{});
    EXPECT_EQ(Copied(), u"!");
}

TEST_F(Extraction, ARefusedSampleOrSegmentWritesNothing)
{
    buffer[0] = CGlbChar(U'!');
    TextImp& empty = Keep(CreateTEXT(m_info, nullptr, /*artistic=*/true));
    EXPECT_EQ(empty.GetTextSample(buffer, TXT_SampleOptions{}), 0);
    EXPECT_EQ(empty.GetTextSample(buffer, TXT_SampleRequest{}).result, TXT_RESULT::NothingDone);
    TextImp& text = ParagraphText({u"abc"});
    const TXT_SampleRequest joinedText{.type = TEXT_TYPE::Text, .joinParagraphs = true};
    EXPECT_EQ(text.GetTextSample(buffer, joinedText).result, TXT_RESULT::NotSupported);
    const TXT_SegmentRequest unknownType{.characters = {0, 2}, .type = static_cast<TEXT_TYPE>(9)};
    EXPECT_EQ(text.GetTextSegment(buffer, unknownType).result, TXT_RESULT::NotSupported);
    EXPECT_EQ(Copied(), u"!");
}

TEST_F(Extraction, ASampleTakesTheSelectionOrReachesBackFromTheCaret)
{
    TextImp& text = ParagraphText({u"abcdefgh"});
    text.GetSharedData().editMode = EditMode::Uniform;
    SELECTION& selection = text.GetStreamInfo().selection;

    // A selection's end is exclusive: from 1 to 3 takes b and c.
    selection.SetSelection(0, 1, 0, 3);
    text.GetTextSample(buffer, TXT_SampleOptions{.exactSelection = true});
    EXPECT_EQ(Copied(), u"bc");

    // With the caret before g, at 6, the sample starts three characters back, at d, and runs on to
    // the end.
    selection.SetSelection(0, 6);
    text.GetTextSample(buffer, TXT_SampleOptions{});
    EXPECT_EQ(Copied(), u"defgh");
}

TEST_F(Extraction, WordsAreCountedFromTheFirstVisibleCharacter)
{
    const TextImp& text = ParagraphText({u"  one two  three ", u"   "});
    EXPECT_EQ(text._Paragraph(0).CountWords(), 3);
    EXPECT_EQ(text._Paragraph(1).CountWords(), 0);
}

} // namespace
