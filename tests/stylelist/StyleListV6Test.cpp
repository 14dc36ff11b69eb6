/*
 * Tests the oldest form of the style stream, which WriteV6_32 writes from a list's selection and
 * ReadV6_32 loads into an engine. Some tests make a round trip through the recording hosts, others
 * feed the reader records built word by word. A successful read hands out nothing by itself: the
 * test then binds a handle to a loaded style by its stored id, through RemapV6Style or RemapStyle,
 * and looks at the handle's properties. Ids are unique only within one document, so several tests
 * load two documents into one engine and check which one an id reaches.
 */
#include <QmkTxt/QuillStyleInfo.h>
#include <QmkTxt/StyleDefaults.h>
#include <Styles/StyleSheet.h>
#include <gmock/gmock.h>

#include "StyleListTest.h"
#include "persist/ByteReader.h"
#include "persist/ByteWriter.h"
#include "stylelist/StyleStream.h"
#include "stylelist/V6Entries.h"
#include "support/Paints.h"
#include "support/StyleStreamHost.h"

using enum PropertyKind;

namespace {

// Fills a record's parent field when the style has no parent.
constexpr uint32_t kNoParent = 0xFFFFFFFF;

/// A paragraph style that holds every kind of property but the direction, which these streams do not keep.
TXT_Attributes ParagraphValues()
{
    // The order matters: the defaults fill the whole record and the use flags are switched on,
    // then the setters replace single values with ones unlikely to be defaults, so that a value
    // lost on the way shows up in a comparison.
    TXT_Attributes record;
    GetDefaultParagraphTextAttribs(record, true);
    record.EnableAllStyleAttrs(true);
    record.SetUseLevelListStyle(true);
    record.SetTypeSize(kEnglish, 123456);
    record.SetCharFill(UniformFill(kRed), nullptr);
    record.SetSpacing({1, 2, 3, 4, 5, 6, 7, 8, 9, TXT_SpacingMethod::Absolute});
    record.SetIndents({11, 12, 13, 14});
    record.SetDropCap({true, true, 4, 15});
    record.SetHyphenate({true, false, true, 5, 4, 3, 16});
    record.SetTabs({2, 3, CGlbChar(U'-'), {{{true, TXT_TabAlign::Decimal, 17}, {false, TXT_TabAlign::Right, 900}}}});
    record.SetJustify(TXT_Justify::Right);
    // The level style is given pointers to these handles and the record is returned by value, so
    // they are static and stay valid after the function returns.
    static const WFillHandle bulletFill = Red(77);
    static const WOutlineHandle bulletOutline(PLM_OUTLINE::MakeSolid(100, kBlue));
    // This is a local copy, so the changes below reach the record only through SetLevelListStyle.
    // Only level 0 gets a fill, which lets a reader of the stream check that level 1 comes back
    // without one.
    WTXT_LevelListStyle list = record.GetLevelListStyle();
    list.SetLevelOn(1);
    list.GetLevelStyle(0).SetFirstCharIndent(321);
    list.GetLevelStyle(0).SetFillHandle(const_cast<WFillHandle*>(&bulletFill));
    list.GetLevelStyle(0).SetOutlineHandle(const_cast<WOutlineHandle*>(&bulletOutline));
    record.SetLevelListStyle(list);
    return record;
}

// Wraps the writer and the reader with recording hosts and keeps what each call reported, so that
// a test can check the result, the totals and the bytes apart from the styles. Written and Read
// overwrite these values on each call.
class StyleListV6 : public StyleListTest
{
protected:
    /// Writes the list's selection as the block of the oldest streams.
    RecordedStyleStream Written(WStyleList& list, StyleStreamFailure failure = {})
    {
        // The host exists only during this call, so everything a test needs from it, such as the
        // block count and the fill's number, is copied into members before it goes.
        StyleStreamWriterHost host(failure);
        m_writtenTotal = 0;
        m_written = list.WriteV6_32(host.Context(), StyleStreamWriterHost::Write, &m_writtenTotal);
        m_writtenBlocks = host.Blocks().size();
        // The number stays 0 unless the test has pointed m_fillOf at a style with a fill of its
        // own before writing. It can be looked up only after the write, because the host gives it
        // out.
        m_fillNumber = 0;
        if (const WPROPERTY* fill = m_fillOf ? m_fillOf->GetOwnProperty(Fill) : nullptr)
            m_fillNumber = host.NumberOf(WPROPFill::Cast(*fill).GetFill());
        return host.Recorded();
    }

