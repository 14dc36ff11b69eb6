/*
 * Pastes every kind of data a copy, another program or a drop can offer (the editor's own blocks,
 * pictures, drawings, rich text, plain text) and compares the paragraphs, the looks and, in
 * several tests, what one undo restores. The usual path is to fill a source text, copy it, delete
 * it, and paste at a chosen caret in a second text, so that whatever arrives came through the
 * clipboard. The clipboard and the plain-text switch outlive a single text, so the fixture resets
 * both around each test.
 */
#include <gmock/gmock.h>

#include <QmkFnt/FontStyle.h>
#include <control/Clipboard.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBytes.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/FieldImp.h"
#include "clipboard/ImportImp.h"
#include "chars/Character.h"
#include "core/SharedData.h"
#include "support/EditedTextTest.h"
#include "support/FormattingTest.h"
#include "support/Paints.h"
#include "support/Paragraphs.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;
namespace formats = BvnClip::formats;

// The name is passed on as a bare pointer, so a default character is appended by hand to mark its
// end.
GlbString FieldName()
{
    GlbString name = CGlbChar::WStrToGlbStr(u"Name");
    name.push_back(CGlbChar());
    return name;
}

// The fill and its use flag are set as a pair, as the type size and its flag are in a later test,
// so the look names the fill and nothing else.
TXT_Attributes Painted(const CLR_COLORSPEC& color)
{
    TXT_Attributes look;
    look.SetCharFill(UniformFill(color), nullptr);
    look.SetUseCharFill(true);
    return look;
}

class Pasting : public EditedTextTest
{
protected:
    void SetUp() override
    {
        // Cleared here as well as in TearDown, because the first test may find data left from
        // outside this fixture.
        HostControl::EmptyClipboard();
        TXTCBDSetEditingPlainText(false);
    }
    void TearDown() override
    {
        HostControl::EmptyClipboard();
        TXTCBDSetEditingPlainText(false);
    }

    // An empty DataPtr stands for no dropped data, which makes the paste read the clipboard.
    static bool Paste(TextImp& text) { return text.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()); }

    static TXT_Attributes LookAt(TextImp& text, QmkTxt::CharIndex index)
    {
        TXT_Attributes look;
        text._Paragraph(index.paragraph).GetAttributesAtChar(look, index.character, false, false);
        return look;
    }
};

TEST_F(Pasting, ACopyPastedInsideAParagraphJoinsItsPartsAndOneUndoTakesItOut)
{
    TextImp& source = ParagraphText({u"one", u"two", u"three"});
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);
    Delete(source);

    TextImp& target = Edited({u"AB"});
    // Both ends are the same index, so this is a caret between A and B and no character is
    // replaced.
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(target));
    // The first pasted paragraph joins what stood before the caret and the last joins what stood
    // after it: A + one, two, three + B.
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"Aone", u"two", u"threeB"));
    EXPECT_TRUE(target.GetStreamInfo().changed);

    Operation operation{};
    // A single call must take out all three paragraphs and rejoin AB; the operation it reports is
    // filled in by the call.
    EXPECT_GT(target.ImpUndo().LocalUndo(operation), 0);
    EXPECT_EQ(operation, Operation::Paste);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
}

TEST_F(Pasting, FontsTabsFieldsAndGraphicsTravelThroughTheClipboard)
{
    TextImp& source = Edited({u"one", u"t\two", u"three"});
    ASSERT_TRUE(source.SetTextAttributes(InFont(u"Liberation Serif"), QmkTxt::CharRange({0, 0}, {0, 3})));
    // The field goes in at the end of "three" before the picture goes in at index 1. In the other
    // order the picture would push the end from 5 to 6.
    Select(source, {2, 5}, {2, 5});
    ASSERT_EQ(source.ImpField().InsertCustom(FieldName().data(), nullptr),
              TXT_RESULT::Done);
    Select(source, {2, 1}, {2, 1});
    HGLOBAL picture = CopyToGlobalBlock(Square());
    ASSERT_EQ(source.ImpImport().ImportBUDIGraphic(picture), 1);
    // The import leaves the block with the caller, so it is freed here.
    GlobalFree(picture);
    // Read after the insertions, since the field and the picture change the characters of the last
    // paragraph; the expected result is built from this.
    const std::vector<std::u16string> copied = ParagraphsOf(source);
    ASSERT_TRUE(source.ImpField().HasCustomField(FieldName().data()));
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);
    Delete(source);

    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"A" + copied[0], copied[1], copied[2] + u"B"));
    // The A moves the pasted letters up by one, so index 2 is the n of "one", inside the range
    // that was given the font.
    EXPECT_EQ(LookAt(target, {0, 2}).GetTypeNum(CharacterStyle::Latin), HostControl::TypeNumOf(u"Liberation Serif"));
    // The last pasted paragraph has nothing put before it, so the picture is still at index 1.
    EXPECT_TRUE(target._Paragraph(2).Characters().GetAt(1).GetGraphic());
    EXPECT_TRUE(target.ImpField().HasCustomField(FieldName().data()));

    Operation operation{};
    EXPECT_GT(target.ImpUndo().LocalUndo(operation), 0);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
}

