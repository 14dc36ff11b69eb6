/*
 * Follows a single glyph, with its font, style, features and variable axes, from a glyph record
 * through the clipboard or a drag into a text. Record builds the sample, WriteGlyphRecord turns it
 * into bytes, and the bytes go in through Insert or by a paste after CopyGlyphInfoToClipboard. The
 * clipboard is shared by the tests and is emptied before and after each. The test on damaged
 * records works with byte offsets, so a change to the record's layout must be carried into it.
 */
#include <gmock/gmock.h>

#include <QmkFnt/OpenType.h>
#include <QmkTxt/GlyphClipboard.h>
#include <QmkTxt/PropertyKeys.h>
#include <control/Clipboard.h>
#include <control/Fonts.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/GlyphRecord.h"
#include "support/EditedTextTest.h"

#include <vector>

namespace {

using testing::ElementsAre;
namespace formats = BvnClip::formats;

constexpr OPENTYPE_TAG kSmallCaps = MakeOpenTypeTag(u"smcp");
constexpr OPENTYPE_TAG kWeightAxis = MakeOpenTypeTag(u"wght");

// The default is 400, so callers pass other values: a lost axis would otherwise look like a kept
// one.
VariableAxisMap WeightAxis(double value)
{
    VariableAxisValue axis;
    axis.tag = kWeightAxis;
    axis.value = value;
    axis.defaultValue = 400;
    axis.minValue = 100;
    axis.maxValue = 900;
    axis.name = u"Weight";
    return {{kWeightAxis, axis}};
}

class GlyphClipboard : public EditedTextTest
{
protected:
    void SetUp() override { HostControl::EmptyClipboard(); }
    void TearDown() override { HostControl::EmptyClipboard(); }

    static GlyphRecord Record(std::u16string text, std::u16string glyphString)
    {
        GlyphRecord record;
        record.font = HostControl::TypeNumOf(u"Liberation Serif");
        record.style = FONTSTYLE(kWeightBold);
        record.entry.text = std::move(text);
        record.entry.glyphString = std::move(glyphString);
        record.entry.parms.features = {{kSmallCaps, 1, 0}};
        record.axes = WeightAxis(650);
        return record;
    }

    static int Insert(TextImp& text, const std::vector<uint8_t>& bytes)
    {
        // InsertGlyph does not take the block over, so it is freed here whatever the answer.
        HGLOBAL block = CopyToGlobalBlock(bytes);
        const int result = text.APIClipBoard().InsertGlyph(block);
        GlobalFree(block);
        return result;
    }

    static TXT_Attributes LookAt(TextImp& text, int32_t character)
    {
        TXT_Attributes look;
        text._Paragraph(0).GetAttributesAtChar(look, character, false, false);
        return look;
    }
};

TEST_F(GlyphClipboard, ACopiedGlyphPastesWithItsFontFeatureAndAxis)
{
    // The record has both a text and a glyph string, and the text wins: "g" is pasted, not the "B"
    // of code 0x42.
    const GlyphRecord record = Record(u"g", u"\u0042");
    ASSERT_TRUE(CopyGlyphInfoToClipboard(record.font, record.style, record.entry, record.axes));
    EXPECT_THAT(HostControl::ClipboardFormats(), ElementsAre(&formats::BUDI64, &formats::BUDI32, &formats::UnicodeText,
                                                             &formats::Text, &formats::BavinGlyph));
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::Text), (std::vector<uint8_t>{'g', 0}));

    TextImp& text = Edited({u"ab"});
    Select(text, {0, 1}, {0, 1});
    ASSERT_TRUE(text.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()));
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"agb"));
    const TXT_Attributes look = LookAt(text, 1);
    EXPECT_EQ(look.GetTypeNum(CharacterStyle::Latin), record.font);
    EXPECT_EQ(look.GetOpenTypeFeature(GetOpenTypeFeatureStyleProperty(kSmallCaps)), 1);
    EXPECT_EQ(look.GetVariableAxesProperty(CharacterStyle::Latin), record.axes);
}

TEST_F(GlyphClipboard, AGlyphWithoutTextGoesInAsItsIndexInItsFont)
{
    const GlyphRecord record = Record(u"", u"\u0123");
    TextImp& text = Edited({u""});
    EXPECT_EQ(Insert(text, WriteGlyphRecord(record)), 1);
    const std::optional<CGlbChar> ch = text._Paragraph(0).GetGlbCharAt(0);
    ASSERT_TRUE(ch);
    EXPECT_EQ(*ch, CGlbChar::FromGlyphIndex(0x0123));
    EXPECT_EQ(LookAt(text, 0).GetTypeNum(CharacterStyle::Latin), record.font);

    // The drawing on the clipboard shows the same glyph of the same font, so its text is one stand-in.
    ASSERT_TRUE(CopyGlyphInfoToClipboard(record.font, record.style, record.entry, record.axes));
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::Text), (std::vector<uint8_t>{'?', 0}));
    const auto drawing = HostControl::ClipboardBytes(&formats::BUDI64);
    ASSERT_TRUE(drawing);
    // Now the drawing stands alone on the clipboard, so this paste cannot fall back on the glyph
    // record.
    HostControl::SetClipboardData({{&formats::BUDI64, *drawing}});
    TextImp& drawn = Edited({u""});
    ASSERT_TRUE(drawn.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()));
    EXPECT_EQ(drawn._Paragraph(0).GetGlbCharAt(0), CGlbChar::FromGlyphIndex(0x0123));
    EXPECT_EQ(LookAt(drawn, 0).GetTypeNum(CharacterStyle::Latin), record.font);
}