    int Read(WStyleList& list, const RecordedStyleStream& recorded, StyleStreamFailure failure = {})
    {
        // The bytes read are noted whether the load succeeds or not, since the tests of oversized
        // counts look at them after a failed read.
        StyleStreamReaderHost host(recorded, failure);
        int total = 0;
        const int result = list.ReadV6_32(host.Context(), StyleStreamReaderHost::Read, &total);
        m_bytesRead = host.BytesRead();
        return result;
    }

    // For streams built by hand: only the bytes are given, and the rest of the recording keeps its
    // default state.
    int Read(WStyleList& list, std::vector<uint8_t> bytes) { return Read(list, RecordedStyleStream{std::move(bytes)}); }

    /// The loaded style of the id, through a handle of the paragraph class.
    const TXT_Attributes* LoadedAttributes(WStyleList& list, int id)
    {
        // The handle is kept in m_handles beyond this call because the attributes returned are
        // reached through it. An id that the engine does not know gives null.
        m_handles.push_back(std::make_unique<WParagraphTextStyle>());
        WStyle& handle = *m_handles.back();
        return list.RemapV6Style(static_cast<uint32_t>(id), &handle) ? handle.GetTextAttributes() : nullptr;
    }

    // What WriteV6_32 returned: 1 on success, 0 when the host refused a block.
    int m_written = 0;
    int m_writtenTotal = 0;
    size_t m_writtenBlocks = 0;
    // Set by a test before it calls Written; null means that no fill number is wanted.
    const WInnerStyle* m_fillOf = nullptr;
    uint32_t m_fillNumber = 0;
    size_t m_bytesRead = 0;
    std::vector<std::unique_ptr<WStyle>> m_handles;
};

// Each value takes four bytes, so the eleven values of a record without a list make 44 bytes.
std::vector<uint8_t> U32s(std::initializer_list<uint32_t> values)
{
    ByteWriter out;
    for (const uint32_t value : values)
        out.U32(value);
    return out.Take();
}

TEST_F(StyleListV6, WritesAGraphicStyleAsHeaderRecordListAndFill)
{
    // A list of its own, on which CreateDefaultStyles is not called, so that the stream holds this
    // one style alone.
    WStyleList list;
    const WFillHandle red = Red(200);
    WGraphicStyle style(&list, &red, nullptr);
    list.Add(&style);
    list.SelectStyle(&style);

    // Must come before Written, which looks up the fill's number while its host still exists.
    m_fillOf = style.GetInnerStyle();
    const RecordedStyleStream recorded = Written(list);
    ASSERT_EQ(m_written, 1);
    ASSERT_NE(m_fillNumber, 0u);

    // No defaults, one record; then the style's id, no parent, graphic, two reserved words, not a default and one
    // entry; the list of 36 bytes with its boundaries at 16 and its entry numbers at 24, the fill entry's mark, and
    // the host's four bytes for the fill.
    const std::vector<uint8_t> expected =
        U32s({0, 0, 0, 1, 10, kNoParent, 1, 0, 0, 0, 1, 36, 1, 16, 24, 28, 36, 205, 1, 0, m_fillNumber});
    // The 21 values make 84 bytes: 16 before the record, 28 for its seven fields, 36 for the list
    // and 4 for the fill. In the list, the boundaries 28 and 36 give entry 205 its eight bytes,
    // the values 1 and 0. The total below covers all but the first 16 bytes, 84 - 16 = 68.
    EXPECT_EQ(recorded.bytes, expected);
    EXPECT_EQ(m_writtenTotal, 68) << "restarted at 4 by the record, which then counts 60 and 4 for the fill";
    // Writing uses up the selection, so a test that writes again has to select again.
    EXPECT_EQ(list.NumberOfSelectedStyles(), 0);
}

// The styles are not added to the list: asking is enough to get an id. Asking again for the first
// style repeats 10 instead of taking 13, and null gets 0, which lies outside the ids given out.
TEST_F(StyleListV6, GivesStylesIdsFromTenOnInTheOrderAsked)
{
    WParagraphTextStyle a(&m_list, nullptr), b(&m_list, nullptr), c(&m_list, nullptr);
    EXPECT_EQ(m_list.GetID16ForStyle(&a), 10);
    EXPECT_EQ(m_list.GetID16ForStyle(&b), 11);
    EXPECT_EQ(m_list.GetID16ForStyle(&c), 12);
    EXPECT_EQ(m_list.GetID16ForStyle(&a), 10);
    EXPECT_EQ(m_list.GetID16ForStyle(nullptr), 0);
}

TEST_F(StyleListV6, AParagraphStyleComesBackUnderItsIdWithItsOwnValues)
{
    const TXT_Attributes given = ParagraphValues();
    WParagraphTextStyle style = UsedStyle(given);
    // Asking before the write is fine because a style keeps the id it was first given, and the
    // stream then carries the same one.
    const int id = m_list.GetID16ForStyle(&style);
    m_list.SelectStyle(&style);
    const RecordedStyleStream recorded = Written(m_list);
    ASSERT_EQ(m_written, 1);

    // A second engine reads it twice, as two documents that number their styles alike.
    WStyleList other;
    other.CreateDefaultStyles();
    // The second pass loads the same ids into an engine that still knows them from the first, and
    // must find the full set of values again.
    for (int document = 0; document < 2; ++document) {
        ASSERT_EQ(Read(other, recorded), 1);
        // The load is still open after the read has returned, which is what lets handles be bound
        // by their stored ids.
        EXPECT_TRUE(other.IsLoadingV6());
        const TXT_Attributes* back = LoadedAttributes(other, id);
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetTypeSize(kEnglish), 123456);
        EXPECT_TRUE(Paints(back->GetCharFill(), kRed));
        EXPECT_EQ(back->GetSpacing(), given.GetSpacing());
        EXPECT_EQ(back->GetIndents(), given.GetIndents());
        EXPECT_EQ(back->GetDropCap(), given.GetDropCap());
        EXPECT_EQ(back->GetHyphenate(), given.GetHyphenate());
        EXPECT_EQ(back->GetTabs(), given.GetTabs());
        EXPECT_EQ(back->GetUnderlines(), given.GetUnderlines());
        EXPECT_EQ(back->GetJustify(), TXT_Justify::Right);
        const WTXT_LevelListStyle bullets = back->GetLevelListStyle();
        const WTXT_LevelStyle& bullet = bullets.GetLevelStyle(0);
        EXPECT_EQ(RedOf(bullet.GetFillHandle()), 77);
        ASSERT_NE(bullet.GetOutlineHandle(), nullptr);
        EXPECT_EQ(bullet.GetOutlineHandle()->GetPLMOutline()->width, 100);
        EXPECT_EQ(bullet.GetFirstCharIndent(), 321);
        EXPECT_EQ(bullets.GetLevelStyle(1).GetFillHandle(), nullptr);
    }
}

