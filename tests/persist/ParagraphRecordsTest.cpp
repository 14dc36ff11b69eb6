/*
 * Paragraphs are written into an in-memory host at a chosen stream version, and the tests look
 * either at the recorded bytes or at the paragraph read back from them. The version decides the
 * layout: a style id before 2, the style itself from 2, a transform flag for artistic text from 8
 * and stylesets from 12, while -1 selects the 16-bit form. Saved and Loaded handle one paragraph
 * per recording, whereas OneRecord reads several in a row with shared stylesets. Writer and reader
 * have to be given the same version.
 */
#include <gtest/gtest.h>

#include <QmkTxt/StyleList.h>
#include <Styles/StyleSheet.h>

#include "core/Paragraph.h"
#include "persist/ByteWriter.h"
#include "persist/StreamVersion.h"
#include "persist/StylesetReuse.h"
#include "persist/TextStream.h"
#include "support/StreamStyles.h"
#include "support/TextStreamHost.h"
#include "support/TextTest.h"

namespace {

class ParagraphRecords : public TextTest
{
protected:
    /// What the paragraph's writer hands the host before its characters.
    static RecordedTextStream Written(PARAGRAPH& paragraph, int version)
    {
        TextStreamWriterHost host;
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        // The result is not looked at here, since these tests judge the recorded bytes; Saved is
        // the variant that also checks the result and the count.
        paragraph.Write32(out, version, Sheet(), paragraph.GetLegacyStyle());
        return host.Recorded();
    }

    static std::vector<uint8_t> Prefix(const RecordedTextStream& recorded, size_t size)
    {
        // A record shorter than the wanted size gives a shorter prefix, which then fails the
        // comparison instead of reading past the end.
        return {recorded.bytes.begin(), recorded.bytes.begin() + std::min(size, recorded.bytes.size())};
    }

    static const Styles::StyleSheet& Sheet()
    {
        // One sheet serves the writes and the reads alike, and it lives until the program ends, so
        // a reference to it stays valid for as long as a source may need it.
        static Styles::StyleSheet sheet;
        return sheet;
    }
};

TEST_F(ParagraphRecords, HandTheStyleOverWholeFromVersion2)
{
    PARAGRAPH& paragraph = ParagraphText({u"text"})._Paragraph(0);
    const RecordedTextStream written = Written(paragraph, 5);
    ASSERT_FALSE(written.objects.empty());
    // The style travels as an object beside the bytes. Its offset of 0 places it before the first
    // byte, which is why the byte stream itself begins with the reserved byte.
    EXPECT_EQ(written.objects[0].type, TEXTIO_BlockType::Style);
    EXPECT_EQ(written.objects[0].offset, 0u);
    EXPECT_EQ(written.objects[0].style, paragraph.GetLegacyStyle());
    EXPECT_EQ(Prefix(written, 1), std::vector<uint8_t>{0}) << "the reserved byte";
}

TEST_F(ParagraphRecords, StoreTheStylesIdBeforeVersion2)
{
    PARAGRAPH& paragraph = ParagraphText({u"text"})._Paragraph(0);
    const int id = m_info->styleList->GetID16ForStyle(paragraph.GetLegacyStyle());
    ByteWriter expected;
    // The id is called 16-bit by the style list but takes four bytes in this form of the record.
    expected.U32(static_cast<uint32_t>(id));

    const RecordedTextStream written = Written(paragraph, 1);
    EXPECT_TRUE(written.objects.empty());
    EXPECT_EQ(Prefix(written, 4), expected.Take());
    EXPECT_TRUE(paragraph.GetLegacyStyle()->IsSelected()) << "the style list writes what texts select";
}

TEST_F(ParagraphRecords, ArtisticTextKeepsATransformThatSaysSomething)
{
    TextImp& text = ArtisticText(u"art");
    PARAGRAPH& paragraph = text._Paragraph(0);

    ByteWriter plain;
    plain.U8(0); // reserved
    plain.U8(0); // no transform
    EXPECT_EQ(Prefix(Written(paragraph, 8), 2), plain.Take());

    // Matrix members left out here keep their defaults, which the expected bytes below show as
    // zeros.
    paragraph.GetFitTxtScaleData() = {.orientation = FitOrientation::Upright,
                                      .matrix = {.xx = 2, .yy = -1, .ty = 500},
                                      .mirrorVertically = true};
    ByteWriter transformed;
    transformed.U8(0);
    transformed.U8(1);
    transformed.U32(1); // upright
    transformed.U32(0);
    // The doubles start with xx, and yy and ty come fifth and sixth.
    for (const double value : {2.0, 0.0, 0.0, 0.0, -1.0, 500.0})
        transformed.F64(value);
    transformed.U32(1);
    transformed.U32(0);
    // The 66 bytes are the reserved byte, the flag, two 4-byte values, six 8-byte doubles and two
    // more 4-byte values: 1 + 1 + 8 + 48 + 8.
    EXPECT_EQ(Prefix(Written(paragraph, 8), 66), transformed.Take());

}

} // namespace

