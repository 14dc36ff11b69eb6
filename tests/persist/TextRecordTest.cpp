#include <gtest/gtest.h>

#include <QmkTxt/FieldData.h>
#include <QmkTxt/Formatter.h>
#include <QmkTxt/Style.h>
#include <QmkUtl/DocVersion.h>
#include <BvnClr/Color.h>
#include <BvnFOM/Fill.h>
#include <control/Fonts.h>
#include <Styles/StyleSheet.h>

#include "core/LevelList.h"
#include "persist/ByteWriter.h"
#include "persist/TextStream.h"
#include "support/Layout.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

#include <limits>

namespace {

using QmkTxt::EFormatterID;

constexpr uint32_t kStoredTrue = 0xFFFFFFFFu;
constexpr int kSixteenBit = -1;
constexpr int kNewest = 14;
/// Version 2 stores the identities of fills and outlines in blocks that the running count leaves out.
constexpr int kUncountedIdentities = 2;

class TextRecord : public TextTest
{
protected:
    /// Writes the text as the one record of a save of that stream version.
    RecordedTextStream Save(TextImp& text, int version, TextStreamFailure failure = {},
                            QmkTxt::PlaceholderTextFunction placeholder = nullptr, int* result = nullptr)
    {
        OpenStream(version);
        TextStreamWriterHost host(failure);
        int count = -1;
        const int saved = text.Save(host.Context(), &TextStreamWriterHost::Write, &count, placeholder, 1, m_sheet);
        m_info->streamOpen = false;
        if (result)
            *result = saved;
        else
            EXPECT_EQ(saved, 1);
        if (saved && version != kUncountedIdentities) {
            EXPECT_EQ(count, static_cast<int>(host.Recorded().bytes.size()));
        }
        return host.Recorded();
    }

    /// Reads one record; when a text comes back, the reader must have taken all that was written and no more.
    TextImp* Load(const RecordedTextStream& recorded, bool sixteenBit = false, TextStreamFailure failure = {},
                  bool expectWhole = true)
    {
        OpenStream(0);
        TextStreamReaderHost host(recorded, failure, &CopyOfWrittenStyle);
        int count = -1;
        QmkTxt::Text* text = CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr,
                                        0, sixteenBit ? 1 : 0);
        m_info->streamOpen = false;
        m_info->loadedTexts.clear();
        if (!text)
            return nullptr;
        if (!expectWhole)
            return &Keep(text);
        EXPECT_TRUE(host.AtEnd());
        if (m_info->streamVersion != kUncountedIdentities) {
            EXPECT_EQ(count, static_cast<int>(host.BytesRead()));
        }
        return &Keep(text);
    }

    /// As a load ends: fonts that map onto themselves, and the characters of old streams decoded.
    static void Remap(TextImp& text) { EXPECT_EQ(text.RemapAfterRead(nullptr, nullptr, KeepStoredFont, nullptr, nullptr, 1), 1); }

    TextImp& RoundTrip(TextImp& text, int version)
    {
        TextImp* loaded = Load(Save(text, version), version == kSixteenBit);
        if (!loaded)
            throw std::runtime_error("the record of version " + std::to_string(version) + " did not load");
        Remap(*loaded);
        return *loaded;
    }

    void OpenStream(int version)
    {
        m_info->streamOpen = true;
        m_info->streamVersion = version;
    }

    /// A text without frames or paragraphs, as a reader starts one.
    TextImp& EmptyText(bool artistic = false) { return Keep(new TextImp(*m_info, nullptr, artistic)); }

    /// Gives the characters first to last, inclusive, of paragraph 0 a type size.
    static void SetSize(TextImp& text, int32_t first, int32_t last, int32_t size)
    {
        TXT_Attributes record;
        record.SetTypeSize(CharacterStyle::Latin, size);
        record.SetUseTypeSize(CharacterStyle::Latin, true);
        ASSERT_TRUE(text.SetTextAttributes(record, QmkTxt::CharRange{{0, first}, {0, last + 1}}));
    }

    static int32_t SizeAt(const TextImp& text, int32_t paragraph, int32_t character)
    {
        return text._Character({paragraph, character}).GetTypeSize(LookMode::Stored, {CharacterStyle::Latin});
    }

    Styles::StyleSheet m_sheet;
};