// Two lists each number their first style alike, so the two streams use one id for different
// sizes. Once both are read, the id must lead to the 9000 of the later document and not to the
// 1000 of the earlier one.
TEST_F(StyleListV6, ALaterDocumentBindsItsOwnStylesAndNotAnEarlierOnes)
{
    WStyleList first, second;
    first.CreateDefaultStyles();
    second.CreateDefaultStyles();
    const TXT_Attributes smallSize = WithSize(1000), largeSize = WithSize(9000);
    WParagraphTextStyle small(&first, &smallSize), large(&second, &largeSize);
    for (auto [list, style] : {std::pair{&first, &small}, {&second, &large}}) {
        list->Add(style);
        list->SelectStyle(style);
    }
    // The test would prove nothing if the ids differed, so this is asserted first.
    ASSERT_EQ(first.GetID16ForStyle(&small), second.GetID16ForStyle(&large));
    const RecordedStyleStream one = Written(first), two = Written(second);

    WStyleList engine;
    engine.CreateDefaultStyles();
    ASSERT_EQ(Read(engine, one), 1);
    ASSERT_EQ(Read(engine, two), 1);
    const TXT_Attributes* back = LoadedAttributes(engine, first.GetID16ForStyle(&small));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetTypeSize(kEnglish), 9000);
}

