/*
 * Checks what a laid-out line draws besides its letters: underlines, overlines, strike-throughs
 * and character backgrounds, and also which runs the selection, squiggle and prompt decorators
 * belong to. Tests apply attributes to a text, format it and let the line's decorators draw into a
 * RecordingDevice; the recorded shapes are reduced to boxes and compared with positions computed
 * from the glyph clusters. Formatting has to come first, because runs, clusters and decorators are
 * read from the formatted line. Heights grow upwards, so a box's top is greater than its bottom
 * and a line under the baseline has the smaller y.
 */
#include <BvnMath/Rect.h>
#include <control/Preferences.h>

#include "format/Line.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/GlyphTest.h"
#include "glyphs/RecordingDevice.h"
#include "support/Paragraphs.h"
#include "support/PlacedLine.h"

using namespace QmkTxt;
using HostControl::ScopedPreference;
using testing::ElementsAre;

namespace {

/// At this size the em is an inch, so millionths of the em are 0.254 units.
constexpr int32_t kInchType = kInch;

class Decorators : public GlyphTest
{
protected:
    static TXT_Attributes Underlined(UNDERLINE kind)
    {
        return UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, kind);
    }

    /// One paragraph at a type size of an inch, wide enough for one line.
    TextImp& InchText(std::u16string_view chars, int32_t width = 20 * kInch)
    {
        TextImp& text = ParagraphText({chars}, width);
        Apply(text, Sized(kInchType), 0, text._Paragraph(0).NumCharacters() - 1);
        return text;
    }

    static std::vector<RecordingDevice::Shape> Draw(const WRunDecoratorArray& decorators)
    {
        RecordingDevice device;
        // The device is set to refuse, and still each decorator has to report success. The shapes
        // are recorded all the same, and they are what the tests compare.
        device.refuses = true;
        for (const std::shared_ptr<WRunDecorator>& decorator : decorators)
            EXPECT_TRUE(decorator->Draw(device));
        return device.shapes;
    }

    /// Each closed subpath's box, as drawn before the frame's transform.
    static std::vector<RECT> Rectangles(const std::vector<RecordingDevice::Shape>& shapes)
    {
        // The boxes come out as one flat list in drawing order. A double stroke, or one cut into
        // pieces, gives several, so callers check the count before they index.
        std::vector<RECT> boxes;
        for (const RecordingDevice::Shape& shape : shapes) {
            for (const QmkCrv::Polycurve& subpath : shape.outline.GetSubpaths())
                boxes.push_back(subpath.GetTightBBox());
        }
        return boxes;
    }

    static int32_t Baseline(const TextImp& text, int32_t line = 0) { return text._Line(line).GetPosition().y; }
    // Starts at the origin of the character's run and adds the advances of the clusters listed
    // before its own, which is found by identity. The text must be formatted already, and the sum
    // is the left edge as long as the run lists its clusters from left to right. It looks at the
    // first paragraph only.
    static int32_t LeftOf(const TextImp& text, int32_t index)
    {
        const PARAGRAPH& paragraph = text._Paragraph(0);
        const WGlyphRun& run = *paragraph.GetCharacter(index).GetGlyphCluster()->GetRun();
        int64_t x = run.GetGlyphOrigin().x;
        for (const std::shared_ptr<WGlyphCluster>& cluster : run.Clusters()) {
            if (cluster.get() == paragraph.GetCharacter(index).GetGlyphCluster().get())
                break;
            x += cluster->GetAdvance();
        }
        return static_cast<int32_t>(x);
    }
    static int32_t RightOf(const TextImp& text, int32_t index)
    {
        return LeftOf(text, index) + text._Paragraph(0).GetCharacter(index).GetGlyphCluster()->GetAdvance();
    }
};