namespace {

/// Up to this version the identities of paints in character styles take bytes that the count leaves out.
constexpr int kUncountedIdentitiesVersion = 2;

// Adds reading to the byte checks of its base. A paragraph is always read into an existing text,
// and the tests compare it with the one it was saved from or with the values they set.
class ParagraphRoundTrip : public ParagraphRecords
{
protected:
    static RecordedTextStream Saved(PARAGRAPH& paragraph, int version)
    {
        TextStreamWriterHost host;
        int count = 0;
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        EXPECT_EQ(paragraph.Write32(out, version, Sheet(), paragraph.GetLegacyStyle()), 1);
        // For the versions above the limit the writer's own count has to agree with what the host
        // received. Versions 0 and 1 skip this check.
        if (version > kUncountedIdentitiesVersion) {
            EXPECT_EQ(count, static_cast<int>(host.Recorded().bytes.size()));
        }
        return host.Recorded();
    }

    /// A paragraph of the text read from the record; `atEnd` tells whether the reader took all of it.
    std::unique_ptr<PARAGRAPH> Loaded(TextImp& text, const RecordedTextStream& recorded, int version,
                                      TextStreamFailure failure = {}, bool* atEnd = nullptr)
    {
        TextStreamReaderHost host(recorded, failure, HandlesOfTheirOwn());
        int count = 0;
        TextStreamReader in(host.Context(), &TextStreamReaderHost::Read, &count);
        auto paragraph = std::make_unique<PARAGRAPH>(
            text, CGlbLang("ENU"),
            ParagraphStreamSource{.in = in, .streamVersion = version, .meta = {}, .loaderOption = 0, .sheet = Sheet()});
        // The host ends with this call, so whether the record was used up has to be asked before
        // returning.
        if (atEnd)
            *atEnd = host.AtEnd();
        // This holds for reads that fail as well: a record cut at some byte must still count
        // exactly the bytes that were delivered.
        if (version > kUncountedIdentitiesVersion) {
            EXPECT_EQ(count, static_cast<int>(host.BytesRead()));
        }
        return paragraph;
    }

    /// Splits off a paragraph at the end of the text for each look, which `give` sets in a record that the paragraph
    /// then takes.
    template <typename Looks, typename Give>
    static std::vector<PARAGRAPH*> ParagraphsWithLooks(TextImp& text, const Looks& looks, Give give)
    {
        // The last paragraph takes the look and is then split at its end, so the new last
        // paragraph is ready for the next look. Three looks therefore need two splits, and the
        // text of the first paragraph stays where it was. `give` has to set the use flag of a
        // value along with the value.
        std::vector<PARAGRAPH*> paragraphs;
        for (const auto& look : looks) {
            PARAGRAPH& paragraph = text._Paragraph(text.NumParagraphs() - 1);
            TXT_Attributes record;
            give(look, record);
            paragraph.SetParagraphAttributes(record);
            paragraphs.push_back(&paragraph);
            if (paragraphs.size() < std::size(looks))
                text._Paragraphs().InsertAt(text.NumParagraphs(), paragraph.Split(paragraph.NumCharacters(), {}));
        }
        return paragraphs;
    }

    /// Reads the paragraphs of one record one after another, as a text does.
    class OneRecord
    {
    public:
        OneRecord(const RecordedTextStream& recorded, int version)
            : m_host(recorded, {}, HandlesOfTheirOwn()), m_in(m_host.Context(), &TextStreamReaderHost::Read, &m_count),
              m_source{.in = m_in, .streamVersion = version, .meta = {}, .loaderOption = 0, .sheet = Sheet(),
                       .stylesets = &m_loaded}
        {}

        // Each call goes on where the one before stopped, so the calls must follow the order of
        // writing. The method can be const because the reading position belongs to the stream
        // behind the source, not to the source.
        std::unique_ptr<PARAGRAPH> Next(TextImp& text) const
        {
            return std::make_unique<PARAGRAPH>(text, CGlbLang("ENU"), m_source);
        }
        bool AtEnd() const { return m_host.AtEnd(); }

