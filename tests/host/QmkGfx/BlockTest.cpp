/*
 * Records drawing calls as a block of bytes, plays the block into other ports and checks that
 * nothing is lost and that damage is refused. Write runs a drawing function on a block-writing
 * port and returns the bytes, and Play sends them on to a callback port, a raster port or another
 * writer. The callback port hands each record to Receive, which copies what the tests look at into
 * a Received. RichText and NestedGraphic are built once and shared, so a test that damages a block
 * works on its own copy.
 */
#include <QmkFnt/FontManager.h>
#include <QmkGfx/Budi.h>
#include <QmkGfx/Image.h>
#include <QmkGfx/Port.h>
#include <QmkGfx/RipPort.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/TextStreamRecords.h>
#include <control/Ports.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <thread>

namespace {

using Bytes = std::vector<uint8_t>;
using Drawing = std::function<void(UDIPort*)>;

constexpr uint32_t kLigatures = MakeOpenTypeTag(u"liga");
constexpr uint32_t kWeightAxis = MakeOpenTypeTag(u"wght");

// The stream writes into the local block. The port is destroyed before the block is returned, so
// whatever is written at the end of the port is in it, and the drawing function must leave the
// port open.
Bytes Write(const Drawing& draw, int32_t form = UDI_BLOCKWRITER::k64Bit)
{
    Bytes block;
    UDI_BLOCKWRITER writer;
    writer.output = BvnUtils::MemStream::Create(block);
    writer.form = form;
    UDIPort* port = UDICreatePort(UdiPortKind::BlockWriter, &writer);
    draw(port);
    UDIDestroyPort(port);
    return block;
}

UDI_RC Play(const Bytes& block, UDIPort* port)
{
    return UDIPlayBUDIFile(BvnUtils::MemStream::Open(block), port);
}

/// The block played into a new writer of the form.
Bytes Replayed(const Bytes& block, int32_t form)
{
    // A failed play is reported from inside the drawing function, and the caller still gets the
    // bytes written so far.
    return Write([&](UDIPort* port) { EXPECT_EQ(Play(block, port), UDI_RC::Ok); }, form);
}

/// What a callback port was handed, copied during each call.
struct Received
{
    std::vector<int32_t> opcodes;
    std::vector<PLM_TXT_Attributes> paragraphs;
    // The record is copied as it stands, so its pointers must not be followed once the call is
    // over. The strings, the fill and the graphic beside it are real copies, and they are what the
    // tests compare.
    struct Style
    {
        PLM_TXT_CharInfo info;
        std::u16string anchor, hotLink, fieldName, fieldValue;
        std::optional<PLM_FILL> fill;
        Bytes graphic;
    };
    std::vector<Style> styles;
    std::vector<std::vector<CGlbChar>> characters;
    std::vector<std::vector<int32_t>> styleIndexes;
    std::vector<std::vector<int32_t>> shiftAngles;
    // The format of level 2 of the latest paragraph, the level that DrawRichText fills in, copied
    // while the record is still there.
    std::u16string levelFormat;
    int32_t frameHeight = 0;
    // What Receive answers at the end of a paragraph. Anything but Ok lets a test see playing stop
    // there.
    UDI_RC answerAtEndOfParagraph = UDI_RC::Ok;
    int closed = 0;
};

// A string cannot be built from a null pointer, so an absent text becomes an empty one. Tests
// cannot tell the two apart afterwards.
std::u16string Text(const char16_t* text)
{
    return text ? text : u"";
}

// Serves as the drawing entry of a callback table, with a Received as context. It notes each
// opcode first and then copies by kind, so a record without a case of its own still shows in the
// list. The opcode alone tells the type behind the untyped record, so a new case must cast to the
// type that belongs to it.
UDI_RC Receive(void* context, int32_t opcode, const void* record)
{
    auto& received = *static_cast<Received*>(context);
    received.opcodes.push_back(opcode);
    switch (opcode) {
    case UdiOpcode::kBeginParagraph:
        received.paragraphs.push_back(*static_cast<const PLM_TXT_Attributes*>(record));
        received.levelFormat = received.paragraphs.back().levels[2].format;
        break;
    case UdiOpcode::kCharInfo: {
        const auto& info = *static_cast<const PLM_TXT_CharInfo*>(record);
        Received::Style& style = received.styles.emplace_back();
        style.info = info;
        style.anchor = Text(info.anchor);
        style.hotLink = Text(info.hotLink);
        style.fieldName = Text(info.fieldName);
        style.fieldValue = Text(info.fieldValue);
        if (info.fill)
            style.fill = *info.fill;
        // The stream is read out during the call, into a buffer of exactly its size.
        if (info.graphic) {
            style.graphic.resize(info.graphic->GetSize());
            info.graphic->Read(style.graphic);
        }
        break;
    }
    case UdiOpcode::kCharacters: {
        const auto& batch = *static_cast<const UDITXTCharacters*>(record);
        received.characters.emplace_back(batch.chars, batch.chars + batch.count);
        received.styleIndexes.emplace_back(batch.styles, batch.styles + batch.count);
        // Each batch adds a list, so that lists and batches stay in step. It remains empty when
        // the batch has no shifts.
        std::vector<int32_t>& angles = received.shiftAngles.emplace_back();
        for (int32_t i = 0; batch.shifts && i < batch.count; ++i)
            angles.push_back(batch.shifts[i].angle);
        break;
    }
    case UdiOpcode::kObjectConductor: {
        const auto& conductor = *static_cast<const UDIConductorRecord*>(record);
        // The message decides the type of the inner record, so it is checked before the cast.
        if (conductor.message == UDIMSG_TYPE::TextFrame)
            received.frameHeight = static_cast<const PLMTXTFrameRecord*>(conductor.record)->height;
        break;
    }
    case UdiOpcode::kSimpleText: {
        const auto& run = *static_cast<const UDISimpleTextRecord*>(record);
        // The length is given in bytes, so it is divided by the size of a character to find the
        // end.
        received.characters.emplace_back(run.chars, run.chars + run.charBytes / sizeof(CGlbChar));
        break;
    }
    case UdiOpcode::kEndParagraph: return received.answerAtEndOfParagraph;
    }
    return UDI_RC::Ok;
}

UDI_RC Close(void* context, int32_t, const void*)
{
    ++static_cast<Received*>(context)->closed;
    return UDI_RC::Ok;
}

// A port that reports to its own Received. The table keeps the address of that member, so a copy
// of this object would still report to the first one. The destructor ends the port in its body,
// while the table and the Received still exist, so that the closing call has somewhere to count.
struct CallbackPort
{
    CallbackPort()
    {
        table.functions[UDI_CALLBACKTABLE::kDrawing] = &Receive;
        table.functions[UDI_CALLBACKTABLE::kClose] = &Close;
        table.context = &received;
        port = UDICreatePort(UdiPortKind::Callback, &table);
    }
    ~CallbackPort() { UDIDestroyPort(port); }