/// The header of an empty paragraph text as each version lays it out: the text's flags, the version, its two state
/// fields (3 and 0 for a new text), the formatter, the raster override, the text-wide fit, and empty blocks.
TEST_F(TextRecord, AnEmptyTextIsWrittenFieldByFieldInEachVersion)
{
    const auto expected = [](int version) {
        ByteWriter out;
        out.U32(0);
        out.U32(kStoredTrue); // frame borders shown
        out.U32(0);
        out.U32(kStoredTrue); // origin on the first baseline
        if (version == 0) {
            out.U32(0);
        } else {
            out.U32(8);
            out.U32(static_cast<uint32_t>(version));
            out.U32(0);
        }
        out.I32(3);
        out.I32(0);
        if (version >= 12)
            out.U32(1800);
        if (version >= 11)
            out.U8(0);
        if (version < 3)
            out.U32(0);
        out.U32(0); // frames
        out.U32(0); // paragraphs
        if (version >= 14)
            out.U32(0); // level lists
        return out.Take();
    };
    for (const int version : {0, 1, 2, 3, 11, 12, 14}) {
        TextImp& text = EmptyText();
        text.UseFormatter(EFormatterID::Version18);
        EXPECT_EQ(Save(text, version).bytes, expected(version)) << version;
    }
}

TEST_F(TextRecord, TheHeaderOfA16BitTextHoldsItsFrameIdentities)
{
    TextImp& text = ParagraphText({u""});
    text.SetFrameID(0, QmkTxt::FrameID{9});
    const RecordedTextStream recorded = Save(text, kSixteenBit);
    ByteWriter expected;
    expected.U16(0); // paragraph text
    expected.U16(1);
    expected.U32(9);
    expected.U16(1);
    const std::vector<uint8_t> head(recorded.bytes.begin(), recorded.bytes.begin() + 10);
    EXPECT_EQ(head, expected.Take());
}

/// Every stream version brings a Latin text back with its characters and the size of one word, and the formatter of
/// each version's rules.
TEST_F(TextRecord, ATextComesBackInEveryStreamVersion)
{
    for (int version = kSixteenBit; version <= kNewest; ++version) {
        TextImp& text = ParagraphText({u"one big word", u"next"});
        text.UseFormatter(EFormatterID::Version17);
        SetSize(text, 4, 6, 36 * kInch / 72);

        TextImp& loaded = RoundTrip(text, version);

        EXPECT_EQ(ParagraphsOf(loaded), (std::vector<std::u16string>{u"one big word", u"next"})) << version;
        EXPECT_EQ(SizeAt(loaded, 0, 5), SizeAt(text, 0, 5)) << version;
        EXPECT_NE(SizeAt(loaded, 0, 0), SizeAt(loaded, 0, 5)) << version;
        const EFormatterID formatter = version == kSixteenBit ? EFormatterID::Version18
                                       : version >= 12        ? EFormatterID::Version17
                                                              : EFormatterID::Version15;
        EXPECT_EQ(loaded.Formatter().GetFormatterID(), formatter) << version;
    }
}

TEST_F(TextRecord, ArtisticTextAndItsOptionsComeBack)
{
    TextImp& text = ArtisticText(u"title");
    text.GetStreamInfo().originOnBaseline = false;
    text.GetStreamInfo().hostState = {-2, 5};
    TextImp& loaded = RoundTrip(text, kNewest);
    EXPECT_TRUE(loaded.IsArtisticText());
    EXPECT_FALSE(loaded.GetStreamInfo().originOnBaseline);
    EXPECT_TRUE(loaded.GetStreamInfo().showFrameBorders);
    EXPECT_EQ(loaded.GetStreamInfo().hostState, (std::array<int8_t, 2>{-2, 5}));
    EXPECT_EQ(ParagraphsOf(loaded), std::vector<std::u16string>{u"title"});
}

TEST_F(TextRecord, TheStoredExtraLengthIsPassedOverAndAnUnknownFormatterIsTheNewest)
{
    TextImp& text = EmptyText();
    RecordedTextStream recorded = Save(text, 12);
    // Twelve extra bytes after the header, and a formatter id that no formatter has.
    const size_t extraLengthAt = 6 * 4;
    recorded.bytes[extraLengthAt] = 12;
    recorded.bytes.insert(recorded.bytes.begin() + extraLengthAt + 4, 12, uint8_t{0xAB});
    const size_t formatterAt = extraLengthAt + 4 + 12 + 2 * 4;
    recorded.bytes[formatterAt] = 0x99;
    TextImp* loaded = Load(recorded);
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->Formatter().GetFormatterID(), EFormatterID::Version18);
}

