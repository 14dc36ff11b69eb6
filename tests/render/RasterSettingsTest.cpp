/*
 * Checks the raster settings kept with a text: an anti-alias override with its size, and a number
 * with an alignment mode. The tests set, clear, save, read and copy them, and watch whether the
 * text's layout is thrown away, which is to happen only when the anti-alias settings really
 * change. Override and size are stored apart, so several tests first bring about a state where one
 * is there without the other. The last test draws a frame and asks the host what the font engine
 * was given.
 */
#include <control/Fonts.h>
#include <control/Ports.h>

#include "render/RasterImp.h"
#include "support/TextTest.h"

#include <cstring>

namespace {

// Stands for an override other than None wherever the tests need one; its value is the first byte
// expected in the stream.
constexpr auto kOverride3 = static_cast<NVK_RasterOverRide>(3);

/// A block stream in memory that can be made to refuse its n-th block.
struct Blocks
{
    std::vector<uint8_t> bytes;
    // Offset of the next byte to read. Writing appends and leaves it alone, so a stream just
    // written can be read from its start.
    size_t readAt = 0;
    // Counts reads and writes alike, the refused one included.
    int calls = 0;
    // Counted from 0; -1 matches no call, so nothing is refused.
    int refuseCall = -1;
    bool allBytes = true;

    static int Write(void* context, const void* block, int length, TEXTIO_BlockType type)
    {
        auto& self = *static_cast<Blocks*>(context);
        // The counter moves on even when the block is refused: refusing call 1 leaves calls at 2.
        // The tests rely on this to show that nothing is tried after a refusal.
        if (self.calls++ == self.refuseCall)
            return 0;
        self.allBytes = self.allBytes && type == TEXTIO_BlockType::Bytes;
        const auto* first = static_cast<const uint8_t*>(block);
        self.bytes.insert(self.bytes.end(), first, first + length);
        return 1;
    }
    static int Read(void* context, void* block, int length, TEXTIO_BlockType)
    {
        auto& self = *static_cast<Blocks*>(context);
        // A block that would run past the end is refused whole, and readAt stays where it was.
        if (self.calls++ == self.refuseCall || self.readAt + length > self.bytes.size())
            return 0;
        std::memcpy(block, self.bytes.data() + self.readAt, length);
        self.readAt += length;
        return 1;
    }
};

class RasterSettings : public TextTest
{
protected:
    RasterSettings() : m_text(ParagraphText({u"one two"})), m_raster(m_text.ImpRaster()) {}

    /// Lays the text out, so that a reformat shows as lines that are no longer valid.
    void LayOut()
    {
        ASSERT_TRUE(m_text.FormatFrame(0));
        ASSERT_GE(m_text.GetStreamInfo().lastValidLine, 0);
    }
    // A change marks the layout as stale by making lastValidLine negative. This tells something
    // only after LayOut has made it zero or more; otherwise an earlier change could be what is
    // seen.
    bool WasReformatted() const { return m_text.GetStreamInfo().lastValidLine < 0; }

    struct AntiAlias
    {
        int result;
        NVK_RasterOverRide rasterOverride;
        SIZE size;
    };
    AntiAlias Read(SIZE untouched = {77, 77}) const
    {
        // The outputs start with values the getter would not give by chance, so a result of 77 by
        // 77 means that the size was left untouched.
        AntiAlias read{0, kOverride3, untouched};
        read.result = m_raster.GetRasterAntiAlias(read.rasterOverride, read.size);
        return read;
    }

    TextImp& m_text;
    // Bound from m_text in the constructor, so it must stay declared after it: members are
    // initialised in order of declaration.
    RasterImp& m_raster;
};

TEST_F(RasterSettings, AFreshTextHasNoOverrideAndGivesNoSize)
{
    const AntiAlias read = Read();
    // Having no override counts as success even though there is no size to give.
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.rasterOverride, NVK_RasterOverRide::None);
    EXPECT_EQ(read.size, (SIZE{77, 77}));
    EXPECT_FALSE(m_raster.UseRasterFormatDC());
}

