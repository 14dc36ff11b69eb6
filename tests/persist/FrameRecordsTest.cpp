/*
 * Checks how the frames of a text are written to a binary stream and read back at different format
 * versions. Save records the output of SaveFrames32 in memory and Read feeds a record to
 * ReadFrames32, so tests can compare exact bytes, compare settings after a round trip, or supply
 * records that are built by hand, cut short or refused. The later fixtures add text fitted to a
 * path and send whole texts through the begin, save and end calls and their loading counterparts,
 * where a document version decides what is stored.
 */
#include <gtest/gtest.h>

#include <QmkTxt/FittedText.h>
#include <QmkTxt/IFitToPath.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>

#include "format/PathShapes.h"
#include "persist/ByteWriter.h"
#include "persist/TextStream.h"
#include "support/Geometry.h"
#include "support/Paints.h"
#include "support/StreamStyles.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

namespace {

constexpr uint64_t kFrameId = 7;
constexpr int32_t kColumnWidth = 100000;
constexpr int32_t kGutter = 20000;
constexpr int32_t kHeight = 300000;

/// The identity matrix, as six little-endian doubles.
void Identity(ByteWriter& out)
{
    for (const double value : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0})
        out.F64(value);
}

class FrameRecords : public TextTest
{
protected:
    /// A paragraph text whose frame has two equal columns.
    TextImp& TwoColumnText()
    {
        // The width is two columns of 100000 and one gutter of 20000, 220000 in all. The last
        // column has a gutter of 0, since no column follows it.
        FRAMEDATA frame = RectangleFrame(2 * kColumnWidth + kGutter, kHeight, kFrameId);
        frame.SetColumns({.count = 2, .equalWidth = true, .column = {{{kColumnWidth, kGutter}, {kColumnWidth, 0}}}});
        frame.RecalculateRectangleWidth();
        return MakeText({u"two columns"}, frame);
    }

    /// A text without frames or paragraphs, as a reader starts one.
    TextImp& EmptyText(bool artistic = false) { return Keep(new TextImp(*m_info, nullptr, artistic)); }

    // With a shapeFlag of 0 a shaped frame is stored as a rectangle; the default of 1 keeps its
    // outline.
    static RecordedTextStream Save(TextImp& text, int version, int shapeFlag = 1)
    {
        TextStreamWriterHost host;
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        EXPECT_EQ(text.SaveFrames32(version, out, shapeFlag, Sheet()), 1);
        // The running count has to agree with the bytes that actually reached the host.
        EXPECT_EQ(count, static_cast<int>(host.Recorded().bytes.size()));
        return host.Recorded();
    }

    // The version has to be the one the record was made for: a record starts with its number of
    // frames and does not name its version.
    int Read(TextImp& text, const RecordedTextStream& recorded, int version, TextStreamFailure failure = {})
    {
        TextStreamReaderHost host(recorded, failure);
        int count = 0;
        TextStreamReader in(host.Context(), &TextStreamReaderHost::Read, &count);
        bool fitted = false;
        std::unique_ptr<FITTED_TEXT_PARAMETERS> parameters;
        // The argument after the stream is false for version 0 alone, whose frames come back at a
        // fixed size.
        const int result = text.ReadFrames32(version, in, version >= 1, fitted, parameters, Sheet());
        // A successful read must use up the record to its last byte. A failed one may stop
        // anywhere, so the position is checked on success only.
        if (result) {
            EXPECT_TRUE(host.AtEnd());
        }
        return result;
    }

    static RecordedTextStream Bytes(ByteWriter& out) { return {.bytes = out.Take()}; }

    static const Styles::StyleSheet& Sheet()
    {
        static Styles::StyleSheet sheet;
        return sheet;
    }
};

TEST_F(FrameRecords, ParagraphTextOfVersion5IsWrittenFieldByField)
{
    // The record is compared as a whole, so a field that is added, dropped or moved in this
    // version fails the test.
    ByteWriter expected;
    expected.U32(1);       // frames
    expected.U32(kFrameId); // identity, as a value block
    Identity(expected);
    expected.U32(0); // not fitted
    expected.U32(0); // not shaped
    expected.U32(2); // columns
    expected.U16(0); // left to right
    expected.I32(kColumnWidth);
    expected.I32(kGutter);
    expected.I32(kColumnWidth);
    expected.I32(0);
    // The height is stored as a negative number, because the frame extends downwards from its top
    // while y grows upwards.
    expected.I32(-kHeight);
    expected.I32(0); // skew
    expected.U32(0); // justified to the top
    expected.U32(0); // reserved

    EXPECT_EQ(Save(TwoColumnText(), 5).bytes, expected.Take());
}

