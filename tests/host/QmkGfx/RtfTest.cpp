/*
 * Plays rich text into a callback port and checks the text stream that arrives there. PlayRtf
 * makes the port, plays the bytes and returns the answer together with what Receive gathered,
 * grouped by paragraph. Receive can be told to refuse one opcode, which shows whether playing
 * stops there. The tests cover paragraph settings, escapes, cut or malformed input, and playing
 * from a file.
 */
#include <BvnUtils/TempFiles.h>
#include <QmkFnt/FontManager.h>
#include <QmkGfx/Port.h>
#include <QmkGfx/Rtf.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/TextStreamRecords.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string_view>

namespace {

/// One paragraph as a port receives it: its record, its styles and its characters with their style indexes.
struct Paragraph
{
    PLM_TXT_Attributes attributes;
    // These copies hold the link and the fill as bare pointers, which need not be valid after the
    // call. The two lists below keep the values themselves, with one entry for each style.
    std::vector<PLM_TXT_CharInfo> styles;
    std::vector<std::u16string> links;
    std::vector<std::optional<PLM_FILL>> fills;
    std::u16string text;
    std::vector<int32_t> indexes;
};

struct Received
{
    std::vector<int32_t> opcodes;
    std::vector<Paragraph> paragraphs;
    // Zero means that nothing is refused, which holds as long as no opcode played is 0.
    int32_t stopAt = 0;
};

UDI_RC Receive(void* context, int32_t opcode, const void* record)
{
    auto& received = *static_cast<Received*>(context);
    received.opcodes.push_back(opcode);
    if (opcode == UdiOpcode::kBeginParagraph)
        received.paragraphs.push_back({*static_cast<const PLM_TXT_Attributes*>(record)});
    if (opcode == UdiOpcode::kCharInfo) {
        const auto& info = *static_cast<const PLM_TXT_CharInfo*>(record);
        // Relies on a paragraph having begun; with none in the list, back() would be undefined.
        Paragraph& paragraph = received.paragraphs.back();
        paragraph.styles.push_back(info);
        paragraph.links.push_back(info.hotLink ? info.hotLink : u"");
        paragraph.fills.push_back(info.fill ? std::optional(*info.fill) : std::nullopt);
    }
    if (opcode == UdiOpcode::kCharacters) {
        const auto& batch = *static_cast<const UDITXTCharacters*>(record);
        Paragraph& paragraph = received.paragraphs.back();
        for (int32_t i = 0; i < batch.count; ++i) {
            // One character may add more than one UTF-16 unit but adds one index, so positions in
            // the two lists agree only for characters of a single unit.
            paragraph.text += batch.chars[i].GetUnicode().View();
            paragraph.indexes.push_back(batch.styles[i]);
        }
    }
    // Decided after recording, so a refused opcode is still the last one in the list.
    return opcode == received.stopAt ? UDI_RC::Refused : UDI_RC::Ok;
}

struct Played
{
    UDI_RC answer;
    Received received;
};

Played PlayRtf(std::string_view rtf, int32_t stopAt = 0)
{
    Played played{UDI_RC::Ok, {}};
    played.received.stopAt = stopAt;
    UDI_CALLBACKTABLE table;
    table.functions[UDI_CALLBACKTABLE::kDrawing] = &Receive;
    // Points into the local result, so the port is destroyed before the result is returned.
    table.context = &played.received;
    UDIPort* port = UDICreatePort(UdiPortKind::Callback, &table);
    RTF2UDI_MEMRECORD record;
    record.port = port;
    record.bytes = reinterpret_cast<const uint8_t*>(rtf.data());
    // The length is passed along because a view cut from a longer text has no terminator at its
    // end.
    record.count = rtf.size();
    played.answer = RTF2UDI_PlayRTFFromGlobalMem(record);
    UDIDestroyPort(port);
    return played;
}

constexpr int32_t kInch = 254000;

// Lengths are in twips, 1440 to the inch, and font sizes in half points. The left indent is one
// inch, the first line starts half an inch before it, the tab is at two inches and the bold text
// has 24 points.
constexpr std::string_view kTwoParagraphs =
    R"({\rtf1\ansi\ansicpg1252\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman\fcharset0 Times New Roman;}})"
    R"({\colortbl;\red255\green0\blue0;})"
    R"(\pard\qc\li1440\fi-720\tx2880 Plain {\b\fs48 Bold}\par)"
    R"(\pard{\listtext 1.\tab}\lang1031 Second\tab line\par})";

TEST(RichText, PlaysParagraphsWithTheirSettingsAndStylesCountedInEach)
{
    const Played played = PlayRtf(kTwoParagraphs);
    ASSERT_EQ(played.answer, UDI_RC::Ok);
    using namespace UdiOpcode;
    // Both runs of the first paragraph come in one batch. Only the bold run needs a style record,
    // and the second paragraph, all in its own base font, has none.
    EXPECT_THAT(played.received.opcodes,
                testing::ElementsAre(kBeginTextStream, kBeginParagraph, kCharInfo, kCharacters, kEndParagraph,
                                     kBeginParagraph, kCharacters, kEndParagraph, kEndTextStream));
    ASSERT_EQ(played.received.paragraphs.size(), 2u);
    const Paragraph& first = played.received.paragraphs[0];
    EXPECT_EQ(first.text, u"Plain Bold");
    // Six characters of "Plain " use the paragraph's own font, marked -1, and four use style 0.
    EXPECT_THAT(first.indexes, testing::ElementsAre(-1, -1, -1, -1, -1, -1, 0, 0, 0, 0));
    EXPECT_EQ(first.attributes.justify, static_cast<int32_t>(TXT_Justify::Centre));
    EXPECT_EQ(first.attributes.indents.restOfLinesIndent, kInch);
    // Measured from the margin and not from the left indent: 1440 - 720 = 720 twips.
    EXPECT_EQ(first.attributes.indents.firstLineIndent, kInch / 2);
    ASSERT_EQ(first.attributes.tabs.count, 1);
    EXPECT_EQ(first.attributes.tabs.tab[0].position, 2 * kInch);
    EXPECT_EQ(first.attributes.spacing.interLineSpacing, TXT_Spacing::kWhole) << "unset spacing holds the usual";
    EXPECT_EQ(first.attributes.font.latin.typeSize, kInch / 6) << "12 points, the size of no \\fs";
    EXPECT_EQ(first.attributes.font.latin.typeNum, NVKGetFaceFromFamily(u"Arial", ANSI_CHARSET)->typeNum);
    ASSERT_EQ(first.styles.size(), 1u);
    const PLM_TXT_CharInfo& bold = first.styles[0];
    // 254000 / 3 is 84666.67 and rounds to 84667, where whole-number division would give 84666.
    EXPECT_EQ(bold.typeSize, std::lround(kInch / 3.0)) << "24 points";
    EXPECT_EQ(bold.typeStyle.weight, kWeightBold);
    EXPECT_TRUE(bold.use & PlmCharInfoUse::kTypeSize);

    const Paragraph& second = played.received.paragraphs[1];
    EXPECT_EQ(second.text, u"Second\tline");
    EXPECT_THAT(second.indexes, testing::Each(-1));
    EXPECT_EQ(second.attributes.justify, static_cast<int32_t>(TXT_Justify::None)) << "\\pard resets";
    EXPECT_TRUE(second.attributes.language.IsGerman()) << "the list text was skipped, the language taken";
}

TEST(RichText, ReadsEscapesCodePagesLinksAndColoursAndSkipsUnknownDestinations)
{
    const Played played =
        PlayRtf(R"({\rtf1\ansi{\fonttbl{\f0 Arial;}{\f2\fcharset128 MS Gothic;}}{\colortbl;\red255\green0\blue0;})"
                R"({\info{\title Not text}}{\*\unknowndest not text}caf\'e9 \u8364?\uc2\u8364 xy\uc1|\u-10179?\u-8704?)"
                R"({\f2\'82\'a0}{\cf1 red}{\field{\*\fldinst{HYPERLINK "https://example.org"}}{\fldrslt{link}}}})");
    ASSERT_EQ(played.answer, UDI_RC::Ok);
    ASSERT_EQ(played.received.paragraphs.size(), 1u);
    const Paragraph& paragraph = played.received.paragraphs[0];
    // The two bytes 82 A0 form one character, read in the Japanese code page that the font's
    // charset 128 selects.
    EXPECT_EQ(paragraph.text, u"café €€|\U0001F600\u3042redlink");
    EXPECT_THAT(paragraph.links, testing::Contains(u"https://example.org"));
    EXPECT_THAT(paragraph.fills, testing::Contains(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(255, 0, 0))));
}

TEST(RichText, RefusesWhatIsNotWholeRichTextAndStopsAtTheFirstRefusal)
{
    // Runs over each shorter length, from empty input up to a text that lacks only its last brace.
    for (size_t size = 0; size < kTwoParagraphs.size(); ++size)
        EXPECT_EQ(PlayRtf(kTwoParagraphs.substr(0, size)).answer, UDI_RC::Refused) << size;
    const Played plain = PlayRtf("Hello");
    EXPECT_EQ(plain.answer, UDI_RC::Refused);
    // Refused before anything was sent, so the port does not see a stream that begins and never
    // ends.
    EXPECT_TRUE(plain.received.opcodes.empty());
    // The braces balance, 501 opened and 501 closed, so it is the depth of nesting that is
    // refused.
    EXPECT_EQ(PlayRtf("{\\rtf1" + std::string(500, '{') + "deep" + std::string(501, '}')).answer, UDI_RC::Refused);

    const Played stopped = PlayRtf(kTwoParagraphs, UdiOpcode::kEndParagraph);
    EXPECT_EQ(stopped.answer, UDI_RC::Refused);
    // After the refusal neither the second paragraph nor an end of the stream is sent.
    EXPECT_EQ(stopped.received.opcodes.back(), UdiOpcode::kEndParagraph);
    EXPECT_EQ(stopped.received.paragraphs.size(), 1u);
}

TEST(RichText, PlaysFromAFileAsFromMemory)
{
    const std::vector<uint8_t> bytes(kTwoParagraphs.begin(), kTwoParagraphs.end());
    const uint32_t file = TMPCreateFileFromMem(bytes);
    Received received;
    UDI_CALLBACKTABLE table;
    table.functions[UDI_CALLBACKTABLE::kDrawing] = &Receive;
    table.context = &received;
    UDIPort* port = UDICreatePort(UdiPortKind::Callback, &table);
    RTF2UDI_FILERECORD record;
    record.port = port;
    record.file = TMPOpenFile(file);
    EXPECT_EQ(RTF2UDI_PlayRTFFromFile(record), UDI_RC::Ok);
    UDIDestroyPort(port);
    TMPDeleteFile(file);
    // Only the order of opcodes is compared with playing from memory; texts and settings are
    // checked above.
    EXPECT_EQ(received.opcodes, PlayRtf(kTwoParagraphs).received.opcodes);
}

} // namespace
