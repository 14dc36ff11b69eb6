/*
 * Checks a converter that walks a text, meets the fills and outlines of its characters and empty
 * paragraphs, and changes those outside a target colour model. The fixture paints a text in RGB; a
 * test may then set an edit mode, a caret or a selection, run ProcessTextStreamFillAndOutline, and
 * compare colours and editing state with what they should be. The result tells the cases apart:
 * S_OK when something changed, S_FALSE when nothing did, a failure code otherwise. PaintOutside is
 * the shared measure, an empty list meaning that the whole text is in the model. The last test
 * answers for inline metafiles itself.
 */
#include <BvnInternationalization/Keyboard.h>
#include <QmkTxt/TextColors.h>
#include <QmkTxt/UndoAPI.h>
#include <control/UserSettings.h>

#include <string>
#include <vector>

#include "support/CountedGraphic.h"
#include "support/Paints.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using BvnClr::ColorModel;

const CGlbLang kEnglish("ENU");

/// A converter that stops at the first colour, for the model cannot be converted to.
void CannotConvert(CTextColorsConverter& converter)
{
    // Setting the target reports nothing here; the failure shows only in the result of the next
    // walk.
    converter.ConvertTo(static_cast<ColorModel>(9));
}

bool InModel(const CLR_COLORSPEC& color, ColorModel model)
{
    return color.GetModel() == model;
}

/// The fills and outlines, of the characters and of the empty paragraphs, whose colours are not in the model.
std::vector<std::string> PaintOutside(const TextImp& text, ColorModel model)
{
    // Entries come in text order, the fill before the outline of the same place, so a test can
    // compare the list with a literal one such as "fill of 1,2", "outline of 1,2".
    std::vector<std::string> outside;
    const auto check = [&](const WFillHandle* fill, const WOutlineHandle* outline, const std::string& where) {
        // A missing fill counts as outside the model, so a walk that lost one would be noticed. A
        // missing outline, or one that is none, has no colour to convert and is passed over.
        if (!fill || !InModel(fill->GetPLMFill()->color, model))
            outside.push_back("fill of " + where);
        if (outline && !outline->GetPLMOutline()->IsNone() && !InModel(outline->GetPLMOutline()->color, model))
            outside.push_back("outline of " + where);
    };
    for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
        const PARAGRAPH& paragraph = text._Paragraph(p);
        // An empty paragraph has no character to hold a colour, so its own attributes are checked
        // instead. It is listed as "paragraph 2", where a character is listed as "1,2".
        if (paragraph.NumCharacters() == 0)
            check(paragraph.GetAttributes().GetCharFill(), paragraph.GetAttributes().GetCharOutline(),
                  "paragraph " + std::to_string(p));
        for (int32_t c = 0; c < paragraph.NumCharacters(); ++c) {
            const CHARACTER& character = paragraph.GetCharacter(c);
            check(character.GetFill(LookMode::Stored), character.GetOutline(LookMode::Stored),
                  std::to_string(p) + "," + std::to_string(c));
        }
    }
    return outside;
}

// Supplies a text whose colours are known and a converter to run over it.
class TextColors : public TextTest
{
protected:
    /// Red words, blue words with a red outline, and an empty paragraph in red, all in RGB.
    TextImp& PaintedText()
    {
        TextImp& text = ParagraphText({u"red words", u"blue words", u""});
        TXT_Attributes red;
        red.SetCharFill(UniformFill(kRed), text.GetStyleSheet());
        red.SetUseCharFill(true);
        // The red goes on first and reaches from the first paragraph to the empty third one. The
        // blue then replaces it in the second paragraph; in the other order the red would cover
        // the blue.
        EXPECT_TRUE(text.SetTextAttributes(red, CharRange(0, 0, 2, 0)));
        TXT_Attributes record;
        record.SetCharFill(UniformFill(kBlue), text.GetStyleSheet());
        record.SetUseCharFill(true);
        record.SetCharOutline(SolidOutline(2000, kRed));
        record.SetUseCharOutline(true);
        EXPECT_TRUE(text.SetTextAttributes(record, CharRange(1, 0, 1, 9)));
        EXPECT_TRUE(Paints(text._Character({1, 3}).GetFill(LookMode::Stored), kBlue));
        // With everything known to start in RGB, whatever is found in another model later was put
        // there by the walk.
        EXPECT_EQ(PaintOutside(text, ColorModel::Rgb), std::vector<std::string>());
        return text;
    }

    static CTextColorsConverter ToCmyk()
    {
        CTextColorsConverter converter;
        // Naming a target also makes the converter keep its changes: KeepsChanges() is false on a
        // new converter and true after this call.
        converter.ConvertTo(ColorModel::Cmyk);
        return converter;
    }
};

