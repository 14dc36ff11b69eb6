/*
 * Checks a change of paint that runs through a callback: the text offers a look, and the callback
 * answers with a new fill. The repainter counts the offers and always answers green, so the tests
 * can tell how often it was asked and where the green ended up. At a caret the answer goes to the
 * attributes for the next typing, while empty paragraphs in an unedited text take it themselves.
 */
#include "support/Paints.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;

constexpr CLR_COLORSPEC kGreen = CLR_COLORSPEC::MakeRGB(0, 160, 0);

/// Counts what it is offered, and answers each time with a green fill.
struct Repainter
{
    int offered = 0;

    // The context is the Repainter that the test passed in. Writing the fill and returning 1
    // reports a change; the outline is left as it came.
    static int Repaint(const WFillHandle*, const WOutlineHandle*, WFillHandle** fill, WOutlineHandle**, void* context)
    {
        ++static_cast<Repainter*>(context)->offered;
        *fill = new WFillHandle(PLM_FILL::MakeUniform(kGreen));
        return 1;
    }
};

class PaintChange : public TextTest
{
protected:
    TXT_PaintChange Change(Repainter& repainter) const
    {
        return {.onPaint = Repainter::Repaint, .context = &repainter, .recordUndo = true};
    }

    static void EditAt(TextImp& text, CharIndex caret)
    {
        text.GetSharedData().editMode = EditMode::TextTool;
        text.GetStreamInfo().selection.SetSelection(caret);
    }
};

TEST_F(PaintChange, AtACaretOnlyWhatIsTypedNextChanges)
{
    TextImp& text = ParagraphText({u"abc", u""});
    const WFillHandle* before = text._Character({0, 1}).GetFill(LookMode::Stored);
    ASSERT_NE(before, nullptr);
    ASSERT_NE(text._Character({0, 1}).GetOutline(LookMode::Stored), nullptr);

    EditAt(text, {0, 1});
    Repainter repainter;
    EXPECT_TRUE(text.DoSpecialFillOutlFn(Change(repainter)));
    EXPECT_EQ(repainter.offered, 1);
    EXPECT_TRUE(text.GetStreamInfo().insertAttributesPending);
    EXPECT_TRUE(Paints(text.GetStreamInfo().insertAttributes.GetCharFill(), kGreen));
    EXPECT_FALSE(Paints(text._Character({0, 1}).GetFill(LookMode::Stored), kGreen));

    // An empty paragraph offers the look of its end.
    EditAt(text, {1, 0});
    // The same repainter is used again, so its count goes on from 1.
    EXPECT_TRUE(text.DoSpecialFillOutlFn(Change(repainter)));
    EXPECT_EQ(repainter.offered, 2);
    text.GetSharedData().editMode = EditMode::None;
}

TEST_F(PaintChange, AnEmptyParagraphTakesTheNewLookItself)
{
    TextImp& text = ParagraphText({u"", u""});
    Repainter repainter;
    EXPECT_TRUE(text.DoSpecialFillOutlFn(Change(repainter)));
    EXPECT_EQ(repainter.offered, 2);
    for (int32_t index = 0; index < 2; ++index)
        EXPECT_TRUE(Paints(text._Paragraph(index).GetAttributes().GetCharFill(), kGreen)) << index;

    // Without undo the callback is still asked, but its answer does not reach the paragraph.
    TextImp& unrecorded = ParagraphText({u""});
    EXPECT_TRUE(unrecorded.DoSpecialFillOutlFn(FrameID::NotGiven, FrameID::NotGiven, /*recordUndo=*/false,
                                               Repainter::Repaint, &repainter, nullptr));
    EXPECT_EQ(repainter.offered, 3);
    EXPECT_FALSE(Paints(unrecorded._Paragraph(0).GetAttributes().GetCharFill(), kGreen));
}

} // namespace