TEST_F(RasterSettings, AnOverrideIsTakenOnlyWithAUsableSizeAndLaysTheTextOutAgain)
{
    struct Case
    {
        NVK_RasterOverRide rasterOverride;
        SIZE size;
        bool taken;
        NVK_RasterOverRide storedOverride;
        std::optional<SIZE> storedSize;
    };
    // Both sides must be above zero. A refused case changes nothing: the override stays None, the
    // layout stays valid and the getter leaves 77 by 77 in place.
    const Case cases[] = {
        {kOverride3, {10, 10}, true, kOverride3, SIZE{10, 10}},
        {NVK_RasterOverRide::Aliased, {300, 200}, true, NVK_RasterOverRide::Aliased, SIZE{300, 200}},
        {kOverride3, {0, 10}, false, NVK_RasterOverRide::None, std::nullopt},
        {kOverride3, {-5, 10}, false, NVK_RasterOverRide::None, std::nullopt},
        {NVK_RasterOverRide::Aliased, {-1, 10}, false, NVK_RasterOverRide::None, std::nullopt},
        {kOverride3, {10, 0}, false, NVK_RasterOverRide::None, std::nullopt},
    };
    for (const Case& c : cases) {
        // Each case gets a new text, so that a setting taken by one case cannot pass for the
        // result of the next.
        TextImp& text = ParagraphText({u"one"});
        ASSERT_TRUE(text.FormatFrame(0));
        text.ImpRaster().SetRasterAntiAlias(c.rasterOverride, c.size);
        NVK_RasterOverRide rasterOverride{};
        SIZE size{77, 77};
        const int result = text.ImpRaster().GetRasterAntiAlias(rasterOverride, size);
        EXPECT_EQ(text.GetStreamInfo().lastValidLine < 0, c.taken) << c.size.cx << " x " << c.size.cy;
        EXPECT_EQ(rasterOverride, c.storedOverride);
        EXPECT_EQ(size, c.storedSize.value_or(SIZE{77, 77}));
        EXPECT_EQ(result, 1);
        EXPECT_EQ(text.ImpRaster().UseRasterFormatDC(), c.taken);
    }
}

TEST_F(RasterSettings, NoOverrideForgetsTheSize)
{
    m_raster.SetRasterAntiAlias(kOverride3, {10, 10});
    LayOut();
    // The height of 0 would be refused with any override in the table above, but None needs no
    // size. The call is taken, and the 10 by 10 stored before is forgotten.
    m_raster.SetRasterAntiAlias(NVK_RasterOverRide::None, {10, 0});
    EXPECT_TRUE(WasReformatted());
    const AntiAlias read = Read();
    EXPECT_EQ(read.rasterOverride, NVK_RasterOverRide::None);
    EXPECT_EQ(read.size, (SIZE{77, 77}));
}

TEST_F(RasterSettings, TheSameSettingTwiceLaysOutOnce)
{
    m_raster.SetRasterAntiAlias(kOverride3, {10, 10});
    // The first setting made the layout stale, so the text is laid out again before the repeat is
    // judged.
    LayOut();
    m_raster.SetRasterAntiAlias(kOverride3, {10, 10});
    EXPECT_FALSE(WasReformatted());
}

TEST_F(RasterSettings, ClearingTheDataDropsTheOverrideButNotItsSize)
{
    m_raster.SetRasterAntiAlias(kOverride3, {10, 20});
    m_raster.SetData(5, static_cast<NVK_RipTopAlignStretch>(2));
    LayOut();
    m_raster.ClearData();
    EXPECT_FALSE(WasReformatted()) << "the raster data lays nothing out";

    // Starts at -1 so that the 0 expected below must have been written by the getter.
    int number = -1;
    NVK_RipTopAlignStretch mode{};
    m_raster.GetData(number, mode);
    EXPECT_EQ(number, 0);
    EXPECT_EQ(mode, NVK_RipTopAlignStretch::None);
    const AntiAlias read = Read();
    EXPECT_EQ(read.result, 1);
    EXPECT_EQ(read.rasterOverride, NVK_RasterOverRide::None);
    // The size outlives the override, and the getter still gives it out under None.
    EXPECT_EQ(read.size, (SIZE{10, 20}));
}

