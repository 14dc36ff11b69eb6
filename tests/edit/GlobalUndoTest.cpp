/*
 * Drives whole-text undo through snapshots: a test builds a text, takes a snapshot, edits, puts
 * the snapshot back and compares a TextState read before with one read after. GlobalUndo takes
 * over the snapshot it is given and answers with one of the state it replaced, so undo and redo
 * are the same call and each result feeds the next. The Snapshot pointer owns whatever is not
 * handed over, which is why a call that succeeds gets release(). StateOf formats the text before
 * reading it, so layouts compare as finished results.
 */
#include <gmock/gmock.h>

#include <control/Fonts.h>

#include "edit/GlobalUndo.h"
#include "edit/UndoImp.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

#include <QmkTxt/StyleAccess.h>

namespace {

using namespace QmkTxt;

using testing::ElementsAre;

/// What a restore must bring back: the characters, their fonts, the numbers and the layout.
struct TextState
{
    std::vector<std::u16string> paragraphs;
    std::vector<int> fonts;
    std::vector<int> weights;
    std::vector<std::string> layout;
    int32_t frames = 0;

    // Compares each field, so one EXPECT_EQ covers characters, fonts, weights, layout and frame
    // count. PrintTo below is what GoogleTest calls to show a state when such a comparison fails.
    friend bool operator==(const TextState&, const TextState&) = default;
    friend void PrintTo(const TextState& state, std::ostream* out)
    {
        *out << testing::PrintToString(state.paragraphs) << " fonts " << testing::PrintToString(state.fonts)
             << " weights " << testing::PrintToString(state.weights) << " layout "
             << testing::PrintToString(state.layout) << " frames " << state.frames;
    }
};

// Deleter for Snapshot, needed because a snapshot has to go back through the undo interface.
// unique_ptr skips it for a null pointer, so a Snapshot built from a failed call is harmless to
// destroy.
struct Discard
{
    void operator()(TEXTUNDO* snapshot) const { UndoAPI::DiscardGlobalUndo(snapshot); }
};
using Snapshot = std::unique_ptr<TEXTUNDO, Discard>;

class GlobalUndo : public TextTest
{
protected:
    /// Two frames, a numbered list and a word in another font.
    TextImp& Mixed()
    {
        TextImp& text =
            ParagraphText({u"Heading in plain", u"first item", u"second item", u"closing words"}, 2 * kInch, kInch / 2);
        AppendFrame(text, RectangleFrame(2 * kInch, 2 * kInch, 2));
        MakeListItem(text._Paragraph(1));
        MakeListItem(text._Paragraph(2));
        ApplyToChars(text._Paragraph(0), 0, 6, InFont(u"Liberation Serif"));
        return Formatted(text);
    }

    static TextState StateOf(TextImp& text)
    {
        // Formatting has to come first, or the layout read below would describe the text before
        // its latest edit. It also means that StateOf works on the live text and is no mere
        // reader.
        Formatted(text);
        TextState state{NumberedParagraphsOf(text), {}, {}, LayoutOf(text), text.NumFrames()};
        for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
            // A bullet shows what its list says, which the numbered text tells.
            for (int32_t c = text._Paragraph(p).HasBullet() ? 1 : 0; c < text.NumCharacters(p); ++c) {
                // Stored values are read here, one per character across all paragraphs, so a font
                // or weight restored to the wrong character shows up as a shifted entry.
                state.fonts.push_back(text._Character({p, c}).GetTypeNum(LookMode::Stored));
                state.weights.push_back(text._Character({p, c}).GetWeight(LookMode::Stored));
            }
        }
        return state;
    }

    /// Typing, a deleted paragraph, a list item less, a bold word and a font for everything.
    static void EditHeavily(TextImp& text)
    {
        AppendChars(text._Paragraph(0), u" and more");
        // Removes "closing words", the last of four paragraphs. Indices 0 to 2 stay valid, so the
        // next lines can still address the second list item as paragraph 2.
        text._Paragraphs().RemoveAt(3);
        // Switching the level off only changes the style; the bullet character is brought into
        // line by the UpdateBulletCharacter call that follows.
        SetValue(text._Paragraph(2).GetAttributes().GetParagraphStyle(), Paragraph_LevelOn, false);
        text._Paragraph(2).UpdateBulletCharacter();
        ApplyToChars(text._Paragraph(1), 0, 4, Bold());
        for (int32_t p = 0; p < text.NumParagraphs(); ++p)
            ApplyToChars(text._Paragraph(p), 0, text.NumCharacters(p) - 1, InFont(u"Liberation Mono"));
        // Dropping the second frame leaves one, so the frame count and the layout differ from the
        // snapshot as well as the text.
        text.DeleteFrame(FrameID{2});
        text.ReformatAllText();
    }
};

