/*
 * Checks what a text puts on the clipboard, what a refused or empty copy leaves behind, and how
 * drag data and plain text come out of a stored drawing. The copy tests render through the text's
 * clipboard facet and read the result back from HostControl, whose clipboard is shared state. The
 * port tests skip the text: they feed a plain-text port by hand, destroy it, and then look at the
 * block that it filled.
 */
#include <gmock/gmock.h>

#include <QmkGfx/Budi.h>
#include <QmkGfx/TextStream.h>
#include <control/Clipboard.h>

#include "clipboard/ClipBoardImp.h"
#include "clipboard/ClipboardBlocks.h"
#include "clipboard/ImportImp.h"
#include "clipboard/PlainTextPort.h"
#include "clipboard/ClipboardBytes.h"
#include "support/EditedTextTest.h"

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
namespace formats = BvnClip::formats;

// Adds the single zero byte that ends narrow clipboard text. `WideBytes` brings its terminator
// along, `Bytes` does not.
std::vector<uint8_t> Narrow(std::string_view text)
{
    std::vector<uint8_t> bytes = Bytes(text);
    bytes.push_back(0);
    return bytes;
}

// The clipboard belongs to HostControl and not to a test, so it is emptied on both sides;
// otherwise a format left by one test could satisfy the next.
class Copying : public EditedTextTest
{
protected:
    void SetUp() override { HostControl::EmptyClipboard(); }
    void TearDown() override { HostControl::EmptyClipboard(); }
};

TEST_F(Copying, OffersFourFormatsThatOutliveTheSourceText)
{
    TextImp& text = ParagraphText({u"ab", u"cd\u00e9"});
    ASSERT_EQ(text.APIClipBoard().CopyTextToClipboard(), 1);
    EXPECT_THAT(HostControl::ClipboardFormats(),
                ElementsAre(&formats::BUDI64, &formats::BUDI32, &formats::UnicodeText, &formats::Text));
    // The source goes before any bytes are read, so a format that still pointed into the text
    // could not pass the checks below.
    Delete(text);

    // CR LF between paragraphs and none after the last.
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::UnicodeText), WideBytes(u"ab\r\ncd\u00e9"));
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::Text), Narrow("ab\r\ncd\xe9"));

    const auto wide = HostControl::ClipboardBytes(&formats::BUDI64);
    const auto narrow = HostControl::ClipboardBytes(&formats::BUDI32);
    // Both are optional values that are dereferenced from here on, hence the assertion.
    ASSERT_TRUE(wide && narrow);
    EXPECT_TRUE(BUDI_IsBUDI64(BvnUtils::MemStream::Open(*wide)));
    EXPECT_FALSE(BUDI_IsBUDI64(BvnUtils::MemStream::Open(*narrow)));
    EXPECT_FALSE(HostControl::ClipboardBytes(&formats::RTF));

    // Either block still holds the whole text.
    for (const std::vector<uint8_t>& block : {*wide, *narrow}) {
        // The narrow block is offered under the BUDI64 format as well, so the format does not tell
        // the paste which of the two layouts it gets.
        HostControl::SetClipboardData({{&formats::BUDI64, block}});
        TextImp& pasted = Edited({u""});
        ASSERT_TRUE(pasted.APIClipBoard().InsertTextFromClipboard(BvnClip::DataPtr()));
        EXPECT_THAT(ParagraphsOf(pasted), ElementsAre(u"ab", u"cd\u00e9"));
    }
}

TEST_F(Copying, SelectionOnlyAndNothingToCopy)
{
    TextImp& text = Edited({u"abc", u"def"});
    // From after "a" to before "f": the selection crosses one paragraph end, which shows as one CR
    // LF in the copy.
    Select(text, {0, 1}, {1, 2});
    ASSERT_EQ(text.APIClipBoard().CopySelectedTextToClipboard(), 1);
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::UnicodeText), WideBytes(u"bc\r\nde"));

    // An empty selection copies nothing and leaves the clipboard as it was.
    Select(text, {0, 1}, {0, 1});
    EXPECT_EQ(text.APIClipBoard().CopySelectedTextToClipboard(), 0);
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::UnicodeText), WideBytes(u"bc\r\nde"));
}