TEST_F(Decorators, AnUnderlineLiesWhereTheParagraphsMetricsPutIt)
{
    // The default metrics of a thin line are -90909 and 45455 millionths of the em, those of the second line of a
    // double kind -181818 and 45455.
    const struct
    {
        // Tops are relative to the baseline. With 0.254 units to a millionth of the em, -90909
        // gives -23090.9, rounded to -23091, and 45455 gives 11545.6, rounded to 11546.
        UNDERLINE kind;
        std::vector<std::pair<int32_t, int32_t>> topsAndThicknesses;
    } cases[] = {
        {UNDERLINE::Thin, {{-23091, 11546}}},
        {UNDERLINE::DoubleThin, {{-23091, 11546}, {-46182, 11546}}},
    };
    for (const auto& [kind, expected] : cases) {
        TextImp& text = InchText(u"ab");
        Apply(text, Underlined(kind), 0, 1);
        const std::vector<RECT> lines = Rectangles(Draw(Formatted(text)._Line(0).GetStrokeDecorators()));
        ASSERT_EQ(lines.size(), expected.size());
        for (size_t i = 0; i < lines.size(); ++i) {
            EXPECT_EQ(lines[i].top - Baseline(text), expected[i].first);
            EXPECT_EQ(lines[i].top - lines[i].bottom, expected[i].second);
            EXPECT_EQ(std::pair(lines[i].left, lines[i].right), std::pair(LeftOf(text, 0), RightOf(text, 1)));
        }
    }
}

TEST_F(Decorators, EveryKindOfStrokeDrawsOnItsLayerWithTheRunsPaint)
{
    // At an em of an inch the default thin lines are 45455 millionths of it thick, the thick ones 90909.
    constexpr int32_t kThin = 11546;
    constexpr int32_t kThick = 23091;
    // One number is cast to all three enums, so the test relies on their sharing a numbering in
    // which even kinds are for words only and those from DoubleThin on are double.
    for (uint32_t kind = 1; kind <= 6; ++kind) {
        TextImp& text = InchText(u"ab cd");
        Apply(text, Filled(kRed), 0, 4);
        TXT_Attributes record;
        record.SetUseFontProperty(kEnglish, FontProperty::Underline, true);
        record.SetUseFontProperty(kEnglish, FontProperty::Overline, true);
        record.SetUseFontProperty(kEnglish, FontProperty::Strikeout, true);
        record.SetUnderline(kEnglish, static_cast<UNDERLINE>(kind));
        record.SetOverline(kEnglish, static_cast<OVERLINE>(kind));
        record.SetStrikeOut(kEnglish, static_cast<STRIKEOUT>(kind));
        Apply(text, record, 0, 4);
        const WRunDecoratorArray& strokes = Formatted(text)._Line(0).GetStrokeDecorators();
        ASSERT_EQ(strokes.GetCount(), 3) << kind;
        EXPECT_THAT(
            (std::vector{strokes.GetAt(0).GetLayer(), strokes.GetAt(1).GetLayer(), strokes.GetAt(2).GetLayer()}),
            ElementsAre(RenderLayer::Underlines, RenderLayer::Strokes, RenderLayer::Strokes));

        const std::vector<RecordingDevice::Shape> shapes = Draw(strokes);
        ASSERT_EQ(shapes.size(), 3u);
        const bool isDouble = kind >= static_cast<uint32_t>(UNDERLINE::DoubleThin);
        const bool wordsOnly = kind % 2 == 0;
        const bool thick = kind == static_cast<uint32_t>(UNDERLINE::Thick) ||
                           kind == static_cast<uint32_t>(UNDERLINE::ThickWords);
        std::vector<int32_t> tops;
        for (const RecordingDevice::Shape& shape : shapes) {
            const std::vector<QmkCrv::Polycurve> lines = shape.outline.GetSubpaths();
            // "ab cd" has two words, so a kind that is both double and for words only draws 2 * 2
            // = 4 lines, and a plain one draws a single line across the blank.
            EXPECT_EQ(lines.size(), (wordsOnly ? 2u : 1u) * (isDouble ? 2u : 1u)) << kind;
            for (const QmkCrv::Polycurve& line : lines) {
                const RECT box = line.GetTightBBox();
                // The lines of a double stroke are expected to be thin ones.
                EXPECT_EQ(box.top - box.bottom, thick ? kThick : kThin) << kind;
            }
            EXPECT_TRUE(shape.fill && shape.fill->color == kRed);
            tops.push_back(shape.outline.GetTightBBox().top);
        }
        // Under the baseline, through the letters, over them.
        EXPECT_LT(tops[0], Baseline(text));
        // The overline is decorator 1 and the strike-through decorator 2, so the heights rise in
        // the order 0, 2, 1.
        EXPECT_GT(tops[1], tops[2]);
        EXPECT_GT(tops[2], Baseline(text));
    }
}