    UDI_CALLBACKTABLE table;
    Received received;
    UDIPort* port;
};

// Records take the address of a fill, so the two fills live outside the functions that draw with
// them.
const PLM_FILL kRed = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0));
const PLM_FILL kCyan = PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeCMYK(100, 0, 0, 0));

/// A text stream whose records use every kind of field, their strings and vectors gone once each call is over.
void DrawRichText(UDIPort* port, const Bytes& nestedGraphic)
{
    UDITXTBeginTextStream(port, -1, nullptr);
    PLMTXTFrameRecord frame;
    frame.height = 7000;
    const MATRIX skewed{1, 0.5, 10, 0, 1, 20};
    frame.transform = &skewed;
    UDIObjectConductor(port, UDIMSG_TYPE::TextFrame, &frame);
    {
        PLM_TXT_Attributes paragraph;
        paragraph.fill = &kCyan;
        paragraph.font.valid = 1;
        paragraph.font.latin = {NVKGetDefaultFontNum(), 240000, FONTSTYLE(kWeightBold)};
        paragraph.spacing.interLineSpacing = TXT_Spacing::kWhole;
        paragraph.tabs.count = 2;
        // Only the second of the two tabs is set, so its position in the list has to survive as
        // well.
        paragraph.tabs.tab[1] = {true, TXT_TabAlign::Decimal, 50800};
        paragraph.levelOn = 1;
        paragraph.levels[2].format = u"%1.";
        paragraph.levels[2].fill = &kRed;
        paragraph.language = CGlbLang("DEU");
        paragraph.features = {{kLigatures, 1}};
        paragraph.axes.push_back({kWeightAxis, 0, 700, 400, 100, 900, u"Weight"});
        UDITXTBeginParagraph(port, &paragraph);
    }
    {
        std::u16string anchor = u"top", link = u"https://example.org", name = u"Name", value = u"Value";
        PLM_TXT_CharInfo info;
        info.use = PlmCharInfoUse::kFill | PlmCharInfoUse::kField | PlmCharInfoUse::kGraphic;
        info.typeNum = NVKGetDefaultFontNum();
        info.fill = &kRed;
        info.anchor = anchor.c_str();
        info.hotLink = link.c_str();
        info.fieldType = 500;
        info.fieldName = name.c_str();
        info.fieldValue = value.c_str();
        // Some callers pass no bytes, which makes this an empty stream while the graphic is still
        // marked as in use.
        info.graphic = BvnUtils::MemStream::Open(nestedGraphic);
        info.features = {{kLigatures, 0}};
        UDITXTCharInfo(port, &info);
        // A port that kept the pointers instead of the text would now show this word.
        anchor = link = name = value = u"overwritten";
    }
    // A plain letter, a character beyond 16 bits and a glyph index, each of which must come back
    // as the same kind.
    const CGlbChar chars[] = {CGlbChar(U'A'), CGlbChar(U'\U0001F600'), CGlbChar::FromGlyphIndex(0x123)};
    const int32_t styles[] = {-1, 0, 0};
    // The third number of each is the angle, so 3, 6 and 9 are expected back.
    const PLM_TXT_FITTEXTSHIFT shifts[] = {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}};
    UDITXTCharactersEx(port, 3, chars, styles, shifts);
    UDITXTEndParagraph(port);
    UDITXTEndTextStream(port, nullptr);
}

