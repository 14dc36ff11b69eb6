/*
 * Checks editing as a text tool does it: beginning and ending an edit, typing, deleting and
 * breaking paragraphs. A test usually opens an edit, places the caret or selection, makes a change
 * and then compares the paragraphs, the caret, the undo steps or the lines with what is expected.
 * Line checks compare the edited text with one laid out from scratch, since an edit may redo only
 * part of the layout. Edits given a device context update the lines at once, while those given
 * null mark lines for the next formatting.
 */
#include <gmock/gmock.h>

#include <functional>

#include <control/DeviceContexts.h>
#include <control/Fonts.h>
#include <control/Messages.h>

#include "edit/UndoImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/PlacedLine.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Operation = UndoAPI::UNDOOPERATION;

// The tests on full paragraphs derive their lengths from this limit, so they follow it if it
// changes. Those that join two halves need it to be even.
constexpr int32_t kLimit = CHARACTERARRAY::kMaxCharacters;
/// The number that asks for a new alternate for each character.
constexpr int32_t kRandomForEachCharacter = 255;

/// Edits as the text tool makes them, without a device context unless a test asks for one.
class TextEditing : public TextTest
{
protected:
    // Opens the edit without laying the text out, so a test that looks at lines formats it as
    // well. Beginning the edit puts the caret at the start, so place the caret afterwards.
    TextImp& Edited(Paragraphs paragraphs, bool localUndo = false)
    {
        TextImp& text = ParagraphText(paragraphs);
        EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
        // As the host does it: the stack is made for the edit that has begun.
        if (localUndo)
            text.ImpUndo().EnableLocalUndo(true);
        return text;
    }

    // Sets the caret as given, without fitting it to the text; one test relies on this to put it
    // beyond the paragraph's end.
    static void Place(TextImp& text, CharIndex caret) { text.GetStreamInfo().selection.SetSelection(caret); }
    static void Select(TextImp& text, CharIndex from, CharIndex to)
    {
        text.GetStreamInfo().selection.SetSelection(CharRange(from, to));
    }
    // For a selection this is a single point of it; after a deletion it is where the removed text
    // began.
    static CharIndex Caret(const TextImp& text) { return text.GetStreamInfo().selection.GetSelectionPoint(); }

    // Sends the characters one by one and returns the result of the last one only, so an earlier
    // refusal goes unseen when a later character succeeds. An empty string gives Done.
    static TXT_RESULT Type(TextImp& text, std::u16string_view chars)
    {
        TXT_RESULT result = TXT_RESULT::Done;
        for (const CGlbChar ch : CGlbChar::WStrToGlbStr(chars))
            result = text.InsertChar(InsertCharType::Plain, ch, nullptr, {});
        return result;
    }

    // Takes back one step. A result above zero means that something was undone; the kind of
    // operation is dropped.
    static int32_t Undo(TextImp& text)
    {
        Operation operation = Operation::None;
        return text.ImpUndo().LocalUndo(operation);
    }
    static int32_t Redo(TextImp& text)
    {
        Operation operation = Operation::None;
        return text.ImpUndo().LocalRedo(operation);
    }
    // Counts steps and not single changes: three characters typed in a row count as one.
    static int32_t UndoCount(const TextImp& text) { return text.ImpUndo().NumLocalUndo(nullptr, 0, 0); }

    /// A text laid out afresh with these paragraphs, in a frame of that width.
    TextImp& Fresh(const std::vector<std::u16string>& paragraphs, int32_t width)
    {
        // The first paragraph comes with the text and the others are inserted after it, so the
        // list must hold at least one. The width must match that of the text it is compared with,
        // or the lines break elsewhere.
        TextImp& text = ParagraphText({paragraphs.front()}, width);
        for (size_t i = 1; i < paragraphs.size(); ++i) {
            PARAGRAPH& added = text._Paragraphs().InsertAt(static_cast<int32_t>(i),
                                                           std::make_unique<PARAGRAPH>(text, CGlbLang("ENU")));
            AppendChars(added, paragraphs[i]);
        }
        return Formatted(text);
    }
};

// Beginning and ending

TEST_F(TextEditing, AnEditKeepsItsModeAndRefusesAnother)
{
    TextImp& text = ParagraphText({u"abc"});
    // Placed at the end before the edit begins, so that the check below can show that beginning
    // moves the caret to the start.
    Place(text, {0, 3});
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    EXPECT_EQ(Caret(text), CharIndex(0, 0));
    // Asking again for the mode in force succeeds, while another mode is refused and leaves the
    // running edit as it was.
    EXPECT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, true));
    EXPECT_FALSE(text.BeginEdit(EditMode::Uniform, nullptr, true));
    EXPECT_FALSE(text.BeginEdit(EditMode::CharacterNodes, nullptr, true));
    EXPECT_EQ(text.GetEditMode(), EditMode::TextTool);
    text.EndEdit(nullptr, nullptr, false);
    EXPECT_EQ(text.GetEditMode(), EditMode::None);
}

TEST_F(TextEditing, UniformEditingShowsOneSizeAndTabStepUntilItEnds)
{
    TextImp& text = ParagraphText({Words(40), u"second\tparagraph"}, 3 * kInch);
    // Taken before the edit begins. The same layout has to come back at the end, which shows that
    // the uniform look covers the stored attributes without replacing them.
    const std::vector<std::string> own = LayoutOf(Formatted(text));

    ASSERT_TRUE(text.BeginEdit(EditMode::Uniform, nullptr, false));
    EXPECT_FALSE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    const TXT_Attributes* uniform = text.GetSharedData().SharedAttributes();
    ASSERT_NE(uniform, nullptr);
    for (const CGlbLang category : CharacterStyle::Languages) {
        EXPECT_TRUE(uniform->UseTypeSize(category));
        EXPECT_EQ(uniform->GetTypeSize(category), 180000);
    }
    const TXT_Tabs tabs = uniform->GetTabs();
    ASSERT_EQ(tabs.count, 12);
    // The stops stand one type size apart: 180000, 360000 and so on up to 2160000 for the twelfth.
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(tabs.tab[i].position, 180000 * (i + 1)) << i;
    EXPECT_NE(LayoutOf(Formatted(text)), own);
    for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i)
            ASSERT_EQ(paragraph.GetCharacter(i).GetTypeSize(LookMode::Shown), 180000) << i;
    }

    text.EndEdit(nullptr, nullptr, false);
    EXPECT_EQ(text.GetSharedData().SharedAttributes(), nullptr);
    EXPECT_EQ(LayoutOf(Formatted(text)), own);
}