// A first write without a failure counts the blocks, then each block in turn is refused. Every
// such write must return 0 and still empty the selection, which is why the style is selected again
// in each round.
TEST_F(StyleListV6, ARefusedBlockAnywhereMakesTheWriteFail)
{
    WParagraphTextStyle style = UsedStyle(ParagraphValues());
    m_list.SelectStyle(&style);
    Written(m_list);
    const size_t blocks = m_writtenBlocks;
    for (size_t refused = 0; refused < blocks; ++refused) {
        m_list.SelectStyle(&style);
        Written(m_list, {.atBlock = static_cast<int>(refused)});
        EXPECT_EQ(m_written, 0) << "refused block " << refused;
        EXPECT_EQ(m_list.NumberOfSelectedStyles(), 0);
    }
}

TEST_F(StyleListV6, ABlockCutAnywhereEndsWithFailure)
{
    WParagraphTextStyle style = UsedStyle(ParagraphValues());
    m_list.SelectStyle(&style);
    const RecordedStyleStream recorded = Written(m_list);
    // Runs over every proper prefix, from the empty stream to one byte short of the whole. Each
    // gets a fresh engine, so no earlier load can influence the result.
    for (size_t cut = 0; cut < recorded.bytes.size(); ++cut) {
        WStyleList other;
        EXPECT_EQ(Read(other, recorded, {.atByte = cut}), 0) << "cut at " << cut;
    }
}

TEST_F(StyleListV6, AHugeCountOrListSizeReadsOnlyWhatIsThere)
{
    // Announces 0x7FFFFFFF records but holds the fields of one and ends before its list. The
    // reader must take these 44 bytes and then fail.
    const std::vector<uint8_t> count = U32s({0, 0, 0, 0x7FFFFFFF, 10, kNoParent, 2, 0, 0, 0, 0});
    EXPECT_EQ(Read(m_list, count), 0);
    EXPECT_EQ(m_bytesRead, count.size());

    // Here the list's size follows, so 48 bytes are there to read. A record with an entry count of
    // 0 still has a list, which is why the size is read at all.
    const std::vector<uint8_t> size = U32s({0, 0, 0, 1, 10, kNoParent, 2, 0, 0, 0, 0, 0xFFFFFFF0});
    EXPECT_EQ(Read(m_list, size), 0);
    EXPECT_EQ(m_bytesRead, size.size());
}

/// A record of an artistic style whose list holds the given entries and no objects.
std::vector<uint8_t> ArtisticRecord(uint32_t id, uint32_t isDefault, const PList& list)
{
    // Four values come before the record, the last being the number of records. The entry count is
    // written in front of the list although the list holds its own, and type 2 marks an artistic
    // style.
    ByteWriter out;
    for (const uint32_t field : {0u, 0u, 0u, 1u, id, kNoParent, 2u, 0u, 0u, isDefault})
        out.U32(field);
    out.U32(static_cast<uint32_t>(list.Entries().size()));
    out.Bytes(V6::EncodeList(list));
    return out.Take();
}

PList WithEntry(int32_t number, std::vector<uint8_t> data)
{
    PList list;
    PList::PutProp(&list, number, data.data(), data.size());
    return list;
}

/// A font entry: flags, then the 40-byte record, here with a Latin size of 5000.
std::vector<uint8_t> FontEntry(uint32_t flags)
{
    // One value of flags and ten of the record, 44 bytes in all. The callers vary only the flags.
    return U32s({flags, 1, 7, 8, 9, 5000, 5000, 5000, 0x40, 0x40, 0x40});
}

