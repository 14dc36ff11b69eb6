/*
 * Checks what surrounds the texts of a document: the begin and end calls of a save and a load, the
 * font list that they write and read, and the adapters that move blocks through a file stream. A
 * save opens the state in m_info, gathers fonts while texts are listed or saved, and EndSave
 * writes the list behind them. On the way back EndLoad turns that list into a mapping table and
 * remaps the texts waiting in loadedTexts. Helpers build expected or forged records byte by byte,
 * and several tests cut or damage a stream and then check that the state is closed again.
 */
#include <gmock/gmock.h>

#include <BvnUtl/List.h>
#include <BvnUtl/Memory.h>
#include <BvnUtils/Archive.h>
#include <BvnUtils/Stream.h>
#include <QmkFnt/FontManager.h>
#include <QmkFnt/FontMapping.h>
#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>
#include <Windows/CodePages.h>
#include <control/Fonts.h>

#include <cstring>

#include "persist/ByteReader.h"
#include "persist/FontList.h"
#include "persist/StreamAdapters.h"
#include "persist/StreamVersion.h"
#include "support/StreamStyles.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

using HostControl::TypeNumOf;
using Bytes = std::vector<uint8_t>;

namespace {

// Stores the lowest byte first whatever the machine's own order: 0x102 becomes 02 01 00 00. The
// buffer must already reach to at + 4, since the index is not checked.
void Put32(Bytes& bytes, size_t at, uint32_t value)
{
    for (size_t i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// No terminator is written; the buffers here start zeroed, or are meant to lack one.
void PutNarrow(Bytes& bytes, size_t at, std::string_view text)
{
    std::memcpy(bytes.data() + at, text.data(), text.size());
}

// Each unit takes two bytes, the low one first, so Arial at offset 18 fills bytes 18 to 27.
void PutWide(Bytes& bytes, size_t at, std::u16string_view text)
{
    for (size_t i = 0; i < text.size(); ++i) {
        bytes[at + 2 * i] = static_cast<uint8_t>(text[i]);
        bytes[at + 2 * i + 1] = static_cast<uint8_t>(text[i] >> 8);
    }
}

// The bytes are copied out, so the result stays usable when the list was a temporary.
std::vector<Bytes> RecordsOf(HostMemoryBlock* list)
{
    std::vector<Bytes> records;
    for (int32_t i = 0; i < LIST_LSize(list); ++i) {
        const std::span<const uint8_t> record = LIST_LGetIth(list, i);
        records.emplace_back(record.begin(), record.end());
    }
    return records;
}

/// A font list of records made as a save makes them.
HostList ListOf(int streamVersion, std::initializer_list<std::pair<int, FONTSTYLE>> fonts)
{
    // The writer is chosen by stream version and is expected to answer 1 even for a font that adds
    // no record, such as a repeated one or an unknown number. The number of records can therefore
    // be smaller than the number of pairs.
    HostList list = MakeFontList();
    for (const auto& [typeNum, style] : fonts)
        EXPECT_EQ(FontRecordWriterFor(streamVersion)(typeNum, style, list.get()), 1);
    return list;
}

/// A list whose records are the given bytes, as a forged document would hold them.
HostList ListOfRecords(const std::vector<Bytes>& records)
{
    HostList list = MakeFontList();
    for (const Bytes& record : records)
        EXPECT_TRUE(LIST_Push(list.get(), record.data(), static_cast<uint32_t>(record.size())));
    return list;
}

// An unknown number gives a name that no expectation uses, so a comparison fails with a readable
// message instead of reading an empty optional.
std::u16string NameOf(int typeNum)
{
    const std::optional<NVKFACE> face = NVKGetFace(typeNum);
    return face ? face->name : u"(none)";
}

const FONTSTYLE kBold(kWeightBold);

} // namespace

TEST(StreamVersion, FollowsTheDocumentVersion)
{
    // The order is not monotonic: 8.0.1 and 8.5 give 4, 8.10 falls back to 3, and 9.0 gives 4
    // again, so a single ascending list of thresholds would not do. Pairs such as 12.49 and 12.50,
    // or 16.19 and 16.20, stand on the two sides of a change. Documents before 6.0 give -1, and
    // those after 22.0 stay at 14.
    const std::pair<WDocVersion, int> cases[] = {
        {{5, 90}, -1},  {{6, 0}, 0},    {{6, 10}, 1},   {{6, 20}, 2},   {{8, 0, 0}, 3},  {{8, 0, 1}, 4},
        {{8, 5}, 4},    {{8, 10}, 3},   {{8, 90}, 3},   {{9, 0}, 4},    {{10, 0}, 5},    {{12, 0}, 6},
        {{12, 49}, 6},  {{12, 50}, 7},  {{13, 0}, 8},   {{14, 0}, 9},   {{14, 10}, 10},  {{15, 0}, 11},
        {{16, 0}, 12},  {{16, 19}, 12}, {{16, 20}, 13}, {{21, 99}, 13}, {{22, 0}, 14},   {{25, 0}, 14},
    };
    for (const auto& [document, stream] : cases) {
        const WVersion v = document.GetVersion();
        EXPECT_EQ(StreamVersionOf(document), stream) << v.major << "." << v.minor << "." << v.build;
    }
}

// Adds nothing to TextTest; it gives these tests a group name and the engine that the base sets
// up.
class FontList : public TextTest
{};

TEST_F(FontList, RecordsHaveTheLayoutOfTheirStreamVersion)
{
    const int arial = TypeNumOf(u"Arial");
    const int greek = TypeNumOf(u"Courier New", GREEK_CHARSET);
    const PANOSE arialPanose = *NVKGetPanoseNumber(arial);
    const PANOSE greekPanose = *NVKGetPanoseNumber(greek);

    // The form up to version 4: the font number at 0, the style word at 4, the PANOSE bytes from 8
    // and a narrow name from 18. The vector starts zeroed and whole records are compared, so
    // unused bytes have to be written as zeros too.
    Bytes narrow(52);
    Put32(narrow, 0, static_cast<uint32_t>(arial));
    Put32(narrow, 4, kBold.ToWord());
    std::ranges::copy(arialPanose, narrow.begin() + 8);
    PutNarrow(narrow, 18, "Arial");

    // Version 5 keeps the same head and narrow name, but grows to 88 bytes and puts the character
    // set at 52, directly after what was the whole record before.
    Bytes withCharSet(88);
    Put32(withCharSet, 0, static_cast<uint32_t>(greek));
    Put32(withCharSet, 4, kBold.ToWord());
    std::ranges::copy(greekPanose, withCharSet.begin() + 8);
    PutNarrow(withCharSet, 18, "Courier New");
    withCharSet[52] = GREEK_CHARSET;

    // From version 6 names take two bytes a unit, which moves the character set to 86. The second
    // name follows at 88, the technology at 152 and the PostScript name at 156.
    Bytes wide(288);
    Put32(wide, 0, static_cast<uint32_t>(greek));
    Put32(wide, 4, kBold.ToWord());
    std::ranges::copy(greekPanose, wide.begin() + 8);
    PutWide(wide, 18, u"Courier New");
    wide[86] = GREEK_CHARSET;
    PutWide(wide, 88, NVKGetFace(greek)->secondName);
    // With an empty second name the zeroed field would match whatever the writer did, so the
    // comparison below needs a real one; the same goes for the PostScript name.
    ASSERT_FALSE(NVKGetFace(greek)->secondName.empty());
    Put32(wide, 152, static_cast<uint32_t>(NVKGetFace(greek)->technology));
    PutWide(wide, 156, *NVKGetPostScriptFaceName(greek, kBold));
    ASSERT_FALSE(NVKGetPostScriptFaceName(greek, kBold)->empty());

    EXPECT_EQ(RecordsOf(ListOf(4, {{arial, kBold}}).get()), std::vector<Bytes>{narrow});
    EXPECT_EQ(RecordsOf(ListOf(5, {{greek, kBold}}).get()), std::vector<Bytes>{withCharSet});
    // The first and the newest version of the wide form are compared with the same bytes, which
    // pins that the layout did not change between them.
    for (const int version : {6, 14})
        EXPECT_EQ(RecordsOf(ListOf(version, {{greek, kBold}}).get()), std::vector<Bytes>{wide});
}

TEST_F(FontList, HoldsEachFontAndStyleOnceWhateverTheReservedBit)
{
    const int arial = TypeNumOf(u"Arial");
    FONTSTYLE reserved = kBold;
    reserved.reserved = 1;
    FONTSTYLE underlined = kBold;
    underlined.underline = UNDERLINE::Thin;
    // Of the five fonts given, the second differs from the first in the reserved bit alone, the
    // fourth repeats the first, and the fifth is unknown. The first and the underlined one remain.
    const HostList list = ListOf(14, {{arial, kBold}, {arial, reserved}, {arial, underlined}, {arial, kBold},
                                      {HostControl::kUnknownTypeNum, kBold}});
    const std::vector<Bytes> records = RecordsOf(list.get());
    ASSERT_EQ(records.size(), 2u) << "a font the font manager does not know is no record";
    // The style word starts at byte 4 of a record, behind the font number.
    EXPECT_EQ(FONTSTYLE::FromWord(ByteReader(std::span(records[1]).subspan(4)).U32()), underlined);
}

TEST_F(FontList, MapsStoredFontsByNameOntoFacesNumberedOtherwise)
{
    const int arial = TypeNumOf(u"Arial");
    const int greek = TypeNumOf(u"Courier New", GREEK_CHARSET);
    // A family that shows itself, so that no second name can stand in for it.
    const int garamond = TypeNumOf(u"EB Garamond");
    ASSERT_EQ(NVKGetFace(garamond)->secondName, u"EB Garamond");
    FONTSTYLE boldItalic(kWeightBold << 1);
    for (const int version : {4, 5, 14}) {
        // The list has to be made before the mapping below takes effect, so that its records hold
        // the old numbers while the table is built under numbers shifted by 5.
        const HostList list = ListOf(version, {{arial, boldItalic}, {greek, kBold}, {garamond, kBold}});
        const HostControl::ScopedFontMapping elsewhere({.numberShift = 5, .hiddenFamilies = {u"EB Garamond"}});
        const std::optional<FontMappingTable> table =
            BuildFontMappingTable(list.get(), version, CP_WESTERN, nullptr);
        ASSERT_TRUE(table) << version;
        ASSERT_EQ(table->size(), 3u);
        // Entries are expected in the order of the records, so index 0 is Arial, 1 is Courier New
        // and 2 is the hidden family.
        const FontMappingEntry& bold = (*table)[0];
        EXPECT_EQ(bold.oldTypeNum, arial);
        EXPECT_EQ(bold.oldStyle, boldItalic);
        // Without this check the test could pass on a table that merely repeats the stored
        // numbers.
        EXPECT_NE(bold.newTypeNum, arial);
        EXPECT_EQ(NameOf(bold.newTypeNum), u"Arial");
        EXPECT_EQ(bold.newStyle, boldItalic);
        EXPECT_EQ(NameOf((*table)[1].newTypeNum), u"Courier New");
        // Before version 5 the records keep no character set, and the code page of the load stands for it.
        EXPECT_EQ(NVKGetCharSet((*table)[1].newTypeNum), version < 5 ? ANSI_CHARSET : GREEK_CHARSET) << version;
        EXPECT_EQ((*table)[2].newTypeNum, NVKGetDefaultFontNum()) << "the hidden family takes the default";
    }
}

TEST_F(FontList, MapsAFaceThatAnotherFamilyShowsByThatFamily)
{
    // A document asked for a family that is not installed, and another showed it; the record keeps both names.
    const std::optional<NVKFACE> face = NVKGetFaceFromFamily(u"Quite Absent Sans", ANSI_CHARSET);
    ASSERT_TRUE(face && face->isSubstituted);
    const int shown = face->typeNum;
    ASSERT_FALSE(face->secondName.empty());
    // The two names must differ, or the result could not show by which of them the face was found.
    ASSERT_NE(face->secondName, face->name);
    const HostList list = ListOf(14, {{shown, kBold}});
    const HostControl::ScopedFontMapping elsewhere({.numberShift = 3});
    const std::optional<FontMappingTable> table = BuildFontMappingTable(list.get(), 14, CP_WESTERN, nullptr);
    ASSERT_TRUE(table);
    ASSERT_EQ(table->size(), 1u);
    // A face found by the second name counts as found, not as replaced.
    EXPECT_FALSE((*table)[0].replaced);
    EXPECT_EQ(NameOf((*table)[0].newTypeNum), face->secondName);
}

TEST_F(FontList, NamesASymbolFontInLettersThatReadBack)
{
    // A symbol font's character set has a code page of symbols, but its name is written in letters.
    const int wingdings = TypeNumOf(u"Wingdings", SYMBOL_CHARSET);
    ASSERT_EQ(NVKGetCharSet(wingdings), SYMBOL_CHARSET);
    // Versions 4 and 5 are the ones with narrow names, where the choice of code page decides which
    // bytes are written.
    for (const int version : {4, 5}) {
        const HostList list = ListOf(version, {{wingdings, kBold}});
        const std::vector<Bytes> records = RecordsOf(list.get());
        ASSERT_EQ(records.size(), 1u);
        // The name starts at byte 18 and has nine letters, hence the end at 27.
        EXPECT_EQ(std::string(records[0].begin() + 18, records[0].begin() + 27), "Wingdings") << version;
        const HostControl::ScopedFontMapping elsewhere({.numberShift = 3});
        const std::optional<FontMappingTable> table = BuildFontMappingTable(list.get(), version, CP_WESTERN, nullptr);
        ASSERT_TRUE(table && table->size() == 1u);
        EXPECT_FALSE((*table)[0].replaced) << version;
        EXPECT_EQ(NameOf((*table)[0].newTypeNum), u"Wingdings") << version;
    }
}

TEST_F(FontList, RefusesImagesAndRecordsThatNameNoFont)
{
    const int arial = TypeNumOf(u"Arial");
    // Filling the record with letters leaves no terminator in the name fields, so a reader that
    // looked for one would run past the record.
    Bytes unterminated(288, 'A');
    Put32(unterminated, 0, static_cast<uint32_t>(arial));
    Put32(unterminated, 4, kBold.ToWord());
    // A record of 100 bytes holds the first name in full but ends twelve bytes into the second
    // name, which starts at 88.
    Bytes shortWide(100);
    Put32(shortWide, 0, static_cast<uint32_t>(arial));
    PutWide(shortWide, 18, u"Arial");

    // Names that fill their fields are cut at the field; a record shorter than its form reads as empty beyond its end.
    const HostList forged = ListOfRecords({unterminated, shortWide});
    const std::optional<FontMappingTable> table = BuildFontMappingTable(forged.get(), 14, CP_WESTERN, nullptr);
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 2u);
    EXPECT_EQ(NameOf((*table)[1].newTypeNum), u"Arial");

    // Seven bytes cannot hold even the font number and the style word, which take eight, so no
    // table is built at all.
    EXPECT_FALSE(BuildFontMappingTable(ListOfRecords({Bytes(7)}).get(), 14, CP_WESTERN, nullptr));

    HMEM image = nullptr;
    // Read as a length, lowest byte first, the first four bytes give 0x7FFFFFFF, far more than the
    // six bytes of the block.
    const uint8_t notAList[] = {0xFF, 0xFF, 0xFF, 0x7F, 1, 2};
    std::memcpy(MEMMANAllocLock(sizeof notAList, &image), notAList, sizeof notAList);
    MEMMANUnlock(image);
    const HostMemory held(image);
    EXPECT_FALSE(BuildFontMappingTable(image, 14, CP_WESTERN, nullptr));

    const HostControl::ScopedFontMapping failing({.failMapping = true});
    EXPECT_FALSE(BuildFontMappingTable(ListOf(14, {{arial, kBold}}).get(), 14, CP_WESTERN, nullptr));
    // The failing mapping is still in force here. A null list succeeds all the same, because there
    // is no font to map.
    EXPECT_TRUE(BuildFontMappingTable(nullptr, 14, CP_WESTERN, nullptr)) << "an empty list maps nothing";
}

// Shares the short save below among the tests of begin and end.
class StreamBrackets : public TextTest
{
protected:
    /// A save of a document that holds the one text.
    RecordedTextStream Saved(TextImp& text, const WDocVersion& version, int* count = nullptr)
    {
        // No text record is written between the two calls. The fonts of the text are merely
        // listed, so for a version without a style list at the end the recording is the font list
        // and nothing else.
        TextStreamWriterHost host;
        EXPECT_EQ(QmkTxt::Text::BeginSave(m_info, host.Context(), &TextStreamWriterHost::Write, count, version), 1);
        EXPECT_TRUE(ListFontsForSave(text));
        EXPECT_EQ(QmkTxt::Text::EndSave(m_info, host.Context(), &TextStreamWriterHost::Write, count), 1);
        return host.Recorded();
    }
};

TEST_F(StreamBrackets, EndSaveWritesTheFontListAsItsLengthAndImage)
{
    TextImp& text = ParagraphText({u"one"});
    int count = -1;
    const RecordedTextStream saved = Saved(text, {22, 0}, &count);

    ASSERT_GE(saved.bytes.size(), 4u);
    ByteReader in(saved.bytes);
    const uint32_t length = in.U32();
    // The length does not count its own four bytes, whereas the count given back to the caller
    // covers everything written.
    EXPECT_EQ(length, saved.bytes.size() - 4);
    EXPECT_EQ(count, static_cast<int>(saved.bytes.size()));
    EXPECT_GT(length, 0u);
    // A record takes 4 + 288 = 292 bytes in the image, so a list of two fonts would be 584 bytes
    // long.
    EXPECT_EQ(length % (4 + 288), 0u) << "each record of version 14 is 288 bytes with the list's size field";
    EXPECT_FALSE(m_info->streamOpen);
    EXPECT_FALSE(m_info->fontList);
}

TEST_F(StreamBrackets, ADocumentWithoutFontsWritesAnEmptyList)
{
    TextStreamWriterHost host;
    int count = -1;
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, host.Context(), &TextStreamWriterHost::Write, &count, {16, 0}), 1);
    // The count started at -1, so 0 shows both that BeginSave sets it and that it writes nothing.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(QmkTxt::Text::EndSave(m_info, host.Context(), &TextStreamWriterHost::Write, &count), 1);
    EXPECT_EQ(host.Recorded().bytes, Bytes(4, 0));
    EXPECT_EQ(count, 4);
    EXPECT_EQ(host.Blocks().size(), 1u) << "no block for the empty image";
}

