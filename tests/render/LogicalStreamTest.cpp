/*
 * Checks the records a text sends to a callback port when it is asked for its content instead of
 * its drawing. Receive is the port's callback: it notes each opcode in order, copies what the
 * tests need into Received, and answers with a refusal where a test has set one.
 * RenderFrameLogicalContent sends one frame together with its identities, while
 * RenderAsEditableText sends the text, or just the selection, in the clipboard form. The tests
 * render, read m_received, and reset it before rendering again.
 */
#include <control/Fonts.h>
#include <control/Ports.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/TextStreamRecords.h>

#include <gmock/gmock.h>

#include "chars/CharacterArray.h"
#include "core/StreamInfo.h"
#include "support/FormattingTest.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"

using namespace QmkTxt;
using testing::ElementsAre;
using testing::Each;

namespace {

// Kept as a string so that it can be joined to a paragraph's letters, where it ends the frame.
const std::u16string kColumnBreak = CGlbChar::GlbStrToWStr(GlbString{GLBCHAR_COLUMNBREAK});

/// What arrives at a callback port, copied during each call.
struct Received
{
    struct Frame
    {
        std::u16string identity;
        std::u16string next;
        std::u16string previous;
        // Tells a null identity from an empty one; Copied turns both into the same empty string.
        bool hasIdentities = false;
        uint32_t pointCount = 0;
        int32_t height = 0;
    };
    struct Paragraph
    {
        uint32_t levelOn = 0;
        int32_t level = 0;
        std::vector<int32_t> levelTypeNums;
        std::vector<CGlbChar> bulletChars;
        TXT_Indents indents;
        size_t features = 0;
    };
    struct Style
    {
        uint32_t use = 0;
        std::u16string hotLink;
        size_t axes = 0;
        uint32_t fieldWritten = 0;
        int32_t fieldType = 0;
        std::u16string fieldName;
        // Without a value when the record's pointer is null, so a field sent without its value
        // differs from one whose value has no characters.
        std::optional<std::u16string> fieldValue;
    };

    std::vector<int32_t> opcodes;
    std::vector<Frame> frames;
    /// The last frame message's identities as they read when the stream ended.
    const PLMTXTFrameRecord* lastFrame = nullptr;
    // The frame's own identity, the next and the previous one, in that order. They are read
    // through lastFrame, which points at the sender's record and must not be followed once the
    // stream is over.
    std::vector<std::u16string> identitiesAtEnd;
    std::vector<Paragraph> paragraphs;
    std::vector<Style> styles;
    std::vector<int32_t> batchSizes;
    std::u16string chars;
    // Runs parallel to chars. An entry is an index into styles in order of arrival, or -1 for a
    // character that has no style of its own.
    std::vector<int32_t> styleIndexes;
    bool shifts = false;
    /// Answered to this opcode instead of Ok.
    std::map<int32_t, UDI_RC> refusals;