TEST_F(Pasting, ColoursAndBulletsTravelWithThePastedParagraphs)
{
    TextImp& source = Edited({u"red", u"item", u"blue"});
    ASSERT_TRUE(source.SetTextAttributes(Painted(kRed), QmkTxt::CharRange({0, 0}, {0, 3})));
    // Indices 1 and 2 are painted, the l and u of "blue"; the b and e stay as they were, to show
    // where the colour starts and stops.
    ASSERT_TRUE(source.SetTextAttributes(Painted(kBlue), QmkTxt::CharRange({2, 1}, {2, 3})));
    MakeListItem(source._Paragraph(1));
    ASSERT_TRUE(source._Paragraph(1).HasBullet());
    const std::vector<std::u16string> copied = ParagraphsOf(source);
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);
    Delete(source);

    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(target));
    ASSERT_THAT(ParagraphsOf(target), ElementsAre(u"A" + copied[0], copied[1], copied[2] + u"B"));
    const auto fillAt = [&](QmkTxt::CharIndex at) { return LookAt(target, at).GetCharFill(); };
    // Index 0 is the target's own A. The red letters, 0 to 2 in the source, now stand at 1 to 3.
    EXPECT_FALSE(Paints(fillAt({0, 0}), kRed));
    EXPECT_TRUE(Paints(fillAt({0, 1}), kRed) && Paints(fillAt({0, 3}), kRed));
    // The first and last pasted paragraphs merge with the target's text, and the bullet of the
    // middle one must not spread to either.
    EXPECT_FALSE(target._Paragraph(0).HasBullet());
    EXPECT_TRUE(target._Paragraph(1).HasBullet());
    EXPECT_FALSE(target._Paragraph(2).HasBullet());
    // The last paragraph reads b, l, u, e, B from index 0, so the painted letters keep their
    // indices 1 and 2.
    EXPECT_FALSE(Paints(fillAt({2, 0}), kBlue));
    EXPECT_TRUE(Paints(fillAt({2, 1}), kBlue) && Paints(fillAt({2, 2}), kBlue));
    // The caret's own character keeps the look it had.
    EXPECT_FALSE(Paints(fillAt({2, 4}), kBlue));

    Operation operation{};
    EXPECT_GT(target.ImpUndo().LocalUndo(operation), 0);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
}

TEST_F(Pasting, APictureInTheTextComesBackAsAGraphicOfItsSize)
{
    TextImp& source = Edited({u"AB"});
    Select(source, {0, 1}, {0, 1});
    HGLOBAL dib = CopyToGlobalBlock(RedDib(30, 20));
    ASSERT_EQ(source.ImpImport().ImportDib(dib), 1);
    GlobalFree(dib);
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);
    Delete(source);

    TextImp& target = Edited({u""});
    ASSERT_TRUE(Paste(target));
    // A graphic reads as a no-break space in the paragraph's characters, so its kind has to be
    // checked separately.
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"A\u00A0B"));
    const CHARACTER& pasted = target._Paragraph(0).Characters().GetAt(1);
    EXPECT_EQ(pasted.Kind(), CharKind::EmbeddedGraphic);
    ASSERT_TRUE(pasted.GetGraphic() && *pasted.GetGraphic());
    // The order is left, top, right, bottom. The top is 20 and the bottom 0, so heights count
    // upwards, and a 30 by 20 picture keeps one unit for each pixel.
    EXPECT_EQ((*pasted.GetGraphic())->GetExtents(), (RECT{0, 20, 30, 0}));
}

TEST_F(Pasting, ADrawingPastesAsOneInlineGraphic)
{
    HostControl::SetClipboardData({{&formats::BUDI64, Square()}});
    TextImp& target = Edited({u"AB"});
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"A\u00A0B"));
    const CHARACTER& pasted = target._Paragraph(0).Characters().GetAt(1);
    EXPECT_EQ(pasted.Kind(), CharKind::EmbeddedGraphic);
    ASSERT_TRUE(pasted.GetGraphic() && *pasted.GetGraphic());
    EXPECT_EQ((*pasted.GetGraphic())->GetExtents(), (RECT{0, kInch / 10, kInch / 10, 0}));
}