TEST_F(StreamBrackets, ARefusedWriteFailsTheEndOfTheSaveAndClosesIt)
{
    // The oldest versions write the style list after the fonts.
    TextImp& text = ParagraphText({u"one"});
    for (const WDocVersion version : {WDocVersion{6, 10}, WDocVersion{22, 0}}) {
        // Runs one complete save and hands back the answer of EndSave. The checks inside are
        // EXPECT because an ASSERT cannot be used in a function that returns a value.
        const auto endSave = [&](TextStreamWriterHost& host) {
            EXPECT_EQ(QmkTxt::Text::BeginSave(m_info, host.Context(), &TextStreamWriterHost::Write, nullptr, version),
                      1);
            EXPECT_TRUE(ListFontsForSave(text));
            return QmkTxt::Text::EndSave(m_info, host.Context(), &TextStreamWriterHost::Write, nullptr);
        };
        TextStreamWriterHost whole;
        ASSERT_EQ(endSave(whole), 1);
        const int blocks = static_cast<int>(whole.Blocks().size());
        // A whole save is measured first to learn how many blocks there are. Length and image make
        // at most two; the style list of version 6.10 brings more.
        EXPECT_EQ(blocks > 2, version.GetVersion().major < 8);
        // Refusing the blocks one at a time reaches every write of EndSave, and each refusal has
        // to close the stream as a full save would.
        for (int refused = 0; refused < blocks; ++refused) {
            TextStreamWriterHost host({.atBlock = refused});
            EXPECT_EQ(endSave(host), 0) << refused;
            EXPECT_FALSE(m_info->streamOpen);
        }
    }
    // The loop left no save open, so the call has to answer 0 without needing a context.
    EXPECT_EQ(QmkTxt::Text::EndSave(m_info, nullptr, &TextStreamWriterHost::Write, nullptr), 0) << "none is open";
}