// Only the low sixteen bits of a stored id count: 0xFFFF8001 is filed as 0x8001. The lookup does
// not shorten its argument, so asking with the full value finds nothing.
TEST_F(StyleListV6, AStoredIdWithTheSignOfSixteenBitsIsTakenWithoutIt)
{
    ASSERT_EQ(Read(m_list, ArtisticRecord(0xFFFF8001, 0, WithEntry(220, FontEntry(0x02)))), 1);
    WArtisticTextStyle handle;
    EXPECT_EQ(m_list.RemapV6Style(0x8001, &handle), 1);
    EXPECT_EQ(m_list.RemapV6Style(0xFFFF8001, &handle), 0);
}

/// Maps font 7 to 8 and font 8 to 99.
int MapSevenAndEight(FONTREMAPDATA* font, void*)
{
    // One call takes one step, 7 to 8, because both comparisons see the number as it was. A font
    // that is mapped twice ends at 99, so a second mapping cannot go unnoticed.
    font->typeNum = font->typeNum == 7 ? 8 : font->typeNum == 8 ? 99 : font->typeNum;
    return 1;
}

TEST_F(StyleListV6, ALaterDocumentRemapsOnlyItsOwnFonts)
{
    ASSERT_EQ(Read(m_list, ArtisticRecord(10, 0, WithEntry(220, FontEntry(0x01)))), 1);
    WArtisticTextStyle first;
    ASSERT_EQ(m_list.RemapV6Style(10, &first), 1);
    m_list.Add(&first);
    ASSERT_TRUE(m_list.RemapStyleInfo(nullptr, MapSevenAndEight, nullptr, nullptr));
    const auto fontOf = [](const WStyle& style) {
        return WPROPFont::Cast(*PropertyIn(style, Font)).GetFontInfo().latin.typeNum;
    };
    // Font 7 has been mapped once. If the second remapping below reached this style again, it
    // would turn 8 into 99.
    ASSERT_EQ(fontOf(first), 8);

    ASSERT_EQ(Read(m_list, ArtisticRecord(10, 0, WithEntry(220, FontEntry(0x01)))), 1);
    WArtisticTextStyle second;
    ASSERT_EQ(m_list.RemapV6Style(10, &second), 1);
    m_list.Add(&second);
    ASSERT_TRUE(m_list.RemapStyleInfo(nullptr, MapSevenAndEight, nullptr, nullptr));
    EXPECT_EQ(fontOf(second), 8);
    EXPECT_EQ(fontOf(first), 8) << "the first document's fonts are this system's already";
    // Gives back the uses added above.
    m_list.Delete(&first);
    m_list.Delete(&second);
}

TEST_F(StyleListV6, ADefaultStyleDefinesItsWholeLatinFontWhateverTheEntrySays)
{
    // The entry's flags are 0, yet the default style must define all of Latin, 0xFF, and nothing
    // of the other two scripts.
    ASSERT_EQ(Read(m_list, ArtisticRecord(20, 1, WithEntry(220, FontEntry(0)))), 1);
    WArtisticTextStyle handle;
    ASSERT_EQ(m_list.RemapV6Style(20, &handle), 1);
    const auto* font = static_cast<const WPROPFont*>(PropertyIn(handle, Font));
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->GetDefined(CharacterStyle::Latin).ToWord(), 0xFF);
    EXPECT_EQ(font->GetDefined(CharacterStyle::FarEast).ToWord(), 0);
    EXPECT_EQ(font->GetDefined(CharacterStyle::RTL).ToWord(), 0);
    EXPECT_TRUE(handle.IsDefault());

    // This default style has a justify entry and no font entry. Defining the whole font applies
    // only to an entry that is there, so no font property may appear.
    ASSERT_EQ(Read(m_list, ArtisticRecord(21, 1, WithEntry(230, U32s({1, 2})))), 1);
    ASSERT_EQ(m_list.RemapV6Style(21, &handle), 1);
    EXPECT_EQ(PropertyIn(handle, Font), nullptr);

    // Spacing, with no flag of its own, is defined whole too.
    PList spacing = WithEntry(235, U32s({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1}));
    // The same entry is loaded under both settings: as a default style it defines every use, and
    // as an ordinary style it keeps the spacing property but defines none.
    ASSERT_EQ(Read(m_list, ArtisticRecord(22, 1, spacing)), 1);
    ASSERT_EQ(m_list.RemapV6Style(22, &handle), 1);
    EXPECT_EQ(WPROPSpacing::Cast(*PropertyIn(handle, Spacing)).GetDefined(), WPROPSpacing::kUses);
    ASSERT_EQ(Read(m_list, ArtisticRecord(23, 0, spacing)), 1);
    ASSERT_EQ(m_list.RemapV6Style(23, &handle), 1);
    EXPECT_FALSE(WPROPSpacing::Cast(*PropertyIn(handle, Spacing)).GetDefined().Any());
}