TEST_F(Pasting, FormattingSurvivesBothBlockFormsAndDrawingItemsLeaveTheSharedFlagAsTheyFoundIt)
{
    TextImp& source = ParagraphText({u"one", u"two"});
    TXT_Attributes big;
    big.SetTypeSize(CharacterStyle::Latin, kInch / 3);
    big.SetUseTypeSize(CharacterStyle::Latin, true);
    ASSERT_TRUE(source.SetTextAttributes(big, QmkTxt::CharRange({1, 0}, {1, 3})));
    ASSERT_EQ(source.APIClipBoard().CopyTextToClipboard(), 1);
    // One copy writes both block forms. They are taken out now because each SetClipboardData below
    // replaces what the clipboard holds.
    const auto wide = HostControl::ClipboardBytes(&formats::BUDI64);
    const auto narrow = HostControl::ClipboardBytes(&formats::BUDI32);
    ASSERT_TRUE(wide && narrow);

    // Each form is offered alone, so the paste cannot fall back on the other; the wide block is
    // offered under the drawing item's format.
    for (const auto& [format, bytes] : {std::pair(&formats::BUDI32, *narrow), std::pair(&formats::TessaryItem, *wide)}) {
        // Both values are tried, because a paste that left the flag at one fixed value would pass
        // with that value alone.
        for (const bool sameCategories : {false, true}) {
            HostControl::SetClipboardData({{format, bytes}});
            TextImp& target = Edited({u""});
            target.GetSharedData().sameLanguageCategories = sameCategories;
            ASSERT_TRUE(Paste(target));
            EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"one", u"two"));
            EXPECT_EQ(LookAt(target, {1, 1}).GetTypeSize(CharacterStyle::Latin), kInch / 3);
            EXPECT_EQ(target.GetSharedData().sameLanguageCategories, sameCategories);
        }
    }
}

TEST_F(Pasting, RichTextWinsUnlessPlainTextIsBeingEdited)
{
    const HostControl::FormatBytes offer{
        {&formats::RTF, Bytes(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 {\b\fs48 Big}}")")},
        {&formats::UnicodeText, WideBytes(u"plain")}};
    // Both formats are on offer throughout; only the plain-text switch decides which one each of
    // the two pastes takes.
    HostControl::SetClipboardData(offer);
    EXPECT_TRUE(TXTCBDIsPasteTextAvailable());

    TextImp& rich = Edited({u""});
    ASSERT_TRUE(Paste(rich));
    EXPECT_THAT(ParagraphsOf(rich), ElementsAre(u"Big"));
    const TXT_Attributes look = LookAt(rich, {0, 1});
    // Rich text gives sizes in half points, so \fs48 is 24 points, or 24/72 of an inch, and it
    // overrides the \fs24 outside the group.
    EXPECT_EQ(look.GetTypeSize(CharacterStyle::Latin), std::lround(kInch * 24 / 72.0));
    EXPECT_EQ(look.GetTypeStyle(CharacterStyle::Latin).weight, kWeightBold);

    TXTCBDSetEditingPlainText(true);
    TextImp& plain = Edited({u""});
    ASSERT_TRUE(Paste(plain));
    EXPECT_THAT(ParagraphsOf(plain), ElementsAre(u"plain"));
}

TEST_F(Pasting, ABlockWithoutItsTerminatorPastesOnlyItsOwnBytes)
{
    HostControl::SetClipboardData({{&formats::Text, Bytes("ab\r\ncd")}});
    TextImp& text = Edited({u"X"});
    Select(text, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(text));
    // The return and line feed count as one break, and nothing may follow the d, where the block's
    // bytes end.
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"Xab", u"cd"));
}

TEST_F(Pasting, NothingToPasteChangesNothing)
{
    EXPECT_FALSE(TXTCBDIsPasteTextAvailable());
    TextImp& text = Edited({u"AB"});
    EXPECT_FALSE(Paste(text));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"AB"));
    // A refused paste must leave no undo record either, or the next undo would appear to do
    // nothing.
    EXPECT_EQ(text.ImpUndo().NumLocalUndo(nullptr, 0, 0), 0);

    // A damaged rich text is refused, and the text stays whole.
    HostControl::SetClipboardData({{&formats::RTF, Bytes("{\\rtf1 {{{")}});
    EXPECT_FALSE(Paste(text));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"AB"));

    HostControl::SetClipboardData({{&formats::DIB, Bytes("x")}});
    // One byte is no picture, yet the answer is yes: availability goes by the formats on offer and
    // does not try their contents.
    EXPECT_TRUE(TXTCBDIsPasteTextAvailable());
}

TEST_F(Pasting, DroppedDataIsUsedInsteadOfTheClipboard)
{
    // The clipboard and the drop offer the same format with different words, so the result tells
    // which source was read.
    HostControl::SetClipboardData({{&formats::UnicodeText, WideBytes(u"clip")}});
    TextImp& text = Edited({u""});
    BvnClip::DataPtr drop(HostControl::MakeDropData({{&formats::UnicodeText, WideBytes(u"drop")}}));
    ASSERT_TRUE(text.APIClipBoard().InsertTextFromClipboard(drop));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"drop"));
}

} // namespace