TEST_F(GlyphClipboard, CharactersBeyondTheBasicPlaneStayWhole)
{
    TextImp& text = Edited({u""});
    EXPECT_EQ(Insert(text, WriteGlyphRecord(Record(u"\U0001D49C", u""))), 1);
    // In UTF-16 the letter is the pair D835 DC9C, which must count as one character and come back
    // as both units.
    EXPECT_EQ(text._Paragraph(0).NumCharacters(), 1);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"\U0001D49C"));
}

TEST_F(GlyphClipboard, DamagedRecordsReadAsFarAsTheyGoAndNeverBeyond)
{
    // A length of 300 does not fit in one byte, so the long form is written: 0xFF, then 300 as 44
    // + 1 * 256, low byte first.
    GlyphRecord record = Record(std::u16string(300, u'x'), u"");
    record.axes = WeightAxis(500);
    const std::vector<uint8_t> whole = WriteGlyphRecord(record);
    // Version, font, style, then the long string's marker and its 16-bit length.
    EXPECT_THAT(std::vector<uint8_t>(whole.begin() + 9, whole.begin() + 15), ElementsAre(0xFF, 0xFE, 0xFF, 0xFF, 44, 1));

    GlyphRecord read;
    EXPECT_TRUE(ReadGlyphRecord(whole, read));
    EXPECT_EQ(read.entry, record.entry);
    EXPECT_EQ(read.axes, record.axes);

    // Cut in the middle of the text: nothing of it is taken, and nothing goes in.
    TextImp& text = Edited({u"ab"});
    // The text fills bytes 15 to 614, two for each character, so a cut at 100 falls inside it.
    EXPECT_EQ(Insert(text, {whole.begin(), whole.begin() + 100}), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));

    // An axis count far beyond the bytes stops at the end of the record.
    std::vector<uint8_t> forged = WriteGlyphRecord(Record(u"q", u""));
    // The one axis takes the last 56 bytes: two fields of 4, four numbers of 8, 4 before the name
    // and 2 for each letter of "Weight". The count is the 8 bytes in front of them.
    const size_t axisCount = forged.size() - (4 + 4 + 4 * 8 + 4 + 2 * 6) - 8;
    for (size_t i = 0; i < 8; ++i)
        forged[axisCount + i] = 0xFF;
    GlyphRecord forgedRead;
    EXPECT_FALSE(ReadGlyphRecord(forged, forgedRead));
    // The axis that was really there is kept, and the text read before it still goes in, though
    // the read as a whole answers false.
    EXPECT_EQ(forgedRead.axes.size(), 1u);
    EXPECT_EQ(Insert(text, forged), 1);

    // A version-1 record has no axes.
    std::vector<uint8_t> old = WriteGlyphRecord(Record(u"v", u""));
    // Byte 0 is the version. The axis bytes are still there, but they are not looked at in a
    // version-1 record, and the read still counts as complete.
    old[0] = 1;
    GlyphRecord oldRead;
    EXPECT_TRUE(ReadGlyphRecord(old, oldRead));
    EXPECT_TRUE(oldRead.axes.empty());

    // Neither text nor glyph: nothing to insert.
    EXPECT_EQ(Insert(text, WriteGlyphRecord(Record(u"", u""))), 0);
    EXPECT_EQ(Insert(text, {}), 0);
}

TEST_F(GlyphClipboard, AGlyphThatAFullParagraphRefusesAnswersZero)
{
    // 32000 characters is as much as a paragraph holds. Both kinds of record, the text and the
    // bare glyph index, must be refused with the paragraph unchanged.
    TextImp& text = Edited({std::u16string(32000, u'a')});
    Select(text, {0, 5}, {0, 5});
    EXPECT_EQ(Insert(text, WriteGlyphRecord(Record(u"g", u""))), 0);
    EXPECT_EQ(Insert(text, WriteGlyphRecord(Record(u"", u"\u0123"))), 0);
    EXPECT_EQ(text._Paragraph(0).NumCharacters(), 32000);
}

TEST_F(GlyphClipboard, ARefusedCopyAnswersFalseAndKeepsNoBlock)
{
    const GlyphRecord record = Record(u"g", u"");
    const int64_t before = HostControl::GlobalBlocksHeld();
    {
        // The refusal ends with this scope, so the last call fails for its empty entry and not
        // because the clipboard is closed to it.
        const HostControl::ScopedClipboardRefusal refusal;
        EXPECT_FALSE(CopyGlyphInfoToClipboard(record.font, record.style, record.entry, record.axes));
    }
    EXPECT_EQ(HostControl::GlobalBlocksHeld(), before);
    EXPECT_FALSE(CopyGlyphInfoToClipboard(record.font, record.style, {}, record.axes));
}

TEST_F(GlyphClipboard, ADragCarriesTheRecord)
{
    const GlyphRecord record = Record(u"g", u"");
    HostControl::SetDragOutcome(DROPEFFECT_COPY);
    EXPECT_TRUE(BeginDragGlyph(record.font, record.style, record.entry, record.axes));
    const auto carried = HostControl::LastDragData();
    ASSERT_EQ(carried.size(), 1u);
    EXPECT_EQ(carried.begin()->second, WriteGlyphRecord(record));

    HostControl::SetDragOutcome(DROPEFFECT_NONE);
    EXPECT_FALSE(BeginDragGlyph(record.font, record.style, record.entry, record.axes));
    // The outcome is not part of the fixture, which empties only the clipboard, so the test itself
    // sets it to a copy again.
    HostControl::SetDragOutcome(DROPEFFECT_COPY);
}

} // namespace