TEST_F(FrameRecords, ArtisticTextOfVersion14HasNoLayout)
{
    // The record ends after the paints, without columns, height or style: 4 bytes for the count, 4
    // for the identity, 48 for the matrix and three zero words of 4 make 68.
    ByteWriter expected;
    expected.U32(1);
    expected.U32(1);
    Identity(expected);
    expected.U32(0); // not fitted
    expected.U32(0); // no fill
    expected.U32(0); // no outline

    EXPECT_EQ(Save(ArtisticText(u"art"), 14).bytes, expected.Take());
}

TEST_F(FrameRecords, ColumnsSizeAndSettingsComeBackInEveryVersion)
{
    // Version 0 is left out because its frames do not bring back their columns; it has a test of
    // its own.
    for (const int version : {1, 2, 4, 5, 9, 11, 12, 13, 14}) {
        SCOPED_TRACE(version);
        TextImp& source = TwoColumnText();
        // The top is stored as 0, so a reader that skipped the field could pass unnoticed with it.
        // The bottom has to come from the record.
        source._Frame(0).SetVJustify(TXT_VJustify::Bottom);
        TextImp& target = EmptyText();
        ASSERT_EQ(Read(target, Save(source, version), version), 1);
        ASSERT_EQ(target.NumFrames(), 1);
        const WFrame& frame = target.Frame(0);
        EXPECT_EQ(frame.GetID(), QmkTxt::FrameID{kFrameId});
        EXPECT_TRUE(frame.IsRectangular());
        EXPECT_EQ(frame.GetNumberOfColumns(), 2);
        EXPECT_EQ(frame.GetColumnWidth(1), kColumnWidth);
        EXPECT_EQ(frame.GetColumnGutter(0), kGutter);
        EXPECT_EQ(frame.GetRectangleHeight(), -kHeight);
        EXPECT_EQ(frame.GetFrameWidth(), 2 * kColumnWidth + kGutter);
        EXPECT_EQ(frame.GetVJustify(), TXT_VJustify::Bottom);
    }
}

TEST_F(FrameRecords, OlderStreamsPlaceTheFirstLineTheOldWay)
{
    struct Case
    {
        int version;
        FRAMEDATA::LegacyFirstLinePose saved;
        FRAMEDATA::LegacyFirstLinePose read;
    };
    using Pose = FRAMEDATA::LegacyFirstLinePose;
    // At version 8 a frame saved with None reads back as Legacy. From version 9 on, None and
    // Legacy are told apart, while Converted is not kept and comes back as None.
    const Case cases[] = {
        {8, Pose::None, Pose::Legacy},   {9, Pose::None, Pose::None},     {9, Pose::Legacy, Pose::Legacy},
        {11, Pose::Converted, Pose::None}, {14, Pose::Converted, Pose::None},
    };
    for (const auto& [version, saved, read] : cases) {
        SCOPED_TRACE(version);
        TextImp& source = TwoColumnText();
        source._Frame(0).SetLegacyFirstLinePose(saved);
        TextImp& target = EmptyText();
        ASSERT_EQ(Read(target, Save(source, version), version), 1);
        EXPECT_EQ(target.Frame(0).GetLegacyFirstLinePose(), read);
    }
}

TEST_F(FrameRecords, Version0FramesAreTwoInchesSquare)
{
    TextImp& target = EmptyText();
    ASSERT_EQ(Read(target, Save(TwoColumnText(), 0), 0), 1);
    const WFrame& frame = target.Frame(0);
    EXPECT_EQ(frame.GetNumberOfColumns(), 1);
    // Two inches at 254000 units each. The source had two columns of 100000, so neither their
    // number nor their width survives this version.
    EXPECT_EQ(frame.GetColumnWidth(0), 508000);
    EXPECT_EQ(frame.GetColumnGutter(0), 0);
    EXPECT_EQ(frame.GetRectangleHeight(), -508000);
}