TEST_F(TextColors, AConverterChangesEveryFillAndOutlineAndLeavesTheCaretAndUndoAlone)
{
    TextImp& text = PaintedText();
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    UndoAPI& undo = text.APIUndo();
    ASSERT_TRUE(undo.EnableLocalUndo(true));
    ASSERT_EQ(text.MoveCaret(nullptr, 0, 5), 1);
    // The letter takes the first paragraph from nine characters to ten, which gives the undo at
    // the end something to take back.
    ASSERT_EQ(text.InsertChar(CGlbChar(u'y'), nullptr, nullptr, false, kEnglish, false, false), TXT_RESULT::Done);
    // The caret leaves the place of the typing, so finding it here after the walk shows that this
    // position was kept.
    ASSERT_EQ(text.MoveCaret(nullptr, 1, 2), 1);
    // Counted after the typing and before the walk: a conversion that recorded itself for undo
    // would raise the number.
    const int32_t records = undo.NumLocalUndo(nullptr, 0, 0);
    ASSERT_GT(records, 0);
    const UndoAPI::UNDOOPERATION typed = undo.GetOperationType(true);
    const CharRange caret = text.GetSelectionRange();

    CTextColorsConverter converter = ToCmyk();
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), S_OK);

    EXPECT_EQ(PaintOutside(text, ColorModel::Cmyk), std::vector<std::string>());
    // The value is checked as well as the model, since a colour that was merely relabelled would
    // pass the check above. Red has to come out with full magenta and yellow and no cyan or black.
    EXPECT_EQ(text._Character({1, 3}).GetOutline(LookMode::Stored)->GetPLMOutline()->color,
              CLR_COLORSPEC::MakeCMYK(0, 100, 100, 0));
    EXPECT_EQ(text.GetSelectionRange(), caret);
    EXPECT_EQ(text.GetEditMode(), EditMode::TextTool);
    EXPECT_EQ(undo.NumLocalUndo(nullptr, 0, 0), records);
    EXPECT_EQ(undo.NumLocalRedo(nullptr, 0, 0), 0);
    EXPECT_TRUE(undo.LocalUndoEnabled());
    // The latest record is still the typing: undoing it takes the letter out again.
    EXPECT_EQ(undo.GetOperationType(true), typed);
    UndoAPI::UNDOOPERATION operation{};
    // If the walk had left a record of its own on top, this undo would take back the colours and
    // the paragraph would still have ten characters.
    EXPECT_NE(undo.LocalUndo(operation), 0);
    EXPECT_EQ(text._Paragraph(0).NumCharacters(), 9);
    text.EndEdit(nullptr, nullptr, false);
}

TEST_F(TextColors, EveryEditModeComesBackAsItWas)
{
    for (const EditMode mode : {EditMode::None, EditMode::Uniform, EditMode::CharacterNodes}) {
        // Each mode needs a newly painted text: one already converted would have nothing left to
        // change, and the walk would return S_FALSE instead of S_OK.
        TextImp& text = PaintedText();
        if (mode != EditMode::None) {
            ASSERT_TRUE(text.BeginEdit(mode, nullptr, false));
        }
        // The nodes that the user has selected stay selected.
        text._Character({0, 1}).SetNodeSelected(mode == EditMode::CharacterNodes);
        // Taken once the mode has begun, for this is the state that the walk must bring back.
        const CharRange selection = text.GetSelectionRange();

        CTextColorsConverter converter = ToCmyk();
        EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), S_OK) << static_cast<int>(mode);
        EXPECT_EQ(PaintOutside(text, ColorModel::Cmyk), std::vector<std::string>()) << static_cast<int>(mode);
        EXPECT_EQ(text.GetEditMode(), mode);
        EXPECT_EQ(text.GetSelectionRange(), selection);
        EXPECT_EQ(text._Character({0, 1}).IsNodeSelected(), mode == EditMode::CharacterNodes);
        if (mode != EditMode::None)
            text.EndEdit(nullptr, nullptr, false);
        Delete(text);
    }
}