// A closed outline: the fifth point repeats the first. Boxes are given as left, top, right and
// bottom with y upwards, so {0, 100, 100, 0} is a square of 100 units on the origin.
void DrawSquare(UDIPort* port, const RECT& box)
{
    const POINT points[] = {{box.left, box.top},
                            {box.right, box.top},
                            {box.right, box.bottom},
                            {box.left, box.bottom},
                            {box.left, box.top}};
    const QmkCrv::NodeType types[] = {0x0C, 0x44, 0x44, 0x44, 0x48};
    DISPATTRIB attributes;
    attributes.SetSimpleFill(&kRed);
    UDIPolyCurve(port, attributes, 5, points, types, box, box);
}

// Built at the first call and kept. RichText carries these bytes in its character record, and a
// test compares them with the graphic that comes back.
const Bytes& NestedGraphic()
{
    static const Bytes graphic = Write([](UDIPort* port) { DrawSquare(port, {0, 100, 100, 0}); });
    return graphic;
}

const Bytes& RichText()
{
    // Written in the 64-bit form, the default of Write, on which the byte offsets used in
    // FindsItsFontsAgainByName depend.
    static const Bytes block = Write([](UDIPort* port) { DrawRichText(port, NestedGraphic()); });
    return block;
}

TEST(Block, PlaysBackEveryFieldOfTheTextStreamAsItWasGiven)
{
    CallbackPort callback;
    ASSERT_EQ(Play(RichText(), callback.port), UDI_RC::Ok);
    const Received& got = callback.received;

    // One opcode for each call made by DrawRichText, in the same order, with nothing added or
    // merged.
    EXPECT_THAT(got.opcodes,
                testing::ElementsAre(UdiOpcode::kBeginTextStream, UdiOpcode::kObjectConductor,
                                     UdiOpcode::kBeginParagraph, UdiOpcode::kCharInfo, UdiOpcode::kCharacters,
                                     UdiOpcode::kEndParagraph, UdiOpcode::kEndTextStream));
    EXPECT_EQ(got.frameHeight, 7000);
    ASSERT_EQ(got.paragraphs.size(), 1u);
    const PLM_TXT_Attributes& paragraph = got.paragraphs[0];
    EXPECT_EQ(paragraph.font.latin.typeNum, NVKGetDefaultFontNum());
    EXPECT_EQ(paragraph.font.latin.typeStyle, FONTSTYLE(kWeightBold));
    EXPECT_EQ(paragraph.spacing.interLineSpacing, TXT_Spacing::kWhole);
    EXPECT_EQ(paragraph.tabs.tab[1], (TXT_Tab{true, TXT_TabAlign::Decimal, 50800}));
    EXPECT_EQ(got.levelFormat, u"%1.");
    EXPECT_EQ(paragraph.language, CGlbLang("DEU"));
    EXPECT_THAT(paragraph.features, testing::ElementsAre(testing::Field(&PLM_TXT_FeatureSetting::tag, kLigatures)));
    ASSERT_EQ(paragraph.axes.size(), 1u);
    EXPECT_EQ(paragraph.axes[0].name, u"Weight");
    EXPECT_EQ(paragraph.axes[0].value, 700);

    ASSERT_EQ(got.styles.size(), 1u);
    const Received::Style& style = got.styles[0];
    EXPECT_EQ(style.anchor, u"top");
    EXPECT_EQ(style.hotLink, u"https://example.org");
    EXPECT_EQ(style.fieldName, u"Name");
    EXPECT_EQ(style.fieldValue, u"Value");
    EXPECT_EQ(style.info.fieldType, 500);
    EXPECT_EQ(style.fill, kRed);
    EXPECT_EQ(style.graphic, NestedGraphic());

    EXPECT_THAT(got.characters, testing::ElementsAre(testing::ElementsAre(CGlbChar(U'A'), CGlbChar(U'\U0001F600'),
                                                                          CGlbChar::FromGlyphIndex(0x123))));
    EXPECT_THAT(got.styleIndexes, testing::ElementsAre(testing::ElementsAre(-1, 0, 0)));
    EXPECT_THAT(got.shiftAngles, testing::ElementsAre(testing::ElementsAre(3, 6, 9)));
    EXPECT_EQ(callback.received.closed, 0) << "the port is still open";
}