TEST_F(FrameRecords, ColumnsBeyondTheEighthAreReadAndDropped)
{
    constexpr int kStored = 12;
    ByteWriter record;
    record.U32(1);
    record.U32(kFrameId);
    Identity(record);
    record.U32(0); // not fitted
    record.U32(0); // not shaped
    record.U32(kStored);
    record.U16(0);
    // All 12 pairs have to be consumed although only 8 are kept; otherwise the height would be
    // taken from the width of the ninth column. The widths run from 100000 to 100011, so the last
    // one kept, at index 7, is 100007.
    for (int i = 0; i < kStored; ++i) {
        record.I32(kColumnWidth + i);
        record.I32(kGutter);
    }
    record.I32(-kHeight);
    record.I32(0);
    record.U32(0);
    record.U32(0);

    TextImp& target = EmptyText();
    ASSERT_EQ(Read(target, Bytes(record), 5), 1);
    const WFrame& frame = target.Frame(0);
    EXPECT_EQ(frame.GetNumberOfColumns(), TXT_Columns::kMaxColumns);
    EXPECT_EQ(frame.GetColumnWidth(7), kColumnWidth + 7);
    // The record has no field for equal widths, and the stored ones differ by 1 from column to
    // column, so the frame must not report them as equal.
    EXPECT_FALSE(frame.GetColumnsEqualWidth());
}

TEST_F(FrameRecords, AShapedFrameSavedAsARectangleKeepsItsHeight)
{
    TextImp& source = TwoColumnText();
    FRAMEDATA& frame = source._Frame(0);
    frame.SetIsRectangular(false);
    // The outline is 150000 high, while the rectangle that the frame had before is 300000 high.
    // The height read back therefore shows which of the two was saved.
    frame.GetPolygon().SetCurve(ClosedPath({{0, 0}, {200000, 0}, {200000, -150000}, {0, -150000}}));

    TextImp& target = EmptyText();
    ASSERT_EQ(Read(target, Save(source, 14, /*shapeFlag=*/0), 14), 1);
    EXPECT_TRUE(target.Frame(0).IsRectangular());
    EXPECT_EQ(target.Frame(0).GetRectangleHeight(), -150000);
    EXPECT_EQ(target.Frame(0).GetRectangleSkew(), 0);

    TextImp& shaped = EmptyText();
    ASSERT_EQ(Read(shaped, Save(source, 14, /*shapeFlag=*/1), 14), 1);
    EXPECT_FALSE(shaped.Frame(0).IsRectangular());
}

class FittedFrameRecords : public FrameRecords
{
protected:
    // No setting is left at zero, and the three larger numbers differ from one another, so a field
    // that is skipped or swapped with another shows up in a comparison.
    static FITTEXTDATA Fit()
    {
        return {.otherSide = true,
                .orientation = FitOrientation::UprightInPathSpace,
                .noOverlapAdjust = true,
                .startRatio = 2500,
                .distance = 12000,
                .verticalPlacement = FitPlacement::Centred,
                .explicitDistance = 3000,
                .alignment = 2,
                .mirrorVertically = true,
                .mirrorHorizontally = true};
    }

    TextImp& FittedText(const FITTEXTDATA& data)
    {
        TextImp& text = ArtisticText(u"on a path");
        auto parameters = std::make_shared<FITTED_TEXT_PARAMETERS>();
        parameters->data = data;
        // The settings are planted in the frame without a path or a fit, so the records are tested
        // with exactly these numbers.
        text._Frame(0).SetFittedTextParamters(parameters);
        return text;
    }

    /// The settings after a save and a load at the version.
    std::optional<FITTEXTDATA> RoundTrip(const FITTEXTDATA& data, int version)
    {
        // The target is artistic like the source, so that both sides agree on the form of the
        // record.
        TextImp& target = EmptyText(true);
        EXPECT_EQ(Read(target, Save(FittedText(data), version), version), 1);
        const FITTED_TEXT_PARAMETERS* read = target.Frame(0).GetFittedTextParamters();
        return read ? std::optional(read->data) : std::nullopt;
    }
};

TEST_F(FittedFrameRecords, KeepTheirSettingsAndMirrorFlagsFromVersion8)
{
    EXPECT_EQ(RoundTrip(Fit(), 8), Fit());
    EXPECT_EQ(RoundTrip(Fit(), 14), Fit());
}