TEST_F(RasterSettings, ClearingTheAntiAliasForgetsTheSizeAndKeepsTheOverride)
{
    m_raster.SetRasterAntiAlias(kOverride3, {10, 20});
    LayOut();
    m_raster.ClearRasterAntiAlias();
    EXPECT_TRUE(WasReformatted());
    const AntiAlias read = Read();
    // The getter fails only in this state: None succeeds with or without a size, and an override
    // succeeds when it has one.
    EXPECT_EQ(read.result, 0) << "an override without a size";
    EXPECT_FALSE(m_raster.UseRasterFormatDC());
    EXPECT_EQ(read.rasterOverride, kOverride3);
    EXPECT_EQ(read.size, (SIZE{77, 77}));

    LayOut();
    // The size is already gone, so this call changes nothing and must leave the new layout valid.
    m_raster.ClearRasterAntiAlias();
    EXPECT_FALSE(WasReformatted()) << "nothing left to clear";
}

TEST_F(RasterSettings, TheStreamKeepsTheOverrideAndItsSizeFromVersion11)
{
    m_raster.SetRasterAntiAlias(kOverride3, {10, 10});

    Blocks old;
    int oldCount = 0;
    // Version 10 has no place for the settings: saving succeeds without writing a block, although
    // an override is set.
    EXPECT_TRUE(m_raster.SaveToIO(10, &old, Blocks::Write, oldCount));
    EXPECT_EQ(old.calls, 0);
    EXPECT_EQ(oldCount, 0);

    Blocks stream;
    int count = 0;
    ASSERT_TRUE(m_raster.SaveToIO(11, &stream, Blocks::Write, count));
    // One byte for the override, then width and height as four bytes each, lowest byte first: 1 +
    // 4 + 4 = 9.
    const std::vector<uint8_t> expected{3, 10, 0, 0, 0, 10, 0, 0, 0};
    EXPECT_EQ(stream.bytes, expected);
    EXPECT_EQ(count, 9);
    EXPECT_EQ(stream.calls, 3) << "one block for each item";
    EXPECT_TRUE(stream.allBytes);

    RasterImp& copy = ParagraphText({u"x"}).ImpRaster();
    stream.calls = 0;
    int readCount = 0;
    ASSERT_TRUE(copy.ReadFromIO(11, &stream, Blocks::Read, &readCount));
    EXPECT_EQ(readCount, 9);
    NVK_RasterOverRide rasterOverride{};
    SIZE size{};
    EXPECT_EQ(copy.GetRasterAntiAlias(rasterOverride, size), 1);
    EXPECT_EQ(rasterOverride, kOverride3);
    EXPECT_EQ(size, (SIZE{10, 10}));

    Blocks none;
    // Reading version 10 succeeds even on an empty stream, because no block is asked for.
    EXPECT_TRUE(ParagraphText({u"x"}).ImpRaster().ReadFromIO(10, &none, Blocks::Read, &readCount));
    EXPECT_EQ(none.calls, 0);
}

TEST_F(RasterSettings, NoOverrideIsOneZeroByteAndReadsBackWithoutTouchingTheSize)
{
    Blocks stream;
    int count = 0;
    ASSERT_TRUE(m_raster.SaveToIO(11, &stream, Blocks::Write, count));
    // No size follows a None override, so the stream is one byte long.
    EXPECT_EQ(stream.bytes, std::vector<uint8_t>{0});
    EXPECT_EQ(count, 1);

    RasterImp& reader = ParagraphText({u"x"}).ImpRaster();
    reader.SetRasterAntiAlias(kOverride3, {10, 20});
    // Clearing the data leaves None together with the stored 10 by 20, the state needed to see
    // whether reading a zero byte disturbs the size.
    reader.ClearData();
    stream.calls = 0;
    ASSERT_TRUE(reader.ReadFromIO(11, &stream, Blocks::Read, &count));
    NVK_RasterOverRide rasterOverride{};
    SIZE size{};
    reader.GetRasterAntiAlias(rasterOverride, size);
    EXPECT_EQ(size, (SIZE{10, 20}));
}