TEST_F(StreamBrackets, AHostThatKeepsItsOwnStylesGetsNoFontList)
{
    // The host's list is declared before the engine that refers to it, so it is still there when
    // Shutdown runs.
    WStyleList hostStyles;
    ASSERT_TRUE(hostStyles.CreateDefaultStyles());
    TEXTINITDATA data;
    data.styleList = &hostStyles;
    TEXTINFO* info = QmkTxt::Text::Initialize(&data);
    ASSERT_TRUE(info);
    ASSERT_FALSE(info->OwnsStyleList());

    TextStreamWriterHost writer;
    int count = -1;
    EXPECT_EQ(QmkTxt::Text::BeginSave(info, writer.Context(), &TextStreamWriterHost::Write, &count, {22, 0}), 1);
    // The two directions differ: ending the save answers 0, while ending the load below answers 1.
    // Neither touches the stream, as the empty block lists show.
    EXPECT_EQ(QmkTxt::Text::EndSave(info, writer.Context(), &TextStreamWriterHost::Write, &count), 0);
    EXPECT_TRUE(writer.Blocks().empty());

    TextStreamReaderHost reader({});
    EXPECT_EQ(QmkTxt::Text::BeginLoad(info, reader.Context(), &TextStreamReaderHost::Read, &count), 1);
    EXPECT_EQ(QmkTxt::Text::EndLoad(info, reader.Context(), &TextStreamReaderHost::Read, &count, 0, CP_WESTERN), 1);
    EXPECT_TRUE(reader.Blocks().empty());
    // This engine was initialized by the test itself, apart from the fixture's m_info, so it has
    // to be shut down here.
    QmkTxt::Text::Shutdown(info);
}