TEST_F(TextEditing, UniformEditingLaysEveryCharacterOutAtOneSizeAndEachTabAsWideAsTheFirstStop)
{
    TextImp& text = ParagraphText({u"big", u"a\tb\tc"}, 3 * kInch);
    // One size far above and one far below, so that neither paragraph could pass with its own. The
    // last index is included: 0 to 2 covers the three letters of the first paragraph.
    ApplyToChars(text._Paragraph(0), 0, 2, Sized(kInch));
    ApplyToChars(text._Paragraph(1), 0, 4, Sized(kInch / 10));
    ASSERT_TRUE(text.BeginEdit(EditMode::Uniform, nullptr, false));
    Formatted(text);

    constexpr int32_t kUniform = 180000;
    // Reads the size from the glyph clusters, which tells what the layout really used and not just
    // what the attributes answer.
    for (int32_t p = 0; p < text.NumParagraphs(); ++p)
        for (int32_t i = 0; i < text.NumCharacters(p); ++i)
            EXPECT_EQ(text._Paragraph(p).GetCharacter(i).GetGlyphCluster()->GetFontInfo()->GetNominalSize(), kUniform)
                << p << ", " << i;

    // While the format is uniform a tab is as wide as the first of its stops, wherever it stands.
    const PARAGRAPH& tabbed = text._Paragraph(1);
    for (const int32_t tab : {1, 3}) {
        ASSERT_EQ(tabbed.GetCharacter(tab).GetGlbChar(), HTABCHAR);
        EXPECT_EQ(tabbed.GetCharacter(tab).GetGlyphCluster()->GetWidth(), kUniform) << tab;
    }
    text.EndEdit(nullptr, nullptr, false);
}

// In the text tool's mode the shared attributes answer with the text's own size. In the uniform
// mode the size gives way to 180000 and only the font number survives. When either edit ends, no
// shared attributes remain.
TEST_F(TextEditing, TheTextsOwnAttributesAnswerFirstWhileItIsEdited)
{
    constexpr int32_t kOwnSize = 20 * kInch / 72;
    constexpr int kOwnFont = 7;
    for (const EditMode mode : {EditMode::TextTool, EditMode::Uniform}) {
        TextImp& text = ParagraphText({u"abc"});
        auto own = std::make_unique<TXT_Attributes>();
        own->SetTypeSize(CharacterStyle::Latin, kOwnSize);
        own->SetUseTypeSize(CharacterStyle::Latin, true);
        own->SetTypeNum(CharacterStyle::Latin, kOwnFont);
        own->SetUseTypeNum(CharacterStyle::Latin, true);
        // Handed over before the edit begins, since beginning is what makes the shared attributes
        // from them.
        text.GetSharedData().ownAttributes = std::move(own);

        ASSERT_TRUE(text.BeginEdit(mode, nullptr, false));
        const TXT_Attributes* shown = text.GetSharedData().SharedAttributes();
        ASSERT_NE(shown, nullptr);
        if (mode == EditMode::TextTool) {
            EXPECT_EQ(shown->GetTypeSize(CharacterStyle::Latin), kOwnSize);
        } else {
            // The uniform format keeps only the Latin font, and gives it to every category.
            for (const CGlbLang category : CharacterStyle::Languages) {
                EXPECT_EQ(shown->GetTypeSize(category), 180000);
                EXPECT_TRUE(shown->UseTypeNum(category));
                EXPECT_EQ(shown->GetTypeNum(category), kOwnFont);
            }
        }
        text.EndEdit(nullptr, nullptr, false);
        EXPECT_EQ(text.GetSharedData().SharedAttributes(), nullptr);
    }
}

// Without any characters there is nothing to take a line or a look from, yet the edit has to open
// and accept the first letter.
TEST_F(TextEditing, AnEmptyArtisticTextCanBeEdited)
{
    TextImp& text = ArtisticText(u"");
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    EXPECT_EQ(Type(text, u"a"), TXT_RESULT::Done);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"a"));
}

// The flag is raised by beginning the uniform edit and must be lowered by ending it, or the
// artistic text would go on wrapping.
TEST_F(TextEditing, ArtisticTextWrapsOnlyWhileEditedInTheUniformFormat)
{
    TextImp& text = ArtisticText(u"abc");
    ASSERT_TRUE(text.BeginEdit(EditMode::Uniform, nullptr, false));
    EXPECT_TRUE(text.GetSharedData().wraps);
    text.EndEdit(nullptr, nullptr, false);
    EXPECT_FALSE(text.GetSharedData().wraps);
}

TEST_F(TextEditing, ArtisticTextIsMeasuredAfreshAfterAnEdit)
{
    TextImp& text = Formatted(ArtisticText(u"ab"));
    QmkCrv::Polycurve outline;
    // Asking for the outlines fills the stored box. Without this step before the edit there would
    // be no old box that could wrongly survive it.
    ASSERT_TRUE(text.GetOutlines(outline, nullptr, nullptr, false, FrameID{1}, nullptr));
    ASSERT_TRUE(text.GetStreamInfo().outlineBoxValid);
    const RECT before = text.Frame(0).GetBoundingBox().box;

    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    Place(text, {0, 2});
    Type(text, u"cdefgh");
    text.EndEdit(nullptr, nullptr, false);

    const RECT measured = text.Frame(0).GetBoundingBox({.ignoreCache = true}).box;
    // Makes sure that typing widened the text; otherwise an outdated box would equal the new one
    // and the last check would mean nothing.
    ASSERT_GT(measured.right, before.right);
    EXPECT_EQ(text.Frame(0).GetBoundingBox().box, measured);
}

TEST_F(TextEditing, LocalUndoEndsWithTheEditUnlessTheHostKeepsUndo)
{
    for (const bool hostUndo : {false, true}) {
        // Set before the text is made, because the setting belongs to the initial data. With it
        // the one step outlives the edit; without it the stack is emptied.
        m_info->initData.hostHasUndo = hostUndo;
        TextImp& text = Edited({u"ab"}, true);
        Type(text, u"x");
        ASSERT_EQ(UndoCount(text), 1);
        text.EndEdit(nullptr, nullptr, false);
        EXPECT_EQ(UndoCount(text), hostUndo ? 1 : 0) << hostUndo;
    }
}