TEST_F(Decorators, EachRunGetsOneSelectionSquiggleAndPromptAndTheStrokesThatItsStyleAsksFor)
{
    // Without this preference the boxes expected at the end of each run's strokes could not be
    // relied on. It has to be on before the text is formatted, since the decorators are built
    // then.
    const ScopedPreference boxes(u"TextTool/BBoxDecorator", true);
    TextImp& text = InchText(u"ab");
    TXT_Attributes record;
    record.SetUseFontProperty(kEnglish, FontProperty::Underline, true);
    record.SetUseFontProperty(kEnglish, FontProperty::Strikeout, true);
    record.SetUnderline(kEnglish, UNDERLINE::DoubleThin);
    record.SetStrikeOut(kEnglish, STRIKEOUT::ThinWords);
    // Giving the record to the a alone is what puts a and b into separate runs.
    Apply(text, record, 0, 0);
    WLine& line = Formatted(text)._Line(0);
    // "a", "b" and the paragraph's end.
    const std::span<const std::shared_ptr<WGlyphRun>> runs = line.GetRuns().All();
    ASSERT_EQ(runs.size(), 3u);
    const auto runsOf = [](const WRunDecoratorArray& decorators) {
        std::vector<const WGlyphRun*> of;
        for (const std::shared_ptr<WRunDecorator>& decorator : decorators)
            of.push_back(decorator->GetGlyphRun().get());
        return of;
    };
    const auto layersOf = [](const WRunDecoratorArray& decorators) {
        std::vector<RenderLayer> layers;
        for (const std::shared_ptr<WRunDecorator>& decorator : decorators)
            layers.push_back(decorator->GetLayer());
        return layers;
    };

    for (int pass = 0; pass < 2; ++pass) {
        const std::vector<const WGlyphRun*> each{runs[0].get(), runs[1].get(), runs[2].get()};
        EXPECT_EQ(runsOf(line.GetSelectionDecorators()), each);
        EXPECT_EQ(runsOf(line.GetSquiggleDecorators()), each);
        EXPECT_EQ(runsOf(line.GetOpenTypePromptDecorators()), each);
        EXPECT_EQ(line.GetBackgroundDecorators().GetCount(), 0);
        // A run's strokes, underline first, then its diagnostic boxes.
        EXPECT_EQ(runsOf(line.GetStrokeDecorators()),
                  (std::vector<const WGlyphRun*>{runs[0].get(), runs[0].get(), runs[0].get(), runs[1].get(), runs[2].get()}));
        EXPECT_THAT(layersOf(line.GetStrokeDecorators()),
                    ElementsAre(RenderLayer::Underlines, RenderLayer::Strokes, RenderLayer::BoundingBoxes,
                                RenderLayer::BoundingBoxes, RenderLayer::BoundingBoxes));
        // Built once per layout: asking again adds nothing.
        line.BuildRunsAndDecorators();
    }
    RecordingDevice device;
    line.GetStrokeDecorators().GetAt(0).Draw(device);
    line.GetStrokeDecorators().GetAt(1).Draw(device);
    ASSERT_EQ(device.shapes.size(), 2u);
    EXPECT_EQ(device.shapes[0].outline.GetSubpaths().size(), 2u) << "a double underline";
    EXPECT_EQ(device.shapes[1].outline.GetSubpaths().size(), 1u) << "a thin strike-through";
}