TEST_F(TextColors, TheSelectionComesBackWithItsDirectionCaretSideAndWaitingLook)
{
    TextImp& text = PaintedText();
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    // A reference into the stream, so the checks below read the selection as each walk leaves it.
    SELECTION& selection = text.GetStreamInfo().selection;
    CTextColorsConverter converter = ToCmyk();

    // Selected from the end back to the start.
    text.Select(nullptr, CharRange(1, 4, 0, 2));
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), S_OK);
    // The direction lies in which end is fixed, so the ends are checked one by one: fixed at (1,
    // 4) and movable at (0, 2) is a selection made backwards.
    EXPECT_EQ(selection.GetFixedSelectionPoint(), CharIndex(1, 4));
    EXPECT_EQ(selection.GetMovableSelectionPoint(), CharIndex(0, 2));

    // A caret that goes with the character after it, and a look chosen for what is typed there.
    text.MoveCaret(nullptr, 0, 4);
    selection.SetSelectedNext(true);
    TXT_Attributes blue;
    blue.SetCharFill(UniformFill(kBlue), text.GetStyleSheet());
    blue.SetUseCharFill(true);
    // With only a caret there are no characters to change, so the attributes wait in the stream
    // for the next typing.
    ASSERT_TRUE(text.SetTextAttributes(blue));
    // The characters are in CMYK by now.
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), S_FALSE);
    // A walk that changes nothing must restore the caret too, along with its side and the waiting
    // blue.
    EXPECT_EQ(text.GetSelectionRange(), CharRange(0, 4, 0, 4));
    EXPECT_TRUE(selection.IsSelectedNext());
    const STREAMINFO& stream = text.GetStreamInfo();
    EXPECT_TRUE(stream.insertAttributesPending && stream.insertAttributes.UseCharFill() &&
                Paints(stream.insertAttributes.GetCharFill(), kBlue));
    text.EndEdit(nullptr, nullptr, false);
}

TEST_F(TextColors, TheKeyboardStaysWithTheLanguageAtTheCaret)
{
    const HostControl::ScopedUserSettings settings({.otherKeyboards = {CGlbLang("HEB")}});
    TextImp& text = ParagraphText({u""});
    AppendChars(text._Paragraph(0), u"ab ", kEnglish);
    AppendChars(text._Paragraph(0), u"\u05D0\u05D1", CGlbLang("HEB"));
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    // This has to be on before the caret moves, because the move is what switches the keyboard.
    text.GetStreamInfo().keyboardFollowsLanguage = true;
    // The paragraph holds "ab " and two Hebrew letters, so position 4 lies between those two, with
    // Hebrew on both sides.
    text.MoveCaret(nullptr, 0, 4);
    ASSERT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("HEB"));

    CTextColorsConverter converter = ToCmyk();
    converter.ProcessTextStreamFillAndOutline(&text);
    EXPECT_EQ(WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage(), CGlbLang("HEB"));
    text.EndEdit(nullptr, nullptr, false);
}

TEST_F(TextColors, KeepingTheSelectionWalksOnlyWhatIsSelected)
{
    TextImp& text = PaintedText();
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    text.Select(nullptr, CharRange(1, 0, 1, 4));

    CTextColorsConverter converter = ToCmyk();
    converter.SetKeepSelection(true);
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), S_OK);
    // Three probes mark the limits of the walk: a character in the selection is converted, one
    // further on in the same paragraph stays blue, and one in the paragraph before stays in RGB.
    EXPECT_TRUE(InModel(text._Character({1, 0}).GetFill(LookMode::Stored)->GetPLMFill()->color, ColorModel::Cmyk));
    EXPECT_TRUE(Paints(text._Character({1, 6}).GetFill(LookMode::Stored), kBlue));
    EXPECT_TRUE(InModel(text._Character({0, 0}).GetFill(LookMode::Stored)->GetPLMFill()->color, ColorModel::Rgb));
    EXPECT_EQ(text.GetSelectionRange(), CharRange(1, 0, 1, 4));

    // With the selection kept, character-node editing offers the characters whose nodes are selected.
    TextImp& nodes = PaintedText();
    ASSERT_TRUE(nodes.BeginEdit(EditMode::CharacterNodes, FrameID(1), nullptr, false));
    // No node is selected yet, so there is nothing to walk and the colours stay as they were.
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&nodes), S_FALSE);
    EXPECT_EQ(PaintOutside(nodes, ColorModel::Rgb), std::vector<std::string>());
    nodes._Character({1, 2}).SetNodeSelected(true);
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&nodes), S_OK);
    // Exactly one character has left RGB, and it gives two entries because the second paragraph
    // has outlines as well as fills.
    EXPECT_EQ(PaintOutside(nodes, ColorModel::Rgb), std::vector<std::string>({"fill of 1,2", "outline of 1,2"}));
    EXPECT_EQ(nodes.GetEditMode(), EditMode::CharacterNodes);
    text.EndEdit(nullptr, nullptr, false);
    nodes.EndEdit(nullptr, nullptr, false);
}