    int Count(int32_t opcode) const { return static_cast<int>(std::ranges::count(opcodes, opcode)); }
};

std::u16string Copied(const char16_t* text)
{
    return text ? std::u16string(text) : std::u16string();
}

void TakeFrame(Received& received, const UDIConductorRecord& conductor)
{
    // The record's type depends on the message, so the cast below holds for text frames alone.
    if (conductor.message != UDIMSG_TYPE::TextFrame)
        return;
    const auto& record = *static_cast<const PLMTXTFrameRecord*>(conductor.record);
    received.frames.push_back({Copied(record.identity), Copied(record.nextIdentity), Copied(record.previousIdentity),
                               record.identity != nullptr, record.pointCount, record.height});
    // The address is kept on purpose: reading through it at the end opcode shows whether the
    // record and its strings lasted that long.
    received.lastFrame = &record;
}

/// A receiver may link frames by their identities once the whole stream is in.
void ReadIdentitiesAgain(Received& received)
{
    if (const PLMTXTFrameRecord* record = received.lastFrame)
        received.identitiesAtEnd = {Copied(record->identity), Copied(record->nextIdentity),
                                    Copied(record->previousIdentity)};
}

void TakeParagraph(Received& received, const PLM_TXT_Attributes& record)
{
    Received::Paragraph& paragraph = received.paragraphs.emplace_back();
    paragraph.levelOn = record.levelOn;
    paragraph.level = record.level;
    // Both lists get one entry per level, so equal indexes belong to the same level.
    for (const PLM_TXT_LevelInfo& level : record.levels) {
        paragraph.levelTypeNums.push_back(level.font.latin.typeNum);
        paragraph.bulletChars.push_back(level.bulletChar);
    }
    paragraph.indents = record.indents;
    paragraph.features = record.features.size();
}

UDI_RC Receive(void* context, int32_t opcode, const void* record)
{
    auto& received = *static_cast<Received*>(context);
    // Noted before the answer is chosen, so a refused opcode still counts as received, and its
    // record is copied as well.
    received.opcodes.push_back(opcode);
    switch (opcode) {
    case UdiOpcode::kObjectConductor:
        TakeFrame(received, *static_cast<const UDIConductorRecord*>(record));
        break;
    case UdiOpcode::kEndTextStream:
        ReadIdentitiesAgain(received);
        break;
    case UdiOpcode::kBeginParagraph:
        TakeParagraph(received, *static_cast<const PLM_TXT_Attributes*>(record));
        break;
    case UdiOpcode::kCharInfo: {
        const auto& info = *static_cast<const PLM_TXT_CharInfo*>(record);
        received.styles.push_back({info.use, Copied(info.hotLink), info.axes.size(), info.fieldWritten,
                                   info.fieldType, Copied(info.fieldName),
                                   info.fieldValue ? std::optional(Copied(info.fieldValue)) : std::nullopt});
        break;
    }
    case UdiOpcode::kCharacters: {
        const auto& batch = *static_cast<const UDITXTCharacters*>(record);
        received.batchSizes.push_back(batch.count);
        // Batches are appended to one another. chars thus holds the text of the whole stream,
        // while batchSizes keeps where it was cut.
        for (int i = 0; i < batch.count; ++i) {
            received.chars.push_back(batch.chars[i].Code());
            received.styleIndexes.push_back(batch.styles[i]);
        }
        received.shifts = received.shifts || batch.shifts;
        break;
    }
    }
    const auto refused = received.refusals.find(opcode);
    // An opcode without an entry is accepted, so a test names just the one it wants refused.
    return refused == received.refusals.end() ? UDI_RC::Ok : refused->second;
}

class LogicalStream : public TextTest
{
protected:
    LogicalStream()
    {
        m_table.functions[UDI_CALLBACKTABLE::kDrawing] = &Receive;
        // The port reaches m_received through this address. Tests reset it by assigning to it,
        // which keeps the address valid and also clears the refusals.
        m_table.context = &m_received;
        m_port = UDICreatePort(UdiPortKind::Callback, &m_table);
    }
    // A destructor's body runs before the members are destroyed, so the port goes while its table
    // and context still exist.
    ~LogicalStream() override { UDIDestroyPort(m_port); }

    /// Three frames of one column, where column breaks end the first two.
    TextImp& ThreeFrames(Paragraphs paragraphs)
    {
        // The last argument is what the frame later sends as its identity: frames 0, 1 and 2 go
        // out as 1, 2 and 3, each written with sixteen hex digits.
        TextImp& text = MakeText(paragraphs, RectangleFrame(4 * kInch, 4 * kInch, 1));
        AppendFrame(text, RectangleFrame(4 * kInch, 4 * kInch, 2));
        AppendFrame(text, RectangleFrame(4 * kInch, 4 * kInch, 3));
        return Formatted(text);
    }