TEST_F(TextRecord, ANegativeStreamVersionIsRefused)
{
    RecordedTextStream recorded = Save(EmptyText(), 14);
    for (const uint8_t byte : {0, 1, 2, 3})
        recorded.bytes[5 * 4 + byte] = 0xFF; // the version, -1
    EXPECT_EQ(Load(recorded), nullptr);
}

/// A list entry that names a paragraph the text does not have is dropped; the rest of the list stays.
TEST_F(TextRecord, LevelListsComeBackWithoutEntriesOutsideTheText)
{
    TextImp& text = ParagraphText({u"a", u"b", u"c"});
    const std::shared_ptr<QmkTxt::LEVELLIST> list = text._LevelLists().CreateList();
    for (const int32_t index : {0, 2})
        text._Paragraph(index).SetLevel(list->Append(text._Paragraph(index)));
    RecordedTextStream recorded = Save(text, kNewest);

    ByteWriter expectedTail;
    expectedTail.U32(1);
    expectedTail.U32(2);
    expectedTail.U32(0);
    expectedTail.U32(2);
    const size_t tail = recorded.bytes.size() - expectedTail.Size();
    ASSERT_EQ(std::vector<uint8_t>(recorded.bytes.begin() + static_cast<ptrdiff_t>(tail), recorded.bytes.end()),
              expectedTail.Take());

    recorded.bytes.back() = 7; // the second entry now names paragraph 7
    TextImp* loaded = Load(recorded);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->_LevelLists().GetCount(), 1);
    const QmkTxt::LEVELLIST& levels = loaded->_LevelLists().GetAt(0);
    ASSERT_EQ(levels.GetCount(), 1);
    EXPECT_EQ(levels.GetAt(0)._GetParagraph(), &loaded->_Paragraph(0));
    EXPECT_EQ(loaded->_Paragraph(0).Level(), &levels.GetAt(0));
}

/// A stream that ends early, or whose reader refuses a block, gives no text; so does a count of 0xFFFFFFFF, at once.
TEST_F(TextRecord, ACutOrForgedRecordGivesNoText)
{
    TextImp& text = ParagraphText({u"cut anywhere", u"second"});
    for (const int version : {kSixteenBit, 5, 11}) {
        const RecordedTextStream recorded = Save(text, version);
        for (size_t end = 0; end < recorded.bytes.size(); ++end)
            EXPECT_EQ(Load(recorded, version == kSixteenBit, {.atByte = end}), nullptr) << version << " " << end;
        ASSERT_NE(Load(recorded, version == kSixteenBit), nullptr);
    }

    // The style texts of the newest form are long: it is cut at the start, inside and at the end of every block.
    OpenStream(kNewest);
    TextStreamWriterHost blocks;
    int written = 0;
    ASSERT_EQ(text.Save(blocks.Context(), &TextStreamWriterHost::Write, &written, nullptr, 1, m_sheet), 1);
    const RecordedTextStream newest = blocks.Recorded();
    for (const TextStreamBlock& block : blocks.Blocks()) {
        const size_t length = block.type == TEXTIO_BlockType::Bytes ? static_cast<size_t>(block.length) : 4;
        for (const size_t end : {block.offset, block.offset + 1, block.offset + length - 1}) {
            if (end < newest.bytes.size()) {
                EXPECT_EQ(Load(newest, false, {.atByte = end}), nullptr) << end;
            }
        }
    }

    // The paragraph count of the newest form, forged: it follows the header, of 41 bytes, and the frame block.
    TextImp& one = ParagraphText({u"x"});
    RecordedTextStream forged = Save(one, kNewest);
    TextStreamWriterHost frames;
    int count = 0;
    TextStreamWriter out(frames.Context(), &TextStreamWriterHost::Write, &count);
    ASSERT_EQ(one.SaveFrames32(kNewest, out, 1, m_sheet), 1);
    const size_t paragraphsAt = 41 + frames.Recorded().bytes.size();
    ASSERT_EQ(forged.bytes[paragraphsAt], 1);
    std::fill_n(forged.bytes.begin() + static_cast<ptrdiff_t>(paragraphsAt), 4, uint8_t{0xFF});
    EXPECT_EQ(Load(forged), nullptr);

    // An extra length of 2^31 - 1 is passed over in pieces until the stream ends.
    RecordedTextStream longExtra = Save(one, kNewest);
    const size_t extraLengthAt = 6 * 4;
    for (const auto& [offset, byte] : {std::pair{0, 0xFF}, {1, 0xFF}, {2, 0xFF}, {3, 0x7F}})
        longExtra.bytes[extraLengthAt + offset] = static_cast<uint8_t>(byte);
    EXPECT_EQ(Load(longExtra), nullptr);
}

