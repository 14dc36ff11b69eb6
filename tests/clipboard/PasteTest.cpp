#include <gmock/gmock.h>

#include <QmkFnt/FontStyle.h>
#include <control/Clipboard.h>

#include "clipboard/ClipBoardImp.h"
#include "support/EditedTextTest.h"

#include <cmath>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using Operation = UndoAPI::UNDOOPERATION;
namespace formats = BvnClip::formats;

std::vector<uint8_t> Bytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

std::vector<uint8_t> Wide(std::u16string_view text)
{
    std::vector<uint8_t> bytes;
    for (const char16_t unit : text) {
        bytes.push_back(static_cast<uint8_t>(unit & 0xFF));
        bytes.push_back(static_cast<uint8_t>(unit >> 8));
    }
    bytes.insert(bytes.end(), {0, 0});
    return bytes;
}

class Pasting : public EditedTextTest
{
protected:
    void SetUp() override
    {
        HostControl::EmptyClipboard();
        TXTCBDSetEditingPlainText(false);
    }
    void TearDown() override
    {
        HostControl::EmptyClipboard();
        TXTCBDSetEditingPlainText(false);
    }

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
    Select(target, {0, 1}, {0, 1});
    ASSERT_TRUE(Paste(target));
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"Aone", u"two", u"threeB"));
    EXPECT_TRUE(target.GetStreamInfo().changed);

    Operation operation{};
    EXPECT_GT(target.ImpUndo().LocalUndo(operation), 0);
    EXPECT_EQ(operation, Operation::Paste);
    EXPECT_THAT(ParagraphsOf(target), ElementsAre(u"AB"));
}

TEST_F(Pasting, RichTextWinsUnlessPlainTextIsBeingEdited)
{
    const HostControl::FormatBytes offer{
        {&formats::RTF, Bytes(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs24 {\b\fs48 Big}}")")},
        {&formats::UnicodeText, Wide(u"plain")}};
    HostControl::SetClipboardData(offer);
    EXPECT_TRUE(TXTCBDIsPasteTextAvailable());

    TextImp& rich = Edited({u""});
    ASSERT_TRUE(Paste(rich));
    EXPECT_THAT(ParagraphsOf(rich), ElementsAre(u"Big"));
    const TXT_Attributes look = LookAt(rich, {0, 1});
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
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"Xab", u"cd"));
}

TEST_F(Pasting, NothingToPasteChangesNothing)
{
    EXPECT_FALSE(TXTCBDIsPasteTextAvailable());
    TextImp& text = Edited({u"AB"});
    EXPECT_FALSE(Paste(text));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"AB"));
    EXPECT_EQ(text.ImpUndo().NumLocalUndo(nullptr, 0, 0), 0);

    // A damaged rich text is refused, and the text stays whole.
    HostControl::SetClipboardData({{&formats::RTF, Bytes("{\\rtf1 {{{")}});
    EXPECT_FALSE(Paste(text));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"AB"));

    HostControl::SetClipboardData({{&formats::DIB, Bytes("x")}});
    EXPECT_TRUE(TXTCBDIsPasteTextAvailable());
}

TEST_F(Pasting, DroppedDataIsUsedInsteadOfTheClipboard)
{
    HostControl::SetClipboardData({{&formats::UnicodeText, Wide(u"clip")}});
    TextImp& text = Edited({u""});
    BvnClip::DataPtr drop(HostControl::MakeDropData({{&formats::UnicodeText, Wide(u"drop")}}));
    ASSERT_TRUE(text.APIClipBoard().InsertTextFromClipboard(drop));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"drop"));
}

} // namespace