    Received m_received;
    UDI_CALLBACKTABLE m_table;
    UDIPort* m_port;
};

std::u16string Letters(int count)
{
    std::u16string letters;
    // Each eighth character is a space, which gives the lines places to break. Ten characters read
    // "abcdefg bc": index 7 is the space, and index 8 gives 8 % 7 = 1, a "b".
    for (int i = 0; i < count; ++i)
        letters.push_back(i % 8 == 7 ? u' ' : static_cast<char16_t>(u'a' + i % 7));
    return letters;
}

TEST_F(LogicalStream, AMiddleFrameSendsItsOwnCharactersInBatchesWithItsNeighboursIdentities)
{
    // Column breaks end the first frame after "first" and the second after the bulleted paragraph's letters.
    TextImp& text = ThreeFrames({u"first" + kColumnBreak, Letters(120) + kColumnBreak + u"last"});
    MakeListItem(text._Paragraph(1));
    // The bullet adds a character to the paragraph, so the text is formatted again before its
    // frames are looked at.
    Formatted(text);
    const std::optional<FrameContent> middle = text._Lines().GetCharRangeOfFrame(1, LineScope::All);
    ASSERT_TRUE(middle);
    // The middle frame must begin with the bulleted paragraph itself; otherwise the missing bullet
    // below would prove nothing.
    ASSERT_EQ(middle->characters.start, (CharIndex{1, 0}));
    ASSERT_TRUE(text._Paragraph(1).HasBullet());

    EXPECT_EQ(text.RenderFrameLogicalContent(m_port, 1), 1);

    ASSERT_EQ(m_received.frames.size(), 1u);
    EXPECT_EQ(m_received.frames[0].identity, u"0x0000000000000002");
    EXPECT_EQ(m_received.frames[0].next, u"0x0000000000000003");
    EXPECT_EQ(m_received.frames[0].previous, u"0x0000000000000001");
    EXPECT_EQ(m_received.paragraphs.size(), 1u);
    // Two full batches and the remaining 20. Neither the bullet nor the column break is among the
    // 120 characters.
    EXPECT_THAT(m_received.batchSizes, ElementsAre(50, 50, 20));
    EXPECT_EQ(m_received.chars, Letters(120)) << "no bullet, and nothing of the other frames";
    EXPECT_EQ(m_received.Count(UdiOpcode::kEndTextStream), 1);
    EXPECT_THAT(m_received.identitiesAtEnd,
                ElementsAre(u"0x0000000000000002", u"0x0000000000000003", u"0x0000000000000001"))
        << "the frame message and its identities last until the stream has ended";
    // The first and last frames have no neighbour on one side.
    m_received = {};
    EXPECT_EQ(text.RenderFrameLogicalContent(m_port, 0), 1);
    EXPECT_EQ(m_received.frames.at(0).previous, u"");
    m_received = {};
    EXPECT_EQ(text.RenderFrameLogicalContent(m_port, 2), 1);
    EXPECT_EQ(m_received.frames.at(0).next, u"");
    EXPECT_EQ(m_received.chars.substr(m_received.chars.size() - 4), u"last");
}

TEST_F(LogicalStream, OneParagraphOfAHundredAndTwentyCharactersGoesInBatchesOfFifty)
{
    // Fifty characters fill one batch exactly and are not followed by an empty one; 49 go as one
    // short batch.
    for (const auto& [count, batches] : {std::pair{120, std::vector{50, 50, 20}}, {50, {50}}, {49, {49}}}) {
        TextImp& text = Formatted(ParagraphText({Letters(count)}));
        m_received = {};
        ASSERT_EQ(text.RenderAsEditableText(m_port, false), 1);
        EXPECT_EQ(m_received.batchSizes, batches) << count;
    }
}

TEST_F(LogicalStream, ABulletedParagraphBringsItsLevelsAndAStyleForEachLookOfItsCharacters)
{
    TextImp& text = Formatted(ParagraphText({u"plain bold link axis"}));
    PARAGRAPH& paragraph = text._Paragraph(0);
    MakeListItem(paragraph);
    ASSERT_TRUE(paragraph.HasBullet());
    // After the bullet at 0: "plain " 1-6, "bold" 7-10, " ", "link" 12-15, " ", "axis" 17-20.
    ApplyToChars(paragraph, 7, 10, Bold());
    TXT_Attributes linked;
    linked.SetUseHotLink(true);
    linked.SetHotLink(u"https://example.org/");
    ApplyToChars(paragraph, 12, 15, linked);
    TXT_Attributes wide = InFont(u"Inter");
    VariableAxisMap axes;
    axes[MakeOpenTypeTag(u"wght")] = VariableAxisValue{MakeOpenTypeTag(u"wght"), 0, 700};
    wide.SetUseVariableAxesProperties(kEnglish, true);
    wide.SetVariableAxesProperty(kEnglish, axes);
    ApplyToChars(paragraph, 17, 20, wide);

    ASSERT_EQ(text.RenderAsEditableText(m_port, false), 1);

    ASSERT_EQ(m_received.paragraphs.size(), 1u);
    const Received::Paragraph& sent = m_received.paragraphs[0];
    EXPECT_EQ(sent.levelOn, 1u);
    // A paragraph sent from its start carries nine levels, each with a font number, and not just
    // the level it is on.
    EXPECT_EQ(sent.levelTypeNums.size(), 9u);
    EXPECT_THAT(sent.levelTypeNums, Each(testing::Ne(0)));
    EXPECT_GT(sent.features, 0u);
    // The bullet is not sent: the characters start with "plain".
    ASSERT_EQ(m_received.chars.substr(0, 20), u"plain bold link axis");
    // Looks up a character by its place in what was sent. The bullet is left out, so each place is
    // one less than in the paragraph: "bold" is at 6 to 9, "link" at 11 to 14 and "axis" at 16 to
    // 19.
    const auto styleOf = [&](int index) -> const Received::Style& {
        return m_received.styles.at(m_received.styleIndexes.at(index));
    };
    EXPECT_EQ(m_received.styleIndexes[0], -1) << "plain characters keep the paragraph's look";
    EXPECT_TRUE(styleOf(6).use & PlmCharInfoUse::kTypeStyle);
    EXPECT_FALSE(styleOf(6).use & PlmCharInfoUse::kHotLink);
    EXPECT_TRUE(styleOf(11).use & PlmCharInfoUse::kHotLink);
    EXPECT_EQ(styleOf(11).hotLink, u"https://example.org/");
    EXPECT_TRUE(styleOf(16).use & PlmCharInfoUse::kTypeNum);
    EXPECT_EQ(styleOf(16).axes, 1u);
    // Place 5 is the space before "bold", so the bold style starts neither early nor late.
    EXPECT_EQ(m_received.styleIndexes[5], -1);
}

TEST_F(LogicalStream, AParagraphSentFromItsMiddleHasNoLevels)
{
    TextImp& text = Formatted(ParagraphText({u"listed item"}));
    MakeListItem(text._Paragraph(0));
    SELECTION& selection = text.GetStreamInfo().selection;
    // The selection runs backward, from 8 to 5. With the bullet at 0, places 5, 6 and 7 hold "e",
    // "d" and the space.
    selection.SetFixedSelectionPoint(0, 8);
    selection.SetMovableSelectionPoint(0, 5);

    ASSERT_EQ(text.RenderAsEditableText(m_port, true), 1);

    ASSERT_EQ(m_received.paragraphs.size(), 1u);
    // The paragraph is a list item, but its start is not in the selection, so it goes out as if it
    // were on no level.
    EXPECT_EQ(m_received.paragraphs[0].levelOn, 0u);
    EXPECT_THAT(m_received.paragraphs[0].levelTypeNums, Each(0));
    // In text order, the end left out.
    EXPECT_EQ(m_received.chars, u"ed ");
}

TEST_F(LogicalStream, TheClipboardFormSendsTheSelectionInTextOrderAndNoShifts)
{
    TextImp& text = Formatted(ParagraphText({u"abcdef", u"ghij"}));
    // Gives the first paragraph fitted shifts that could be sent. Without them the check that none
    // arrive would show nothing.
    text._Paragraph(0).Characters().CreateFittedKernInfo();
    SELECTION& selection = text.GetStreamInfo().selection;
    // Read from the paragraph and not written out as "ef", so that whatever else its characters
    // end with is expected too.
    const std::u16string restOfFirst = CharsOf(text._Paragraph(0)).substr(4);
    const struct
    {
        CharIndex fixed, movable;
        std::u16string chars;
        int paragraphs;
    } cases[] = {
        {{0, 3}, {0, 3}, u"", 0},
        {{0, 3}, {0, 4}, u"d", 1},
        {{1, 2}, {0, 4}, restOfFirst + u"gh", 2},
    };
    // An empty selection still sends the frame message and the end, but no paragraph. In the last
    // case the fixed point lies in the second paragraph and the movable one in the first, and the
    // characters still arrive in text order.
    for (const auto& [fixed, movable, chars, paragraphs] : cases) {
        selection.SetFixedSelectionPoint(fixed);
        selection.SetMovableSelectionPoint(movable);
        m_received = {};
        EXPECT_EQ(text.RenderAsEditableText(m_port, true), 1);
        EXPECT_EQ(m_received.chars, chars);
        EXPECT_EQ(static_cast<int>(m_received.paragraphs.size()), paragraphs);
        EXPECT_EQ(m_received.frames.size(), 1u);
        EXPECT_FALSE(m_received.frames[0].hasIdentities);
        EXPECT_FALSE(m_received.shifts);
        EXPECT_EQ(m_received.Count(UdiOpcode::kEndTextStream), 1);
    }
}

TEST_F(LogicalStream, FailuresEndTheStreamInTheFrameFormAndStopTheClipboardForm)
{
    TextImp& text = Formatted(ParagraphText({u"abc", u"def"}));
    // The second character needs a look of its own; in a plain text no style record would be sent,
    // and so none could be refused.
    ApplyToChars(text._Paragraph(0), 1, 1, Bold());
    const struct
    {
        int32_t refused;
        int frameResult, clipboardResult;
        int paragraphsBegun;
    } cases[] = {
        {UdiOpcode::kObjectConductor, 0, 1, 0},
        {UdiOpcode::kCharInfo, 0, 0, 1},
        {UdiOpcode::kCharacters, 0, 0, 1},
        {UdiOpcode::kBeginParagraph, 0, 0, 1},
    };
    // The frame form answers 0 to each of these refusals but still ends the stream. The clipboard
    // form carries on after a refused frame message and succeeds; for the other three it answers 0
    // and sends no end.
    for (const auto& [refused, frameResult, clipboardResult, paragraphsBegun] : cases) {
        m_received = {};
        m_received.refusals[refused] = UDI_RC::Refused;
        EXPECT_EQ(text.RenderFrameLogicalContent(m_port, 0), frameResult) << refused;
        EXPECT_EQ(m_received.Count(UdiOpcode::kEndTextStream), 1) << refused;
        // The text has two paragraphs, so a count of 1 shows that a failure in the first keeps the
        // second from being begun.
        EXPECT_EQ(m_received.Count(UdiOpcode::kBeginParagraph), paragraphsBegun) << refused;
        // A refused style record stops the paragraph before its characters go out. A refused batch
        // is still counted, because Receive notes it before answering.
        EXPECT_EQ(m_received.Count(UdiOpcode::kCharacters) > 0, refused == UdiOpcode::kCharacters) << refused;
        // A paragraph that did begin is ended, whatever failed within it.
        const int ended = refused == UdiOpcode::kBeginParagraph ? 0 : paragraphsBegun;
        EXPECT_EQ(m_received.Count(UdiOpcode::kEndParagraph), ended) << refused;

        m_received = {};
        // The reset took the refusal away with everything else, so it has to be set again.
        m_received.refusals[refused] = UDI_RC::Refused;
        EXPECT_EQ(text.RenderAsEditableText(m_port, false), clipboardResult) << refused;
        EXPECT_EQ(m_received.Count(UdiOpcode::kEndTextStream), clipboardResult) << refused;
    }
    // A tolerated frame message counts as taken.
    m_received = {};
    m_received.refusals[UdiOpcode::kObjectConductor] = UDI_RC::Tolerated;
    EXPECT_EQ(text.RenderFrameLogicalContent(m_port, 0), 1);
    EXPECT_EQ(m_received.paragraphs.size(), 2u);
}

TEST_F(LogicalStream, TheFrameFormSendsFittedShiftsAndOnlyItSendsAShapedFramesPolygon)
{
    QmkCrv::Polycurve disc;
    disc.MoveTo({0, 0});
    disc.LineTo({3 * kInch, 0});
    disc.LineTo({3 * kInch, -3 * kInch});
    disc.LineTo({0, -3 * kInch});
    disc.Close();
    TextImp& text = Formatted(MakeText({u"shaped"}, ShapedFrame(disc)));
    // Makes the shifts that the frame form is expected to pass on, in contrast to the clipboard
    // form.
    text._Paragraph(0).Characters().CreateFittedKernInfo();

    ASSERT_EQ(text.RenderFrameLogicalContent(m_port, 0), 1);

    ASSERT_EQ(m_received.frames.size(), 1u);
    // The points sent are counted against the frame's own polygon, and the next check rules out
    // that both are 0.
    EXPECT_EQ(m_received.frames[0].pointCount, text.Frame(0).GetPolygon().GetCurve().GetCount());
    EXPECT_GT(m_received.frames[0].pointCount, 0u);
    EXPECT_TRUE(m_received.shifts);

    // The clipboard form sends no polygon.
    m_received = {};
    ASSERT_EQ(text.RenderAsEditableText(m_port, false), 1);
    ASSERT_EQ(m_received.frames.size(), 1u);
    EXPECT_EQ(m_received.frames[0].pointCount, 0u);
}

} // namespace