/// A small text of every stream version, cut at each of its bytes or with any block's first four bytes forged to all
/// ones: a cut gives no text, and nothing forged harms the engine for the next load. The long style texts of the
/// newest forms hold no counts, so inside them a few places stand for all.
TEST_F(TextRecord, EveryVersionIsCutOrForgedAnywhereWithoutHarm)
{
    constexpr int kFirstStyleTexts = 12;
    constexpr int kLongText = 64;
    TextImp& text = ParagraphText({u"one big word"});
    SetSize(text, 4, 6, 36 * kInch / 72);
    for (int version = kSixteenBit; version <= kNewest; ++version) {
        OpenStream(version);
        TextStreamWriterHost writer;
        int count = 0;
        ASSERT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, m_sheet), 1);
        const RecordedTextStream recorded = writer.Recorded();
        std::vector<bool> inLongText(recorded.bytes.size(), false);
        for (const TextStreamBlock& block : writer.Blocks()) {
            if (version >= kFirstStyleTexts && block.type == TEXTIO_BlockType::Bytes && block.length > kLongText) {
                for (size_t at = block.offset + 2; at + 2 < block.offset + static_cast<size_t>(block.length); ++at)
                    inLongText[at] = at != block.offset + static_cast<size_t>(block.length) / 2;
            }
        }
        const bool sixteenBit = version == kSixteenBit;
        for (size_t end = 0; end < recorded.bytes.size(); ++end) {
            if (!inLongText[end]) {
                EXPECT_EQ(Load(recorded, sixteenBit, {.atByte = end}), nullptr) << version << " " << end;
            }
        }
        // Counts and lengths stand at the start of a block.
        for (const TextStreamBlock& block : writer.Blocks()) {
            if (block.offset + 4 <= recorded.bytes.size()) {
                RecordedTextStream forged = recorded;
                std::fill_n(forged.bytes.begin() + static_cast<ptrdiff_t>(block.offset), 4, uint8_t{0xFF});
                Load(forged, sixteenBit, {}, false);
            }
        }
        TextImp* whole = Load(recorded, sixteenBit);
        ASSERT_NE(whole, nullptr) << version;
        Remap(*whole);
        EXPECT_EQ(ParagraphsOf(*whole), std::vector<std::u16string>{u"one big word"}) << version;
        EXPECT_EQ(SizeAt(*whole, 0, 5), 36 * kInch / 72) << version;
    }
}

/// Any four bytes of a record forged to all ones, where a count or a length may stand, end the read without harm:
/// the sanitizers watch the reads, and no count is trusted with an allocation.
TEST_F(TextRecord, AnyFieldForgedToAllOnesIsReadWithoutHarm)
{
    TextImp& text = ParagraphText({u"forged", u"fields"});
    for (const int version : {kSixteenBit, 5, 11, kNewest}) {
        const RecordedTextStream recorded = Save(text, version);
        // The newest form ends in long style texts, whose bytes hold no counts.
        const size_t end = std::min<size_t>(recorded.bytes.size(), 400);
        int refused = 0;
        for (size_t offset = 0; offset + 4 <= end; ++offset) {
            RecordedTextStream forged = recorded;
            std::fill_n(forged.bytes.begin() + static_cast<ptrdiff_t>(offset), 4, uint8_t{0xFF});
            refused += Load(forged, version == kSixteenBit, {}, false) == nullptr ? 1 : 0;
        }
        EXPECT_GT(refused, 0) << version;
    }
}

TEST_F(TextRecord, AWriterThatRefusesAnyBlockFailsTheSave)
{
    TextImp& text = ParagraphText({u"refused", u"later"});
    for (int version = kSixteenBit; version <= kNewest; ++version) {
        TextStreamWriterHost counter;
        int count = 0;
        OpenStream(version);
        ASSERT_EQ(text.Save(counter.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, m_sheet), 1);
        for (int block = 0; block < static_cast<int>(counter.Blocks().size()); ++block) {
            int result = -1;
            Save(text, version, {.atBlock = block}, nullptr, &result);
            EXPECT_EQ(result, 0) << version << " " << block;
        }
    }
}