TEST_F(StreamBrackets, ALoadWithoutTextsReadsNoFontList)
{
    // The reader does hold a full font list, so the empty block list at the end shows that EndLoad
    // chose not to read it.
    TextStreamReaderHost reader(Saved(ParagraphText({u"one"}), {22, 0}));
    int count = -1;
    EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count, 0, 0), 0)
        << "no load is open";
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count), 1);
    // The load is open but no text was created in it, and that alone makes EndLoad answer 0; it
    // still closes the stream.
    EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count, 0, 0), 0);
    EXPECT_TRUE(reader.Blocks().empty());
    EXPECT_FALSE(m_info->streamOpen);
}

TEST_F(StreamBrackets, ACutFontListEndsTheLoadCleanly)
{
    TextImp& text = ParagraphText({u"one"});
    const RecordedTextStream saved = Saved(text, {22, 0});
    Bytes forged = saved.bytes;
    // Overwrites the length at the head of the stream with the largest value of 32 bits, so that
    // it promises far more than follows.
    Put32(forged, 0, 0xFFFFFFFF);
    // The cuts fall before the length, inside it, directly behind it and one byte before the end;
    // the last entry fails the second block, which is the image.
    const std::vector<TextStreamFailure> cuts = {{.atByte = 0}, {.atByte = 3}, {.atByte = 4},
                                                 {.atByte = saved.bytes.size() - 1}, {.atBlock = 1}};
    for (const RecordedTextStream& stream : {saved, RecordedTextStream{forged, {}}}) {
        for (const TextStreamFailure& cut : cuts) {
            TextStreamReaderHost reader(stream, cut);
            ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, nullptr), 1);
            // No text record is read here, so the version and the waiting text are supplied by
            // hand. With loadedTexts empty EndLoad would stop before the font list and the cuts
            // would test nothing.
            m_info->streamVersion = 14;
            m_info->loadedTexts.push_back(&text);
            EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, nullptr, 0, 0), 0);
            EXPECT_FALSE(m_info->streamOpen);
            EXPECT_TRUE(m_info->loadedTexts.empty());
        }
    }
}