TEST_F(Decorators, AStrokeIsCutAtBlanksOnlyForWordsAndAtEveryChangeOfShift)
{
    // No character has the index -1, so this pair marks a row without a shift.
    constexpr std::pair<int32_t, int32_t> kNone{-1, -1};
    const struct
    {
        std::u16string_view chars;
        UNDERLINE kind;
        std::pair<int32_t, int32_t> shifted; // By character index, both included.
        std::vector<std::pair<int32_t, int32_t>> spans;
        // Whether each stroke stands higher by the shift. In the last row the search for the
        // second word begins at the blank, index 2, which is not shifted, so the stroke under 3 to
        // 4 stays low although its letters are raised.
        std::vector<bool> lifted;
    } cases[] = {
        {u"ab cd", UNDERLINE::Thin, kNone, {{0, 4}}, {false}},
        {u"ab cd", UNDERLINE::ThinWords, kNone, {{0, 1}, {3, 4}}, {false, false}},
        {u"ab cd", UNDERLINE::Thin, {2, 2}, {{0, 1}, {2, 2}, {3, 4}}, {false, true, false}},
        // Only a space ends a word's stroke.
        {u"ab\tcd", UNDERLINE::ThinWords, kNone, {{0, 4}}, {false}},
        // A stroke is placed as the cluster where its search began, and a word's search begins at the blank before it.
        {u"ab cd", UNDERLINE::Thin, {3, 4}, {{0, 2}, {3, 4}}, {false, true}},
        {u"ab cd", UNDERLINE::ThinWords, {3, 4}, {{0, 1}, {3, 4}}, {false, false}},
    };
    for (const auto& [chars, kind, shifted, spans, lifted] : cases) {
        TextImp& text = InchText(chars);
        Apply(text, Underlined(kind), 0, 4);
        if (shifted != kNone)
            Apply(text, Shifted(30), shifted.first, shifted.second);
        const std::vector<RECT> lines = Rectangles(Draw(Formatted(text)._Line(0).GetStrokeDecorators()));
        ASSERT_EQ(lines.size(), spans.size());
        // Read only after the formatting above, which gives the clusters their heights. The
        // assertion that follows makes sure that the shift really raises something, as the
        // comparison of tops would otherwise prove nothing.
        const int32_t lift = shifted == kNone ? 0 : ClusterAt(text, shifted.first).GetY();
        ASSERT_EQ(lift > 0, shifted != kNone);
        for (size_t i = 0; i < spans.size(); ++i) {
            EXPECT_EQ(std::pair(lines[i].left, lines[i].right),
                      std::pair(LeftOf(text, spans[i].first), RightOf(text, spans[i].second)));
            // The first stroke is not lifted in any row, so its top can serve as the reference for
            // the others.
            EXPECT_EQ(lines[i].top, lines[0].top + (lifted[i] ? lift : 0)) << i;
        }
    }
}

TEST_F(Decorators, TrailingSpacesAreLeftOutOnAWrappedLineButNotBeforeTheParagraphsEnd)
{
    TextImp& text = InchText(u"ab  cd  ", 5 * kInch / 2);
    Apply(text, Underlined(UNDERLINE::Thin), 0, 7);
    ASSERT_THAT(LinesOf(Formatted(text)), ElementsAre(u"ab  ", u"cd  "));

    const std::vector<RECT> wrapped = Rectangles(Draw(text._Line(0).GetStrokeDecorators()));
    ASSERT_EQ(wrapped.size(), 1u);
    // The spaces 2 and 3 are underlined too, but at the end of a wrapped line the stroke stops
    // with the b.
    EXPECT_EQ(wrapped[0].right, RightOf(text, 1));

    // The paragraph's mark comes after the spaces of its last line, and is no space.
    const std::vector<RECT> last = Rectangles(Draw(text._Line(1).GetStrokeDecorators()));
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].right, RightOf(text, 7));
}