    private:
        // The order of these members matters, as they are initialised in the order of declaration:
        // the reader is built from the host and the count, and the source from the reader and the
        // stylesets. The source holds the address of m_loaded, so the object has to stay where it
        // was made.
        TextStreamReaderHost m_host;
        int m_count = 0;
        TextStreamReader m_in;
        LoadedStylesets m_loaded;
        ParagraphStreamSource m_source;
    };
};

TEST_F(ParagraphRoundTrip, CharactersAndSizesComeBackInEveryVersion)
{
    // A point is a 72nd of an inch, so this is half an inch. Multiplying before dividing keeps the
    // integer arithmetic from rounding early.
    constexpr int32_t k36Points = 36 * kInch / 72;
    // The characters of versions 2 to 5 are decoded only once the document's fonts are mapped.
    for (const int version : {0, 1, 6, 7, 8, 11, 12, 13, 14}) {
        SCOPED_TRACE(version);
        TextImp& source = ParagraphText({u"one big word"});
        PARAGRAPH& paragraph = source._Paragraph(0);
        TXT_Attributes big;
        big.SetTypeSize(CGlbLang("ENU"), k36Points);
        big.SetUseTypeSize(CGlbLang("ENU"), true);
        // Indices 4 to 6 are the letters of "big". Below, character 5 stands for the changed run
        // and character 0 for the untouched one.
        for (int32_t i = 4; i < 7; ++i)
            paragraph.Characters().ApplyAttributes(i, big, paragraph.GetAttributes());

        bool atEnd = false;
        const std::unique_ptr<PARAGRAPH> read = Loaded(source, Saved(paragraph, version), version, {}, &atEnd);
        EXPECT_TRUE(read->ReadSucceeded());
        EXPECT_TRUE(atEnd);
        EXPECT_EQ(CharsOf(*read), u"one big word");
        EXPECT_EQ(read->GetCharacter(5).GetTypeSize(LookMode::Stored), k36Points);
        EXPECT_NE(read->GetCharacter(0).GetTypeSize(LookMode::Stored), k36Points);
    }
}

TEST_F(ParagraphRoundTrip, ArtisticTextKeepsItsTransform)
{
    TextImp& text = ArtisticText(u"art");
    PARAGRAPH& paragraph = text._Paragraph(0);
    // The mirroring here is horizontal, where the byte test above uses the vertical one, so the
    // two flags are both covered.
    const FitToPathAPI::FitTxtScaleData transform{.orientation = FitOrientation::VerticalSkew,
                                                  .matrix = {.xx = 2, .yy = -1, .ty = 500},
                                                  .mirrorHorizontally = true};
    paragraph.GetFitTxtScaleData() = transform;
    EXPECT_EQ(Loaded(text, Saved(paragraph, 8), 8)->GetFitTxtScaleData(), transform);
    // Version 7 has no room for a transform, so the reader leaves the default one.
    EXPECT_EQ(Loaded(text, Saved(paragraph, 7), 7)->GetFitTxtScaleData(), FitToPathAPI::FitTxtScaleData{});

    // Without a transform the record holds only its flag.
    const size_t withTransform = Saved(paragraph, 8).bytes.size();
    paragraph.GetFitTxtScaleData() = {};
    // The 64 bytes are the transform without its flag: 8 + 48 + 8. The flag is the single byte by
    // which version 8 exceeds version 7 in the next line.
    EXPECT_EQ(Saved(paragraph, 8).bytes.size() + 64, withTransform);
    EXPECT_EQ(Saved(paragraph, 7).bytes.size() + 1, Saved(paragraph, 8).bytes.size());
}

TEST_F(ParagraphRoundTrip, ABareParagraphStyleIsFollowedByTheCharacterStyle)
{
    TextImp& text = ParagraphText({u""});
    const RecordedTextStream saved = Saved(text._Paragraph(0), 12);
    // The record as the writer laid it out, with the styleset replaced by the texts under test.
    const auto characters = [&] {
        RecordedTextStream tail = saved;
        ByteReader in(saved.bytes);
        in.Skip(1);
        const uint32_t units = in.U32();
        // In front of the characters stand the reserved byte, a 4-byte length and two bytes for
        // each UTF-16 unit. A styleset of 10 units would thus take 5 + 20 = 25 bytes off the
        // front.
        tail.bytes.erase(tail.bytes.begin(), tail.bytes.begin() + 5 + 2 * units);
        return tail.bytes;
    }();
    const auto record = [&](std::initializer_list<std::u16string_view> texts) {
        ByteWriter out;
        out.U8(0xA5); // the reserved byte, whatever it holds
        for (const std::u16string_view text : texts) {
            // The length counts UTF-16 units, not bytes: "{}" is stored as the number 2 followed
            // by four bytes.
            out.U32(static_cast<uint32_t>(text.size()));
            out.Utf16(text);
        }
        out.Bytes(characters);
        return RecordedTextStream{.bytes = out.Take(), .objects = saved.objects};
    };

    struct Case
    {
        std::initializer_list<std::u16string_view> texts;
        bool read;
    };
    // A first text with neither "character" nor "paragraph" in it is a bare paragraph style, so a
    // second text must follow. Either key makes it a whole styleset, after which the characters
    // come at once, and an unknown key such as "x" does no harm. The last two cases fail on text
    // that is not JSON and on a character style that is an array instead of an object.
    const Case cases[] = {
        {{u"{\"justify\":2}", u"{}"}, true},
        {{u"{\"character\":{}}"}, true},
        {{u"{\"paragraph\":{}, \"x\":1}"}, true},
        {{u"not json", u"{}"}, false},
        {{u"{}", u"[1]"}, false},
    };
    for (const auto& [texts, read] : cases) {
        bool atEnd = false;
        // The length of the first text identifies the case in a failure message, as it differs in
        // all five: 13, 16, 23, 8 and 2.
        EXPECT_EQ(Loaded(text, record(texts), 12, {}, &atEnd)->ReadSucceeded(), read) << texts.begin()->size();
        if (read) {
            EXPECT_TRUE(atEnd);
        }
    }
}

/// The paragraphs of one record share the stylesets they wrote and read, and come out as each would alone: more looks
/// than are kept, taken up again after others.
TEST_F(ParagraphRoundTrip, ParagraphsOfOneRecordWriteAndReadAsEachAlone)
{
    // Six different indents are used: 0 returns after five others, and 100 also appears twice in a
    // row, so both a fresh and a long unused styleset are asked for again.
    const int32_t indents[] = {0, 100, 200, 300, 400, 500, 0, 500, 100, 100, 0};
    TextImp& text = ParagraphText({u"looks"});
    const std::vector<PARAGRAPH*> paragraphs =
        ParagraphsWithLooks(text, indents, [](int32_t indent, TXT_Attributes& record) {
            record.SetFirstLineIndent(indent);
            record.SetUseFirstLineIndent(true);
        });

    TextStreamWriterHost together;
    int count = 0;
    TextStreamWriter out(together.Context(), &TextStreamWriterHost::Write, &count);
    // It has to outlive the loop, because each write may draw on the stylesets of those before.
    // Saved passes none, which makes its bytes the yardstick for writing without sharing.
    SavedStylesets saved;
    std::vector<uint8_t> alone;
    for (PARAGRAPH* paragraph : paragraphs) {
        ASSERT_EQ(paragraph->Write32(out, streamversion::kNewest, Sheet(), paragraph->GetLegacyStyle(), &saved), 1);
        const std::vector<uint8_t> own = Saved(*paragraph, streamversion::kNewest).bytes;
        alone.insert(alone.end(), own.begin(), own.end());
    }
    EXPECT_EQ(together.Recorded().bytes, alone);

    const OneRecord record(together.Recorded(), streamversion::kNewest);
    for (PARAGRAPH* paragraph : paragraphs) {
        const std::unique_ptr<PARAGRAPH> read = record.Next(text);
        ASSERT_TRUE(read->ReadSucceeded());
        const std::unique_ptr<PARAGRAPH> own = Loaded(text, Saved(*paragraph, streamversion::kNewest),
                                                       streamversion::kNewest);
        EXPECT_EQ(read->GetAttributes().GetStyleset(), own->GetAttributes().GetStyleset());
        // This compares with the source paragraph, so two readings that agree on a wrong look
        // would still be caught.
        EXPECT_EQ(read->GetAttributes().GetFirstLineIndent(), paragraph->GetAttributes().GetFirstLineIndent());
    }
    EXPECT_TRUE(record.AtEnd());
}

/// Before stylesets the legacy style alone gives a paragraph its look. The paragraphs of one record convert an equal
/// style once, and each still comes out with its own look: looks that differ in one kind each, repeated and taken up
/// again after others.
TEST_F(ParagraphRoundTrip, ParagraphsOfOneRecordKeepTheLooksOfTheirLegacyStyles)
{
    // Version 11 is the last one before stylesets, so nothing but the legacy style can carry the
    // looks.
    constexpr int kLegacyOnlyVersion = 11;
    constexpr int kLevel = 2;
    constexpr int32_t kBigBullet = 20 * kInch / 72;
    constexpr int32_t kSmallBullet = 10 * kInch / 72;
    struct Look
    {
        int32_t indent = 0;
        TXT_Justify justify = TXT_Justify::Left;
        bool bigBullet = false;
    };
    // The plain look stands at 0, 1 and 7 and the indent of 300 at 2, 3 and 8. Each is thus met
    // directly after itself and again after other looks have come between.
    const Look looks[] = {{}, {}, {.indent = 300}, {.indent = 300}, {.justify = TXT_Justify::Centre},
                          {.bigBullet = true}, {.bigBullet = true}, {}, {.indent = 300}};
    TextImp& text = ParagraphText({u"looks"});
    const std::vector<PARAGRAPH*> paragraphs =
        ParagraphsWithLooks(text, looks, [](const Look& look, TXT_Attributes& record) {
            // Each look states all three properties, defaults included, so the result does not
            // depend on what a split-off paragraph starts out with.
            record.SetFirstLineIndent(look.indent);
            record.SetUseFirstLineIndent(true);
            record.SetJustify(look.justify);
            record.SetUseJustify(true);
            record.SetBulletTypeSize(kLevel, look.bigBullet ? kBigBullet : kSmallBullet);
            record.SetUseLevelListStyle(true);
        });

    TextStreamWriterHost together;
    int count = 0;
    TextStreamWriter out(together.Context(), &TextStreamWriterHost::Write, &count);
    for (PARAGRAPH* paragraph : paragraphs)
        ASSERT_EQ(paragraph->Write32(out, kLegacyOnlyVersion, Sheet(), paragraph->GetLegacyStyle()), 1);

    const OneRecord record(together.Recorded(), kLegacyOnlyVersion);
    for (size_t index = 0; index < paragraphs.size(); ++index) {
        SCOPED_TRACE(index);
        // Each is dropped before the next is read, as a reader may.
        const std::unique_ptr<PARAGRAPH> read = record.Next(text);
        ASSERT_TRUE(read->ReadSucceeded());
        const TXT_Attributes& attributes = read->GetAttributes();
        EXPECT_EQ(attributes.GetFirstLineIndent(), looks[index].indent);
        EXPECT_EQ(attributes.GetJustify(), looks[index].justify);
        EXPECT_EQ(attributes.GetBulletTypeSizeProp(kLevel), looks[index].bigBullet ? kBigBullet : kSmallBullet);

        const std::unique_ptr<PARAGRAPH> alone =
            Loaded(text, Saved(*paragraphs[index], kLegacyOnlyVersion), kLegacyOnlyVersion);
        // The values above come from the table; this check adds that sharing the conversion leaves
        // the same styleset as reading the paragraph alone.
        EXPECT_EQ(attributes.GetStyleset(), alone->GetAttributes().GetStyleset());
    }
    EXPECT_TRUE(record.AtEnd());
}

TEST_F(ParagraphRoundTrip, ACutRecordFailsWithoutHarm)
{
    // A drop cap is made again only from a record that was read whole.
    TextImp& text = ParagraphText({u"a few words"});
    TXT_Attributes dropCap;
    dropCap.SetDropCapOn(true);
    dropCap.SetUseDropCapOn(true);
    text._Paragraph(0).SetParagraphAttributes(dropCap);
    for (const int version : {8, 11, 13, 14}) {
        const RecordedTextStream whole = Saved(text._Paragraph(0), version);
        // The cut runs from 0 to one byte short of the full size, so every incomplete length is
        // tried and even a record that lacks just its last byte must be reported as failed.
        for (size_t cut = 0; cut < whole.bytes.size(); ++cut)
            EXPECT_FALSE(Loaded(text, whole, version, {.atByte = cut})->ReadSucceeded()) << version << " " << cut;
    }
}

TEST_F(ParagraphRoundTrip, ARefusedBlockFailsTheWrite)
{
    PARAGRAPH& paragraph = ParagraphText({u"a few words"})._Paragraph(0);
    // A first write without failures shows how many blocks the record takes. The loop then refuses
    // each of them in turn, so with five blocks it would run from 0 to 4.
    TextStreamWriterHost probe;
    int count = 0;
    TextStreamWriter all(probe.Context(), &TextStreamWriterHost::Write, &count);
    ASSERT_EQ(paragraph.Write32(all, 14, Sheet(), paragraph.GetLegacyStyle()), 1);
    for (int block = 0; block < static_cast<int>(probe.Blocks().size()); ++block) {
        TextStreamWriterHost host({.atBlock = block});
        TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
        EXPECT_EQ(paragraph.Write32(out, 14, Sheet(), paragraph.GetLegacyStyle()), 0) << block;
    }
}

} // namespace