TEST_F(TextEditing, FinishingTheWordOfACaretWithoutALineLaysEverythingOutAgain)
{
    TextImp& text = Formatted(Edited({u"one", u"two"}));
    // Inserted after the formatting, so this paragraph has no line yet when the edit ends with the
    // caret in it.
    text._Paragraphs().InsertAt(2, std::make_unique<PARAGRAPH>(text, CGlbLang("ENU")));
    Place(text, {2, 0});
    text.EndEdit(nullptr, nullptr, true);
    // With no line to start from, the end of the edit cannot limit its work to the caret's
    // surroundings. It gives up all valid lines and marks each for breaking.
    EXPECT_EQ(text.GetStreamInfo().lastValidLine, QmkTxt::kNoIndex);
    for (int32_t i = 0; i < text._Lines().Count(); ++i)
        EXPECT_EQ(text._Line(i).GetRebreakType(), REBREAKTYPE::Rebreak) << i;
}

TEST_F(TextEditing, ArtisticTextIsHeldToItsBoxAndReportsItTurned)
{
    TextImp& text = Formatted(ArtisticText(u"first line\rsecond, longer line"));
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    const WLine& first = text._Line(0);
    const WLine& last = text._Line(text.NumLines() - 1);
    // The widest reach of any line sets the right edge, and here that is the second line and not
    // the first.
    int32_t right = 0;
    for (int32_t i = 0; i < text.NumLines(); ++i)
        right = std::max(right, text._Line(i).GetPosition().x + text._Line(i).GetWidth());
    const RECT box = text.GetSharedData().editingBox;
    EXPECT_EQ(box.left, 0);
    // Here y grows upwards, so the ascent is added to the first baseline and the descent taken
    // from the last.
    EXPECT_EQ(box.top, first.GetPosition().y + first.ascent);
    EXPECT_EQ(box.right, right);
    EXPECT_EQ(box.bottom, last.GetPosition().y - last.descent);
    EXPECT_EQ(text.Frame(0).GetRectangleHeight(), box.bottom);
    EXPECT_EQ(text.Frame(0).GetColumns().column[0].width, right);

    // A quarter turn to the left takes (x, y) to (-y, x).
    text._Frame(0).GetTransfo() = MATRIX{.xx = 0, .xy = -1, .tx = 0, .yx = 1, .yy = 0, .ty = 0};
    // The turn is set before the edit ends, because ending is what reports the area. With top 10,
    // right 100, bottom -30 and left 0, the result is left -10, top 100, right 30 and bottom 0.
    RECT area{};
    text.EndEdit(nullptr, &area, false);
    EXPECT_EQ(area, (RECT{-box.top, box.right, -box.bottom, box.left}));
}

// Typing

TEST_F(TextEditing, TypedCharactersGoInAtTheCaretAsOneUndoStep)
{
    TextImp& text = Edited({u"ab"}, true);
    // Between the two letters, so the three typed characters move the caret from 1 to 4 and push
    // the second letter behind them.
    Place(text, {0, 1});
    EXPECT_EQ(Type(text, u"xyz"), TXT_RESULT::Done);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"axyzb"));
    EXPECT_EQ(Caret(text), CharIndex(0, 4));
    EXPECT_TRUE(text.GetStreamInfo().selection.IsSelectedNext());
    EXPECT_TRUE(text.IsTextDirty());

    EXPECT_EQ(UndoCount(text), 1);
    // The one step takes back all three characters, although each went in by a call of its own.
    EXPECT_GT(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));
}

TEST_F(TextEditing, AWeightSetAtTheCaretIsTakenByWhatIsTypedThere)
{
    TextImp& text = Edited({u"ab"});
    Place(text, {0, 1});
    const CGlbLang english("ENU");
    TXT_Attributes bold;
    bold.SetWeight(english, kWeightBold);
    bold.SetUseWeight(english, true);
    // Nothing is selected, so the weight has no characters to go to. It is kept for the caret and
    // must reach both typed letters without touching their neighbours.
    ASSERT_TRUE(text.SetTextAttributes(bold));
    ASSERT_EQ(Type(text, u"xy"), TXT_RESULT::Done);

    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"axyb"));
    std::vector<bool> heavy;
    for (const CHARACTER& character : text._Paragraph(0).Characters())
        heavy.push_back(character.GetWeight(LookMode::Stored) == kWeightBold);
    EXPECT_THAT(heavy, ElementsAre(false, true, true, false));
}

// The paragraph starts one short of the limit, so the first character fills it and the second is
// refused. The caret therefore moves on by one only, and the host is shown no message.
TEST_F(TextEditing, AFullParagraphRefusesTypingSilently)
{
    HostControl::MessageRecorder messages;
    TextImp& text = Edited({std::u16string(kLimit - 1, u'a')});
    Place(text, {0, 10});
    EXPECT_EQ(Type(text, u"b"), TXT_RESULT::Done);
    EXPECT_EQ(Type(text, u"c"), TXT_RESULT::NothingDone);
    EXPECT_EQ(text.NumCharacters(0), kLimit);
    EXPECT_EQ(Caret(text), CharIndex(0, 11));
    EXPECT_TRUE(messages.Messages().empty());
}

// The result alone tells of the refusal. A caret outside the paragraph is left where it was and
// not pulled back to the end.
TEST_F(TextEditing, RefusedCharactersLeaveTextAndCaret)
{
    struct Case
    {
        const char* what;
        CharIndex caret;
        CGlbChar ch;
    };
    const Case cases[] = {
        {"a line break at the start", {0, 0}, CRETURN},
        {"a line feed at the start", {0, 0}, LINEFEED},
        {"a caret beyond the paragraph", {0, 9}, CGlbChar(U'x')},
    };
    for (const auto& [what, caret, ch] : cases) {
        TextImp& text = Edited({u"abc"});
        Place(text, caret);
        EXPECT_EQ(text.InsertChar(InsertCharType::Plain, ch, nullptr, {}), TXT_RESULT::NothingDone) << what;
        EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abc")) << what;
        EXPECT_EQ(Caret(text), caret) << what;
    }
}

