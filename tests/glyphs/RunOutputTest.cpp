/*
 * Tests what a glyph run hands out for drawing: parallel lists of glyph codes, positions and
 * clusters, or outline records for its visible clusters. The tests format a small text, convert
 * runs from its lines and compare the results with the clusters and with pen positions summed from
 * their widths. The edit mode and the non-printing flag in the text's shared data decide whether
 * symbols take the place of blanks and breaks. The last test copies a text and deletes the source,
 * to see that the copy still gives the same outlines.
 */
#include <BvnMath/Rect.h>
#include <QmkFnt/FontManager.h>

#include "core/SharedData.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "glyphs/AllocationFailure.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;
using testing::ElementsAre;
using testing::ElementsAreArray;

namespace {

// Three lists in step: entry i of each describes the same glyph. Add can be called for one run
// after another, and the lists then hold the glyphs of all of them.
struct LegacyChars
{
    std::vector<CGlbChar> characters;
    std::vector<POINT> positions;
    std::vector<std::shared_ptr<WGlyphCluster>> clusters;

    bool Add(const WGlyphRun& run, IBvnGlyphRun::ERenderDevType device)
    {
        return run.ConvertToLegacyChars(characters, positions, clusters, device, true);
    }
};

class RunOutput : public GlyphTest
{
protected:
    static const WRunArray& RunsOf(const TextImp& text, int32_t line = 0) { return text._Line(line).GetRuns(); }
    // The answer of Add is not looked at, so a run that reports failure does not keep the later
    // runs of the line from being gathered.
    static LegacyChars AllLegacyChars(const TextImp& text, IBvnGlyphRun::ERenderDevType device, int32_t line = 0)
    {
        LegacyChars out;
        for (const std::shared_ptr<WGlyphRun>& run : RunsOf(text, line).All())
            out.Add(*run, device);
        return out;
    }

    // The converted lists hold glyph indexes, not Unicode characters, so an expected character has
    // to be looked up in a font first. The cluster supplies that font, and an index compares
    // meaningfully only with glyphs of the same one.
    static CGlbChar GlyphOf(const WGlyphCluster& cluster, CGlbChar ch)
    {
        return CGlbChar::FromGlyphIndex(
            QMKFNTGetFontEngine().GetGlyph(cluster.GetFontInfo()->GetFontHandle().get(), ch));
    }