TEST_F(FittedFrameRecords, LoseTheMirrorFlagsBeforeVersion8)
{
    // Older readers know no characters upright in the path's space.
    FITTEXTDATA expected = Fit();
    // The change is made on saving: a version 6 record that holds the number for
    // UprightInPathSpace is still read as such, as the out-of-range cases show.
    expected.orientation = FitOrientation::Rotated;
    expected.mirrorVertically = expected.mirrorHorizontally = false;
    EXPECT_EQ(RoundTrip(Fit(), 6), expected);
}

TEST_F(FittedFrameRecords, The40ByteFormIsWrittenFieldByField)
{
    ByteWriter expected;
    expected.U32(1);
    expected.U32(1);
    Identity(expected);
    expected.U32(1); // fitted
    // Ten numbers of 4 bytes: side, orientation, no overlap, start ratio, distance, placement,
    // explicit distance, alignment and the two mirror flags.
    for (const int32_t value : {1, 4, 1, 2500, 12000, 3, 3000, 2, 1, 1})
        expected.I32(value);
    EXPECT_EQ(Save(FittedText(Fit()), 9).bytes, expected.Take());
}

TEST_F(FittedFrameRecords, TheSideAndNoOverlapNumbersAreCarriedAsStored)
{
    // Only zero or not counts for either, yet a record written elsewhere may hold any number there.
    FITTEXTDATA data = Fit();
    data.otherSide = 5;
    data.noOverlapAdjust = -2;
    // One version from before the mirror flags and one with them, so both forms of the record are
    // covered. Reducing the numbers to 0 or 1 on either side would lose the 5 and the -2.
    for (const int version : {6, 9}) {
        const std::optional<FITTEXTDATA> read = RoundTrip(data, version);
        ASSERT_TRUE(read) << version;
        EXPECT_EQ(read->otherSide, 5) << version;
        EXPECT_EQ(read->noOverlapAdjust, -2) << version;
    }
}

TEST_F(FittedFrameRecords, OutOfRangeValuesAreBroughtIntoRange)
{
    struct Case
    {
        int version;
        int32_t orientation, placement, distance, alignment;
        FitOrientation readOrientation;
        FitPlacement readPlacement;
        int32_t readDistance, readAlignment;
    };
    // In the first case orientation 5 falls back to Rotated, placement 7 to Baseline and alignment
    // 9 to 1, and the explicit distance of 3000 is dropped to 0 along with its placement. The
    // second case holds values that are all kept. Orientation 4 depends on the version: version 4
    // turns it into Rotated, version 6 keeps it.
    const Case cases[] = {
        {8, 5, 7, 3000, 9, FitOrientation::Rotated, FitPlacement::Baseline, 0, 1},
        {8, 4, 3, 3000, 4, FitOrientation::UprightInPathSpace, FitPlacement::Centred, 3000, 4},
        {4, 4, 7, 3000, 5, FitOrientation::Rotated, FitPlacement::Baseline, 0, 1},
        {6, 4, 3, 3000, 2, FitOrientation::UprightInPathSpace, FitPlacement::Centred, 3000, 2},
    };
    for (const Case& each : cases) {
        SCOPED_TRACE(each.version);
        ByteWriter record;
        record.U32(1);
        record.U32(1);
        Identity(record);
        record.U32(1);
        for (const int32_t value : {0, each.orientation, 0, 0, 0, each.placement, each.distance, each.alignment})
            record.I32(value);
        // The eight numbers above take 32 bytes; from version 8 on, two flags of 4 bytes bring the
        // settings to 40. Without them the read would run past the record.
        if (each.version >= 8)
            record.Zeros(8); // no mirror flags

        TextImp& target = EmptyText(true);
        ASSERT_EQ(Read(target, Bytes(record), each.version), 1);
        const FITTED_TEXT_PARAMETERS& read = *target.Frame(0).GetFittedTextParamters();
        EXPECT_EQ(read.data.orientation, each.readOrientation);
        EXPECT_EQ(read.data.verticalPlacement, each.readPlacement);
        EXPECT_EQ(read.data.explicitDistance, each.readDistance);
        EXPECT_EQ(read.data.alignment, each.readAlignment);
        // Settings read from the shorter form are marked, so that a later fit can tell how their
        // distance was measured.
        EXPECT_EQ(read.legacy, each.version < 8);
    }
}