TEST_F(TextRecord, NothingIsSavedOutsideASave)
{
    TextImp& text = ParagraphText({u"closed"});
    TextStreamWriterHost host;
    int count = -1;
    EXPECT_EQ(text.Save(host.Context(), &TextStreamWriterHost::Write, &count, nullptr, 1, m_sheet), 0);
    EXPECT_EQ(count, 0);
    EXPECT_TRUE(host.Blocks().empty());
}

TEST_F(TextRecord, A16BitTextWithFramesAndNoParagraphsKeepsItsFrames)
{
    ByteWriter bytes;
    bytes.U16(0);
    bytes.U16(3);
    for (const uint32_t id : {4u, 5u, 6u})
        bytes.U32(id);
    bytes.U16(0);
    TextImp* loaded = Load({.bytes = bytes.Take()}, true);
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->NumFrames(), 3);
    for (int32_t index = 0; index < 3; ++index) {
        const WFrame& frame = loaded->Frame(index);
        EXPECT_EQ(frame.GetID(), QmkTxt::FrameID(4 + index));
        EXPECT_TRUE(frame.IsRectangular());
        EXPECT_EQ(frame.GetNumberOfColumns(), 1);
        EXPECT_EQ(frame.GetLegacyFirstLinePose(), FRAMEDATA::LegacyFirstLinePose::Legacy);
    }
    EXPECT_EQ(loaded->NumParagraphs(), 0);
    EXPECT_EQ(loaded->Formatter().GetFormatterID(), EFormatterID::Version18);
}

TEST_F(TextRecord, LoadedCharactersLeaveOutControlsAndALeadingReturn)
{
    TextImp& text = EmptyText();
    QmkTxt::Text& host = text;
    EXPECT_EQ(host.LoadCharacter(CGlbChar(U'a'), 0, nullptr, 0), 0); // no paragraph yet
    ASSERT_TRUE(host.AppendNewParaForV1234FileIO(nullptr));
    for (const char16_t code : std::u16string_view(u"\r\x01" u"a\tb\x1f\rc"))
        EXPECT_EQ(host.LoadCharacter(CGlbChar(code), 0, nullptr, 0), 1);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"a\tb\rc"});
}

TEST_F(TextRecord, ALoadedCharacterTakesTheStyleItIsGiven)
{
    TextImp& text = EmptyText();
    ASSERT_TRUE(text.AppendNewParaForV1234FileIO(nullptr));
    TXT_Attributes big;
    big.SetTypeSize(CharacterStyle::Latin, 40 * kInch / 72);
    big.SetUseTypeSize(CharacterStyle::Latin, true);
    ASSERT_EQ(text.LoadCharacter(CGlbChar(U'a'), 0, &big, 0), 1);
    ASSERT_EQ(text.LoadCharacter(CGlbChar(U'b'), 1, &big, 0), 1);
    EXPECT_EQ(SizeAt(text, 0, 0), 40 * kInch / 72);
    EXPECT_EQ(text._Character({0, 1}).GetStyleIndex(), CHARACTERARRAY::kBaseEntry);
}

/// What a reader sees of a character: its code, its kind and the values that its style entry gives it.
std::string Look(const CHARACTER& character)
{
    const WFillHandle* fill = character.GetFill(LookMode::Stored);
    const CGlbLang lang = character.GetGlbLang();
    return std::to_string(character.GetGlbChar().ToRaw()) + " kind " + std::to_string(int(character.Kind())) +
           " lang " + std::to_string(lang.GetLangName()) + " font " +
           std::to_string(character.GetTypeNum(LookMode::Stored)) + " size " +
           std::to_string(character.GetTypeSize(LookMode::Stored)) + " kern " + std::to_string(character.GetKerning()) +
           " rtl " + std::to_string(character.IsRTL()) + " fill " +
           (fill ? std::to_string(int(fill->GetPLMType())) + "/" +
                       std::to_string(fill->GetPLMFill()->color.GetComponents()[0])
                 : std::string("none"));
}