    /// Where the run's pen stands at the cluster of a character, when the clusters are neither shifted nor turned.
    static POINT PenAt(const TextImp& text, int32_t index)
    {
        // Begins at the run's start and adds the widths of the clusters before the wanted one.
        // With widths of 500, 250 and 500, the third cluster's pen stands 750 to the right of the
        // start.
        const WGlyphRun& run = *ClusterAt(text, index).GetRun();
        POINT pen = run.GetStartPointWithOffset();
        for (const std::shared_ptr<WGlyphCluster>& cluster : run.Clusters()) {
            if (cluster.get() == &ClusterAt(text, index))
                break;
            pen.x += cluster->GetWidth();
        }
        return pen;
    }
};

TEST_F(RunOutput, ADisplayShowsASpacesSymbolCentredInItOnlyWhileEditingWithNonPrintingCharactersShown)
{
    TextImp& text = Formatted(ParagraphText({u"a b"}));
    const WGlyphRun& run = RunsOf(text)._GetRun(0);
    LegacyChars plain;
    ASSERT_TRUE(plain.Add(run, IBvnGlyphRun::DisplayDevice));
    const WGlyphCluster& space = ClusterAt(text, 1);
    EXPECT_THAT(plain.characters, ElementsAre(GlyphOf(ClusterAt(text, 0), CGlbChar(U'a')), GlyphOf(space, SPACE),
                                              GlyphOf(ClusterAt(text, 2), CGlbChar(U'b'))));
    EXPECT_EQ(plain.positions[1], PenAt(text, 1));
    EXPECT_EQ(plain.clusters[1].get(), &space);

    // The flag alone changes nothing: the text must also be in an edit mode. The run is not
    // formatted again between the conversions, so the choice of symbol is made while converting.
    text.GetSharedData().showNonPrinting = true;
    LegacyChars notEditing;
    notEditing.Add(run, IBvnGlyphRun::DisplayDevice);
    EXPECT_EQ(notEditing.characters, plain.characters);

    text.GetSharedData().editMode = EditMode::TextTool;
    LegacyChars shown;
    ASSERT_TRUE(shown.Add(run, IBvnGlyphRun::DisplayDevice));
    ASSERT_EQ(shown.characters.size(), 3u);
    EXPECT_EQ(shown.characters[1], GlyphOf(space, GLBCHAR_VSBL_SPACE));
    // Asked for with the space's own font, so that its advance can be set against the space's.
    const std::shared_ptr<WGlyphCluster> dot = text._Formatter().GetSingleCharCluster(
        GLBCHAR_VSBL_SPACE, space.GetFontInfo()->GetFontHandle().get(), CGlbLang("ENU"), ClusterKind::Plain);
    // The symbol moves right by half the room that is left. A space of 300 and a symbol of 100
    // leave 200, so it moves by 100. A symbol of 400 would give -50, which is held at 0, so it
    // never starts before the space.
    const int32_t spare = space.GetAdvance() - dot->GetAdvance();
    EXPECT_EQ(shown.positions[1].x - PenAt(text, 1).x, std::max(spare / 2, 0));
    // The entry names the symbol's cluster, not that of the space it stands for.
    EXPECT_NE(shown.clusters[1].get(), &space);

    // Other devices never show symbols.
    LegacyChars secondary;
    secondary.Add(run, IBvnGlyphRun::SecondaryDevice);
    EXPECT_EQ(secondary.characters, plain.characters);
}

TEST_F(RunOutput, AGlyphThatCannotBeKeptLeavesTheThreeListsInStep)
{
    const WGlyphRun& run = RunsOf(Formatted(ParagraphText({u"abc"})))._GetRun(0);
    ASSERT_TRUE(run.GetAttributes());
    LegacyChars out;
    // Only the clusters' list has to grow, so it is the one whose first append fails.
    out.characters.reserve(8);
    out.positions.reserve(8);
    // Has to come right before the conversion, since an allocation in between would use up the
    // failure. The text is formatted and both reserves are made by now.
    FailNextAllocation();
    EXPECT_TRUE(
        run.ConvertToLegacyChars(out.characters, out.positions, out.clusters, IBvnGlyphRun::DisplayDevice, false));
    // The glyph of 'a' is given up in all three lists and the conversion goes on, still reporting
    // success. Entry 0 is therefore the cluster of 'b'. If only the clusters' list had lost its
    // entry, each later index would name the wrong cluster.
    EXPECT_EQ(out.characters.size(), 2u);
    EXPECT_EQ(out.positions.size(), 2u);
    EXPECT_EQ(out.clusters.size(), 2u);
    EXPECT_EQ(out.clusters[0], run.Clusters()[1]);
}

TEST_F(RunOutput, AColumnBreakShowsItsSymbolOnlyWhileEditingWithNonPrintingCharactersShown)
{
    TextImp& text = ParagraphText({u"a"});
    AppendChars(text._Paragraph(0), GLBCHAR_COLUMNBREAK.GetUnicode().View());
    AppendChars(text._Paragraph(0), u"b");
    const WGlyphCluster& columnBreak = ClusterAt(Formatted(text), 1);
    // The break brings no glyph of its own, so a symbol found below can only have been put in by
    // the conversion.
    ASSERT_EQ(columnBreak.GetGlyphCount(), 0);
    // Counts over all lines, because a column break can send the text after it to another line.
    // The symbol is looked up in the break's own font.
    const auto shown = [&] {
        int64_t count = 0;
        for (int32_t line = 0; line < text._Lines().Count(); ++line) {
            const LegacyChars out = AllLegacyChars(text, IBvnGlyphRun::DisplayDevice, line);
            count += std::ranges::count(out.characters, GlyphOf(columnBreak, GLBCHAR_VSBL_CFBRK));
        }
        return count;
    };
    EXPECT_EQ(shown(), 0);
    text.GetSharedData().showNonPrinting = true;
    text.GetSharedData().editMode = EditMode::TextTool;
    EXPECT_EQ(shown(), 1);
}

TEST_F(RunOutput, EveryDeviceShowsATabAndNoneAGeneratedMark)
{
    // Here a line break in the text starts a line, and the line before it ends in a generated mark.
    TextImp& broken = Formatted(ParagraphText({u"a\tb\rc"}));
    ASSERT_THAT(LinesOf(broken), ElementsAre(u"a\tb", u"\rc"));
    const WGlyphCluster& tab = ClusterAt(broken, 1);
    // Makes sure that the line does end in a generated mark. Without one, its absence from the
    // lists would prove nothing.
    ASSERT_TRUE(broken._Line(0).GetGlyphClusterList()->GetLastCluster()->IsExcluded());
    for (const auto device : {IBvnGlyphRun::DisplayDevice, IBvnGlyphRun::SecondaryDevice, IBvnGlyphRun::OtherDevice}) {
        const LegacyChars first = AllLegacyChars(broken, device, 0);
        // The three are 'a', the tab and 'b'; the generated mark would be a fourth.
        ASSERT_EQ(first.characters.size(), 3u) << device;
        EXPECT_EQ(first.characters[1], CGlbChar::FromGlyphIndex(tab.GetGlyph(0).GetGlyphIndex())) << device;
        EXPECT_EQ(first.clusters[1].get(), &tab);
    }
}

TEST_F(RunOutput, ARunThatStartsTurnedTurnsItsPenAndItsGlyphs)
{
    TextImp& text = Formatted(ParagraphText({u"ab"}));
    const WGlyphRun& run = RunsOf(text)._GetRun(0);
    ASSERT_EQ(run.GetClusterCount(), 2);
    // Set after formatting, so the clusters keep the widths they were given without the turn. The
    // last check relies on them.
    run.GetAttributes()->SetAngle(BvnMath::QUILLANGLE::kQuarterTurn);

    LegacyChars out;
    ASSERT_TRUE(out.Add(run, IBvnGlyphRun::DisplayDevice));
    ASSERT_EQ(out.positions.size(), 2u);
    EXPECT_EQ(out.positions[1].x, out.positions[0].x);
    // A quarter turn sends the advance along y. With a first cluster 500 wide, the pen goes from
    // (100, 0) to (100, 500).
    EXPECT_EQ(out.positions[1].y - out.positions[0].y, ClusterAt(text, 0).GetWidth());
}

TEST_F(RunOutput, OutlinesLeaveOutBlanksAndTakeOnlyMarkedClustersWhenAsked)
{
    TextImp& text = Formatted(ParagraphText({u"a b"}));
    const WGlyphRun& run = RunsOf(text)._GetRun(0);
    std::vector<CharOutlineInfo> records;
    // The first flag places the outlines on the page, the second takes only marked clusters, and
    // the last, after the device, keeps what the list already holds.
    ASSERT_TRUE(run.ConvertToOutlines(records, false, false, IBvnGlyphRun::OtherDevice, false));
    // Three clusters give two records, since the space between the letters has nothing to outline.
    // Record 1 is thus character 2.
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].cluster.get(), &ClusterAt(text, 0));
    EXPECT_EQ(records[1].cluster.get(), &ClusterAt(text, 2));
    EXPECT_EQ(records[1].position, PenAt(text, 2));
    EXPECT_TRUE(records[1].glyph);
    EXPECT_FALSE(records[1].shape);
    // Masked, because the node's type can hold other bits besides the letter flag.
    EXPECT_EQ(records[1].outline.GetNodeTypes()[0] & QmkCrv::Node::kLetter, QmkCrv::Node::kLetter);

    // Placed on the page, an outline is the cluster's moved to its pen.
    std::vector<CharOutlineInfo> placed;
    ASSERT_TRUE(run.ConvertToOutlines(placed, true, false, IBvnGlyphRun::OtherDevice, false));
    RECT expected = ClusterAt(text, 2).GetOutline().GetTightBBox();
    BvnMath::TranslateValidRect(expected, PenAt(text, 2).x, PenAt(text, 2).y);
    EXPECT_EQ(placed[1].outline.GetTightBBox(), expected);

    // The mark sits on the character and is read while converting, so the run need not be
    // formatted again.
    text._Paragraph(0).GetCharacter(2).SetMarked(true);
    std::vector<CharOutlineInfo> marked;
    ASSERT_TRUE(run.ConvertToOutlines(marked, false, true, IBvnGlyphRun::OtherDevice, false));
    ASSERT_EQ(marked.size(), 1u);
    EXPECT_EQ(marked[0].cluster.get(), &ClusterAt(text, 2));
    // What was there counts, and stays.
    EXPECT_TRUE(RunsOf(text)._GetRun(0).ConvertToOutlines(marked, false, true, IBvnGlyphRun::OtherDevice, true));
    // The record kept from the call before and the one just added.
    EXPECT_EQ(marked.size(), 2u);
}