TEST_F(Decorators, TheSpacesThatEndARightToLeftLineAreLeftOutOnItsLeft)
{
    TextImp& text = ParagraphText({u""}, 5 * kInch / 2);
    AppendRightToLeft(text._Paragraph(0), u"\u05D0\u05D1  \u05D2\u05D3");
    // Size and underline are given for a language, so for these letters both are set for Hebrew.
    Apply(text, Sized(kInchType, CGlbLang("HEB")), 0, 5);
    Apply(text,
          UsingFontProperty(FontProperty::Underline, &CharacterStyle::SetUnderline, UNDERLINE::Thin, CGlbLang("HEB")),
          0, 5);
    ASSERT_EQ(LinesOf(Formatted(text)).size(), 2u);
    const std::vector<RECT> wrapped = Rectangles(Draw(text._Line(0).GetStrokeDecorators()));
    ASSERT_EQ(wrapped.size(), 1u);
    // The first letter is the rightmost, the second stands to its left.
    const WGlyphCluster& second = *text._Paragraph(0).GetCharacter(1).GetGlyphCluster();
    const WGlyphRun& run = *second.GetRun();
    // The spaces that end the line stand to the left of the second letter. Adding up the advances
    // before that letter therefore skips them and gives the place where the stroke has to begin.
    int64_t left = run.GetGlyphOrigin().x;
    for (const std::shared_ptr<WGlyphCluster>& cluster : run.Clusters()) {
        if (cluster.get() == &second)
            break;
        left += cluster->GetAdvance();
    }
    EXPECT_EQ(wrapped[0].left, left);
}

TEST_F(Decorators, ARunOfBlanksAtTheEndOfALineHasNothingToDraw)
{
    TextImp& text = InchText(u"ab   cd", 5 * kInch / 2);
    Apply(text, Underlined(UNDERLINE::Thin), 2, 4);
    ASSERT_THAT(LinesOf(Formatted(text)), ElementsAre(u"ab   ", u"cd"));
    // The underlined spaces form a run that does get its decorator, but once the trailing blanks
    // are left out no length remains, so it draws no shape at all.
    EXPECT_EQ(text._Line(0).GetStrokeDecorators().GetCount(), 1);
    EXPECT_TRUE(Draw(text._Line(0).GetStrokeDecorators()).empty());
}

TEST_F(Decorators, TheOldestFormatterLeavesTheSpacingAfterTheLastCharacterOut)
{
    for (const EFormatterID version : {EFormatterID::Version15, EFormatterID::Version18}) {
        TextImp& text = InchText(u"abc d");
        text.UseFormatter(version);
        text._Paragraph(0).GetAttributes().SetInterCharSpacing(100000);
        // The underline ends with the b, inside a word. Letter spacing follows it there, so the
        // right end of the stroke shows whether that spacing is included.
        ASSERT_TRUE(text.SetTextAttributes(Underlined(UNDERLINE::Thin), CharRange(0, 0, 0, 1)));
        const std::vector<RECT> lines = Rectangles(Draw(Formatted(text)._Line(0).GetStrokeDecorators()));
        const int32_t spacing = ClusterAt(text, 1).GetTrailingSpacing();
        ASSERT_GT(spacing, 0);
        ASSERT_EQ(lines.size(), 1u);
        // RightOf includes the trailing spacing of the b. Version15 stops short of it, and
        // Version18 underlines it too.
        EXPECT_EQ(lines[0].right, RightOf(text, 1) - (version == EFormatterID::Version15 ? spacing : 0));
    }
}

TEST_F(Decorators, ALineIsMeasuredInEmsRoundedUpUnlessItIsAbsolute)
{
    const struct
    {
        TXT_Underline metrics;
        int32_t em;
        int32_t top;    // Above the baseline.
        // The thickness goes down from the top, so the absolute line ends at 100 - 50 = 50. In the
        // second row -10 and 10 millionths of 250'000 give a top of -2 and a thickness of 3, hence
        // -2 - 3 = -5.
        int32_t bottom; // Above the baseline.
    } cases[] = {
        {{.absolute = true, .distance = 100, .thickness = 50}, kInchType, 100, 50},
        // At this em both lengths come out at exactly half a unit: -2.5 goes up to -2, and 2.5 to 3.
        {{.distance = -10, .thickness = 10}, 250000, -2, -5},
    };
    for (const auto& [line, em, top, bottom] : cases) {
        TextImp& text = ParagraphText({u"ab"});
        Apply(text, Sized(em), 0, 1);
        // This is a copy, so the changed metrics reach the paragraph only through SetUnderlines
        // below.
        TXT_Underlines metrics = text._Paragraph(0).GetAttributes().GetUnderlines();
        metrics[TXT_UnderlineKind::ThinUnderline] = line;
        text._Paragraph(0).GetAttributes().SetUnderlines(metrics);
        Apply(text, Underlined(UNDERLINE::Thin), 0, 1);
        const std::vector<RECT> lines = Rectangles(Draw(Formatted(text)._Line(0).GetStrokeDecorators()));
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(std::pair(lines[0].top, lines[0].bottom), std::pair(Baseline(text) + top, Baseline(text) + bottom));
    }
}