std::vector<std::string> LooksOf(const TextImp& text)
{
    std::vector<std::string> looks;
    for (const PARAGRAPH& paragraph : text._Paragraphs().All()) {
        for (int32_t index = 0; index < paragraph.NumCharacters(); ++index)
            looks.push_back(Look(paragraph.GetCharacter(index)));
        looks.emplace_back("end of paragraph");
    }
    return looks;
}

/// Each list as the indexes of its paragraphs.
std::vector<std::vector<int32_t>> ListsOf(const TextImp& text)
{
    std::vector<std::vector<int32_t>> lists;
    for (int32_t list = 0; list < text._LevelLists().GetCount(); ++list) {
        const QmkTxt::LEVELLIST& levels = text._LevelLists().GetAt(list);
        std::vector<int32_t>& indexes = lists.emplace_back();
        for (int32_t level = 0; level < levels.GetCount(); ++level)
            indexes.push_back(text.ParagraphIndex(*levels.GetAt(level)._GetParagraph(), false));
    }
    return lists;
}

/// Two frames of two columns, a bulleted list, several fonts, sizes and fills, range kerning and a Hebrew word, laid
/// out by the 1700 rules, come back the same in another engine state.
TEST_F(TextRecord, AWholeTextComesBackTheSameInAFreshEngine)
{
    TextImp& text = MakeText({u"A heading in a larger size", u"first item of the list", u"second item",
                              u"Hebrew follows: ", u"The rest of the text, long enough to reach the second frame "
                                                   u"when the columns are as narrow as these ones are."},
                             ColumnsFrame(2, kInch, kInch / 10, kInch, 1));
    AppendFrame(text, ColumnsFrame(2, kInch, kInch / 10, 2 * kInch, 2));
    text.UseFormatter(EFormatterID::Version17);
    AppendChars(text._Paragraph(3), u"\u05E9\u05DC\u05D5\u05DD", CGlbLang("HEB"));

    PARAGRAPH& heading = text._Paragraph(0);
    TXT_Attributes big;
    big.SetTypeSize(CharacterStyle::Latin, 30 * kInch / 72);
    big.SetUseTypeSize(CharacterStyle::Latin, true);
    big.SetTypeNum(CharacterStyle::Latin, HostControl::TypeNumOf(u"Liberation Serif"));
    big.SetUseTypeNum(CharacterStyle::Latin, true);
    for (int32_t index = 0; index < 9; ++index)
        ASSERT_TRUE(heading.Characters().ApplyAttributes(index, big, heading.GetAttributes()));
    PLM_FILL red;
    red.type = PlmFillType::Uniform;
    red.color = CLR_COLORSPEC::MakeRGB(200, 0, 0);
    TXT_Attributes filled;
    filled.SetCharFill(std::make_shared<WFillHandle>(red), nullptr);
    filled.SetUseCharFill(true);
    for (int32_t index = 2; index < 6; ++index)
        ASSERT_TRUE(text._Paragraph(4).Characters().ApplyAttributes(index, filled, text._Paragraph(4).GetAttributes()));
    for (int32_t index = 0; index < 5; ++index)
        ASSERT_TRUE(text._Paragraph(4).SetRangeKern(index, 40));

    TXT_Attributes list;
    list.SetLevelOn(true);
    list.SetUseLevelOn(true);
    const std::shared_ptr<QmkTxt::LEVELLIST> levels = text._LevelLists().CreateList();
    for (const int32_t index : {1, 2}) {
        PARAGRAPH& item = text._Paragraph(index);
        item.SetLevel(levels->Append(item));
        item.SetParagraphAttributes(list);
        item.UpdateBulletCharacter();
        ASSERT_TRUE(item.HasBullet());
    }
    text.ReformatAllText();
    Formatted(text);

    TextStreamWriterHost writer;
    int written = 0;
    const WDocVersion document{22, 0};
    ASSERT_EQ(QmkTxt::Text::BeginSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &written, document), 1);
    ASSERT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &written, nullptr, 1, m_sheet), 1);
    ASSERT_EQ(QmkTxt::Text::EndSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &written), 1);

    TEXTINITDATA data;
    TEXTINFO* fresh = QmkTxt::Text::Initialize(&data);
    ASSERT_NE(fresh, nullptr);
    {
        TextStreamReaderHost host(writer.Recorded(), {}, &CopyOfWrittenStyle);
        int count = 0;
        ASSERT_EQ(QmkTxt::Text::BeginLoad(fresh, host.Context(), &TextStreamReaderHost::Read, &count), 1);
        std::unique_ptr<QmkTxt::Text> read(
            CreateTEXT(fresh, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0));
        ASSERT_NE(read, nullptr);
        ASSERT_EQ(QmkTxt::Text::EndLoad(fresh, host.Context(), &TextStreamReaderHost::Read, &count, 0, 0), 1);
        EXPECT_TRUE(host.AtEnd());
        TextImp& loaded = TextImp::From(*read);
        loaded.OnLoadedAndRemapped(document);

        EXPECT_EQ(loaded.Formatter().GetFormatterID(), EFormatterID::Version17);
        EXPECT_EQ(loaded.NumFrames(), 2);
        EXPECT_EQ(loaded.Frame(1).GetNumberOfColumns(), 2);
        const std::vector<std::string> looks = LooksOf(text);
        const std::vector<std::string> loadedLooks = LooksOf(loaded);
        ASSERT_EQ(loadedLooks.size(), looks.size());
        for (size_t index = 0; index < looks.size(); ++index)
            EXPECT_EQ(loadedLooks[index], looks[index]) << index;
        EXPECT_EQ(ListsOf(loaded), ListsOf(text));
        EXPECT_EQ(ListsOf(loaded), (std::vector<std::vector<int32_t>>{{1, 2}}));
        Formatted(loaded);
        EXPECT_EQ(LayoutOf(loaded), LayoutOf(text));
    }
    QmkTxt::Text::Shutdown(fresh);
}