TEST_F(RunOutput, AnInlineGraphicIsABoxOfItsSize)
{
    TextImp& text = ParagraphText({u"aXb"});
    TXT_Attributes record;
    record.SetUseEmbeddedGraphic(true);
    record.SetGraphic(&m_graphic);
    Apply(text, record, 1, 1);
    // Both parts are needed: the attributes carry the graphic, and the kind makes the character
    // stand for one. The second half of the test sets only the kind.
    text._Paragraph(0).GetCharacter(1).SetKind(CharKind::EmbeddedGraphic);
    const WGlyphRun& run = *ClusterAt(Formatted(text), 1).GetRun();
    ASSERT_TRUE(run.IsEmbeddedGraphic());
    const PlacedGraphic placed = *run.GetEmbeddedGraphic();

    for (const bool transformed : {false, true}) {
        std::vector<CharOutlineInfo> records;
        ASSERT_TRUE(run.ConvertToOutlines(records, transformed, false, IBvnGlyphRun::OtherDevice, false));
        ASSERT_EQ(records.size(), 1u);
        // Without the transform the box lies at the origin and only the record's position tells
        // where the run stands. With it, the box itself is moved to the graphic's place.
        const POINT at = transformed ? placed.origin : POINT{};
        const QmkCrv::Polycurve& box = records[0].outline;
        // Five points, the last equal to the first to close the box. A size of 200 by 100 at the
        // origin gives (0, 0), (200, 0), (200, 100), (0, 100), (0, 0).
        EXPECT_THAT(box.GetPoints(), ElementsAre(at, POINT{at.x + placed.size.cx, at.y},
                                                 POINT{at.x + placed.size.cx, at.y + placed.size.cy},
                                                 POINT{at.x, at.y + placed.size.cy}, at));
        EXPECT_THAT(box.GetNodeTypes(), ElementsAre(6, 4, 4, 4, 4));
        EXPECT_EQ(records[0].position, transformed ? placed.origin : run.GetStartPointWithOffset());
    }

    // A graphic character without a graphic has no size or place to give a box.
    TextImp& bare = ParagraphText({u"aXb"});
    bare._Paragraph(0).GetCharacter(1).SetKind(CharKind::EmbeddedGraphic);
    const WGlyphRun& lost = *ClusterAt(Formatted(bare), 1).GetRun();
    ASSERT_TRUE(lost.IsEmbeddedGraphic());
    std::vector<CharOutlineInfo> records;
    EXPECT_FALSE(lost.ConvertToOutlines(records, true, false, IBvnGlyphRun::OtherDevice, false));
    EXPECT_TRUE(records.empty());
}