class StreamAdapters : public TextTest
{};

TEST_F(StreamAdapters, StoreValuesInFourBytes)
{
    Bytes bytes;
    const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
    // The low 32 bits are stored, so 0x1234567890 is written as 90 78 56 34. A value with all 64
    // bits set is the exception and is stored as 0, while 0xFFFFFFFF keeps its bits.
    for (const uint64_t value : {~uint64_t{0}, uint64_t{0xFFFFFFFF}, uint64_t{0x1234567890}})
        ASSERT_EQ(WriteToFileStream(stream.get(), &value, 0, TEXTIO_BlockType::Value), 1);
    EXPECT_EQ(bytes, (Bytes{0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0x90, 0x78, 0x56, 0x34}));

    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    for (const uint64_t expected : {uint64_t{0}, uint64_t{0xFFFFFFFF}, uint64_t{0x34567890}}) {
        // The variable starts with all bits set, so the comparison also proves that the read
        // clears the upper half.
        uint64_t value = ~uint64_t{0};
        ASSERT_EQ(ReadFromFileStream(in.get(), &value, 0, TEXTIO_BlockType::Value), 1);
        EXPECT_EQ(value, expected);
    }
    // The three reads used up all twelve bytes; a fourth finds nothing, fails and marks the
    // stream.
    uint64_t past = 7;
    EXPECT_EQ(ReadFromFileStream(in.get(), &past, 0, TEXTIO_BlockType::Value), 0);
    EXPECT_FALSE(in->IsGood());
}