TEST_F(Decorators, AStrokeFollowsItsLineWhenTheLineMoves)
{
    TextImp& text = InchText(u"ab");
    Apply(text, Underlined(UNDERLINE::Thin), 0, 1);
    // The box is kept by value, because the same decorators are to be drawn again after the move.
    const RECT before = Rectangles(Draw(Formatted(text)._Line(0).GetStrokeDecorators()))[0];
    text._Line(0).SetBaselineY(Baseline(text) - 1000);
    // Has to follow the change of the baseline, so that the strokes drawn next are those for the
    // line's new place.
    text._Line(0).BuildRunsAndDecorators();
    const RECT after = Rectangles(Draw(text._Line(0).GetStrokeDecorators()))[0];
    EXPECT_EQ(after.top, before.top - 1000);
}

TEST_F(Decorators, ACopyOfATextDrawsTheSameStrokesAndBackgroundsOnceItsSourceIsGone)
{
    TextImp& text = InchText(u"ab cd");
    Apply(text, Underlined(UNDERLINE::ThinWords), 0, 4);
    Apply(text, BackFilled(kBlue), 0, 4);
    Apply(text, Shifted(30), 3, 3);
    const auto drawn = [](const TextImp& of) {
        return std::pair(Rectangles(Draw(of._Line(0).GetStrokeDecorators())),
                         Draw(of._Line(0).GetBackgroundDecorators()).size());
    };
    const auto before = drawn(Formatted(text));
    // The shift of the c alone cuts the second word's stroke in two, so there are three pieces:
    // under ab, under c and under d.
    ASSERT_EQ(before.first.size(), 3u);
    TextImp& copy = Keep(CreateTEXT(text, /*preserveFittedTextInfo=*/false));
    // The source goes before the copy is drawn, so the copy's decorators must not depend on the
    // runs or clusters of the source.
    Delete(text);
    EXPECT_EQ(drawn(copy), before);
    // Equal drawings are not enough: the decorator has to point to the very run that the copy
    // owns, not to one merely kept alive.
    EXPECT_EQ(copy._Line(0).GetStrokeDecorators().GetAt(0).GetGlyphRun().get(), &copy._Line(0).GetRuns()._GetRun(0));
}

TEST_F(Decorators, TheSelectionSquigglesAndPromptsOfALineAreThoseOfItsRunsOfTheMoment)
{
    // True if each of the three lists has one decorator per run, in the order of the runs, and
    // each refers to the same run object. A line without runs gives false, so that an empty match
    // cannot pass.
    const auto follow = [](const WLine& line) {
        const std::span<const std::shared_ptr<WGlyphRun>> runs = line.GetRuns().All();
        for (const WRunDecoratorArray* decorators :
             {&line.GetSelectionDecorators(), &line.GetSquiggleDecorators(), &line.GetOpenTypePromptDecorators()}) {
            if (decorators->GetCount() != static_cast<int32_t>(runs.size()))
                return false;
            for (size_t i = 0; i < runs.size(); ++i) {
                if (decorators->GetAt(static_cast<int32_t>(i)).GetGlyphRun() != runs[i])
                    return false;
            }
        }
        return !runs.empty();
    };
    TextImp& text = InchText(u"ab cd");
    Apply(text, Shifted(30), 3, 3);
    WLine& line = Formatted(text)._Line(0);
    EXPECT_TRUE(line.passes.decorators);
    // Copied before follow asks the source line for any of these lists, while the copy named asked
    // is made after that. Both have to answer with their own runs.
    TextImp& unasked = Keep(CreateTEXT(text, /*preserveFittedTextInfo=*/false));
    EXPECT_TRUE(follow(line));

    // Replaces the runs after the lists have been asked for, so a list that still held the earlier
    // runs would fail the identity check.
    line.RebuildRuns();
    EXPECT_TRUE(follow(line));
    EXPECT_TRUE(follow(unasked._Line(0)));
    TextImp& asked = Keep(CreateTEXT(text, /*preserveFittedTextInfo=*/false));
    // The line above belongs to this text, so its reference must not be used from here on.
    Delete(text);
    EXPECT_TRUE(follow(asked._Line(0)));
}