TEST_F(TextColors, AWalkThatOnlyLooksFindsNothingToChange)
{
    TextImp& text = PaintedText();
    CTextColorsConverter fresh;
    EXPECT_FALSE(fresh.KeepsChanges());
    EXPECT_FALSE(fresh.KeepsSelection());
    // Without a target the walk still meets colours and counts them, but changes none and says so
    // with S_FALSE.
    EXPECT_EQ(fresh.ProcessTextStreamFillAndOutline(&text), S_FALSE);
    EXPECT_GT(fresh.GetColorsMet(), 0);
    EXPECT_EQ(PaintOutside(text, ColorModel::Rgb), std::vector<std::string>());

    // A copy converts as the original does.
    CTextColorsConverter original = ToCmyk();
    original.SetKeepSelection(true);
    const CTextColorsConverter copy(original);
    CTextColorsConverter assigned;
    assigned = copy;
    // The cast gives both pointers the same type, without which the braced list would not compile.
    for (const CTextColorsConverter* converter : {&copy, static_cast<const CTextColorsConverter*>(&assigned)}) {
        EXPECT_TRUE(converter->KeepsChanges());
        EXPECT_TRUE(converter->KeepsSelection());
        EXPECT_EQ(converter->GetTargetModel(), ColorModel::Cmyk);
    }
}

TEST_F(TextColors, FailuresComeBackAsFailuresWithTheTextPutBack)
{
    CTextColorsConverter converter = ToCmyk();
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(nullptr), E_FAIL);

    TextImp& text = PaintedText();
    ASSERT_TRUE(text.BeginEdit(EditMode::TextTool, nullptr, false));
    ASSERT_TRUE(text.APIUndo().EnableLocalUndo(true));
    text.MoveCaret(nullptr, 0, 3);
    // The same converter is used again after its failure on a null text, now with a target that
    // makes it fail in the middle of a real one.
    CannotConvert(converter);
    EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), E_FAIL);
    EXPECT_EQ(converter.GetResult(), E_FAIL);
    // The caret, the edit mode and local undo must be back on the failing path just as after a
    // walk that succeeds.
    EXPECT_EQ(text.GetSelectionRange(), CharRange(0, 3, 0, 3));
    EXPECT_EQ(text.GetEditMode(), EditMode::TextTool);
    EXPECT_TRUE(text.APIUndo().LocalUndoEnabled());
    text.EndEdit(nullptr, nullptr, false);
}

/// Sees each inline metafile and answers as told.
struct GraphicsAnswer : CTextColorsConverter
{
    // S_FALSE stands for a graphic that was looked at and left alone; a test can put a failure
    // here instead.
    HRESULT answer = S_FALSE;
    std::vector<uint32_t> files;

    HRESULT ProcessMetafileFileColors(uint32_t file, uint32_t& replacement) override
    {
        files.push_back(file);
        replacement = 0;
        return answer;
    }
};

/// A metafile whose copies are temporary files with the number it is given.
struct Metafile : CountedGraphic
{
    uint32_t file = 0;
    uint32_t DuplicateTempFile() const override { return file; }
    TypeTag GetTypeTag() const override { return TypeTag::Metafile; }
};

TEST_F(TextColors, AFailedGraphicFailsTheWalkButNotTheOtherColours)
{
    // The picture is a local of this test, so the text that shows it is deleted at the end, while
    // the picture still exists.
    Metafile picture;
    picture.file = 7;
    const EmbeddedGraphic graphic = EmbeddedGraphic::Adopt(&picture);
    TextImp& text = ParagraphText({u"a b"});
    MakeInlineGraphic(text._Paragraph(0), 1, graphic);

    // The text's own black is in CMYK.
    GraphicsAnswer converter;
    converter.ConvertTo(ColorModel::Rgb);
    // In the first pass the graphic is unchanged but the text goes to RGB, hence S_OK. In the
    // second the text is already in RGB, and the graphic's failure becomes the result of the whole
    // walk.
    for (const auto& [answer, result] : {std::pair{S_FALSE, S_OK}, std::pair{E_INVALIDARG, E_INVALIDARG}}) {
        converter.answer = answer;
        converter.files.clear();
        EXPECT_EQ(converter.ProcessTextStreamFillAndOutline(&text), result);
        EXPECT_EQ(converter.GetGraphicsResult(), answer);
        // The list is emptied before each pass, so a single 7 means that the graphic was visited
        // exactly once.
        EXPECT_EQ(converter.files, std::vector<uint32_t>{7});
    }
    EXPECT_TRUE(InModel(text._Character({0, 2}).GetFill(LookMode::Stored)->GetPLMFill()->color, ColorModel::Rgb));

    // Without a traversal or a file there is nothing to look at.
    uint32_t replacement = 0;
    EXPECT_EQ(CTraverseTextColors::CB_ProcessMetafileFile(7, replacement, nullptr), 0);
    EXPECT_EQ(CTraverseTextColors::CB_ProcessMetafileFile(0, replacement, static_cast<CTraverseTextColors*>(&converter)), 0);
    EXPECT_EQ(CTraverseTextColors::CB_ProcessFillAndOutline(nullptr, nullptr, nullptr, nullptr, nullptr), 0);
    Delete(text);
}

} // namespace