TEST_F(Copying, ASelectedGraphicCopiesAsItsOwnDrawingAndTheWholeTextStaysText)
{
    TextImp& text = Edited({u"AB"});
    // An empty selection between the letters, so the graphic goes in as character 1 and the
    // selection from 1 to 2 made later covers exactly that character.
    Select(text, {0, 1}, {0, 1});
    HGLOBAL picture = CopyToGlobalBlock(Square());
    ASSERT_EQ(text.ImpImport().ImportBUDIGraphic(picture), 1);
    // The block is still the test's own after the import, so it is freed here.
    GlobalFree(picture);
    Select(text, {0, 1}, {0, 2});
    ASSERT_TRUE(text.IsSingleCharSelGraphic());

    // Replays a stored block and returns two answers, whether it holds text and whether it holds
    // anything else. A graphic copied as its own drawing gives (false, true); a text with the
    // graphic inside gives (true, false).
    const auto holdsText = [](const std::vector<uint8_t>& block) {
        BUDIPLAYER* player = BUDI_StartPlayer(BvnUtils::MemStream::Open(block));
        EXPECT_TRUE(player);
        const bool text = BUDI_HoldsText(player), other = BUDI_HoldsOther(player);
        BUDI_TermPlayer(player);
        return std::pair(text, other);
    };
    ASSERT_EQ(text.APIClipBoard().CopySelectedTextToClipboard(), 1);
    EXPECT_EQ(holdsText(*HostControl::ClipboardBytes(&formats::BUDI64)), std::pair(false, true));

    // Copying the whole text while the graphic happens to be selected copies the text, graphic and all.
    ASSERT_EQ(text.APIClipBoard().CopyTextToClipboard(), 1);
    EXPECT_EQ(holdsText(*HostControl::ClipboardBytes(&formats::BUDI64)), std::pair(true, false));
    // In plain text the graphic is represented by the one character U+00A0 between the letters.
    EXPECT_EQ(HostControl::ClipboardBytes(&formats::UnicodeText), WideBytes(u"A\u00A0B"));
}

TEST_F(Copying, ARefusedCopyFreesItsBlockOnce)
{
    TextImp& text = ParagraphText({u"ab"});
    // Counted after the text exists, so the comparison at the end covers just the blocks that the
    // copies made.
    const int64_t before = HostControl::GlobalBlocksHeld();
    {
        // `copy` is declared after the refusal and dies before it, so the final count also takes
        // in whatever its destructor does.
        const HostControl::ScopedClipboardRefusal refusal;
        EXPECT_EQ(text.APIClipBoard().CopyTextToClipboard(), 0);
        auto copy = text.APIClipBoard().RenderTextToIntermediateBUDI(false);
        ASSERT_TRUE(copy && copy->GetBUDI());
        EXPECT_EQ(copy->CopyToClipboard(), 0);
        // The refused call has given up the block, and the handle reads null. That is why the
        // repeated call returns 0 and cannot free the same block again.
        EXPECT_EQ(copy->GetBUDI(), nullptr);
        EXPECT_EQ(copy->CopyToClipboard(), 0);
    }
    EXPECT_EQ(HostControl::GlobalBlocksHeld(), before);
}

TEST_F(Copying, DragDataRendersFromTheSameBlock)
{
    TextImp& text = ParagraphText({u"ab"});
    auto copy = text.APIClipBoard().RenderTextToIntermediateBUDI(false);
    ASSERT_TRUE(copy);
    // Read before the data object is made, because the object is expected to hand out this very
    // handle and not a copy of it.
    const HGLOBAL stored = copy->GetBUDI();
    auto data = copy->CreateClipboardObject();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->GetData(&formats::BUDI64), stored);
    EXPECT_EQ(BlockBytes(data->GetData(&formats::Text)), Narrow("ab"));
    // The first object has taken the rendering over, so a second request gets null.
    EXPECT_EQ(copy->CreateClipboardObject(), nullptr);
}