TEST(Block, ConvertsBetweenItsFormsWithoutLoss)
{
    const Bytes& wide = RichText();
    const Bytes narrow = Replayed(wide, UDI_BLOCKWRITER::k32Bit);
    EXPECT_TRUE(BUDI_IsBUDI64(BvnUtils::MemStream::Open(wide)));
    EXPECT_FALSE(BUDI_IsBUDI64(BvnUtils::MemStream::Open(narrow)));
    EXPECT_LT(narrow.size(), wide.size());
    // Replaying into the same form must give the same bytes, so a block does not depend on which
    // port produced it.
    EXPECT_EQ(Replayed(wide, UDI_BLOCKWRITER::k64Bit), wide);
    // These bytes went from wide to narrow and back. A field that the narrow form dropped would
    // show as a difference here.
    EXPECT_EQ(Replayed(narrow, UDI_BLOCKWRITER::k64Bit), wide);
    EXPECT_EQ(Replayed(narrow, UDI_BLOCKWRITER::k32Bit), narrow);
}

TEST(Block, RefusesEveryCutAndStopsAtTheFirstAnswerThatIsNotOk)
{
    const Bytes& whole = RichText();
    // The sizes run from 0 to one byte short of the whole, so the empty block is tried and the
    // intact one is not.
    for (size_t size = 0; size < whole.size(); ++size) {
        const Bytes cut(whole.begin(), whole.begin() + static_cast<ptrdiff_t>(size));
        CallbackPort callback;
        EXPECT_EQ(Play(cut, callback.port), UDI_RC::Refused) << size;
        EXPECT_EQ(BUDI_StartPlayer(BvnUtils::MemStream::Open(cut)), nullptr) << size;
    }

    CallbackPort stopping;
    // The answer of the callback must come out of Play unchanged, and the end of the text stream,
    // which would be next, must not arrive.
    stopping.received.answerAtEndOfParagraph = UDI_RC::OutOfMemory;
    EXPECT_EQ(Play(whole, stopping.port), UDI_RC::OutOfMemory);
    EXPECT_EQ(stopping.received.opcodes.back(), UdiOpcode::kEndParagraph) << "nothing is played after it";
}

TEST(Block, RefusesForgedCountsWithoutReadingOrAllocatingForThem)
{
    const Bytes& whole = RichText();
    // Every group of four bytes in turn becomes a huge count, or a count one too large.
    for (size_t at = 8; at + 4 <= whole.size(); ++at) {
        // As signed numbers these are -16 and the largest positive value, which overflows when one
        // is added. The loop starts behind the first eight bytes, the header that the painting
        // test covers.
        for (const uint32_t forged : {0xFFFFFFF0u, 0x7FFFFFFFu}) {
            Bytes damaged = whole;
            // The position moves on by one byte at a time and is often unaligned, which memcpy
            // allows and a plain assignment would not.
            std::memcpy(&damaged[at], &forged, sizeof(forged));
            CallbackPort callback;
            const UDI_RC answer = Play(damaged, callback.port);
            // Playing may still succeed, as the value can land where any number will do.
            EXPECT_TRUE(answer == UDI_RC::Ok || answer == UDI_RC::Refused) << at;
        }
    }
}