TEST_F(StyleListV6, AListWhoseOffsetsOrSizesDoNotFitLoadsNoStyle)
{
    // One entry of eight bytes gives 36 bytes: the size at 0, the count at 4, the two offsets at 8
    // and 12, the boundaries at 16 and 20, the entry number at 24 and the data from 28 to 36.
    std::vector<uint8_t> list = V6::EncodeList(WithEntry(230, U32s({1, 2})));
    ASSERT_EQ(list.size(), 36u);
    const struct
    {
        size_t offset;
        uint32_t value;
    } damage[] = {
        {4, 0x7FFFFFFF}, // more entries than the block holds
        {8, 0xFFFFFFF0}, // boundaries outside it
        {12, 40},        // entry numbers outside it
        {16, 40},        // data starting past the end
        {16, 30},        // a justify entry of 6 bytes
    };
    // Each round overwrites one value in a fresh copy, low byte first, so only one field is wrong
    // at a time. Moving the first boundary from 28 to 30, for example, leaves 36 - 30 = 6 bytes
    // where a justify entry has 8.
    for (const auto& [offset, value] : damage) {
        std::vector<uint8_t> damaged = list;
        for (int i = 0; i < 4; ++i)
            damaged[offset + i] = static_cast<uint8_t>(value >> (8 * i));
        EXPECT_FALSE(V6::DecodeList(damaged)) << "offset " << offset;
    }
    // The untouched list still decodes, so the refusals above come from the changed values alone.
    EXPECT_TRUE(V6::DecodeList(list));
}

TEST_F(StyleListV6, TabsBeyondTheSixtyFourStopsAreCut)
{
    // The entry claims 65535 stops in 780 bytes of data. The load must succeed and cut the count
    // to kMaxTabs rather than refuse the style.
    ByteWriter tabs;
    tabs.U32(1);
    tabs.U16(65535);
    tabs.Zeros(774);
    ByteWriter out;
    // Type 3 marks a paragraph style, the kind that carries tabs.
    for (const uint32_t field : {0u, 0u, 0u, 1u, 30u, kNoParent, 3u, 0u, 0u, 0u})
        out.U32(field);
    out.U32(1);
    out.Bytes(V6::EncodeList(WithEntry(240, tabs.Take())));
    ASSERT_EQ(Read(m_list, out.Take()), 1);
    WParagraphTextStyle handle;
    ASSERT_EQ(m_list.RemapV6Style(30, &handle), 1);
    EXPECT_EQ(static_cast<const WPROPTabs*>(PropertyIn(handle, Tabs))->GetValue().count, TXT_Tabs::kMaxTabs);
}