/// Before version 12 a drop cap travels as a character with its own size; the live text keeps its own form.
TEST_F(TextRecord, ADropCapComesBackAndTheSavedTextStaysAsItWas)
{
    TextImp& text = ParagraphText({u"Drop capped paragraph"});
    TXT_Attributes dropCap;
    dropCap.SetDropCapOn(true);
    dropCap.SetUseDropCapOn(true);
    text._Paragraph(0).SetParagraphAttributes(dropCap);
    text._Paragraph(0).UpdateDropCapChar();
    ASSERT_TRUE(text._Paragraph(0).HasDropCap());
    const std::vector<std::string> before = LooksOf(text);
    for (const int version : {5, 11, kNewest}) {
        TextImp& loaded = RoundTrip(text, version);
        EXPECT_TRUE(loaded._Paragraph(0).HasDropCap()) << version;
        EXPECT_EQ(LooksOf(loaded), before) << version;
        EXPECT_EQ(LooksOf(text), before) << version;
    }
}

/// Records before version 3 fit artistic text to a path as a whole; the first frame takes the settings, brought into
/// range as old readers did.
TEST_F(TextRecord, TheTextWideFitOfOldRecordsGoesToTheFirstFrame)
{
    ByteWriter bytes;
    bytes.U32(kStoredTrue); // artistic
    bytes.U32(0);
    bytes.U32(0);
    bytes.U32(0);
    bytes.U32(8);
    bytes.U32(2);
    bytes.U32(0);
    bytes.I32(0);
    bytes.I32(0);
    bytes.U32(1); // fitted
    for (const int32_t value : {1, 4, 0, 0, 500, 7, 900, 9})
        bytes.I32(value); // orientation 4, placement 7 and alignment 9 are out of range
    bytes.U32(1);           // one frame
    bytes.U32(3);           // its identity
    for (const double value : {1.0, 0.0, 0.0, 0.0, 1.0, 0.0})
        bytes.F64(value);
    bytes.U32(0); // paragraphs
    TextImp* loaded = Load({.bytes = bytes.Take()});
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->NumFrames(), 1);
    const FITTED_TEXT_PARAMETERS* fitted = loaded->Frame(0).GetFittedTextParamters();
    ASSERT_NE(fitted, nullptr);
    EXPECT_TRUE(fitted->legacy);
    EXPECT_TRUE(fitted->data.otherSide);
    EXPECT_EQ(fitted->data.orientation, FitOrientation::Rotated);
    EXPECT_EQ(fitted->data.distance, 500);
    EXPECT_EQ(fitted->data.verticalPlacement, FitPlacement::Baseline);
    EXPECT_EQ(fitted->data.explicitDistance, 0);
    EXPECT_EQ(fitted->data.alignment, 1);
    EXPECT_EQ(loaded->Formatter().GetFormatterID(), EFormatterID::Version15);
}

} // namespace