// ---- Character backgrounds

TEST_F(Decorators, ABackgroundHasOneRectanglePerGroupOfClustersPlacedAlike)
{
    TextImp& text = InchText(u"abc");
    Apply(text, BackFilled(kBlue), 0, 2);
    Apply(text, Shifted(30), 1, 1);
    const WRunDecoratorArray& backgrounds = Formatted(text)._Line(0).GetBackgroundDecorators();
    // The shifted b does not split the run: one decorator serves all three letters and draws a
    // rectangle for a, for b and for c.
    ASSERT_EQ(backgrounds.GetCount(), 1);
    EXPECT_EQ(backgrounds.GetAt(0).GetLayer(), RenderLayer::CharacterBackground);

    const std::vector<RecordingDevice::Shape> shapes = Draw(backgrounds);
    ASSERT_EQ(shapes.size(), 3u);
    const int32_t lift = text._Paragraph(0).GetCharacter(1).GetGlyphCluster()->GetY();
    for (int32_t i = 0; i < 3; ++i) {
        const RecordingDevice::Shape& shape = shapes[i];
        // An assertion and not an expectation, because the matrix is dereferenced below.
        ASSERT_TRUE(shape.matrix);
        EXPECT_TRUE(shape.fill && shape.fill->color == kBlue);
        EXPECT_EQ(shape.outlinePen, nullptr);
        // The outline is recorded before the frame's transform, so it takes the shape's own matrix
        // to bring it to the coordinates of the baseline and the clusters.
        const RECT placed = BvnMath::GetTransformedBBox(shape.outline.GetTightBBox(), *shape.matrix);
        const RECT ink = text._Paragraph(0).GetCharacter(i).GetGlyphCluster()->GetBBox();
        EXPECT_EQ(placed.bottom < Baseline(text) + (i == 1 ? lift : 0), true) << i;
        // The ink box is relative to its cluster, so the cluster's left edge is added. The
        // rectangle may be wider than the ink but must not cut into it.
        EXPECT_LE(placed.left, LeftOf(text, i) + ink.left) << i;
        EXPECT_GE(placed.right, LeftOf(text, i) + ink.right) << i;
    }
    // The b's rectangle rises by exactly as much as its glyph, so shifted text keeps its
    // background behind it.
    EXPECT_EQ(BvnMath::GetTransformedBBox(shapes[1].outline.GetTightBBox(), *shapes[1].matrix).top,
              BvnMath::GetTransformedBBox(shapes[0].outline.GetTightBBox(), *shapes[0].matrix).top + lift);
}

TEST_F(Decorators, ABackFillWithoutPaintDrawsNothing)
{
    TextImp& text = InchText(u"ab");
    TXT_Attributes record;
    // The record does carry a fill, but one without paint. The run therefore still gets a
    // background decorator, and it is the drawing that comes out empty.
    record.SetCharBackFill(std::make_shared<WFillHandle>(PLM_FILL{}), nullptr);
    Apply(text, record, 0, 1);
    const WRunDecoratorArray& backgrounds = Formatted(text)._Line(0).GetBackgroundDecorators();
    ASSERT_EQ(backgrounds.GetCount(), 1);
    EXPECT_TRUE(Draw(backgrounds).empty());
}

} // namespace