/// The plain-text port on its own, fed as a player would feed it.
class PlainTextPort : public testing::Test
{
protected:
    // Hands a fresh port to `draw` and reads the block after the port is destroyed, when nothing
    // more can be written to it. `unicode` selects the form: 1 for UTF-16, 0 for one byte a
    // character. The block is freed here, not by the port.
    static std::vector<uint8_t> Convert(int unicode, auto&& draw)
    {
        HGLOBAL text = nullptr;
        UDIPort* port = TXTCBD_UDI2PlainTxt_GetPort(&text, unicode);
        EXPECT_TRUE(port);
        draw(port);
        UDIDestroyPort(port);
        std::vector<uint8_t> bytes = BlockBytes(text);
        GlobalFree(text);
        return bytes;
    }
};

TEST_F(PlainTextPort, SimpleTextKeepsEveryCharacterAndGlyphsBecomeQuestionMarks)
{
    const std::vector<CGlbChar> chars{CGlbChar(U'x'), CGlbChar(U'y'), CGlbChar(U'z')};
    const auto simple = [&](UDIPort* port) {
        UDITXTSimpleText(port, DISPATTRIB(), 0, FONTSTYLE(), kInch / 6, 0, chars.data(), 3);
    };
    EXPECT_EQ(Convert(1, simple), WideBytes(u"xyz"));
    EXPECT_EQ(Convert(0, simple), Narrow("xyz"));

    // A glyph index names a shape in a font and has no character code to write, so either form has
    // to substitute a question mark.
    const CGlbChar glyph = CGlbChar::FromGlyphIndex(0x123);
    const std::vector<CGlbChar> withGlyph{CGlbChar(U'a'), glyph, CGlbChar(U'\U0001F600'), CRETURN};
    const auto paragraph = [&](UDIPort* port) {
        const std::vector<int32_t> styles(4, -1);
        UDITXTCharactersEx(port, 4, withGlyph.data(), styles.data(), nullptr);
        UDITXTEndParagraph(port);
    };
    // A return inside the text is followed by a line feed; only the trailing break goes.
    EXPECT_EQ(Convert(1, paragraph), WideBytes(u"a?\U0001F600\r\n"));
    // The emoji keeps its two units in the wide form but has no narrow byte. It becomes one `?`,
    // written 3F here, next to the one for the glyph.
    EXPECT_EQ(Convert(0, paragraph), Narrow("a?\x3f\r\n"));
    // A port that was fed nothing still delivers a block, with the terminator alone in it.
    EXPECT_EQ(Convert(0, [](UDIPort*) {}), Narrow(""));
}

TEST_F(PlainTextPort, RunningOutOfMemoryLeavesNothingBehind)
{
    const int64_t before = HostControl::GlobalBlocksHeld();
    {
        // The refusal is confined to this block, so the null argument below fails for its own
        // reason and the later port can be made.
        const HostControl::ScopedGlobalMemoryRefusal refusal(0);
        HGLOBAL text = nullptr;
        EXPECT_EQ(TXTCBD_UDI2PlainTxt_GetPort(&text, 1), nullptr);
        EXPECT_EQ(text, nullptr);
    }
    EXPECT_EQ(TXTCBD_UDI2PlainTxt_GetPort(nullptr, 1), nullptr);

    HGLOBAL text = nullptr;
    UDIPort* port = TXTCBD_UDI2PlainTxt_GetPort(&text, 1);
    // Enough characters that the port has to enlarge its block, which is the allocation refused
    // below.
    const std::vector<CGlbChar> many(5000, CGlbChar(U'q'));
    const std::vector<int32_t> styles(5000, -1);
    {
        const HostControl::ScopedGlobalMemoryRefusal refusal(0);
        EXPECT_EQ(UDITXTCharactersEx(port, 5000, many.data(), styles.data(), nullptr), UDI_RC::OutOfMemory);
    }
    // The failed write leaves the port and its block in place: the port is destroyed first, then
    // the block is freed by the caller as after a success.
    UDIDestroyPort(port);
    GlobalFree(text);
    EXPECT_EQ(HostControl::GlobalBlocksHeld(), before);
}

} // namespace