TEST_F(TextEditing, ARefusedCharacterLeavesTheSelectionDeletedAndTheLinesInStep)
{
    const std::u16string words = Words(30);
    TextImp& text = Formatted(Edited({words, words}, true));
    Select(text, {0, 0}, {0, 4});
    // The selection goes first and the line break is refused afterwards, at the paragraph's start.
    // The call thus reports that nothing was done although four characters are gone and one undo
    // step is on the stack.
    EXPECT_EQ(text.InsertChar(InsertCharType::Plain, CRETURN, nullptr, {}), TXT_RESULT::NothingDone);
    EXPECT_EQ(UndoCount(text), 1);
    // The deleted characters must have marked their lines although the call ended early, or the
    // next formatting would keep the old breaks.
    EXPECT_EQ(LayoutOf(Formatted(text)), LayoutOf(Fresh({words.substr(4), words}, 6 * kInch)));
}

TEST_F(TextEditing, ATabBeforeADropCapIndentsTheFirstLine)
{
    TextImp& text = Edited({u"Drop"});
    TurnDropCapOn(text._Paragraph(0));
    const int32_t indent = text._Paragraph(0).GetAttributes().GetFirstLineIndent();
    const int32_t tab = text._Paragraph(0).GetAttributes().ParagraphStyle::GetTab(0).position;
    // With a tab position of zero the indent would not move, and the last check would hold even if
    // the tab were ignored.
    ASSERT_GT(tab, 0);
    Place(text, {0, 0});
    text.InsertChar(InsertCharType::Plain, HTABCHAR, nullptr, {});
    // The tab becomes an indent and is not stored as a character, so the text stays the same.
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"Drop"));
    EXPECT_EQ(text._Paragraph(0).GetAttributes().GetFirstLineIndent(), indent + tab);
}

TEST_F(TextEditing, TypingOverASelectionTakesItsLook)
{
    TextImp& text = Edited({u"small LARGE"});
    // The last index is included here but excluded in a selection, so 6 to 10 and 6 to 11 cover
    // the same five letters.
    ResizeChars(text._Paragraph(0), 6, 10, 3 * kInch / 4);
    Select(text, {0, 6}, {0, 11});
    EXPECT_EQ(Type(text, u"x"), TXT_RESULT::Done);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"small x"));
    TXT_Attributes look;
    // The typed letter stands at 6, where the large text began, and must have taken over its size
    // although the letters that held it are gone.
    text._Paragraph(0).GetAttributesAtChar(look, 6, false, false);
    EXPECT_EQ(look.GetTypeSize(CharacterStyle::Latin), 3 * kInch / 4);
}

// The request for a new alternate is replaced by a drawn number only when the character comes from
// the keyboard. Otherwise the request itself is stored on the character.
TEST_F(TextEditing, TypingFromTheKeyboardDrawsARandomAlternate)
{
    // The setting lasts as long as this object, so it must live through both insertions.
    const HostControl::ScopedFontSettings randomize({.randomizeAlternates = true});
    TXT_Attributes random;
    random.SetOpenTypeFeature(Styles::OpenType::rand, kRandomForEachCharacter, false);
    for (const bool keyboard : {false, true}) {
        TextImp& text = Edited({u"abc"});
        Place(text, {0, 3});
        text.InsertChar(InsertCharType::Plain, CGlbChar(U'd'), nullptr,
                        {.attributes = &random, .useKeyboardLayout = keyboard});
        TXT_Attributes own;
        text._Paragraph(0).GetCharacter(3).GetAttributes(own, false);
        const int32_t alternate = own.GetOpenTypeFeature(Styles::OpenType::rand);
        if (keyboard) {
            EXPECT_NE(alternate, kRandomForEachCharacter);
            EXPECT_GE(alternate, 1);
        } else {
            EXPECT_EQ(alternate, kRandomForEachCharacter);
        }
    }
}

// The paragraph starts out left to right. One Hebrew letter typed with its language must switch on
// right-to-left text for the paragraph and mark the letter itself.
TEST_F(TextEditing, TypingInARightToLeftLanguageEnablesRightToLeftText)
{
    TextImp& text = Edited({u"abc"});
    ASSERT_FALSE(text._Paragraph(0).IsDefaultRTL());
    Place(text, {0, 3});
    text.InsertChar(InsertCharType::Plain, CGlbChar(U'\u05D0'), nullptr, {.language = CGlbLang("HEB")});
    EXPECT_TRUE(text._Paragraph(0).IsDefaultRTL());
    EXPECT_TRUE(text._Paragraph(0).IsCharRTL(3));
}

TEST_F(TextEditing, ArtisticTextSpreadOverItsWidthIsLaidOutWhole)
{
    // Every line is spread to the longest, so a line that becomes the longest moves the others.
    HostControl::PageBitmap page({0, 0, 8 * kInch, -10 * kInch}, 24);
    const auto spread = [](TextImp& text) {
        text._Paragraph(0).GetAttributes().SetJustify(TXT_Justify::ForcedFull);
        // A lambda with a deduced return type would return the text by value; the wrapper passes
        // the reference on.
        return std::ref(text);
    };
    const auto cellsOf = [](TextImp& text) {
        std::vector<RECT> cells;
        for (int32_t i = 0; i < text.NumLines(); ++i)
            cells.push_back(text._Line(i).GetExtent2(Measure::IfNeeded));
        return cells;
    };
    // The first line has 12 characters and the second 21. Typing brings the first to 27, so it
    // overtakes the second on the way and sets a new width for both.
    TextImp& text = spread(ArtisticText(u"a short line\ra line that is longer"));
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, page.DC(), false));
    Place(text, {0, 2});
    // Looping over the literal also visits its closing zero, which the condition below leaves out.
    for (const char32_t ch : U"much much much ")
        if (ch)
            text.InsertChar(InsertCharType::Plain, CGlbChar(ch), page.DC(), {});

    TextImp& fresh = Formatted(spread(ArtisticText(u"a much much much short line\ra line that is longer")));
    // The edited text is compared without another formatting, so typing itself must have left both
    // lines correct.
    EXPECT_EQ(LayoutOf(text), LayoutOf(fresh));
    EXPECT_EQ(cellsOf(text), cellsOf(fresh));
}

// The new character is in the text, but the layout waits: the first line stays valid and the
// second is marked for the next formatting.
TEST_F(TextEditing, TypingWithoutFormattingOnlyMarksTheLine)
{
    TextImp& text = Formatted(Edited({u"one", u"two"}));
    Place(text, {1, 1});
    EXPECT_EQ(text.InsertChar(InsertCharType::Plain, CGlbChar(U'x'), nullptr, {.formatNow = false}), TXT_RESULT::Done);
    EXPECT_EQ(text.GetStreamInfo().lastValidLine, 0);
    EXPECT_EQ(text._Line(1).GetRebreakType(), REBREAKTYPE::Rebreak);
}