TEST_F(RunOutput, ACopyOfATextHasClustersOfItsOwnOverTheSameRecordsAndKeepsItsOutlinesOnceItsSourceIsGone)
{
    TextImp& text = ParagraphText({u"one two", u"three"});
    // Makes "two" bold, so the first line has more than one run and the copy has to rebuild runs
    // of different styles.
    Apply(text, Bold(), 4, 6);
    // Gathers the outlines of all runs on all lines into one list, placed on the page, and returns
    // copies of shape and position. The result does not depend on the text, so it can be compared
    // after the text is deleted.
    const auto outlines = [](const TextImp& of) {
        std::vector<CharOutlineInfo> records;
        for (int32_t line = 0; line < of._Lines().Count(); ++line) {
            for (const std::shared_ptr<WGlyphRun>& run : of._Line(line).GetRuns().All())
                run->ConvertToOutlines(records, true, false, IBvnGlyphRun::OtherDevice, true);
        }
        std::vector<std::pair<QmkCrv::Polycurve, POINT>> shapes;
        for (const CharOutlineInfo& record : records)
            shapes.emplace_back(record.outline, record.position);
        return shapes;
    };
    const auto before = outlines(Formatted(text));
    // "one two" has seven characters of which the space gives no outline, so six, and "three" adds
    // five.
    ASSERT_EQ(before.size(), 11u);
    TextImp& copy = Keep(CreateTEXT(text, /*preserveFittedTextInfo=*/false));
    for (int32_t i = 0; i < copy._Paragraph(0).NumCharacters(); ++i) {
        const WGlyphCluster& mine = ClusterAt(copy, i);
        const WGlyphCluster& theirs = ClusterAt(text, i);
        EXPECT_NE(&mine, &theirs) << i;
        // Clusters, lists and runs are separate objects in the copy, but the record beneath each
        // cluster is the very same one, compared here by address.
        EXPECT_EQ(&mine.GetData(), &theirs.GetData()) << i;
        EXPECT_NE(mine.GetList(), theirs.GetList()) << i;
        EXPECT_NE(mine.GetRun(), theirs.GetRun()) << i;
        EXPECT_EQ(mine.GetRun()->GetLine(), &copy._Line(0)) << i;
    }
    // The records are shared, so they must live on through the copy once the source is gone. The
    // outlines are read again only after this.
    Delete(text);
    EXPECT_EQ(outlines(copy), before);
}

} // namespace