TEST_F(StreamAdapters, AShortTransferFailsAndMarksTheStream)
{
    const Bytes some = {1, 2, 3};
    const BvnUtils::Stream readOnly = BvnUtils::MemStream::Open(some);
    const uint32_t value = 5;
    EXPECT_EQ(WriteToFileStream(readOnly.get(), &value, 4, TEXTIO_BlockType::Bytes), 0);
    EXPECT_FALSE(readOnly->IsGood());

    // Three bytes are there and four are asked for: a partial read counts as a failure.
    const BvnUtils::Stream short_ = BvnUtils::MemStream::Open(some);
    uint8_t buffer[4] = {};
    EXPECT_EQ(ReadFromFileStream(short_.get(), buffer, 4, TEXTIO_BlockType::Bytes), 0);
    EXPECT_FALSE(short_->IsGood());
}

TEST_F(StreamAdapters, CarryFillsAndOutlinesAsArchiveObjects)
{
    Bytes bytes;
    const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
    const WFillHandle red(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0)));
    const WOutlineHandle pen(PLM_OUTLINE::MakeSolid(300, CLR_COLORSPEC::MakeRGB(0, 0, 255)));
    ASSERT_EQ(WriteToFileStream(stream.get(), &red, 0, TEXTIO_BlockType::ExtendedFill), 1);
    ASSERT_EQ(WriteToFileStream(stream.get(), &pen, 0, TEXTIO_BlockType::Outline), 1);
    // A null pointer is a valid thing to store and takes its place in the sequence, so reads must
    // follow the order of these four writes.
    ASSERT_EQ(WriteToFileStream(stream.get(), nullptr, 0, TEXTIO_BlockType::Fill), 1);
    ASSERT_EQ(WriteToFileStream(stream.get(), &red, 0, TEXTIO_BlockType::Fill), 1);

    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    WFillHandle* fill = nullptr;
    WOutlineHandle* outline = nullptr;
    // The first object was written as ExtendedFill and is read as Fill, so the two block types
    // have to share one stored form.
    ASSERT_EQ(ReadFromFileStream(in.get(), &fill, 0, TEXTIO_BlockType::Fill), 1);
    ASSERT_EQ(ReadFromFileStream(in.get(), &outline, 0, TEXTIO_BlockType::Outline), 1);
    // The read hands over objects that the caller must delete. They are put into owners before the
    // next ASSERT, which could leave the test.
    const std::unique_ptr<WFillHandle> ownedFill(fill);
    const std::unique_ptr<WOutlineHandle> ownedOutline(outline);
    ASSERT_TRUE(fill && outline);
    EXPECT_TRUE(fill->SameContentsAs(red));
    EXPECT_TRUE(outline->SameContentsAs(pen));

    // Starts with a pointer that is not null, so that the check can tell a stored null from a
    // variable left untouched.
    WFillHandle* none = fill;
    ASSERT_EQ(ReadFromFileStream(in.get(), &none, 0, TEXTIO_BlockType::Fill), 1);
    EXPECT_EQ(none, nullptr);

    // A fill where a style is expected is of another class: it is dropped, and the read fails.
    WStyle* style = nullptr;
    EXPECT_EQ(ReadFromFileStream(in.get(), &style, 0, TEXTIO_BlockType::Style), 0);
    EXPECT_EQ(style, nullptr);
    EXPECT_FALSE(in->IsGood());
}

TEST_F(StreamAdapters, HandEachReaderAnObjectOfItsOwnWhenTheHostKeepsAnArchiveOverTheStream)
{
    // The host's archive shares its references with the adapters', so the second fill is stored as a reference.
    Bytes bytes;
    const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
    const WFillHandle red(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0)));
    const WStyle style;
    {
        // The inner block ends the host's archive before the bytes are opened for reading.
        const ArchiveCreator host(*stream);
        for (int twice = 0; twice < 2; ++twice)
            ASSERT_EQ(WriteToFileStream(stream.get(), &red, 0, TEXTIO_BlockType::Fill), 1);
        for (int twice = 0; twice < 2; ++twice)
            ASSERT_EQ(WriteToFileStream(stream.get(), &style, 0, TEXTIO_BlockType::Style), 1);
    }

    const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
    const ArchiveCreator host(*in);
    WFillHandle* first = nullptr;
    WFillHandle* second = nullptr;
    ASSERT_EQ(ReadFromFileStream(in.get(), &first, 0, TEXTIO_BlockType::Fill), 1);
    const std::unique_ptr<WFillHandle> ownedFirst(first);
    ASSERT_EQ(ReadFromFileStream(in.get(), &second, 0, TEXTIO_BlockType::Fill), 1);
    // This has to come before the second owner is made: two owners of one pointer would delete it
    // twice.
    ASSERT_NE(second, first);
    const std::unique_ptr<WFillHandle> ownedSecond(second);
    ASSERT_TRUE(second);
    EXPECT_TRUE(second->SameContentsAs(red));

    // A second handle to a style would point into what the first one owns.
    WStyle* firstStyle = nullptr;
    ASSERT_EQ(ReadFromFileStream(in.get(), &firstStyle, 0, TEXTIO_BlockType::Style), 1);
    const std::unique_ptr<WStyle> ownedStyle(firstStyle);
    // Set to the first style on purpose: the refused read must reset it to null, or the caller
    // could take it for a second object and delete it again.
    WStyle* again = firstStyle;
    EXPECT_EQ(ReadFromFileStream(in.get(), &again, 0, TEXTIO_BlockType::Style), 0);
    EXPECT_EQ(again, nullptr);
    EXPECT_FALSE(in->IsGood());
}