// Deleting

TEST_F(TextEditing, DeletingTheSelectionJoinsWhatItSpans)
{
    struct Case
    {
        CharIndex from, to;
        std::vector<std::u16string> left;
    };
    // The second case keeps one letter of the first paragraph and three of the last and drops the
    // middle one whole. The third holds nothing but a paragraph break, so deleting it only joins.
    const Case cases[] = {
        {{0, 5}, {0, 11}, {u"hello", u"big", u"world"}},
        {{0, 1}, {2, 2}, {u"hrld"}},
        {{0, 11}, {1, 0}, {u"hello worldbig", u"world"}},
    };
    for (const auto& [from, to, left] : cases) {
        TextImp& text = Edited({u"hello world", u"big", u"world"});
        Select(text, from, to);
        EXPECT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);
        EXPECT_THAT(ParagraphsOf(text), ElementsAreArray(left));
        // The caret goes to the start of the range, whichever paragraphs the deletion joined.
        EXPECT_EQ(Caret(text), from);
        EXPECT_TRUE(text.GetStreamInfo().selection.IsSelectionEmpty());
    }
}

TEST_F(TextEditing, DeletingAtTheCaretTakesOneUnit)
{
    struct Case
    {
        const char* what;
        CharIndex caret;
        DELETIONTYPE type;
        std::vector<std::u16string> left;
        CharIndex after;
    };
    // At a paragraph's edge the unit is the break itself, so the paragraphs join and the caret
    // stands at the seam. The word case starts inside a word and takes only the part before the
    // caret: from 9 back to 6.
    const Case cases[] = {
        {"Backspace", {1, 2}, DELETIONTYPE::PrevChar, {u"one two", u"tree four"}, {1, 1}},
        {"Delete", {1, 2}, DELETIONTYPE::NextChar, {u"one two", u"thee four"}, {1, 2}},
        {"Backspace at a paragraph start", {1, 0}, DELETIONTYPE::PrevChar, {u"one twothree four"}, {0, 7}},
        {"Delete at a paragraph end", {0, 7}, DELETIONTYPE::NextChar, {u"one twothree four"}, {0, 7}},
        {"Ctrl+Backspace", {1, 9}, DELETIONTYPE::PrevWord, {u"one two", u"three r"}, {1, 6}},
    };
    for (const auto& [what, caret, type, left, after] : cases) {
        TextImp& text = Edited({u"one two", u"three four"});
        Place(text, caret);
        EXPECT_EQ(text.DeleteChars(nullptr, type), TXT_RESULT::Done) << what;
        EXPECT_THAT(ParagraphsOf(text), ElementsAreArray(left)) << what;
        EXPECT_EQ(Caret(text), after) << what;
    }
}

TEST_F(TextEditing, DeleteTakesAMarkWithItsLetterOnlyWhereTheyAreShapedTogether)
{
    struct Case
    {
        const char* what;
        char16_t mark;
        CGlbLang language;
        /// The paragraph after each of two presses of Delete at its start.
        std::u16string_view once, twice;
    };
    const Case cases[] = {
        {"a mark typed in the letter's language", u'\u0301', CGlbLang("ENU"), u"w", u""},
        // Written from right to left, the mark is shaped in a run of its own, and so is a character by itself.
        {"a mark typed in another direction", u'\u064E', CGlbLang("ARA"), u"\u064Ew", u"w"},
    };
    for (const auto& [what, mark, language, once, twice] : cases) {
        TextImp& text = Formatted(Edited({u"nw"}));
        Place(text, {0, 1});
        text.InsertChar(InsertCharType::Plain, CGlbChar(char32_t{mark}), nullptr, {.language = language});
        // Whether a letter and its mark belong together is known only once they are shaped, so the
        // text is laid out before the first deletion.
        Formatted(text);
        for (const std::u16string_view left : {once, twice}) {
            // Put back to the start for each press, so the second one meets what the first one
            // left there.
            Place(text, {0, 0});
            EXPECT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::NextChar), TXT_RESULT::Done) << what;
            EXPECT_THAT(ParagraphsOf(text), ElementsAre(left)) << what;
        }
    }
}

// With no unit to take on that side the deletion fails, unlike a selection-only deletion with
// nothing selected, which counts as done.
TEST_F(TextEditing, NothingToDeleteAtTheEndsOfTheText)
{
    TextImp& text = Edited({u"ab"});
    Place(text, {0, 0});
    EXPECT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::PrevChar), TXT_RESULT::Failed);
    Place(text, {0, 2});
    EXPECT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::NextChar), TXT_RESULT::Failed);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));
}

TEST_F(TextEditing, TheBulletIsNeverDeletedByItself)
{
    TextImp& text = Edited({u"one", u"two"});
    MakeListItem(text._Paragraph(1));
    ASSERT_TRUE(text._Paragraph(1).HasBullet());

    // The bullet is a character of the paragraph: 0 is before it and 1 after it. Delete at 0
    // passes over it and takes the first letter.
    Place(text, {1, 0});
    text.DeleteChars(nullptr, DELETIONTYPE::NextChar);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"one", u"1. wo"));

    // Backspace after the bullet joins the item to the paragraph before, which takes its place in the list.
    Place(text, {1, 1});
    text.DeleteChars(nullptr, DELETIONTYPE::PrevChar);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. onewo"));
    // The joined paragraph begins with the bullet, so the seam after three letters lies at 4 and
    // not at 3.
    EXPECT_EQ(Caret(text), CharIndex(0, 4));
}

// Only the two letters are selected. Since nothing is left in front of the line break, it goes
// with them and the second line moves up.
TEST_F(TextEditing, EmptyingTheFirstLineOfArtisticTextTakesItsBreak)
{
    TextImp& text = Formatted(ArtisticText(u"ab\rcd"));
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    ASSERT_EQ(text.NumLines(), 2);
    Select(text, {0, 0}, {0, 2});
    text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"cd"));
}

// A deletion limited to the selection must not fall back to the character next to the caret. The
// cast number stands for a type the deletion does not handle, and that fails.
TEST_F(TextEditing, NothingSelectedLeavesASelectionOnlyDeletionWithNothingToDo)
{
    TextImp& text = Edited({u"abc"});
    Place(text, {0, 2});
    EXPECT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abc"));
    EXPECT_EQ(text.DeleteChars(nullptr, static_cast<DELETIONTYPE>(6)), TXT_RESULT::Failed);
}