TEST_F(FrameRecords, PaintsAreKeptForTheRemapWhereNoStyleBringsThem)
{
    struct Case
    {
        bool artistic;
        int version;
        bool kept;
    };
    // Paragraph text at version 9 brings no paints for the remap, and at version 11 it does. At
    // version 14 its style carries them, so nothing is kept apart, while artistic text still keeps
    // its own.
    const Case cases[] = {{false, 9, false}, {false, 11, true}, {true, 14, true}, {false, 14, false}};
    for (const auto& [artistic, version, kept] : cases) {
        SCOPED_TRACE(version);
        TextImp& source = artistic ? ArtisticText(u"art") : TwoColumnText();
        source._Frame(0).SetFrameFill(UniformFill(kRed));
        source._Frame(0).SetFrameOutline(SolidOutline(2000, kBlue));
        TextImp& target = EmptyText(artistic);
        ASSERT_EQ(Read(target, Save(source, version), version), 1);
        ASSERT_EQ(target.LoadedFramePaints().size(), kept ? 1u : 0u);
        if (kept) {
            EXPECT_TRUE(Paints(target.LoadedFramePaints()[0].fill.get(), kRed));
            EXPECT_NE(target.LoadedFramePaints()[0].outline, nullptr);
        }
    }
}

TEST_F(FrameRecords, AFrameStyleThatIsNoJSONObjectFailsTheRead)
{
    for (const std::u16string_view style : {u"", u"[1]", u"{\"a\":"}) {
        ByteWriter record;
        record.U32(1);
        record.U32(kFrameId);
        Identity(record);
        record.U32(0); // not fitted
        record.U32(0); // no fill
        record.U32(0); // no outline
        record.U32(0); // not shaped
        record.I32(-kHeight);
        record.I32(0);
        record.I32(kColumnWidth);
        // The length counts UTF-16 units and not bytes: the array of three characters is announced
        // as 3 and takes 6 bytes.
        record.U32(static_cast<uint32_t>(style.size()));
        record.Utf16(style);
        EXPECT_EQ(Read(EmptyText(), Bytes(record), 12), 0);
    }
}

TEST_F(FrameRecords, ACutOrForgedBlockReadsNothing)
{
    for (const int version : {3, 11, 14}) {
        // Cuts inside the paints' blocks too.
        TextImp& text = TwoColumnText();
        text._Frame(0).SetFrameFill(UniformFill(kRed));
        text._Frame(0).SetFrameOutline(SolidOutline(2000, kBlue));
        const RecordedTextStream whole = Save(text, version);
        // The record stays whole, and the host fails at the given offset instead. Each cut gets a
        // fresh text, so that nothing left by one failed read can affect the next.
        for (size_t cut = 0; cut < whole.bytes.size(); ++cut)
            EXPECT_EQ(Read(EmptyText(), whole, version, {.atByte = cut}), 0) << version << " " << cut;

        RecordedTextStream forged = whole;
        // The first four bytes hold the number of frames. Set to all ones they announce far more
        // frames than the record contains, and the read has to fail.
        std::fill_n(forged.bytes.begin(), 4, 0xFF);
        EXPECT_EQ(Read(EmptyText(), forged, version), 0) << version;
    }
}

TEST_F(FrameRecords, ARefusedBlockFailsTheSave)
{
    TextImp& text = TwoColumnText();
    TextStreamWriterHost counting;
    int count = 0;
    TextStreamWriter probe(counting.Context(), &TextStreamWriterHost::Write, &count);
    ASSERT_EQ(text.SaveFrames32(14, probe, 1, Sheet()), 1);

    // The complete save above was needed to learn how many blocks there are. Each of them is now
    // refused in turn, so a writer that ignored the result of a single block would be found.
    for (int block = 0; block < static_cast<int>(counting.Blocks().size()); ++block) {
        TextStreamWriterHost host({.atBlock = block});
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        EXPECT_EQ(text.SaveFrames32(14, out, 1, Sheet()), 0) << block;
    }
}

} // namespace