TEST_F(StreamBrackets, AFileStreamTakesTheVersionRegisteredForIt)
{
    std::vector<uint8_t> bytes;
    const BvnUtils::Stream stream = BvnUtils::MemStream::Create(bytes);
    {
        // The registration lasts until the end of the inner block. While it does, the calls that
        // name no version find 6.10 for this stream, which is stream version 1.
        const WDocVersionRegistry::Registration registered(*stream, {6, 10});
        ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, *stream), 1);
        EXPECT_EQ(m_info->streamVersion, 1);
        ASSERT_EQ(QmkTxt::Text::EndSave(m_info, *stream), 1);
        ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, *stream), 1);
        EXPECT_EQ(m_info->streamVersion, 1);
    }
    // The same stream is opened again, now without its registration, so the difference in version
    // comes from the registry alone.
    ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, *stream), 1);
    EXPECT_EQ(m_info->streamVersion, streamversion::kNewest) << "an unregistered stream is of the running version";
}

TEST_F(StreamBrackets, AFailedMappingFailsTheLoadButTextsStillGetTheirCharacters)
{
    // Texts of version 5 hold their characters as stored bytes until the end of the load decodes them.
    TextImp& text = ParagraphText({u"late", u"and later"});
    // The font number of the live text is the measure for both rounds, since the mapping here does
    // not shift any numbers.
    const int storedFont = text._Character({0, 0}).GetTypeNum(LookMode::Stored);
    std::vector<uint8_t> bytes;
    const BvnUtils::Stream out = BvnUtils::MemStream::Create(bytes);
    // Document version 10.0 gives stream version 5, the last one whose characters wait for the
    // remap.
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, *out, {10, 0}), 1);
    ASSERT_EQ(text.Save(*out, 1), 1);
    ASSERT_EQ(QmkTxt::Text::EndSave(m_info, *out), 1);

    for (const bool fail : {true, false}) {
        const HostControl::ScopedFontMapping mapping({.failMapping = fail});
        const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
        ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, *in), 1);
        TextImp& loaded = Keep(CreateTEXT(m_info, *in, 0));
        // The first round makes the mapping fail, which shows in the answer alone; the characters
        // are decoded and keep their stored font, as in the round that succeeds.
        EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, *in, 0, CP_WESTERN), fail ? 0 : 1);
        EXPECT_EQ(ParagraphsOf(loaded), (std::vector<std::u16string>{u"late", u"and later"})) << fail;
        EXPECT_EQ(loaded._Character({1, 2}).GetTypeNum(LookMode::Stored), storedFont) << fail;
        // The font list is read to its end even when the mapping fails, so whatever follows in the
        // stream would start at the right place.
        EXPECT_EQ(in->GetPosition(), bytes.size());
        EXPECT_FALSE(m_info->streamOpen);
    }
}