TEST_F(TextEditing, AJoinMayReachTheParagraphLimitButNotPassIt)
{
    // Typing brings the first paragraph to half the limit. With a limit of 100, 50 and 50 make
    // exactly 100 and join, while 50 and 51 make 101 and are refused.
    for (const int32_t second : {kLimit / 2, kLimit / 2 + 1}) {
        HostControl::MessageRecorder messages;
        TextImp& text = Edited({std::u16string(kLimit / 2 - 1, u'a'), std::u16string(second, u'b')}, true);
        Place(text, {0, 0});
        // Leaves one step on the undo stack before the join, so that a record left by the refused
        // join would show as a second one.
        Type(text, u"x");
        // Backspace at the start of the second paragraph joins it to the first.
        Place(text, {1, 0});
        const TXT_RESULT result = text.DeleteChars(nullptr, DELETIONTYPE::PrevChar);
        if (second == kLimit / 2) {
            EXPECT_EQ(result, TXT_RESULT::Done);
            EXPECT_EQ(text.NumParagraphs(), 1);
            EXPECT_EQ(text.NumCharacters(0), kLimit);
            EXPECT_TRUE(messages.Messages().empty());
            continue;
        }
        EXPECT_EQ(result, TXT_RESULT::NothingDone);
        EXPECT_EQ(messages.Messages().size(), 1u);
        EXPECT_EQ(text.NumParagraphs(), 2);
        // A refused join leaves the caret at the start of the second paragraph, where Backspace
        // was pressed.
        EXPECT_EQ(Caret(text), CharIndex(1, 0));
        // The refused join left no record, so undoing takes back the typing, and nothing is made twice.
        EXPECT_EQ(UndoCount(text), 1);
        EXPECT_GT(Undo(text), 0);
        EXPECT_THAT(ParagraphsOf(text),
                    ElementsAre(std::u16string(kLimit / 2 - 1, u'a'), std::u16string(second, u'b')));
    }
}

TEST_F(TextEditing, AJoinCountsTheOneBulletThatTheJoinedParagraphKeeps)
{
    // Backspace after the second item's bullet; each item holds its bullet and its letters.
    struct Case
    {
        bool firstIsItem;
        int32_t firstLetters, secondLetters;
        bool joins;
    };
    // With a limit of 100, two items of 50 and 49 letters hold 51 and 50 characters, 101 in all.
    // One bullet is dropped in the join, which leaves exactly 100. One more letter passes the
    // limit.
    const Case cases[] = {
        {true, kLimit / 2, kLimit / 2 - 1, true},
        {true, kLimit / 2, kLimit / 2, false},
        {false, kLimit / 2, kLimit / 2 - 1, true},
        {false, kLimit / 2, kLimit / 2, false},
    };
    for (const auto& [firstIsItem, firstLetters, secondLetters, joins] : cases) {
        HostControl::MessageRecorder messages;
        TextImp& text = Edited({std::u16string(firstLetters, u'a'), std::u16string(secondLetters, u'b')});
        if (firstIsItem)
            MakeListItem(text._Paragraph(0));
        MakeListItem(text._Paragraph(1));
        Place(text, {1, 1});
        const TXT_RESULT result = text.DeleteChars(nullptr, DELETIONTYPE::PrevChar);
        const std::string what = (firstIsItem ? "item " : "plain ") + std::to_string(secondLetters);
        EXPECT_EQ(result, joins ? TXT_RESULT::Done : TXT_RESULT::NothingDone) << what;
        EXPECT_EQ(text.NumParagraphs(), joins ? 1 : 2) << what;
        EXPECT_EQ(messages.Messages().size(), joins ? 0u : 1u) << what;
        if (joins) {
            // The bullet is kept even when only the second paragraph had one, so a plain first
            // paragraph becomes an item and the bullet counts against its limit.
            EXPECT_TRUE(text._Paragraph(0).HasBullet()) << what;
            EXPECT_EQ(text.NumCharacters(0), kLimit) << what;
        }
    }
}

TEST_F(TextEditing, TheLinesFollowADeletionAcrossParagraphs)
{
    const std::u16string words = Words(30);
    // A paragraph that takes in a list item joins the list, and its bullet moves all it holds on by one.
    for (const bool intoList : {false, true}) {
        TextImp& text = Edited({words, words, words});
        if (intoList)
            MakeListItem(text._Paragraph(1));
        Formatted(text);
        // Three paragraphs on more than six lines must wrap, so the deletion really has line
        // breaks to move.
        ASSERT_GT(text.NumLines(), 6);
        // In the list case the second paragraph's bullet pushes its letters on by one, so 91 there
        // ends at the same letter as 90 in plain text.
        Select(text, {0, 40}, {1, intoList ? 91 : 90});
        ASSERT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);

        TextImp& fresh = ParagraphText({words.substr(0, 40) + words.substr(90), words});
        if (intoList)
            MakeListItem(fresh._Paragraph(0));
        EXPECT_EQ(ParagraphsOf(text), ParagraphsOf(fresh));
        // The bullet now stands in front of the first paragraph's 40 characters, which puts the
        // caret at 41.
        EXPECT_EQ(Caret(text), CharIndex(0, intoList ? 41 : 40));
        EXPECT_EQ(LayoutOf(Formatted(text)), LayoutOf(Formatted(fresh))) << intoList;
    }
}