namespace {

TEST_F(ParagraphRoundTrip, OlderRecordsKeepTheStyleIdApartFromTheStyle)
{
    PARAGRAPH& paragraph = ParagraphText({u"text"})._Paragraph(0);
    const int id = m_info->styleList->GetID16ForStyle(paragraph.GetLegacyStyle());
    const std::unique_ptr<PARAGRAPH> read = Loaded(paragraph._GetText(), Saved(paragraph, 1), 1);
    ASSERT_TRUE(read->ReadSucceeded());
    // Reading just stores the number. It is not turned into a style at this stage, so the legacy
    // style is still null.
    EXPECT_EQ(read->GetStoredStyleId(), std::optional(static_cast<uint32_t>(id)));
    EXPECT_EQ(read->GetLegacyStyle(), nullptr);
}

TEST_F(ParagraphRoundTrip, The16BitFormIsTheStyleIdAndTheCharacters)
{
    TextImp& text = ParagraphText({u"sixteen"});
    TextStreamWriterHost host;
    int count = 0;
    TextStreamWriter out(host.Context(), &TextStreamWriterHost::Write, &count);
    // The record is put together by hand: two bytes of id, then the characters in their 16-bit
    // form. The id need not belong to a known style, since reading merely stores it.
    ByteWriter id;
    id.U16(0x1234);
    ASSERT_TRUE(out.Raw(id));
    ASSERT_EQ(text._Paragraph(0).Characters().Write16(out, text._Paragraph(0).GetAttributes()), 1);

    bool atEnd = false;
    const std::unique_ptr<PARAGRAPH> read = Loaded(text, host.Recorded(), -1, {}, &atEnd);
    ASSERT_TRUE(read->ReadSucceeded());
    EXPECT_TRUE(atEnd);
    EXPECT_EQ(read->GetStoredStyleId(), std::optional<uint32_t>(0x1234));
    EXPECT_EQ(CharsOf(*read), u"sixteen");

    // A cut at byte 1 falls inside the two-byte id, so the read fails before it reaches any
    // character.
    EXPECT_FALSE(Loaded(text, host.Recorded(), -1, {.atByte = 1})->ReadSucceeded());
}

TEST_F(ParagraphRoundTrip, ADropCapOfAnOlderRecordIsADropCapAgain)
{
    TextImp& text = ParagraphText({u"Drop cap"});
    TXT_Attributes dropCap;
    dropCap.SetDropCapOn(true);
    dropCap.SetUseDropCapOn(true);
    text._Paragraph(0).SetParagraphAttributes(dropCap);
    // Without a drop cap in the source the checks below would say nothing about reading.
    ASSERT_TRUE(text._Paragraph(0).HasDropCap());

    // Version 11 has the legacy style alone to bring the drop cap back, while 14 comes after the
    // arrival of stylesets. The full text must return in both, the enlarged first letter included.
    for (const int version : {11, 14}) {
        const std::unique_ptr<PARAGRAPH> read = Loaded(text, Saved(text._Paragraph(0), version), version);
        ASSERT_TRUE(read->ReadSucceeded());
        EXPECT_TRUE(read->HasDropCap()) << version;
        EXPECT_EQ(CharsOf(*read), u"Drop cap");
    }
}

} // namespace

namespace {

TEST_F(ParagraphRoundTrip, AParagraphDroppedBeforeTheLoadEndsLeavesTheStyleListWhole)
{
    TextImp& text = ParagraphText({u"kept"});
    const RecordedTextStream saved = Saved(text._Paragraph(0), 14);
    // The paragraph is destroyed while the load is still open. EndLoad runs afterwards and has to
    // succeed without it, and the paragraph that stayed in the text must keep its characters.
    Loaded(text, saved, 14).reset();
    EXPECT_EQ(m_info->styleList->EndLoad(0), 1);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"kept");
}

} // namespace
