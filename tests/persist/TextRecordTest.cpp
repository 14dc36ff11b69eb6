#include <gtest/gtest.h>

#include <QmkTxt/FieldData.h>
#include <QmkTxt/Formatter.h>
#include <Styles/StyleSheet.h>

#include "core/LevelList.h"
#include "persist/ByteWriter.h"
#include "persist/TextStream.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

#include <limits>

namespace {

using QmkTxt::EFormatterID;

constexpr uint32_t kStoredTrue = 0xFFFFFFFFu;
constexpr int kSixteenBit = -1;
constexpr int kNewest = 14;
constexpr int32_t kPoint = kInch / 72;

/// A font-remap callback that keeps every font: what a load does where the mapping changes nothing.
int KeepFont(FONTREMAPDATA*, void*)
{
    return 0;
}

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
        if (saved) {
            EXPECT_EQ(count, static_cast<int>(host.Recorded().bytes.size()));
        }
        return host.Recorded();
    }

    /// Reads one record; when a text comes back, the reader must have taken all that was written and no more.
    TextImp* Load(const RecordedTextStream& recorded, bool sixteenBit = false, TextStreamFailure failure = {})
    {
        OpenStream(0);
        TextStreamReaderHost host(recorded, failure);
        int count = -1;
        QmkTxt::Text* text = CreateTEXT(m_info, host.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr,
                                        0, sixteenBit ? 1 : 0);
        m_info->streamOpen = false;
        m_info->loadedTexts.clear();
        if (!text)
            return nullptr;
        EXPECT_TRUE(host.AtEnd());
        EXPECT_EQ(count, static_cast<int>(host.BytesRead()));
        return &Keep(text);
    }

    /// As a load ends: fonts that map onto themselves, and the characters of old streams decoded.
    static void Remap(TextImp& text) { EXPECT_EQ(text.RemapAfterRead(nullptr, nullptr, KeepFont, nullptr, nullptr, 1), 1); }

    TextImp& RoundTrip(TextImp& text, int version)
    {
        TextImp* loaded = Load(Save(text, version), version == kSixteenBit);
        if (!loaded)
            throw std::runtime_error("the record did not load");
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
        SetSize(text, 4, 6, 36 * kPoint);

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
    for (const int version : {kSixteenBit, 5, 11, kNewest}) {
        const RecordedTextStream recorded = Save(text, version);
        for (size_t end = 0; end < recorded.bytes.size(); ++end)
            EXPECT_EQ(Load(recorded, version == kSixteenBit, {.atByte = end}), nullptr) << version << " " << end;
        ASSERT_NE(Load(recorded, version == kSixteenBit), nullptr);
    }

    // The paragraph count of the newest form, forged.
    RecordedTextStream forged = Save(ParagraphText({u"x"}), kNewest);
    const RecordedTextStream empty = Save(EmptyText(), kNewest);
    const size_t paragraphsAt = empty.bytes.size() - 8;
    ASSERT_EQ(forged.bytes[paragraphsAt], 1);
    std::fill_n(forged.bytes.begin() + static_cast<ptrdiff_t>(paragraphsAt), 4, uint8_t{0xFF});
    EXPECT_EQ(Load(forged), nullptr);
}

TEST_F(TextRecord, AWriterThatRefusesAnyBlockFailsTheSave)
{
    TextImp& text = ParagraphText({u"refused", u"later"});
    for (const int version : {kSixteenBit, 2, 9, kNewest}) {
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
    EXPECT_EQ(text.LoadCharacter(CGlbChar(U'a'), 0, nullptr, 0), 0); // no paragraph yet
    ASSERT_TRUE(text.AppendNewParaForV1234FileIO(nullptr));
    for (const char16_t code : std::u16string_view(u"\r\x01" u"a\tb\x1f\rc"))
        EXPECT_EQ(text.LoadCharacter(CGlbChar(code), 0, nullptr, 0), 1);
    EXPECT_EQ(ParagraphsOf(text), std::vector<std::u16string>{u"a\tb\rc"});
}

TEST_F(TextRecord, ALoadedCharacterTakesTheStyleItIsGiven)
{
    TextImp& text = EmptyText();
    ASSERT_TRUE(text.AppendNewParaForV1234FileIO(nullptr));
    TXT_Attributes big;
    big.SetTypeSize(CharacterStyle::Latin, 40 * kPoint);
    big.SetUseTypeSize(CharacterStyle::Latin, true);
    ASSERT_EQ(text.LoadCharacter(CGlbChar(U'a'), 0, &big, 0), 1);
    ASSERT_EQ(text.LoadCharacter(CGlbChar(U'b'), 1, &big, 0), 1);
    EXPECT_EQ(SizeAt(text, 0, 0), 40 * kPoint);
    EXPECT_EQ(text._Character({0, 1}).GetStyleIndex(), CHARACTERARRAY::kBaseEntry);
}

} // namespace