namespace {

class FittedTextDocuments : public FittedFrameRecords
{
protected:
    /// A whole save of one text as a document of that version, and its load.
    TextImp* SavedAndLoaded(TextImp& text, WDocVersion version)
    {
        TextStreamWriterHost writer;
        int count = 0;
        // The version is passed to this call alone, so the save that follows depends on it having
        // run first.
        EXPECT_EQ(QmkTxt::Text::BeginSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &count, version), 1);
        EXPECT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, Sheet()), 1);
        QmkTxt::Text::EndSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &count);

        TextStreamReaderHost reader(writer.Recorded(), {}, HandlesOfTheirOwn());
        // The three writing calls went to one stream, so the loading calls have to take their
        // parts from it in the same order: beginning, text, end.
        EXPECT_EQ(QmkTxt::Text::BeginLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count), 1);
        QmkTxt::Text* loaded =
            CreateTEXT(m_info, reader.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0);
        QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count, 0, 0);
        return loaded ? &Keep(loaded) : nullptr;
    }

    /// The settings of the first frame after the document went through that version.
    std::optional<FITTEXTDATA> ThroughDocument(const FITTEXTDATA& data, WDocVersion version)
    {
        TextImp* loaded = SavedAndLoaded(FittedText(data), version);
        // A failed load, a text without frames and a frame without a fit all give an empty result.
        // It equals no settings, so the comparison fails instead of reading through a null
        // pointer.
        if (!loaded || loaded->NumFrames() == 0)
            return std::nullopt;
        const FITTED_TEXT_PARAMETERS* read = loaded->Frame(0).GetFittedTextParamters();
        return read ? std::optional(read->data) : std::nullopt;
    }
};

TEST_F(FittedTextDocuments, KeepTheMirrorFlagsFromDocumentVersion13)
{
    FITTEXTDATA data = Fit();
    // Older record forms replace UprightInPathSpace with Rotated. With Upright the mirror flags
    // are the only difference to expect between the versions.
    data.orientation = FitOrientation::Upright;
    EXPECT_EQ(ThroughDocument(data, {13, 0}), data);

    FITTEXTDATA withoutFlags = data;
    withoutFlags.mirrorVertically = withoutFlags.mirrorHorizontally = false;
    EXPECT_EQ(ThroughDocument(data, {12, 0}), withoutFlags);
    // Before each frame had its own, the text held the settings of its first frame.
    EXPECT_EQ(ThroughDocument(data, {6, 20}), withoutFlags);
}

TEST_F(FittedTextDocuments, ATextFittedToACircleKeepsItsFitAndMirrorFlagsFromDocumentVersion13)
{
    TextImp& text = ArtisticText(u"Round and round");
    const FITTEXTDATA asked{.orientation = FitOrientation::Upright,
                            .verticalPlacement = FitPlacement::Centred,
                            .alignment = 2,
                            .mirrorVertically = true,
                            .mirrorHorizontally = true};
    ASSERT_NE(text.APIFitToPath().FitTextToPath(PathShapes::Circle(2 * kInch, true), asked, false, text.GetFrameID(0),
                                                nullptr),
              0);
    ASSERT_TRUE(text.Frame(0).GetFittedTextParamters());
    // A fit may adjust the settings that were asked for, so the comparison starts from what the
    // frame holds afterwards.
    const FITTEXTDATA fitted = text.Frame(0).GetFittedTextParamters()->data;
    // If the fit had cleared the flags, the results for versions 13 and 12 could not be told
    // apart.
    ASSERT_TRUE(fitted.mirrorVertically && fitted.mirrorHorizontally);

    const auto settingsAfter = [&](WDocVersion version) -> std::optional<FITTEXTDATA> {
        const TextImp* loaded = SavedAndLoaded(text, version);
        const FITTED_TEXT_PARAMETERS* read = loaded ? loaded->Frame(0).GetFittedTextParamters() : nullptr;
        return read ? std::optional(read->data) : std::nullopt;
    };
    EXPECT_EQ(settingsAfter({13, 0}), fitted);
    FITTEXTDATA withoutFlags = fitted;
    withoutFlags.mirrorVertically = withoutFlags.mirrorHorizontally = false;
    EXPECT_EQ(settingsAfter({12, 0}), withoutFlags);
}

} // namespace

namespace {

/// Text fitted along a straight line, in a frame stretched to twice its width, an inch from the line's start.
class StretchedFittedText : public FittedTextDocuments
{
protected:
    static constexpr int32_t kDistance = kInch;
    /// The same inch along the line as the frame's own space measures it.
    static constexpr int32_t kDistanceInFrame = kInch / 2;