TEST_F(GlobalUndo, RestoresTextListsFontsAndLayoutAndRedoesThem)
{
    TextImp& text = Mixed();
    const TextState before = StateOf(text);
    ASSERT_THAT(before.paragraphs,
                ElementsAre(u"Heading in plain", u"1. first item", u"2. second item", u"closing words"));
    ASSERT_EQ(before.frames, 2);

    Snapshot taken(text.APIUndo().GetGlobalUndo());
    ASSERT_TRUE(taken);
    EXPECT_EQ(StateOf(text), before) << "taking a snapshot changes nothing";
    EditHeavily(text);
    const TextState edited = StateOf(text);
    // These guards keep the test honest: if the edits had left fonts or weights alone, finding
    // them equal after the restore would prove nothing.
    ASSERT_NE(edited, before);
    ASSERT_NE(edited.fonts, before.fonts);
    ASSERT_NE(edited.weights, before.weights);

    // release() gives up ownership because a successful GlobalUndo consumes the snapshot. Keeping
    // it in taken as well would discard it twice.
    Snapshot redo(text.APIUndo().GlobalUndo(taken.release()));
    ASSERT_TRUE(redo);
    EXPECT_EQ(StateOf(text), before);
    EXPECT_TRUE(text.GetStreamInfo().changed);

    Snapshot undoAgain(text.APIUndo().GlobalUndo(redo.release()));
    ASSERT_TRUE(undoAgain);
    EXPECT_EQ(StateOf(text), edited);

    // The restored lists are the text's own: numbering goes on in them.
    Snapshot last(text.APIUndo().GlobalUndo(undoAgain.release()));
    ASSERT_TRUE(last);
    MakeListItem(text._Paragraph(3));
    EXPECT_THAT(NumberedParagraphsOf(text),
                ElementsAre(u"Heading in plain", u"1. first item", u"2. second item", u"3. closing words"));
}

TEST_F(GlobalUndo, PutsBackWhatEditingDid)
{
    TextImp& text = Mixed();
    const TextState before = StateOf(text);
    Snapshot taken(text.APIUndo().GetGlobalUndo());

    // A deletion that joins the heading to the second list item, and typing in its place.
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    // Runs from character 2 of the heading to character 3 of the second item, where the bullet
    // counts as character 0. Paragraphs 0 to 2 become one, so with "closing words" two are left,
    // as asserted below.
    text.GetStreamInfo().selection.SetSelection(CharRange({0, 2}, {2, 3}));
    ASSERT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);
    for (const char16_t ch : std::u16string_view(u"typed"))
        ASSERT_EQ(text.InsertChar(InsertCharType::Plain, CGlbChar(ch), nullptr, {}), TXT_RESULT::Done);
    text.EndEdit(nullptr, nullptr, false);
    const TextState edited = StateOf(text);
    ASSERT_EQ(edited.paragraphs.size(), 2u);

    Snapshot redo(text.APIUndo().GlobalUndo(taken.release()));
    ASSERT_TRUE(redo);
    EXPECT_EQ(StateOf(text), before);
    Snapshot undo(text.APIUndo().GlobalUndo(redo.release()));
    ASSERT_TRUE(undo);
    EXPECT_EQ(StateOf(text), edited);
}

TEST_F(GlobalUndo, ASnapshotOutlivesTheStateItCameFrom)
{
    TextImp& text = Mixed();
    const TextState before = StateOf(text);
    Snapshot first(text.APIUndo().GetGlobalUndo());
    EditHeavily(text);
    const TextState edited = StateOf(text);
    // Taken from the edited text, so it must hold copies of its own: restoring the first snapshot
    // replaces the very paragraphs, frames and lines it was made from.
    Snapshot second(text.APIUndo().GetGlobalUndo());
    // Putting the first back destroys what the second was copied from.
    Snapshot redo(text.APIUndo().GlobalUndo(first.release()));
    ASSERT_TRUE(redo);
    const TextState restored = StateOf(text);
    EXPECT_EQ(restored, before);

    Snapshot back(text.APIUndo().GlobalUndo(second.release()));
    ASSERT_TRUE(back);
    EXPECT_EQ(StateOf(text), edited);
}

TEST_F(GlobalUndo, ExtractingLeavesEqualCopiesInTheText)
{
    TextImp& text = Mixed();
    const TextState before = StateOf(text);
    const PARAGRAPH* oldParagraph = &text._Paragraph(1);
    const WFrame* oldFrame = &text._Frame(0);
    const WLine* oldLine = &text._Line(0);

    // Extracting works the other way round from GetGlobalUndo: the snapshot receives the original
    // objects and the text carries on with copies. The address checks below tell the two apart,
    // since the contents are equal.
    Snapshot extracted(text.APIUndo().ExtractGlobalUndo());
    ASSERT_TRUE(extracted);
    EXPECT_EQ(&extracted->paragraphs->GetAt(1), oldParagraph);
    EXPECT_EQ(&(*extracted->frames)[0], oldFrame);
    EXPECT_EQ(&extracted->lines->GetLine(0), oldLine);
    // The extracted lines are cut loose from the text, and the paragraphs are too: those in the
    // text point to its shared data, those in the snapshot to another.
    EXPECT_FALSE(extracted->lines->HasText());
    EXPECT_NE(&text._Paragraph(1), oldParagraph);
    EXPECT_NE(&text._Frame(0), oldFrame);
    EXPECT_EQ(&text._Paragraph(0).GetSharedData(), &text.GetSharedData());
    EXPECT_NE(&extracted->paragraphs->GetAt(0).GetSharedData(), &text.GetSharedData());
    EXPECT_EQ(StateOf(text), before);

    // The text goes on in its copies, and the old objects come back whole.
    EditHeavily(text);
    Snapshot redo(text.APIUndo().GlobalUndo(extracted.release()));
    ASSERT_TRUE(redo);
    EXPECT_EQ(StateOf(text), before);
}