namespace {

TEST_F(LogicalStream, ATextWithoutParagraphsGoesAsAnEmptyText)
{
    TextImp& text = ParagraphText({u"gone"});
    // Takes out the paragraph that ParagraphText made. The stream must still be complete, with its
    // frame message and its end, and the call must succeed.
    text._Paragraphs().RemoveRange(0, text.NumParagraphs());
    ASSERT_EQ(text.NumParagraphs(), 0);

    EXPECT_EQ(text.RenderAsEditableText(m_port, false), 1);

    EXPECT_EQ(m_received.Count(UdiOpcode::kBeginParagraph), 0);
    EXPECT_EQ(m_received.frames.size(), 1u);
    EXPECT_EQ(m_received.Count(UdiOpcode::kEndTextStream), 1);
}

} // namespace

namespace {

/// A metafile whose bytes are those of its stream, which counts how often it is closed.
struct StreamingGraphic : CountedGraphic
{
    // Hands out the member itself, which holds no bytes unless the test has put a memory stream in
    // it.
    BvnUtils::Stream* OpenStream() override { return &stream; }
    void CloseStream() override { ++closes; }
    TypeTag GetTypeTag() const override { return TypeTag::Metafile; }

    // Declared before stream and so destroyed after it, since the stream is made from these bytes.
    std::vector<uint8_t> bytes;
    BvnUtils::Stream stream;
    int closes = 0;
};

TEST_F(LogicalStream, AnInlineGraphicGoesWithItsBytesAndIsClosedOnlyWhenItHasSome)
{
    for (const bool hasBytes : {true, false}) {
        StreamingGraphic graphic;
        graphic.bytes = {1, 2, 3};
        if (hasBytes)
            graphic.stream = BvnUtils::MemStream::Create(graphic.bytes);
        const EmbeddedGraphic held = EmbeddedGraphic::Adopt(&graphic);
        // One reference more than held accounts for. Nothing in the test gives it back, so the
        // count does not reach zero while the graphic is in use.
        graphic.AddRef();
        TextImp& text = ParagraphText({u"a b"});
        TXT_Attributes record;
        record.SetUseEmbeddedGraphic(true);
        record.SetGraphic(&held);
        ApplyToChars(text._Paragraph(0), 1, 1, record);
        m_received = {};

        ASSERT_EQ(text.RenderAsEditableText(m_port, false), 1);

        ASSERT_EQ(m_received.styles.size(), 1u) << hasBytes;
        // The style record arrives in both cases. Without bytes it lacks the graphic bit, and
        // CloseStream is not called.
        EXPECT_EQ((m_received.styles[0].use & PlmCharInfoUse::kGraphic) != 0, hasBytes);
        EXPECT_EQ(graphic.closes, hasBytes ? 1 : 0);
        // The graphic is local to this pass of the loop, so the text that refers to it is deleted
        // while it still exists.
        Delete(text);
    }
}

} // namespace