TEST_F(StyleListV6, AHostRecordBecomesALoadedStyleWithWhatItsFlagsUse)
{
    // The record goes straight to the engine without a stream. Justify has its use flag set, while
    // the size and the fill are given without one, so only justify may become a property, next to
    // the direction.
    QUILLSTYLEINFO info;
    info.type = static_cast<uint32_t>(StyleType::ParagraphText);
    info.id = 40;
    info.parentId = 41;
    info.name = u"Body";
    info.attributes.SetJustify(TXT_Justify::Centre);
    info.attributes.SetUseJustify(true);
    info.attributes.SetTypeSize(kEnglish, 777);
    const WFillHandle red = Red(10);
    info.fill = &red;
    ASSERT_EQ(m_list.DealWithLoadedQuill6Style(&info), 1);

    WParagraphTextStyle handle;
    ASSERT_EQ(m_list.RemapV6Style(40, &handle), 1);
    const WInnerStyle& style = *handle.GetInnerStyle();
    EXPECT_EQ(style.GetName(), u"Body");
    EXPECT_TRUE(style.IsNamed());
    // The parent's id is kept as stored, although no style 41 has been loaded.
    EXPECT_EQ(style.GetStoredParentId(), 41u);
    EXPECT_EQ(style.GetAvailableProperties(), (PropertyKinds{Justify, Direction}))
        << "no fill and no font without their use flags, and always a direction";
    EXPECT_EQ(WPROPJustify::Cast(*style.GetOwnProperty(Justify)).GetValue(), TXT_Justify::Centre);
}

// A loaded style lives only as long as something uses it. When its last user goes while the load
// is still open, the engine must drop it from the load's own records too, or a later lookup or
// conversion would reach a deleted style.
TEST_F(StyleListV6, AStyleWhoseLastTextLetGoIsForgottenByTheLoad)
{
    const TXT_Attributes given = WithSize(4321);
    WParagraphTextStyle style = UsedStyle(given);
    style.SetName(u"Gone");
    const auto id = static_cast<uint32_t>(m_list.GetID16ForStyle(&style));

    // Through the oldest form, whose load has no end of its own, and through the block of the newer ones, whose load
    // the text leaves before it ends.
    for (const bool oldest : {true, false}) {
        // Each round writes once and so needs the selection anew.
        m_list.SelectStyle(&style);
        RecordedStyleStream recorded;
        uint32_t storedId = id;
        if (oldest) {
            recorded = Written(m_list);
        } else {
            // The newer block identifies a style by the number the host gave its inner style, not
            // by the id from GetID16ForStyle, so the id to look up is taken from the writer.
            StyleStreamWriterHost writer;
            int total = 0;
            ASSERT_EQ(m_list.Write32(writer.Context(), StyleStreamWriterHost::Write, &total, WDocVersion(22, 0), 1252),
                      1);
            recorded = writer.Recorded();
            storedId = writer.NumberOf(style.GetInnerStyle());
        }

        WStyleList engine;
        engine.CreateDefaultStyles();
        StyleStreamReaderHost reader(recorded);
        int total = 0;
        ASSERT_EQ(oldest ? engine.ReadV6_32(reader.Context(), StyleStreamReaderHost::Read, &total)
                         : engine.Read32(reader.Context(), StyleStreamReaderHost::Read, &total, WDocVersion(22, 0),
                                         1252),
                  1);
        ASSERT_EQ(engine.FixLoadedStyles(), 1);
        // A loaded paragraph binds the style, and its text is then deleted.
        auto text = std::make_unique<WParagraphTextStyle>();
        // RemapStyle serves both forms here; what differs is the stored id passed to it.
        ASSERT_EQ(engine.RemapStyle(storedId, text.get()), 1);
        engine.Add(text.get());
        // This takes away the only use the style had, added one line earlier, and the handle
        // itself is then destroyed.
        engine.Delete(text.get());
        text.reset();

        WParagraphTextStyle later;
        EXPECT_EQ(engine.RemapStyle(storedId, &later), 0) << "the style is gone";
        Styles::StyleSheet sheet;
        // Converting comes before EndLoad on purpose: it has to cope with a load that is still
        // open and has lost one of its styles.
        engine.ConvertToNewStyles(sheet);
        EXPECT_EQ(sheet.GetStyle(u"Gone"), nullptr);
        // Ending the load must still succeed and must not bring the style back under its name.
        EXPECT_EQ(engine.EndLoad(0), 1);
        EXPECT_EQ(engine.GetStyle(u"Gone"), nullptr);
    }
}

} // namespace