TEST_F(GlobalUndo, AnIncompleteSnapshotChangesNothingAndStaysTheCallers)
{
    TextImp& text = Mixed();
    Snapshot taken(text.APIUndo().GetGlobalUndo());
    EditHeavily(text);
    const TextState edited = StateOf(text);

    taken->lines.reset();
    // Passes get() and not release(), because a null answer means the snapshot was not taken over.
    // Releasing it here would leak it.
    EXPECT_EQ(text.APIUndo().GlobalUndo(taken.get()), nullptr);
    EXPECT_EQ(StateOf(text), edited);
    // Still whole, for the caller to discard.
    ASSERT_TRUE(taken->paragraphs);
    // Four paragraphs, as before EditHeavily removed one: the refused call took nothing out of the
    // snapshot.
    EXPECT_EQ(taken->paragraphs->GetSize(), 4);
}

TEST_F(GlobalUndo, ASelectionThatNoLongerFitsCollapsesToAValidCaret)
{
    TextImp& text = ParagraphText({u"short"});
    Snapshot small(text.APIUndo().GetGlobalUndo());
    AppendChars(text._Paragraph(0), u" and much longer");
    text._Paragraphs().InsertAt(1, std::make_unique<PARAGRAPH>(text, CGlbLang("ENU")));
    AppendChars(text._Paragraph(1), u"second");

    struct Case
    {
        CharIndex fixed;
        CharIndex movable;
        CharRange expected;
    };
    // The snapshot holds one paragraph of five characters. A caret at {1, 4} has no place there
    // and goes to the end, {0, 5}; with only the fixed point lost, both ends take the movable
    // point, {0, 2}.
    const Case cases[] = {
        {{0, 1}, {0, 3}, {{0, 1}, {0, 3}}}, // both still there: the selection stays
        {{0, 2}, {1, 4}, {{0, 5}, {0, 5}}}, // the caret is gone
        {{1, 3}, {0, 2}, {{0, 2}, {0, 2}}}, // only the fixed point is gone
    };
    for (const auto& [fixed, movable, expected] : cases) {
        // Keeps the long text for the end of the round. Restoring it there returns a fresh
        // snapshot of the short text, which refills small for the next case.
        Snapshot back(text.APIUndo().GetGlobalUndo());
        text.GetStreamInfo().selection.SetSelection(CharRange(fixed, movable));
        Snapshot redo(text.APIUndo().GlobalUndo(small.release()));
        ASSERT_TRUE(redo);
        const SELECTION& selection = text.GetStreamInfo().selection;
        EXPECT_EQ(CharRange(selection.GetFixedSelectionPoint(), selection.GetMovableSelectionPoint()), expected)
            << testing::PrintToString(fixed) << " " << testing::PrintToString(movable);
        small.reset(text.APIUndo().GlobalUndo(back.release()));
        ASSERT_TRUE(small);
    }
}

TEST_F(GlobalUndo, EdgesOfTheInterface)
{
    TextImp& text = ParagraphText({u"text"});
    EXPECT_EQ(text.APIUndo().GlobalUndo(nullptr), nullptr);
    UndoAPI::DiscardGlobalUndo(nullptr);

    TXT_FarEastRules rules;
    text.GetSharedData().farEastRules.SetVerticalText(true);
    Snapshot taken(text.APIUndo().GetGlobalUndo());
    // Either pointer may be null, and then nothing is written: rules still has its horizontal
    // default at the first check, although the snapshot was taken from vertical text.
    text.APIUndo().GetUndoFEOptions(taken.get(), nullptr);
    text.APIUndo().GetUndoFEOptions(nullptr, &rules);
    EXPECT_FALSE(rules.IsVerticalText());
    text.APIUndo().GetUndoFEOptions(taken.get(), &rules);
    EXPECT_TRUE(rules.IsVerticalText());

    // The rules are the host's to put back.
    text.GetSharedData().farEastRules.SetVerticalText(false);
    Snapshot redo(text.APIUndo().GlobalUndo(taken.release()));
    EXPECT_FALSE(text.GetSharedData().IsVerticalText());

    TextImp& empty = ParagraphText({u"x"});
    // A text without paragraphs still yields a snapshot, but one with an empty paragraph list and
    // no shared data, so code reading shared has to expect null.
    empty._Paragraphs().RemoveAt(0);
    Snapshot nothing(empty.APIUndo().GetGlobalUndo());
    ASSERT_TRUE(nothing);
    EXPECT_EQ(nothing->paragraphs->GetSize(), 0);
    EXPECT_EQ(nothing->shared, nullptr);
}

} // namespace