TEST_F(StreamBrackets, ADocumentCutAtAnyByteLoadsPromptlyAndLeavesTheEngineFitForTheNext)
{
    for (const WDocVersion version : {WDocVersion{6, 10}, WDocVersion{22, 0}}) {
        TextImp& text = ParagraphText({u"cut short"});
        TextStreamWriterHost writer;
        ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, writer.Context(), &TextStreamWriterHost::Write, nullptr, version), 1);
        ASSERT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, nullptr, nullptr, 1, Styles::StyleSheet()),
                  1);
        ASSERT_EQ(QmkTxt::Text::EndSave(m_info, writer.Context(), &TextStreamWriterHost::Write, nullptr), 1);
        const RecordedTextStream& saved = writer.Recorded();

        // One load with the given cut. It returns whether a text was created and what EndLoad
        // answered, and checks that the stream is closed in either case.
        const auto load = [&](TextStreamFailure cut) {
            TextStreamReaderHost reader(saved, cut, HandlesOfTheirOwn());
            EXPECT_EQ(QmkTxt::Text::BeginLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, nullptr), 1);
            QmkTxt::Text* loaded = CreateTEXT(m_info, reader.Context(), &TextStreamReaderHost::Read, {}, nullptr,
                                              nullptr, 0, 0);
            const int ended =
                QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, nullptr, 0, CP_WESTERN);
            EXPECT_FALSE(m_info->streamOpen);
            // A cut inside the text record yields no text, so there is nothing to keep.
            if (loaded)
                Keep(loaded);
            return std::pair(loaded != nullptr, ended);
        };
        // Every byte of the font list's length and its first record's, a few of the text itself, and enough of the
        // rest to cut each record of the font list and of the style list that may follow.
        TextStreamReaderHost whole(saved, {}, HandlesOfTheirOwn());
        ASSERT_EQ(QmkTxt::Text::BeginLoad(m_info, whole.Context(), &TextStreamReaderHost::Read, nullptr), 1);
        Keep(CreateTEXT(m_info, whole.Context(), &TextStreamReaderHost::Read, {}, nullptr, nullptr, 0, 0));
        // The reader has consumed exactly the text record at this point, so this offset separates
        // cuts inside the text from cuts in what follows it.
        const size_t textEnd = whole.BytesRead();
        // This load was opened just for measuring and is not ended, so its state is reset by hand
        // before the real rounds begin.
        m_info->streamOpen = false;
        m_info->loadedTexts.clear();
        std::vector<size_t> cuts = {0, textEnd / 2, textEnd - 1};
        constexpr size_t kHeads = 12;
        constexpr size_t kStep = 7;
        // Goes byte by byte through the first twelve bytes and by seven after that: with textEnd
        // at 100 the cuts are 100 to 111, then 112, 119 and so on.
        for (size_t cut = textEnd; cut < saved.bytes.size(); cut += cut < textEnd + kHeads ? 1 : kStep)
            cuts.push_back(cut);
        // The steps of seven may jump over the last byte, so the shortest possible cut is added
        // explicitly.
        cuts.push_back(saved.bytes.size() - 1);
        for (const size_t cut : cuts) {
            const auto [read, ended] = load({.atByte = cut});
            // A cut exactly at textEnd leaves the text whole and takes away just what follows, so
            // the text is read although the load fails.
            EXPECT_EQ(read, cut >= textEnd) << cut;
            EXPECT_EQ(ended, 0) << cut;
        }
        const auto [read, ended] = load({});
        EXPECT_TRUE(read);
        EXPECT_EQ(ended, 1) << "a whole document loads after the cut ones";
    }
}

TEST_F(StreamBrackets, AForgedOrCutFileStreamLoadsPromptlyAndLeavesTheEngineFitForTheNext)
{
    // Through a file stream, fills, outlines and styles travel as archived objects inside the records.
    // Paragraph styles are archived from version 9.0 and frame fills from 14.10; the style texts of 22.0 make its
    // records long, so they are cut in longer steps.
    const std::pair<WDocVersion, size_t> cases[] = {{{9, 0}, 31}, {{22, 0}, 97}};
    for (const auto& [version, cutStep] : cases) {
        TextImp& text = ParagraphText({u"forged", u"bytes"});
        // Gives the frame a fill so that an archived object can occur inside the text record.
        text._Frame(0).SetFrameFill(
            std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0))));
        std::vector<uint8_t> saved;
        const BvnUtils::Stream out = BvnUtils::MemStream::Create(saved);
        ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, *out, version), 1);
        ASSERT_EQ(text.Save(*out, 1), 1);
        ASSERT_EQ(QmkTxt::Text::EndSave(m_info, *out), 1);

        // One complete load of the given bytes. It returns the answer of EndLoad and checks that
        // neither an open stream nor a waiting text is left behind.
        const auto load = [&](std::span<const uint8_t> bytes) {
            const BvnUtils::Stream in = BvnUtils::MemStream::Open(bytes);
            EXPECT_EQ(QmkTxt::Text::BeginLoad(m_info, *in), 1);
            QmkTxt::Text* loaded = CreateTEXT(m_info, *in, 0);
            const int ended = QmkTxt::Text::EndLoad(m_info, *in, 0, CP_WESTERN);
            EXPECT_FALSE(m_info->streamOpen);
            EXPECT_TRUE(m_info->loadedTexts.empty());
            // The text is deleted after EndLoad, which may still work on it through loadedTexts.
            // Where a broken record gave no text, deleting null does nothing.
            delete loaded;
            return ended;
        };
        // Every byte of the record's head, then steps that are prime to the widths of the fields.
        constexpr size_t kHead = 64;
        for (size_t cut = 0; cut < saved.size(); cut += cut < kHead ? 1 : cutStep)
            EXPECT_EQ(load(std::span(saved).first(cut)), 0) << cut;
        // Each round damages four bytes of a fresh copy. With a step of 31 the damaged places
        // start at 0, 35, 70 and so on, and the condition keeps the last one inside the buffer.
        for (size_t at = 0; at + 4 <= saved.size(); at += cutStep + 4) {
            std::vector<uint8_t> forged = saved;
            std::fill_n(forged.begin() + static_cast<std::ptrdiff_t>(at), 4, uint8_t{0xFF});
            // The answer is ignored, because the damage may fall on bytes that still read as
            // valid. What counts is that the load returns and passes the checks inside the lambda.
            load(forged);
        }
        EXPECT_EQ(load(saved), 1) << "a whole document loads after the broken ones";
    }
}