TEST_F(TextEditing, EditsDrawnOnScreenLeaveTheLinesOfAFullLayout)
{
    struct Case
    {
        const char* what;
        CharIndex caret;
        std::function<void(TextImp&, __DVXDC*)> edit;
    };
    const auto deleting = [](DELETIONTYPE type) {
        // The type is captured by value, because the returned function is called long after the
        // argument is gone.
        return [type](TextImp& text, __DVXDC* dc) { text.DeleteChars(dc, type); };
    };
    // The set mixes edits inside a line with those that add or remove a paragraph, since each
    // shifts the lines after it in its own way.
    const Case cases[] = {
        {"typing in a line",
         {1, 40},
         [](TextImp& text, __DVXDC* dc) {
             for (const char32_t ch : U"and more")
                 if (ch)
                     text.InsertChar(InsertCharType::Plain, CGlbChar(ch), dc, {});
         }},
        {"Backspace at a paragraph start", {1, 0}, deleting(DELETIONTYPE::PrevChar)},
        {"Delete in a line", {1, 40}, deleting(DELETIONTYPE::NextWord)},
        {"Enter", {1, 40}, [](TextImp& text, __DVXDC* dc) { text.BreakParagraphAtCaret(dc, true); }},
        {"Enter over the paragraph's last line", {1, 200},
         [](TextImp& text, __DVXDC* dc) {
             // Where the last line begins depends on the fonts, so it is looked up after the
             // layout. The selection made from it replaces the caret given with the case.
             const int32_t line = text.CurrentLine({1, text.NumCharacters(1)}, LineScope::All);
             const int32_t lineStart = text._Line(line).GetFirstCharIndex();
             text.GetStreamInfo().selection.SetSelection(CharRange(1, lineStart, 1, text.NumCharacters(1)));
             text.BreakParagraphAtCaret(dc, true);
         }},
    };
    constexpr int32_t kWidth = 3 * kInch;
    const std::u16string words = Words(60);
    HostControl::PageBitmap page({0, 0, 8 * kInch, -10 * kInch}, 24);
    for (const auto& [what, caret, edit] : cases) {
        TextImp& text = ParagraphText({words, words, words}, kWidth);
        ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, page.DC(), false));
        Formatted(text);
        Place(text, caret);
        edit(text, page.DC());
        // Nothing formats the text after the edit, so the edit itself must have laid out all
        // lines. Otherwise the comparison below would read outdated ones.
        ASSERT_EQ(text.GetStreamInfo().lastValidLine, text.NumLines() - 1) << what;
        EXPECT_EQ(LayoutOf(text), LayoutOf(Fresh(ParagraphsOf(text), kWidth))) << what;
    }
}

TEST_F(TextEditing, AnEditThatKeepsTheBreaksLaysOutOnlyTheRowsAroundIt)
{
    struct Case
    {
        const char* what;
        std::function<void(TextImp&, __DVXDC*)> edit;
    };
    const Case cases[] = {
        {"typing", [](TextImp& text, __DVXDC* dc) { text.InsertChar(InsertCharType::Plain, CGlbChar(U'x'), dc, {}); }},
        {"deleting", [](TextImp& text, __DVXDC* dc) { text.DeleteChars(dc, DELETIONTYPE::NextChar); }},
    };
    HostControl::PageBitmap page({0, 0, 8 * kInch, -10 * kInch}, 24);
    for (const auto& [what, edit] : cases) {
        // Line breaks of its own keep each line's end where it is.
        std::u16string lines;
        for (int i = 0; i < 10; ++i)
            lines += u"a line of its own\r";
        TextImp& text = ParagraphText({lines});
        ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, page.DC(), false));
        Formatted(text);
        // Ten line breaks end ten lines and open an eleventh, which stays empty.
        ASSERT_EQ(text.NumLines(), 11);
        // Three characters into the second line, clear of its break, so neither edit can change
        // the number of lines.
        Place(text, {0, text._Line(1).GetFirstCharIndex() + 3});
        std::vector<const WGlyphClusterList*> clusters;
        // A line that is laid out again gets a new cluster list, so an unchanged address shows
        // that the line was left alone.
        for (int32_t i = 0; i < text.NumLines(); ++i)
            clusters.push_back(text._Line(i).GetGlyphClusterList().get());

        edit(text, page.DC());
        ASSERT_EQ(text.NumLines(), 11) << what;
        // Starts at the fourth line: the edited line and its neighbours may be laid out again, but
        // the rest must keep their lists.
        for (int32_t i = 3; i < text.NumLines(); ++i)
            EXPECT_EQ(text._Line(i).GetGlyphClusterList().get(), clusters[i]) << what << " laid out line " << i;
    }
}

TEST_F(TextEditing, AMarkTypedAfterALetterOfAnotherScriptIsShapedAsAfresh)
{
    const auto widthsOf = [](const TextImp& text) {
        std::vector<int32_t> widths;
        const PARAGRAPH& paragraph = text._Paragraph(0);
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
            const std::shared_ptr<WGlyphCluster>& cluster = paragraph.GetCharacter(i).GetGlyphCluster();
            // A character without a cluster gives -1, which no real width should match, so a
            // cluster that is missing on one side only shows up as a difference.
            widths.push_back(cluster ? cluster->GetWidth() : -1);
        }
        return widths;
    };
    HostControl::PageBitmap page({0, 0, 8 * kInch, -10 * kInch}, 24);
    TextImp& text = ParagraphText({u""});
    AppendRightToLeft(text._Paragraph(0), u"\u05E9\u05DC\u05D5\u05DD \u05E2\u05D5\u05DC\u05DD \u05D6\u05D4");
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, page.DC(), false));
    Formatted(text);
    Place(text, {0, 8});
    // The new character starts a run of its own, which changes how the letter before it ends its run.
    text.InsertChar(InsertCharType::Plain, CGlbChar(U'\u064E'), page.DC(), {.language = CGlbLang("ARA")});
    // Taken directly after the typing, before anything else can format the text; the full layout
    // below is the reference.
    const std::vector<std::string> layout = LayoutOf(text);
    const std::vector<int32_t> widths = widthsOf(text);

    // Throws away the layout that the typing left, so the formatting that follows shapes every run
    // anew.
    text.ReformatAllText();
    Formatted(text);
    EXPECT_EQ(widthsOf(text), widths);
    EXPECT_EQ(LayoutOf(text), layout);
}

// Paragraph breaks

TEST_F(TextEditing, EnterSplitsTheParagraphAtTheCaret)
{
    struct Case
    {
        std::u16string_view chars;
        int32_t at;
        std::vector<std::u16string> paragraphs;
    };
    // A split at either end leaves an empty paragraph on that side. The break characters in the
    // last case are removed, or the second paragraph would open with empty lines.
    const Case cases[] = {
        {u"hello world", 5, {u"hello", u" world"}},
        {u"hello", 5, {u"hello", u""}},
        {u"hello", 0, {u"", u"hello"}},
        // Line breaks at the split go with it.
        {u"ab\r\rcd", 2, {u"ab", u"cd"}},
    };
    for (const auto& [chars, at, paragraphs] : cases) {
        TextImp& text = Edited({chars});
        Place(text, {0, at});
        EXPECT_EQ(text.BreakParagraphAtCaret(nullptr, true), TXT_RESULT::Done);
        EXPECT_THAT(ParagraphsOf(text), ElementsAreArray(paragraphs));
        // The caret goes on to the new paragraph, even where the split left that one empty.
        EXPECT_EQ(Caret(text), CharIndex(1, 0));
    }
}

