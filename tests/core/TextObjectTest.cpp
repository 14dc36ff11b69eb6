/*
 * Covers the text object as a whole: how it is created, counted, copied, validated, swapped with
 * another and given stream data. Much of it is about ownership, since paragraphs, frames and
 * attributes point to data shared within their text. The tests therefore delete the source or
 * compare addresses, to show that nothing still refers to another text or to a caller's variable.
 */
#include "support/TextTest.h"

#include <QmkTxt/FittedText.h>
#include <QmkTxt/LevelListStyle.h>
#include <control/Document.h>
#include <control/Fonts.h>

#include "core/LevelList.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/LineArray.h"

namespace {

using QmkTxt::CharIndex;
using QmkTxt::FrameID;
using Strings = std::vector<std::u16string>;

using TextObject = TextTest;

TEST_F(TextObject, TheDocumentChoosesTheFormatterOfANewText)
{
    EXPECT_EQ(ParagraphText({u""}).Formatter().GetFormatterID(), QmkTxt::EFormatterID{1800});

    HostControl::Document document;
    document.formatterId = 1600;
    m_info->initData.document = &document;
    TextImp& text = ParagraphText({u""});
    // Taken away again before the local document ends. The formatter stays 1600, so it was chosen
    // when the text was made.
    m_info->initData.document = nullptr;
    EXPECT_EQ(text.Formatter().GetFormatterID(), QmkTxt::EFormatterID{1600});
}

TEST_F(TextObject, CountsCharactersAndRefusesThoseItLacks)
{
    const TextImp& text = ParagraphText({u"ab", u"cde"});
    EXPECT_EQ(text.NumCharacters(), 5);
    EXPECT_EQ(text.NumCharacters(1), 3);
    // An index equal to the number of paragraphs gives -1, whereas asking for a missing character
    // throws. (0,2) is just behind the last character of "ab".
    EXPECT_EQ(text.NumCharacters(2), -1);
    for (const CharIndex outside : {CharIndex(0, 2), CharIndex(2, 0), CharIndex(-1, 0), CharIndex(0, -1)})
        EXPECT_THROW(text.Character(outside), std::runtime_error);
}

TEST_F(TextObject, CountsOnlyLaidOutLinesAndStepsByRows)
{
    TextImp& text = ParagraphText({u"one", u"two", u"three"});
    ASSERT_TRUE(text.FormatFrame(0));
    ASSERT_EQ(text._Lines().Count(), 3);
    // This is an index, so two of the three lines count as valid.
    text.GetStreamInfo().lastValidLine = 1;
    EXPECT_EQ(text.NumLines(), 2);

    // Lines 1 and 2 make one row.
    text._Line(2).continuesRow = true;
    const struct
    {
        int32_t line, current, previous, next;
    } cases[] = {{0, 0, -1, 1}, {1, 1, 0, 3}, {2, 1, 0, 3}, {-1, -1, -1, 0}};
    for (const auto& [line, current, previous, next] : cases) {
        EXPECT_EQ(text.CurLine(line), current) << line;
        EXPECT_EQ(text.PrevLine(line), previous) << line;
        EXPECT_EQ(text.NextLine(line), next) << line;
    }
    EXPECT_EQ(text.PrevLine(3), 2) << "past the end, the last line itself";
}

TEST_F(TextObject, AsksTheLastParagraphForBulletsBeyondIt)
{
    TextImp& text = ParagraphText({u"one", u"two"});
    PARAGRAPH& last = text._Paragraph(1);
    last.GetAttributes().SetLevelOn(true);
    last.GetAttributes().SetBulletLevelListStyle(0, TXT_LevelListType::Decimal);
    last.UpdateBulletCharacter();
    EXPECT_FALSE(text.HasBullets(0));
    // Paragraph 5 does not exist, so the last one answers, and it has a bullet. A newly created
    // text answers false for the same index.
    EXPECT_TRUE(text.HasBullets(5));
    EXPECT_TRUE(text.HasBullets());
    EXPECT_FALSE(Keep(CreateTEXT(m_info, nullptr, /*artistic=*/false)).HasBullets(5));
}

TEST_F(TextObject, ACopyIsNotBeingEditedAndOutlivesItsSource)
{
    const int courier = HostControl::TypeNumOf(u"Courier New");
    TextImp& source = ParagraphText({u"one", u"two"});
    source.InsertFrame(RectangleFrame(kInch, kInch, 2), FrameID::Null, /*after=*/false);

    TXT_Attributes font;
    font.SetTypeNum(CharacterStyle::Latin, courier);
    font.SetUseTypeNum(CharacterStyle::Latin, true);
    // Gives the font to the "o" of "two", character 2 at this point.
    source._Paragraph(1).Characters().ApplyAttributes(2, font, source._Paragraph(1).GetAttributes(), {});
    for (PARAGRAPH& paragraph : source._Paragraphs().All()) {
        paragraph.GetAttributes().SetLevelOn(true);
        paragraph.GetAttributes().SetBulletLevelListStyle(0, TXT_LevelListType::Decimal);
        paragraph.GetAttributes().SetBulletFormat(0, u"•");
        paragraph.UpdateBulletCharacter();
    }
    source.GetSharedData().editMode = EditMode::Uniform;
    source.GetStreamInfo().selection.SetSelection(0, 1, 1, 2);
    const Strings paragraphs = ParagraphsOf(source);

    TextImp& copy = Keep(CreateTEXT(source, /*preserveFittedTextInfo=*/false));
    // Changing and then deleting the source makes anything the copy still shares with it show up
    // in the checks below.
    AppendChars(source._Paragraph(0), u" more");
    Delete(source);

    EXPECT_EQ(copy.GetEditMode(), EditMode::None);
    EXPECT_EQ(copy.GetStreamInfo().selection.GetSelectionEnd(), CharIndex(1, 2));
    EXPECT_EQ(copy.GetLastFrameID(), FrameID{2});
    EXPECT_EQ(&copy.Frame(1).GetText(), &copy);
    EXPECT_EQ(ParagraphsOf(copy), paragraphs);
    EXPECT_EQ(&copy._Paragraph(1).GetSharedData(), &copy.GetSharedData());
    EXPECT_NE(copy._Character({1, 2}).GetTypeNum(LookMode::Stored), courier);
    // The bullet put in front has moved the letters up by one, so the "o" is now character 3, and
    // the copy keeps its font there.
    EXPECT_EQ(copy._Character({1, 3}).GetTypeNum(LookMode::Stored), courier);

    EXPECT_EQ(copy._Paragraph(1).Level()->GetLevelString(), u"2");
    copy._Paragraphs().RemoveRange(0, 1);
    // The number follows the copy's own paragraphs: with the first one removed, the second becomes
    // "1".
    EXPECT_EQ(copy._Paragraph(0).Level()->GetLevelString(), u"1");
}

TEST_F(TextObject, ACopyGetsAPathOfItsOwnOrNone)
{
    TextImp& source = ArtisticText(u"a");
    source._Frame(0).SetFittedTextParamters(std::make_shared<FITTED_TEXT_PARAMETERS>());
    EXPECT_FALSE(Keep(CreateTEXT(source, /*preserveFittedTextInfo=*/false)).Frame(0).IsFittedToPath());

    const WFrame& fitted = Keep(CreateTEXT(source, /*preserveFittedTextInfo=*/true)).Frame(0);
    EXPECT_TRUE(fitted.IsFittedToPath());
    // Comparing the pointers shows that the parameters were duplicated; a shared pointer would let
    // a change to one text's path alter the other.
    EXPECT_NE(fitted.GetFittedTextParamters(), source.Frame(0).GetFittedTextParamters());
}

TEST_F(TextObject, ValidationCutsOnlyArtisticTextBackToOneParagraph)
{
    // False means that nothing had to be corrected: several paragraphs are normal here.
    EXPECT_FALSE(ParagraphText({u"ab", u"cdef"}).Validate());

    TextImp& text = MakeText({u"ab", u"cdef", u"g"}, RectangleFrame(0, 0), {.artistic = true});
    text.GetSharedData().editMode = EditMode::Uniform;
    // The fixed end lies in a paragraph that will be cut. It moves to the end of what remains,
    // (0,2) behind "ab", while the movable end (0,1) is still valid and stays, becoming the start.
    text.GetStreamInfo().selection.SetSelection(1, 4, 0, 1);
    EXPECT_TRUE(text.Validate());
    EXPECT_EQ(ParagraphsOf(text), Strings{u"ab"});
    EXPECT_EQ(text.GetStreamInfo().selection.GetSelectionStart(), CharIndex(0, 1));
    EXPECT_EQ(text.GetStreamInfo().selection.GetSelectionEnd(), CharIndex(0, 2));
}

TEST_F(TextObject, SwappedContentsOutliveTheirFormerText)
{
    for (const bool keepRecords : {true, false}) {
        TextImp& text = ParagraphText({u"one", u"two"});
        TextImp& other = ArtisticText(u"three");
        // The paragraphs change places either way. With keepRecords the text also remains a
        // paragraph text; without it, being artistic comes over with the contents.
        text.SwapTextContents(other, keepRecords);
        Delete(other);

        EXPECT_EQ(ParagraphsOf(text), Strings{u"three"});
        EXPECT_EQ(text.IsArtisticText(), !keepRecords);
        EXPECT_EQ(&text._Paragraph(0).GetSharedData(), &text.GetSharedData());
        // The insert attributes hold a pointer into the shared data, which must be set to this
        // text's own rules, as the former owner has been deleted.
        EXPECT_EQ(text.GetStreamInfo().insertAttributes.GetFEProhibitedRules(), &text.GetSharedData().farEastRules);
    }
}

TEST_F(TextObject, KeepsNoPointerToACallersRules)
{
    // A local that ends with this test, so a pointer to it kept in the text would be left
    // dangling.
    TXT_FarEastRules callers;
    TXT_StreamData data;
    // Marks the attributes in the record as given.
    data.flags.Set(TXT_StreamFlag::HasAttributes, true);
    data.attributes.SetFEProhibitedRules(&callers);
    data.attributes.SetUseFEProhibitedRules(true);

    TextImp& text = ParagraphText({u""});
    text.SetStreamData(data);
    for (TXT_Attributes* kept : {&text.GetStreamInfo().insertAttributes, &text._Paragraph(0).GetAttributes()}) {
        // Merging the caller's attributes directly, after SetStreamData, must not bring the
        // pointer in either.
        kept->Merge(data.attributes, nullptr);
        EXPECT_NE(kept->GetFEProhibitedRules(), &callers);
    }
    EXPECT_NE(text.GetSharedData().ownAttributes->GetFEProhibitedRules(), &callers);
}

TEST_F(TextObject, StreamDataComesBackAsSetAndAnEquivalentFillKeepsItsHandle)
{
    TextImp& text = Keep(CreateTEXT(m_info, nullptr, /*artistic=*/false));
    const std::shared_ptr<WFillHandle> anchorFill = text.GetSharedData().anchorHighlight->fill;

    TXT_StreamData given;
    // Filled from another text, so the highlight arrives from outside; the check on anchorFill
    // below expects the text to go on using the handle it had before.
    ParagraphText({u""}).GetStreamData(given);
    given.flags = {TXT_StreamFlag::ShowNonPrinting, TXT_StreamFlag::HasAttributes};
    given.attributes.SetRangeKern(25);
    given.hostState = {-2, 5};
    // A missing highlight is a setting too: it must come back as missing instead of leaving the
    // text's earlier one in place.
    given.hotLinkHighlight.reset();
    given.rules.SetVerticalText(1);
    text.SetStreamData(given);

    TXT_StreamData read;
    text.GetStreamData(read);
    EXPECT_EQ(read.flags, given.flags);
    EXPECT_EQ(read.attributes.GetRangeKern(), 25);
    EXPECT_EQ(read.hostState, given.hostState);
    EXPECT_EQ(read.anchorHighlight->fill, anchorFill);
    EXPECT_FALSE(read.hotLinkHighlight);
    EXPECT_TRUE(text.IsVerticalText());
}

} // namespace
