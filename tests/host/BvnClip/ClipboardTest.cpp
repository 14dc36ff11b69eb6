/*
 * Checks who owns memory blocks as they pass through the clipboard and through drag and drop. A
 * copy offers formats and a render function; a block is made when a format is first requested and
 * then reused. The render function holds the source's state alive, and each result says whether
 * the clipboard must free it. Counts of held blocks, taken before and after, reveal both leaks and
 * blocks freed twice.
 */
#include <BvnClip/Clipboard.h>
#include <QmkOle/ClipboardObject.h>
#include <Windows/Clipboard.h>
#include <control/Clipboard.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using namespace HostControl;
namespace formats = BvnClip::formats;
using Bytes = std::vector<uint8_t>;

HGLOBAL BlockOf(const std::string& text)
{
    // One byte more than the text, so the terminating zero is stored as well.
    HGLOBAL block = GlobalAlloc(GHND, text.size() + 1);
    std::memcpy(GlobalLock(block), text.c_str(), text.size() + 1);
    GlobalUnlock(block);
    return block;
}

std::string TextOf(HGLOBAL block)
{
    const auto* text = static_cast<const char*>(GlobalLock(block));
    std::string copy = text ? std::string(text, GlobalSize(block)) : std::string();
    GlobalUnlock(block);
    // A block may be larger than was asked for, so the copy is cut at the first zero.
    return copy.substr(0, copy.find('\0'));
}

/// What a copy hands the clipboard: a block it keeps itself, and a log of what it was asked to render.
struct Source
{
    Source() : kept(BlockOf("drawing")) {}
    // Frees the block that the clipboard gets without ownership. A Source must therefore be
    // shared, not copied, or two destructors would free one block.
    ~Source() { GlobalFree(kept); }

    HGLOBAL kept;
    // Holds one entry per request, so a second rendering of the same format would show.
    std::vector<const BvnClip::format*> asked;
};

const BvnClip::format* const kOffered[] = {&formats::BUDI64, &formats::UnicodeText, &formats::Text};

/// Renders text as owned blocks and the drawing as the source's own; the state goes when the last holder lets go.
BvnClip::RenderFunction RenderFor(const std::shared_ptr<Source>& source)
{
    // Captures the shared pointer by value, so the source lives as long as some copy of this
    // function does.
    return [source](const BvnClip::format* wanted) -> BvnClip::HGlobalWithOwnership {
        source->asked.push_back(wanted);
        // The false flag leaves the block with the source; true would have it freed twice. The
        // text below is a new block that nobody else frees, hence true.
        if (wanted == &formats::BUDI64)
            return {source->kept, false};
        if (wanted == &formats::Text)
            return {BlockOf("text"), true};
        return {};
    };
}

TEST(Clipboard, RendersEachFormatWhenFirstAskedAndKeepsWhatItOwns)
{
    EmptyClipboard();
    // Counted after emptying and before the source allocates its block, so that block too must be
    // gone at the end.
    const int64_t before = GlobalBlocksHeld();
    auto source = std::make_shared<Source>();
    std::weak_ptr<Source> watched = source;
    ASSERT_TRUE(CreateGenericClipboardObjectAndCopyToClipboard(kOffered, RenderFor(source)));
    HGLOBAL drawing = source->kept;
    // Stays valid after the reset below because the render function still holds the source. It
    // must not be used once a new copy replaces this one.
    Source* const raw = source.get();
    source.reset();
    EXPECT_TRUE(raw->asked.empty()) << "nothing is rendered before it is asked for";

    EXPECT_TRUE(BvnClip::IsClipboardFormatAvailable(&formats::Text));
    EXPECT_FALSE(BvnClip::IsClipboardFormatAvailable(&formats::RTF));
    // RTF is wanted first but not offered, so the search has to go on to Text.
    const BvnClip::format* const textFirst[] = {&formats::RTF, &formats::Text};
    const auto [format, text] = BvnClip::GetClipboardContent(textFirst);
    EXPECT_EQ(format, &formats::Text);
    EXPECT_EQ(TextOf(text), "text");
    EXPECT_EQ(BvnClip::GetClipboardContent(textFirst).second, text) << "rendered once, then kept";
    const BvnClip::format* const drawingFirst[] = {&formats::BUDI64};
    EXPECT_EQ(BvnClip::GetClipboardContent(drawingFirst).second, drawing) << "the source's own block, not a copy";
    // UnicodeText renders nothing here, so the next format of the list is taken.
    const BvnClip::format* const unicodeFirst[] = {&formats::UnicodeText, &formats::Text};
    EXPECT_EQ(BvnClip::GetClipboardContent(unicodeFirst).first, &formats::Text);
    // Text was fetched three times but rendered once; UnicodeText is listed because it was asked,
    // although it gave no block.
    EXPECT_THAT(raw->asked, testing::ElementsAre(&formats::Text, &formats::BUDI64, &formats::UnicodeText));

    // A new copy lets the old one go: its owned block is freed, and the source with the block it keeps.
    SetClipboardData({{&formats::RTF, Bytes{'{', '}'}}});
    EXPECT_TRUE(watched.expired());
    // A size of zero shows that the handle no longer names a live block.
    EXPECT_EQ(GlobalSize(text), 0u);
    EXPECT_EQ(GlobalBlocksHeld(), before + 1) << "only the new data";
    EXPECT_EQ(ClipboardBytes(&formats::RTF), (Bytes{'{', '}'}));
    EmptyClipboard();
    EXPECT_EQ(GlobalBlocksHeld(), before);
}