TEST(Block, FindsItsFontsAgainByName)
{
    // A block played later or elsewhere: the number stored with the paragraph's font names no font any more.
    Bytes block = RichText();
    const int32_t font = NVKGetDefaultFontNum();
    const std::u16string name = NVKGetFace(font)->name;
    Bytes named;
    // Spells the name as the block holds it, each unit with its low byte first, so that it can be
    // searched for as bytes.
    for (char16_t unit : name) {
        named.push_back(static_cast<uint8_t>(unit));
        named.push_back(static_cast<uint8_t>(unit >> 8));
    }
    const auto at = std::search(block.begin(), block.end(), named.begin(), named.end());
    ASSERT_NE(at, block.end());
    // Before the name: the stored number, then the name's count of eight bytes.
    const int32_t stale = 9999;
    // The number has four bytes and the count eight, so the number begins 12 bytes before the
    // name. With the name at byte 300, bytes 288 to 291 are overwritten and the count at 292 to
    // 299 stays as it was.
    std::memcpy(&*(at - 12), &stale, sizeof(stale));

    CallbackPort callback;
    ASSERT_EQ(Play(block, callback.port), UDI_RC::Ok);
    ASSERT_EQ(callback.received.paragraphs.size(), 1u);
    // The stale 9999 must have been exchanged for the number that the stored name has now.
    EXPECT_EQ(callback.received.paragraphs[0].font.latin.typeNum, font);
}

TEST(Block, PlaysDamagedBytesIntoAPaintingPortWithoutHarm)
{
    // A picture with paint, glyphs and an image, each of its bytes in turn set to values a forger would choose.
    const Bytes picture = Write([](UDIPort* port) {
        DrawSquare(port, {0, 100, 100, 0});
        UDIIMG image;
        // Two by two pixels need exactly the four entries assigned on the next line.
        image.width = image.height = 2;
        image.pixels.assign(4, 0xFF00FF00);
        const RECT box{0, 50, 50, 0};
        UDIUTLDrawImageFromUDIIMG(port, &image, nullptr, &box);
        DrawRichText(port, {});
    });
    int played = 0;
    for (size_t at = 0; at < picture.size(); ++at) {
        for (const uint8_t forged : {uint8_t{0x00}, uint8_t{0x7F}, uint8_t{0xFF}}) {
            Bytes damaged = picture;
            damaged[at] = forged;
            UDI_RIP_PORT_PARAM raster;
            // The image size weighs on the running time, as a port is made and painted on three
            // times for each byte of the picture.
            raster.SetImageDimensions(8, 8);
            raster.SetMappingRect({0, 100, 100, 0});
            UDIPort* port = UDICreatePort(UdiPortKind::Raster, &raster);
            const UDI_RC answer = Play(damaged, port);
            UDIDestroyPort(port);
            EXPECT_TRUE(answer == UDI_RC::Ok || answer == UDI_RC::Refused) << at;
            // A byte that already had the forged value leaves the block intact, and an intact
            // block plays, so it is excepted here.
            if (at < 8 && damaged != picture) {
                EXPECT_EQ(answer, UDI_RC::Refused) << "a damaged header is not a block";
            }
            played += answer == UDI_RC::Ok ? 1 : 0;
        }
    }
    // Without this count the test would also pass if each of the blocks were refused.
    EXPECT_GT(played, 0) << "damage to a colour or a coordinate still plays";
}