// The deletion first joins the remains to one paragraph and the break then splits them at the
// seam. Both belong to one group, so a single undo brings back the selected text too.
TEST_F(TextEditing, EnterOverASelectionIsOneUndoStep)
{
    TextImp& text = Edited({u"one two", u"three"}, true);
    Select(text, {0, 3}, {1, 2});
    EXPECT_EQ(text.BreakParagraphAtCaret(nullptr, true), TXT_RESULT::Done);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"one", u"ree"));
    EXPECT_EQ(Caret(text), CharIndex(1, 0));
    EXPECT_EQ(UndoCount(text), 1);
    EXPECT_GT(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"one two", u"three"));
}

TEST_F(TextEditing, EnterThatCannotDeleteTheSelectionChangesNothingAndClosesItsGroup)
{
    HostControl::MessageRecorder messages;
    // Each outer paragraph is one over half the limit, so without the middle one they would come
    // to two over it and the join is refused.
    const std::u16string half(kLimit / 2 + 1, u'a');
    TextImp& text = Edited({half, u"middle", half}, true);
    // Runs from the end of the first paragraph to the start of the last, so deleting it would have
    // to join the two long ones.
    Select(text, {0, kLimit / 2 + 1}, {2, 0});
    EXPECT_EQ(text.BreakParagraphAtCaret(nullptr, true), TXT_RESULT::NothingDone);
    EXPECT_EQ(text.NumParagraphs(), 3);
    EXPECT_EQ(messages.Messages().size(), 1u);
    // A group left open would swallow the steps of later edits, so the refusal has to close it and
    // leave no empty step behind.
    EXPECT_FALSE(text.ImpUndo().IsInGroupUndo());
    EXPECT_EQ(UndoCount(text), 0);
}

TEST_F(TextEditing, EnterAroundABulletLeavesTheListAsTheKeyboardDoes)
{
    struct Case
    {
        const char* what;
        int32_t at;
        std::vector<std::u16string> paragraphs;
        CharIndex caret;
    };
    // Before the bullet a new empty item goes in above, and the caret stays with the old one,
    // behind its bullet. After the bullet both paragraphs leave the list, so the caret stands at 0
    // with no bullet before it.
    const Case cases[] = {
        {"before the bullet", 0, {u"1. ", u"2. item"}, {1, 1}},
        {"after the bullet", 1, {u"", u"item"}, {1, 0}},
    };
    for (const auto& [what, at, paragraphs, caret] : cases) {
        TextImp& text = Edited({u"item"});
        MakeListItem(text._Paragraph(0));
        Place(text, {0, at});
        text.BreakParagraphAtCaret(nullptr, true);
        EXPECT_THAT(NumberedParagraphsOf(text), ElementsAreArray(paragraphs)) << what;
        EXPECT_EQ(Caret(text), caret) << what;
    }
}

TEST_F(TextEditing, EnterInATextWithoutParagraphsMakesTheFirst)
{
    TextImp& text = Edited({u"x"});
    // Removed while the edit is open, so the caret refers to a paragraph that no longer exists.
    text._Paragraphs().RemoveAt(0);
    EXPECT_EQ(text.BreakParagraphAtCaret(nullptr, true), TXT_RESULT::Done);
    EXPECT_EQ(text.NumParagraphs(), 1);
    EXPECT_EQ(Caret(text), CharIndex(0, 0));
}

TEST_F(TextEditing, EnterInAListAddsItemsLeavesItAndUndoesAsSteps)
{
    TextImp& text = Edited({u"one", u"two"}, true);
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        MakeListItem(paragraph);
    const std::vector<std::u16string> list = NumberedParagraphsOf(text);
    ASSERT_THAT(list, ElementsAre(u"1. one", u"2. two"));

    Place(text, {1, text.NumCharacters(1)});
    // At the end of an item with text the list grows by one. The caret stands at 1, behind the new
    // item's bullet.
    text.BreakParagraphAtCaret(nullptr, true);
    const std::vector<std::u16string> added = NumberedParagraphsOf(text);
    EXPECT_THAT(added, ElementsAre(u"1. one", u"2. two", u"3. "));
    EXPECT_EQ(Caret(text), CharIndex(2, 1));

    // The same key on an item without text ends the list: the bullet goes, and another plain
    // paragraph is added below it.
    text.BreakParagraphAtCaret(nullptr, true);
    const std::vector<std::u16string> left = NumberedParagraphsOf(text);
    EXPECT_THAT(left, ElementsAre(u"1. one", u"2. two", u"", u""));
    EXPECT_EQ(Caret(text), CharIndex(3, 0));

    // Checks the caret against the paragraphs that exist now, since undo removes the very
    // paragraph the caret stood in.
    const auto caretInText = [&] {
        const CharIndex caret = Caret(text);
        return caret.paragraph < text.NumParagraphs() && caret.character <= text.NumCharacters(caret.paragraph);
    };
    EXPECT_GT(Undo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), added);
    EXPECT_TRUE(caretInText());
    EXPECT_GT(Undo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), list);
    EXPECT_TRUE(caretInText());
    // Two steps were undone, so two must be redone to come back to the text after the second
    // Enter.
    EXPECT_GT(Redo(text), 0);
    EXPECT_GT(Redo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), left);
}

TEST_F(TextEditing, TheLinesFollowAParagraphBreak)
{
    const std::u16string words = Words(30);
    HostControl::PageBitmap page({0, 0, 8 * kInch, -10 * kInch}, 24);
    // The first pass only marks lines and leaves the work to the formatting, while the second lays
    // them out during the edit. Both must end with the same lines.
    for (__DVXDC* dc : {static_cast<__DVXDC*>(nullptr), page.DC()}) {
        TextImp& text = Formatted(Edited({words, words, words}));
        Place(text, {1, 50});
        text.BreakParagraphAtCaret(dc, true);

        // The split falls at character 50 wherever the line breaks are, so the remainder may start
        // in the middle of a word, and the expected text is cut in the same way.
        TextImp& fresh = ParagraphText({words, words.substr(0, 50), words.substr(50), words});
        EXPECT_EQ(ParagraphsOf(text), ParagraphsOf(fresh));
        EXPECT_EQ(LayoutOf(Formatted(text)), LayoutOf(Formatted(fresh))) << (dc ? "drawn" : "not drawn");
    }
}

} // namespace