namespace {

TEST_F(LogicalStream, AFieldGoesWithItsStyleAndOnlyAPlaceholderOrAnEditFieldWithItsValue)
{
    // An empty CGlbChar ends the name, and likewise the value below.
    const CGlbChar name[] = {CGlbChar(U'n'), {}};
    const CGlbChar value[] = {CGlbChar(U'v'), {}};
    const std::pair<FieldTypes, std::optional<std::u16string>> cases[] = {
        {FieldTypes::Placeholder, u"v"},
        {FieldTypes::Edit, u"v"},
        {FieldTypes::Custom, std::nullopt},
    };
    // All three fields are given the value "v", so its absence for Custom comes from the field's
    // type and not from a missing value.
    for (const auto& [type, sentValue] : cases) {
        TextImp& text = ParagraphText({u"a b"});
        FieldData field(type, name);
        field.SetValue(value);
        TXT_Attributes record;
        record.SetUseFieldData(true);
        record.SetFieldData(&field);
        ApplyToChars(text._Paragraph(0), 1, 1, record);
        m_received = {};

        ASSERT_EQ(text.RenderAsEditableText(m_port, false), 1);

        ASSERT_EQ(m_received.styles.size(), 1u);
        const Received::Style& style = m_received.styles[0];
        EXPECT_TRUE(style.use & PlmCharInfoUse::kField);
        EXPECT_EQ(style.fieldWritten, 1u);
        EXPECT_EQ(style.fieldType, static_cast<int32_t>(type));
        EXPECT_EQ(style.fieldName, u"n");
        EXPECT_EQ(style.fieldValue, sentValue) << static_cast<int32_t>(type);
        // The text goes before the field data it was given, which is local to this pass of the
        // loop.
        Delete(text);
    }
}

} // namespace