TEST_F(RasterSettings, ARefusedBlockStopsAtOnceAndKeepsWhatWasCounted)
{
    m_raster.SetRasterAntiAlias(kOverride3, {10, 10});
    // The blocks are 1, 4 and 4 bytes long, so refusing block 0, 1 or 2 leaves a count of 0, 1 or
    // 5. The refused block itself is not counted.
    for (int refused = 0; refused < 3; ++refused) {
        Blocks stream{.refuseCall = refused};
        int count = 0;
        EXPECT_FALSE(m_raster.SaveToIO(11, &stream, Blocks::Write, count));
        EXPECT_EQ(stream.calls, refused + 1);
        EXPECT_EQ(count, refused == 0 ? 0 : 1 + 4 * (refused - 1));
    }

    Blocks saved;
    int count = 0;
    ASSERT_TRUE(m_raster.SaveToIO(11, &saved, Blocks::Write, count));
    for (int refused = 0; refused < 3; ++refused) {
        // The saved bytes are complete, so the refusal alone makes the read fail, with the same
        // counts as in writing.
        Blocks stream{.bytes = saved.bytes, .refuseCall = refused};
        int readCount = 0;
        EXPECT_FALSE(ParagraphText({u"x"}).ImpRaster().ReadFromIO(11, &stream, Blocks::Read, &readCount));
        EXPECT_EQ(stream.calls, refused + 1);
        EXPECT_EQ(readCount, refused == 0 ? 0 : 1 + 4 * (refused - 1));
    }
}

TEST_F(RasterSettings, ACopyOfTheTextKeepsAllFourSettings)
{
    m_raster.SetRasterAntiAlias(NVK_RasterOverRide::Aliased, {30, 40});
    m_raster.SetData(6, static_cast<NVK_RipTopAlignStretch>(1));
    // The four settings are the override, the size, the number and the mode. They are read through
    // the copy's own raster object.
    TextImp* copy = &Keep(CreateTEXT(m_text, /*preserveFittedTextInfo=*/false));
    NVK_RasterOverRide rasterOverride{};
    SIZE size{};
    copy->ImpRaster().GetRasterAntiAlias(rasterOverride, size);
    int number = 0;
    NVK_RipTopAlignStretch mode{};
    copy->ImpRaster().GetData(number, mode);
    EXPECT_EQ(rasterOverride, NVK_RasterOverRide::Aliased);
    EXPECT_EQ(size, (SIZE{30, 40}));
    EXPECT_EQ(number, 6);
    EXPECT_EQ(mode, static_cast<NVK_RipTopAlignStretch>(1));
}

TEST_F(RasterSettings, TheFontEngineHasTheRasterDataOnlyWhileAFrameIsDrawn)
{
    m_raster.SetRasterAntiAlias(NVK_RasterOverRide::AntiAliased, {10, 10});
    m_raster.SetData(4, static_cast<NVK_RipTopAlignStretch>(1));
    UDIPort* port = HostControl::CreateTestPort({});
    const DISPATTRIB attributes;
    EXPECT_EQ(m_text.RenderToUdiPort(port, QmkTxt::FrameID{1}, &attributes), TXT_RESULT::Done);
    // The port is destroyed before the activity is read, so the record must be one the host keeps
    // apart from the port.
    UDIDestroyPort(port);

    const HostControl::RipRasterActivity activity = HostControl::GetRipRasterActivity();
    // Once drawing is over the engine holds no raster data, while lastSet still shows what it was
    // given for the frame.
    EXPECT_FALSE(activity.current.has_value());
    const HostControl::RipRasterData expected{.rasterOverride = NVK_RasterOverRide::AntiAliased,
                                              .number = 4,
                                              .mode = static_cast<NVK_RipTopAlignStretch>(1)};
    EXPECT_EQ(activity.lastSet, expected);
}

} // namespace