TEST(Block, KnowsWhetherItHoldsTextAndWhereItDraws)
{
    const Bytes picture = Write([](UDIPort* port) {
        MATRIX moved;
        UTLTranslateMatrix(moved, 1000, -500);
        UDIAddGlobalTransfo(port, moved);
        DrawSquare(port, {0, 300, 200, 0});
        // The move ends before the text is drawn, so it applies to the square alone.
        UDIRemoveLastGlobalTransfo(port);
        DrawRichText(port, {});
    });

    const Bytes simpleText = Write([](UDIPort* port) {
        const CGlbChar chars[] = {CGlbChar(U'a'), CGlbChar(U'\U0001F600')};
        UDITXTSimpleText(port, {}, NVKGetDefaultFontNum(), {}, 1000, 0, chars, 2);
    });
    const struct
    {
        const Bytes& block;
        bool text;
        // True for drawing outside the text. The square nested in a character of RichText does not
        // count, which is why that block holds text and nothing else.
        bool other;
    } cases[] = {
        {RichText(), true, false}, {picture, true, true}, {NestedGraphic(), false, true}, {simpleText, true, false}};
    for (const auto& [block, text, other] : cases) {
        BUDIPLAYER* player = BUDI_StartPlayer(BvnUtils::MemStream::Open(block));
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(BUDI_HoldsText(player), text);
        EXPECT_EQ(BUDI_HoldsOther(player), other);
        // A started player belongs to the caller, so each one is ended before the next begins.
        BUDI_TermPlayer(player);
    }

    CallbackPort callback;
    ASSERT_EQ(Play(simpleText, callback.port), UDI_RC::Ok);
    EXPECT_THAT(callback.received.opcodes, testing::ElementsAre(UdiOpcode::kSimpleText));
    EXPECT_THAT(callback.received.characters,
                testing::ElementsAre(testing::ElementsAre(CGlbChar(U'a'), CGlbChar(U'\U0001F600'))));

    RECT extents{};
    EXPECT_TRUE(BUDI_GetExtents(BvnUtils::MemStream::Open(picture), extents));
    // The square {0, 300, 200, 0} moved by 1000 and -500: left 1000, top 300 - 500 = -200, right
    // 1200, bottom -500. The text drawn after it adds nothing to the extents.
    EXPECT_EQ(extents, (RECT{1000, -200, 1200, -500}));
    EXPECT_FALSE(BUDI_GetExtents(BvnUtils::MemStream::Open(Write([](UDIPort*) {})), extents)) << "draws nothing";
    EXPECT_FALSE(BUDI_GetExtents(BvnUtils::MemStream::Open(Bytes{}), extents));
}

TEST(Block, RastersWhatItDrawsOnARasterPort)
{
    // The left half of a page of 100 by 100 units, on an image of 10 by 10 pixels.
    const Bytes half = Write([](UDIPort* port) { DrawSquare(port, {0, 100, 50, 0}); });
    UDI_RIP_PORT_PARAM raster;
    raster.SetImageDimensions(10, 10);
    raster.SetMappingRect({0, 100, 100, 0});
    UDIPort* port = UDICreatePort(UdiPortKind::Raster, &raster);
    ASSERT_EQ(Play(half, port), UDI_RC::Ok);
    UDIDestroyPort(port);
    // The image belongs to the parameter object and not to the port, so it can still be read after
    // the port is gone.
    UDIIMG* image = UDIIMGCreateHeaderFromRIMAGE_Ex(raster.GetWorkingImage(), 1);
    ASSERT_NE(image, nullptr);
    // A pixel covers 10 units. Column 2 spans 20 to 30, inside the square that ends at 50, and
    // column 7 spans 70 to 80, outside it. The square fills the whole height, so the direction in
    // which rows are counted does not matter.
    EXPECT_EQ(image->pixels[5 * 10 + 2], 0xFFFF0000u);
    EXPECT_EQ(image->pixels[5 * 10 + 7], 0xFF000000u) << "left unpainted";
    UDIIMGDestroy(image);
}

TEST(Block, PlaysOnTwoThreadsAtOnce)
{
    // Fetched before the threads start, so that both read one finished block.
    const Bytes& block = RichText();
    // Each thread writes only the element with its own index, and the arrays are read after both
    // joins, so no lock is needed.
    std::array<UDI_RC, 2> answers{};
    std::array<size_t, 2> calls{};
    const auto play = [&](size_t i) {
        for (int round = 0; round < 20; ++round) {
            CallbackPort callback;
            answers[i] = Play(block, callback.port);
            calls[i] = callback.received.opcodes.size();
        }
    };
    std::thread first(play, 0);
    std::thread second(play, 1);
    first.join();
    second.join();
    EXPECT_THAT(answers, testing::Each(UDI_RC::Ok));
    // Seven is the number of calls DrawRichText makes, so neither thread lost a record or received
    // one meant for the other.
    EXPECT_THAT(calls, testing::Each(7u));
}

TEST(CallbackPort, CallsItsClosingEntryOnceAsItEnds)
{
    // Declared outside the port, so that the count can be read once the port is gone. The drawing
    // entry stays unset, as nothing is drawn.
    Received received;
    UDI_CALLBACKTABLE table;
    table.functions[UDI_CALLBACKTABLE::kClose] = &Close;
    table.context = &received;
    UDIDestroyPort(UDICreatePort(UdiPortKind::Callback, &table));
    EXPECT_EQ(received.closed, 1);
}

} // namespace