TEST(Clipboard, ARefusedCopyReleasesWhatItWasGivenOnce)
{
    EmptyClipboard();
    const int64_t before = GlobalBlocksHeld();
    auto source = std::make_shared<Source>();
    std::weak_ptr<Source> watched = source;
    HGLOBAL extra = BlockOf("glyph");
    {
        ScopedClipboardRefusal refusal;
        // The exchange gives up the test's own reference, so the source can expire as soon as the
        // refused object drops its render function.
        EXPECT_FALSE(CreateGenericClipboardObjectAndCopyToClipboard(kOffered, RenderFor(std::exchange(source, {})),
                                                                    &formats::BavinGlyph, extra));
    }
    EXPECT_TRUE(watched.expired());
    EXPECT_EQ(GlobalBlocksHeld(), before) << "the extra block went with the object, and the source's own too";
    EXPECT_TRUE(ClipboardFormats().empty());
}

TEST(Clipboard, OffersTheExtraFormatWithTheOthers)
{
    auto source = std::make_shared<Source>();
    ASSERT_TRUE(CreateGenericClipboardObjectAndCopyToClipboard(kOffered, RenderFor(source), &formats::BavinGlyph,
                                                               BlockOf("glyph")));
    EXPECT_THAT(ClipboardFormats(),
                testing::ElementsAre(&formats::BUDI64, &formats::UnicodeText, &formats::Text, &formats::BavinGlyph));
    const std::optional<Bytes> glyph = ClipboardBytes(&formats::BavinGlyph);
    ASSERT_TRUE(glyph);
    // Leaves out the last byte, the terminating zero that BlockOf stored.
    EXPECT_EQ(std::string(glyph->begin(), glyph->end() - 1), "glyph");
    EmptyClipboard();
}

TEST(DragAndDrop, ADropViewAnswersByFormatAndADragEndsAsSet)
{
    BvnClip::DataPtr drop(MakeDropData({{&formats::UnicodeText, Bytes{'a', 0, 0, 0}}, {&formats::DIB, Bytes(40)}}));
    const BvnClip::format* const wanted[] = {&formats::BUDI64, &formats::DIB, &formats::UnicodeText};
    // The wanted list sets the priority: DIB comes before UnicodeText there, although the drop
    // holds them the other way round.
    EXPECT_EQ(drop.GetView().GetFirstFormatSupported(wanted), &formats::DIB);
    EXPECT_EQ(GlobalSize(drop.GetView().GetHGlobalForFormat(&formats::DIB)), 40u);
    EXPECT_EQ(drop.GetView().GetHGlobalForFormat(&formats::RTF), nullptr);
    EXPECT_EQ(BvnClip::DataPtr().GetView().GetFirstFormatSupported(wanted), nullptr);

    const UINT glyph = RegisterClipboardFormatW(formats::BavinGlyph.name);
    // The upper-case name must give the same id, as Windows ignores case in registered format
    // names.
    EXPECT_EQ(RegisterClipboardFormatW(u"BAVINGLYPH"), glyph);
    EXPECT_NE(RegisterClipboardFormatW(u"Other"), glyph);
    const int64_t before = GlobalBlocksHeld();
    // The source must free its block whether the drop was accepted or not, and the dragged bytes
    // are recorded in both cases.
    for (const DROPEFFECT outcome : {DROPEFFECT_COPY, DROPEFFECT_NONE}) {
        SetDragOutcome(outcome);
        COleDataSource source;
        source.CacheGlobalData(glyph, BlockOf("g"));
        EXPECT_EQ(source.DoDragDrop(DROPEFFECT_COPY), outcome);
        EXPECT_EQ(LastDragData().at(glyph), (Bytes{'g', 0}));
    }
    // The loop ends on DROPEFFECT_NONE, and this shared setting would otherwise carry over to
    // later drags.
    SetDragOutcome(DROPEFFECT_COPY);
    EXPECT_EQ(GlobalBlocksHeld(), before);
}

} // namespace