    const QmkCrv::Polycurve m_line = PathShapes::Line({0, 0}, {10 * kInch, 0});

    TextImp& Fitted()
    {
        TextImp& text = ArtisticText(u"Along the line");
        FRAMEDATA frame;
        EXPECT_TRUE(text.GetFrameData(text.GetFrameID(0), frame));
        MATRIX stretched;
        stretched.xx = 2;
        frame.SetTransformationMatrix(stretched);
        // The frame data is a copy, so the stretch counts only once it is set back. That has to
        // happen before the fit, which then works in a frame where an inch along the line measures
        // half an inch.
        EXPECT_TRUE(text.SetFrameData(text.GetFrameID(0), frame));
        const FITTEXTDATA asked{.distance = kDistance, .verticalPlacement = FitPlacement::Baseline, .alignment = 1};
        EXPECT_TRUE(text.APIFitToPath().FitTextToPath(m_line, asked, false, text.GetFrameID(0), nullptr));
        return text;
    }

    /// The host gives a loaded text its path again.
    void GivePath(TextImp& text) { EXPECT_TRUE(text.APIFitToPath().LoadFittedTextParams(m_line, text.GetFrameID(0))); }

    /// Gives the path and fits the text to it, as the host does before a loaded text is shown.
    const FITTED_TEXT_PARAMETERS& Refitted(TextImp& text)
    {
        // The path has to come first: the refit is given only the identity of the frame and relies
        // on the path that the text already holds.
        GivePath(text);
        EXPECT_TRUE(text.APIFitToPath().RefitTextToPath(text.GetFrameID(0)));
        return *text.Frame(0).GetFittedTextParamters();
    }
};

TEST_F(StretchedFittedText, OlderDocumentsHoldTheDistanceAsTheFrameMeasuresItUntilTheNextFit)
{
    TextImp& text = Fitted();
    ASSERT_EQ(text.Frame(0).GetFittedTextParamters()->data.distance, kDistance);
    struct Case
    {
        WDocVersion version;
        int32_t loaded;
        bool marked;
    };
    // Before settings had mirror flags, a document stored the distance along the path in the frame's own space,
    // where this frame halves the inch. The reader keeps the number as stored and marks the settings as older
    // ones; the next fit measures it along the document's path again. Later documents store it as it is.
    const Case cases[] = {{{8, 0}, kDistanceInFrame, true},
                          {{9, 0}, kDistanceInFrame, true},
                          {{10, 0}, kDistanceInFrame, true},
                          {{22, 0}, kDistance, false}};
    for (const Case& each : cases) {
        SCOPED_TRACE(each.version.GetVersion().major);
        TextImp* loaded = SavedAndLoaded(text, each.version);
        ASSERT_TRUE(loaded && loaded->Frame(0).GetFittedTextParamters());
        EXPECT_EQ(loaded->Frame(0).GetFittedTextParamters()->data.distance, each.loaded);
        EXPECT_EQ(loaded->Frame(0).GetFittedTextParamters()->legacy, each.marked);

        const FITTED_TEXT_PARAMETERS& refitted = Refitted(*loaded);
        // Whichever number was loaded, the fit ends at the full inch: a marked half inch is
        // doubled by the stretch, and an unmarked inch is taken as it is. The mark goes with the
        // fit, so that the distance is not converted a second time.
        EXPECT_EQ(refitted.data.distance, kDistance);
        EXPECT_FALSE(refitted.legacy);
    }
}

TEST_F(StretchedFittedText, ALoadedTextSavedBeforeItsNextFitKeepsItsDistance)
{
    TextImp& text = Fitted();
    // The host has given the older document's text its path, but the text has not been fitted to it since.
    for (const WDocVersion version : {WDocVersion{10, 0}, WDocVersion{22, 0}}) {
        SCOPED_TRACE(version.GetVersion().major);
        TextImp* old = SavedAndLoaded(text, {10, 0});
        ASSERT_TRUE(old);
        GivePath(*old);
        TextImp* again = SavedAndLoaded(*old, version);
        ASSERT_TRUE(again && again->Frame(0).GetFittedTextParamters());
        // Only the second copy is fitted. The first was saved with its path given but no fit made,
        // which is the state under test.
        EXPECT_EQ(Refitted(*again).data.distance, kDistance);
    }
}

} // namespace
