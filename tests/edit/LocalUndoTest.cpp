/*
 * Tests the record-by-record undo of on-screen editing. The helpers imitate the editor: each calls
 * RecordLocalUndo while the text and caret are still as they were, then makes the change, because
 * a record taken later would hold the wrong state. Successive records may merge into one, a group
 * counts as one, and undoing moves a record to the redo side and back again on redo. An undo or
 * redo that no longer fits the text answers 0 and leaves text and record alone. With a host that
 * has undo of its own, records carry ids, are not trimmed and are announced through a notifier.
 */
#include <gmock/gmock.h>

#include <control/Caret.h>

#include <stdexcept>

#include "edit/UndoImp.h"
#include "support/Layout.h"
#include "support/Paragraphs.h"
#include "support/TextTest.h"

namespace {

using namespace QmkTxt;
using testing::ElementsAre;
using testing::ElementsAreArray;
using Operation = UndoAPI::UNDOOPERATION;

const CGlbLang kEnglish("ENU");
// Last argument of RecordLocalUndo. Zero lets the record merge with the one before it; 1 forces a
// new one.
constexpr int32_t kMayCombine = 0;

/// What a host with undo of its own hears.
class HostUndo final : public UndoAPI::ILocalUndoNotifier
{
public:
    struct Event
    {
        char kind;
        int32_t id;
        std::u16string name;
        bool operator==(const Event&) const = default;
    };

    void OnAddingUndo(Text&, const IBavinCmn_Doc*, int32_t id, const char16_t* name) override
    {
        events.push_back({'a', id, name});
    }
    void OnUndo(Text&, const IBavinCmn_Doc*, int32_t id) override { events.push_back({'u', id, {}}); }
    void OnRedo(Text&, const IBavinCmn_Doc*, int32_t id) override { events.push_back({'r', id, {}}); }

    std::vector<Event> events;
};

/// Edits as the on-screen editor makes them: each records first, then changes the text and moves the caret.
class LocalUndo : public TextTest
{
protected:
    TextImp& Edited(Paragraphs paragraphs, int32_t width = 6 * kInch, int32_t height = 9 * kInch)
    {
        TextImp& text = ParagraphText(paragraphs, width, height);
        // The mode must be set before undo is enabled: with EditMode::Uniform, for one, enabling
        // makes no stack and nothing would be recorded.
        text.GetSharedData().editMode = EditMode::TextTool;
        EXPECT_TRUE(text.ImpUndo().EnableLocalUndo(true));
        return text;
    }

    static SELECTION& Selection(TextImp& text) { return text.GetStreamInfo().selection; }
    static CharIndex Caret(TextImp& text) { return Selection(text).GetSelectionPoint(); }

    static void MoveCaret(TextImp& text, CharIndex to)
    {
        // Recorded before the selection changes. This adds no undo step of its own, but it ends
        // the current one, so typing after it starts a new record.
        text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::MoveCaret),
                                       static_cast<int32_t>(LocalUndoKind::SelectionOnly), -1, -1, -1, -1, kMayCombine);
        Selection(text).SetSelection(to);
    }

    static void Type(TextImp& text, std::u16string_view chars)
    {
        for (const CGlbChar code : CGlbChar::WStrToGlbStr(chars)) {
            // One record per character, as with real key strokes; merging is what makes a typed
            // word a single undo step. The four -1 arguments name no paragraphs or frames, so the
            // edited paragraph has to be found from the selection, which must therefore still be
            // at the place of the edit.
            text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::Typing),
                                           static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), -1, -1, -1, -1,
                                           kMayCombine);
            const CharIndex caret = Caret(text);
            const int32_t at = text._Paragraph(caret.paragraph).InsertChar(caret.character, {.code = code});
            // The caret goes behind the position that InsertChar reports, not behind the one asked
            // for.
            Selection(text).SetSelection(caret.paragraph, at + 1);
        }
    }

    static void Backspace(TextImp& text)
    {
        text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::DeleteInParagraph),
                                       static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), -1, -1, -1, -1,
                                       kMayCombine);
        const CharIndex caret = Caret(text);
        // Needs at least one character before the caret in this paragraph; at position 0 the range
        // would begin at -1. Joining paragraphs is left to JoinWithNext.
        text._Paragraph(caret.paragraph).DeleteChars(caret.character - 1, caret.character);
        Selection(text).SetSelection(caret.paragraph, caret.character - 1);
    }

    /// The Enter key, which makes a group of its paragraph break.
    static void Enter(TextImp& text)
    {
        UndoImp& undo = text.ImpUndo();
        LocalUndoGroup group(undo, Operation::ParagraphBreak);
        undo.RecordLocalUndo(static_cast<int32_t>(Operation::ParagraphBreak),
                             static_cast<int32_t>(LocalUndoKind::ParagraphsAdded), -1, -1, -1, -1, kMayCombine);
        const CharIndex caret = Caret(text);
        // Split cuts the paragraph at the caret and returns the tail, which goes in right behind
        // it. For "abcd" with the caret at 2, "ab" stays and "cd" becomes the next paragraph.
        PARAGRAPH& tail =
            text._Paragraphs().InsertAt(caret.paragraph + 1, text._Paragraph(caret.paragraph).Split(caret.character));
        // In a list the tail has a bullet as character 0, so the caret belongs at 1, behind it.
        Selection(text).SetSelection(caret.paragraph + 1, tail.HasBullet() ? 1 : 0);
        // The group is ended by hand to check the answer, after the selection is set, so the whole
        // break is one undo step.
        EXPECT_TRUE(group.End());
    }

    /// Delete at the end of a paragraph.
    static void JoinWithNext(TextImp& text, int32_t paragraph)
    {
        // Names both paragraphs, the one that stays and the one that goes, since the join changes
        // the first and removes the second.
        text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::DeleteParagraphs),
                                       static_cast<int32_t>(LocalUndoKind::ParagraphsRemoved), paragraph,
                                       paragraph + 1, -1, -1, kMayCombine);
        // The append must come before the removal, which destroys the paragraph being read.
        text._Paragraph(paragraph).AppendParagraph(text._Paragraph(paragraph + 1));
        text._Paragraphs().RemoveAt(paragraph + 1);
    }

    // Answers 0 when nothing was undone, otherwise a nonzero value, which is the record's id when
    // the host has undo. Redo answers in the same way.
    static int32_t Undo(TextImp& text)
    {
        Operation operation = Operation::None;
        return text.ImpUndo().LocalUndo(operation);
    }
    static int32_t Redo(TextImp& text)
    {
        Operation operation = Operation::None;
        return text.ImpUndo().LocalRedo(operation);
    }
    // A null buffer of size 0 asks for the count alone.
    static int32_t Undos(const TextImp& text) { return text.ImpUndo().NumLocalUndo(nullptr, 0, 0); }
    static int32_t Redos(const TextImp& text) { return text.ImpUndo().NumLocalRedo(nullptr, 0, 0); }

    static std::u16string UndoName(const TextImp& text, uint32_t index)
    {
        // Zeroed beforehand, so the result is an empty string when there is no record to name.
        // Index 0 is the latest record.
        std::array<char16_t, 80> name{};
        text.ImpUndo().NumLocalUndo(name.data(), static_cast<int32_t>(name.size()), index);
        return name.data();
    }

    static TXT_Attributes Sized(int32_t size)
    {
        TXT_Attributes record;
        // A value counts only together with its use flag, so both are set; other attributes stay
        // out of the change.
        record.SetTypeSize(kEnglish, size);
        record.SetUseTypeSize(kEnglish, true);
        return record;
    }

    static std::vector<int32_t> SizesOf(const PARAGRAPH& paragraph)
    {
        std::vector<int32_t> sizes;
        for (const CHARACTER& character : paragraph.Characters())
            sizes.push_back(character.GetTypeSize(LookMode::Stored));
        return sizes;
    }
};

TEST_F(LocalUndo, TypingAndDeletingInOneParagraphUndoAsOneRecord)
{
    TextImp& text = Edited({u"ab"});
    // The steps run "ab", "abcd", "abc", "abce". Deleting within a paragraph continues a typing
    // record, so a single undo goes all the way back to "ab" with the caret at 2.
    Selection(text).SetSelection(0, 2);
    Type(text, u"cd");
    EXPECT_TRUE(text.GetStreamInfo().typing);
    Backspace(text);
    Type(text, u"e");
    ASSERT_THAT(ParagraphsOf(text), ElementsAre(u"abce"));
    EXPECT_EQ(Undos(text), 1);
    EXPECT_EQ(UndoName(text, 0), u"Typing");

    EXPECT_NE(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));
    EXPECT_EQ(Caret(text), CharIndex(0, 2));
    EXPECT_NE(Redo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abce"));
    EXPECT_EQ(Caret(text), CharIndex(0, 4));

    MoveCaret(text, {0, 0});
    EXPECT_FALSE(text.GetStreamInfo().typing) << "a caret move is no typing";
}

TEST_F(LocalUndo, WhatStartsANewRecord)
{
    // Records without editing anything: whether two records merge is decided from the operation,
    // the kind and the last argument, and the count alone is checked.
    const auto record = [](TextImp& text, Operation operation, LocalUndoKind kind, int32_t noCombine) {
        return text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(operation), static_cast<int32_t>(kind), 0, 0, -1,
                                              -1, noCombine);
    };
    using enum Operation;
    using enum LocalUndoKind;
    // In the case that re-arms, the second record is forced to be new and the third merges into
    // it, giving 2 and not 3. Font sizes never merge here, while kerning, changed in small steps,
    // does.
    const struct
    {
        const char* what;
        std::vector<std::tuple<Operation, LocalUndoKind, int32_t>> records;
        int32_t expected;
    } cases[] = {
        {"typing then deleting", {{Typing, ParagraphsChanged, 0}, {DeleteInParagraph, ParagraphsChanged, 0}}, 1},
        {"a caret move between", {{Typing, ParagraphsChanged, 0}, {MoveCaret, SelectionOnly, 0}, {Typing, ParagraphsChanged, 0}}, 2},
        {"no combining, which re-arms",
         {{Typing, ParagraphsChanged, 0}, {Typing, ParagraphsChanged, 1}, {Typing, ParagraphsChanged, 0}},
         2},
        {"paragraphs added", {{Typing, ParagraphsChanged, 0}, {Typing, ParagraphsAdded, 0}}, 2},
        {"paragraphs removed", {{Typing, ParagraphsChanged, 0}, {Typing, ParagraphsRemoved, 0}}, 2},
        {"another operation", {{Typing, ParagraphsChanged, 0}, {TypeSize, ParagraphsChanged, 0}}, 2},
        {"kerning runs on", {{Kerning, ParagraphsChanged, 0}, {Kerning, ParagraphsChanged, 0}}, 1},
        {"sizes do not", {{TypeSize, ParagraphsChanged, 0}, {TypeSize, ParagraphsChanged, 0}}, 2},
    };
    for (const auto& c : cases) {
        // A fresh text for each case, so the count starts from zero.
        TextImp& text = Edited({u"ab", u"cd"});
        for (const auto& [operation, kind, noCombine] : c.records)
            EXPECT_TRUE(record(text, operation, kind, noCombine)) << c.what;
        EXPECT_EQ(Undos(text), c.expected) << c.what;
    }
}

TEST_F(LocalUndo, WithoutHostUndoTheLatestTenAreKeptAndAnEditEmptiesRedo)
{
    TextImp& text = Edited({u"0123456789a"});
    for (int32_t i = 0; i < 11; ++i) {
        // Each x already typed shifts the rest by one, so the spot after digit i is at 2 * i + 1:
        // 1 for the first, 3 for the second. The caret move also keeps the eleven insertions from
        // merging.
        MoveCaret(text, {0, 2 * i + 1});
        Type(text, u"x");
    }
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"0x1x2x3x4x5x6x7x8x9xax");
    EXPECT_EQ(Undos(text), 10);

    // Undoes until the answer is 0. Eleven edits with ten kept means the first record is gone, so
    // its x after the 0 stays in the text.
    while (Undo(text) != 0) {
    }
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"0x123456789a") << "the first edit cannot be undone";
    EXPECT_EQ(Redos(text), 10);

    EXPECT_NE(Redo(text), 0);
    Type(text, u"y");
    EXPECT_EQ(Redos(text), 0);
}

TEST_F(LocalUndo, WithHostUndoNothingIsTrimmedAndTheHostHearsOfEveryChange)
{
    // Set before the text is made and undo enabled, so that the stack is in use under the host's
    // rules from its first record.
    m_info->initData.hostHasUndo = true;
    TextImp& text = Edited({u"0123456789a"});
    HostUndo host;
    text.ImpUndo().SetNotifier(&host);
    for (int32_t i = 0; i < 11; ++i) {
        MoveCaret(text, {0, 2 * i + 1});
        Type(text, u"x");
    }
    EXPECT_EQ(Undos(text), 11);

    // The ids come back as 11 and then 10, and the redo answers 10 again: a record keeps its id
    // when it changes sides.
    const int32_t undone = Undo(text);
    const int32_t before = Undo(text);
    EXPECT_EQ(Redo(text), before);
    MoveCaret(text, {0, 0});
    Type(text, u"y");
    // Record 11 is still waiting for redo after the new edit. Without host undo this count would
    // be 0, as the test before shows.
    EXPECT_EQ(Redos(text), 1) << "the host decides how long redo records live";

    std::vector<HostUndo::Event> expected;
    for (int32_t id = 1; id <= 11; ++id)
        expected.push_back({'a', id, u"Typing"});
    // Caret moves are not announced. The new edit gets id 12 although 11 is undone, so ids are not
    // used twice.
    expected.insert(expected.end(), {{'u', 11, {}}, {'u', 10, {}}, {'r', 10, {}}, {'a', 12, u"Typing"}});
    EXPECT_THAT(host.events, ElementsAreArray(expected));
    EXPECT_EQ(undone, 11);
}

TEST_F(LocalUndo, AStackWithoutAMaximumKeepsItsLatestRecord)
{
    TextImp& text = ParagraphText({u"ab"});
    UndoImp& undo = text.ImpUndo();
    undo.EnableLocalUndo(true);
    // A maximum of 0 does not mean an empty stack: the latest record is kept. Typing d pushes out
    // the record of c, so undo gives "abc" and can go no further.
    ASSERT_TRUE(undo.CreateLocalUndoStack(0));
    Selection(text).SetSelection(0, 2);
    Type(text, u"c");
    MoveCaret(text, {0, 3});
    Type(text, u"d");

    EXPECT_EQ(Undos(text), 1);
    EXPECT_NE(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abc"));
}

TEST_F(LocalUndo, AnAttributeChangeRecordsItsOperationAndUndoRestoresTheText)
{
    // A change of size alone is recorded as TypeSize; with justification added, no single name
    // fits and the operation becomes FormatText. The undo name follows from that.
    TXT_Attributes sizeAndJustify = Sized(kInch / 2);
    sizeAndJustify.SetJustify(TXT_Justify::Right);
    sizeAndJustify.SetUseJustify(true);
    const struct
    {
        TXT_Attributes record;
        Operation operation;
        std::u16string name;
    } cases[] = {
        {Sized(kInch / 2), Operation::TypeSize, u"Font Size"},
        {sizeAndJustify, Operation::FormatText, u"Format Text"},
    };
    for (const auto& c : cases) {
        TextImp& text = Edited({u"one two three", u"four"});
        const std::vector<std::string> layout = LayoutOf(Formatted(text));
        const std::vector<int32_t> sizes = SizesOf(text._Paragraph(0));
        // Spans both paragraphs, from "two" to the middle of "four", so the record has to hold
        // more than the paragraph of the caret.
        Selection(text).SetSelection(0, 4, 1, 2);

        ASSERT_TRUE(text.SetTextAttributes(c.record));
        EXPECT_EQ(Undos(text), 1);
        EXPECT_EQ(text.ImpUndo().GetOperationType(true), c.operation);
        EXPECT_EQ(UndoName(text, 0), c.name);
        const std::vector<std::string> changed = LayoutOf(Formatted(text));
        ASSERT_NE(changed, layout);

        // The counter keeps running across cases, so the difference is taken. Undoing the size
        // change hides the caret once, undoing the combined format does not.
        const int hidings = HostControl::CaretHidings();
        Operation operation = Operation::None;
        EXPECT_NE(text.ImpUndo().LocalUndo(operation), 0);
        EXPECT_EQ(operation, c.operation);
        EXPECT_EQ(HostControl::CaretHidings() - hidings, c.operation == Operation::TypeSize ? 1 : 0);
        EXPECT_EQ(SizesOf(text._Paragraph(0)), sizes);
        EXPECT_EQ(LayoutOf(Formatted(text)), layout);
        EXPECT_EQ(Selection(text).GetSelectionStart(), CharIndex(0, 4));
        EXPECT_EQ(Selection(text).GetSelectionEnd(), CharIndex(1, 2));

        EXPECT_NE(Redo(text), 0);
        EXPECT_EQ(LayoutOf(Formatted(text)), changed);
    }
}

TEST_F(LocalUndo, AFrameChangeUndoesWithTheFramesInTheirOldOrder)
{
    const int32_t width = 2 * kInch, height = kInch;
    TextImp& text = Edited({Words(400)}, width, height);
    for (uint64_t id = 2; id <= 3; ++id)
        AppendFrame(text, RectangleFrame(width, height, id));
    const std::vector<std::string> layout = LayoutOf(Formatted(text));
    // Text must reach the last frame, or a wrong frame order after undo might leave the layout as
    // it was.
    ASSERT_GE(text._Line(text.NumLines() - 1).frameIndex, 2) << "the text reaches the last frame";

    TXT_Attributes centred;
    centred.SetVJustify(TXT_VJustify::Bottom);
    centred.SetUseVJustify(true);
    // Ids 2 and 3 are the frames at indices 1 and 2. The first frame stays at Top, which the check
    // after the redo relies on.
    ASSERT_TRUE(text.SetTextAttributes(centred, FrameID{2}, FrameID{3}));
    ASSERT_EQ(text.ImpUndo().GetOperationType(true), Operation::FormatFrame);
    ASSERT_EQ(text.Frame(1).GetVJustify(), TXT_VJustify::Bottom);

    EXPECT_NE(Undo(text), 0);
    std::vector<FrameID> ids;
    std::vector<TXT_VJustify> justifications;
    // Walks the frames in order, so the ids show that undo put the restored frames back in their
    // old places and not at the end.
    for (const auto& frame : text.Frames()) {
        ids.push_back(frame->GetID());
        justifications.push_back(frame->GetVJustify());
    }
    EXPECT_THAT(ids, ElementsAre(FrameID{1}, FrameID{2}, FrameID{3}));
    EXPECT_THAT(justifications, testing::Each(TXT_VJustify::Top));
    EXPECT_EQ(LayoutOf(Formatted(text)), layout);

    EXPECT_NE(Redo(text), 0);
    EXPECT_EQ(text.Frame(2).GetVJustify(), TXT_VJustify::Bottom);
    EXPECT_EQ(text.Frame(0).GetVJustify(), TXT_VJustify::Top);
}

TEST_F(LocalUndo, ParagraphBreaksAndJoinsComeAndGo)
{
    TextImp& text = Edited({u"abcd", u"ef"});
    Selection(text).SetSelection(0, 2);
    Enter(text);
    ASSERT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cd", u"ef"));
    // Joins "cd" with "ef". The text now has two records: the group made by Enter and the join.
    JoinWithNext(text, 1);
    ASSERT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cdef"));

    EXPECT_NE(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cd", u"ef"));
    EXPECT_NE(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"abcd", u"ef"));
    EXPECT_EQ(Caret(text), CharIndex(0, 2)) << "where the group's first edit found it";

    EXPECT_NE(Redo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cd", u"ef"));
    // Redo brings the caret to where the edit left it, at the start of the new paragraph, and not
    // to where the edit began.
    EXPECT_EQ(Caret(text), CharIndex(1, 0));
    EXPECT_NE(Redo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab", u"cdef"));
    // Compared with a newly built text of the same words, so leftovers of the undone states in the
    // layout would show.
    EXPECT_EQ(LayoutOf(Formatted(text)), LayoutOf(Formatted(ParagraphText({u"ab", u"cdef"}))));
}

TEST_F(LocalUndo, ListsComeBackWithTheirNumbers)
{
    TextImp& text = Edited({u"one", u"two", u"z"});
    for (int32_t i = 0; i < 2; ++i)
        MakeListItem(text._Paragraph(i));
    const std::vector<std::u16string> first = NumberedParagraphsOf(text);
    ASSERT_THAT(first, ElementsAre(u"1. one", u"2. two", u"z"));

    // NumCharacters includes the bullet, so this is the end of "two".
    Selection(text).SetSelection(1, text.NumCharacters(1));
    Enter(text);
    const std::vector<std::u16string> second = NumberedParagraphsOf(text);
    ASSERT_THAT(second, ElementsAre(u"1. one", u"2. two", u"3. ", u"z"));
    // The caret is in the empty third item, and the helper simply splits it again, which makes
    // five paragraphs.
    Enter(text);
    const std::vector<std::u16string> third = NumberedParagraphsOf(text);
    ASSERT_EQ(third.size(), 5u);
    ASSERT_NE(third, second);

    EXPECT_NE(Undo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), second);
    EXPECT_NE(Undo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), first);
    // Two undos lead back to the end of the second item, where the first Enter was pressed.
    const CharIndex caret = Caret(text);
    EXPECT_EQ(caret, CharIndex(1, text.NumCharacters(1)));

    EXPECT_NE(Redo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), second);
    EXPECT_NE(Redo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), third);
}

TEST_F(LocalUndo, AnEditOfOneItemKeepsTheWholeList)
{
    TextImp& text = Edited({u"a", u"b", u"c"});
    for (PARAGRAPH& paragraph : text._Paragraphs().All())
        MakeListItem(paragraph);
    // Covers paragraph 1 alone, but changing its level renumbers the item after it, so undo has to
    // bring back the whole list.
    text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::Typing),
                                   static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), 1, 1, -1, -1, kMayCombine);
    // Moves b one level down, so c follows a directly and its number drops from 3 to 2.
    SetValue(text._Paragraph(1).GetAttributes().GetParagraphStyle(), Paragraph_LevelIndent, 1);
    text._LevelLists().GetAt(0).UpdateLevelStrings();
    const std::vector<std::u16string> changed = NumberedParagraphsOf(text);
    ASSERT_EQ(changed[2], u"2. c");

    EXPECT_NE(Undo(text), 0);
    EXPECT_THAT(NumberedParagraphsOf(text), ElementsAre(u"1. a", u"2. b", u"3. c"));
    // A restored list must replace the old one, not stand beside it, hence exactly one list.
    ASSERT_EQ(text._LevelLists().GetCount(), 1);
    const LEVELLIST& list = text._LevelLists().GetAt(0);
    ASSERT_EQ(list.GetCount(), 3);
    // The entries must point to the paragraphs now in the text. Undo replaces paragraph objects,
    // and an entry left on an old one would dangle.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetAt(i)._GetParagraph(), &text._Paragraph(i)) << i;
    EXPECT_NE(Redo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), changed);
}

TEST_F(LocalUndo, ARecordThatGrowsIntoAListTakesTheWholeList)
{
    TextImp& text = Edited({u"plain", u"a", u"b"});
    MakeListItem(text._Paragraph(1));
    MakeListItem(text._Paragraph(2));
    const std::vector<std::u16string> before = NumberedParagraphsOf(text);
    // The selection is set directly, not through MoveCaret, so nothing ends the record. Typing in
    // paragraph 1 then extends the record of paragraph 0, which now reaches into a list that goes
    // on to paragraph 2.
    Selection(text).SetSelection(0, 5);
    Type(text, u"x");
    Selection(text).SetSelection(1, 2);
    Type(text, u"y");
    ASSERT_EQ(Undos(text), 1);

    EXPECT_NE(Undo(text), 0);
    EXPECT_EQ(NumberedParagraphsOf(text), before);
    ASSERT_EQ(text._LevelLists().GetCount(), 1);
    const LEVELLIST& list = text._LevelLists().GetAt(0);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetAt(0)._GetParagraph(), &text._Paragraph(1));
    EXPECT_EQ(list.GetAt(1)._GetParagraph(), &text._Paragraph(2));
}

TEST_F(LocalUndo, ARecordThatNoLongerFitsTheTextChangesNothing)
{
    TextImp& text = Edited({u"ab", u"cd", u"ef"});
    Selection(text).SetSelection(2, 1);
    Type(text, u"x");
    {
        // Keeps the removal out of the records, so the latest record is still the one for
        // paragraph 2, which no longer exists.
        const ForbiddenLocalUndo forbidden(text.ImpUndo());
        text._Paragraphs().RemoveRange(1, 2);
    }
    EXPECT_EQ(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));
    EXPECT_EQ(Undos(text), 1) << "the record stays";

    TextImp& framed = Edited({u"ab"});
    for (uint64_t id = 2; id <= 3; ++id)
        AppendFrame(framed, RectangleFrame(kInch, kInch, id));
    // Records the frames at indices 1 and 2. Once index 2 is removed, undo refuses as a whole and
    // does not restore index 1 alone.
    framed.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::FormatFrame),
                                     static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), -1, -1, 1, 2,
                                     kMayCombine);
    framed._Frames().RemoveAndFree(2);
    EXPECT_EQ(Undo(framed), 0);
    EXPECT_EQ(framed.NumFrames(), 2);
    EXPECT_EQ(framed.Frame(1).GetID(), FrameID{2});

    // A join whose record holds only the paragraph that stays: its reverse record copies nothing, yet still takes a
    // paragraph out again when it is redone.
    TextImp& joined = Edited({u"ab", u"cd", u"ef"});
    joined.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::DeleteParagraphs),
                                     static_cast<int32_t>(LocalUndoKind::ParagraphsRemoved), 0, 0, -1, -1,
                                     kMayCombine);
    joined._Paragraph(0).AppendParagraph(joined._Paragraph(1));
    joined._Paragraphs().RemoveAt(1);
    ASSERT_NE(Undo(joined), 0);
    ASSERT_EQ(joined.NumParagraphs(), 3);
    {
        const ForbiddenLocalUndo forbidden(joined.ImpUndo());
        joined._Paragraphs().RemoveRange(1, 2);
    }
    EXPECT_EQ(Redo(joined), 0);
    EXPECT_THAT(ParagraphsOf(joined), ElementsAre(u"ab"));
    EXPECT_EQ(Redos(joined), 1) << "the record stays";
}

TEST_F(LocalUndo, AGroupThatCannotBeUndoneWholeChangesNothing)
{
    TextImp& text = Edited({u"ab", u"cd", u"ef"});
    {
        // The group ends with the scope, so the two insertions and the caret moves count as one
        // record.
        LocalUndoGroup group(text.ImpUndo(), Operation::Paste);
        MoveCaret(text, {2, 1});
        Type(text, u"x");
        MoveCaret(text, {0, 1});
        Type(text, u"y");
    }
    {
        const ForbiddenLocalUndo forbidden(text.ImpUndo());
        text._Paragraphs().RemoveRange(1, 2);
    }
    // Undoing y in paragraph 0 would work, but x belongs to paragraph 2, which is gone. Because
    // the group must go back whole, y stays too, with the caret still behind it and nothing on the
    // redo side.
    EXPECT_EQ(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ayb"));
    EXPECT_EQ(Caret(text), CharIndex(0, 2));
    EXPECT_EQ(Undos(text), 1);
    EXPECT_EQ(Redos(text), 0);
}

TEST_F(LocalUndo, ARestoredSelectionLiesInTheText)
{
    TextImp& text = Edited({u"ab", u"cd", u"ef"});
    Selection(text).SetSelection(2, 1);
    // Records paragraph 0 while the caret is in paragraph 2. The record still fits when paragraphs
    // 1 and 2 are gone, but its saved selection does not.
    text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::Typing),
                                   static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), 0, 0, -1, -1, kMayCombine);
    text._Paragraph(0).DeleteChars(0, 1);
    text._Paragraphs().RemoveRange(1, 2);

    EXPECT_NE(Undo(text), 0);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"ab"));
    // The saved caret was {2, 1}. Paragraph 2 no longer exists, so both ends come to rest at {0,
    // 1}, inside the restored "ab".
    EXPECT_EQ(Selection(text).GetFixedSelectionPoint(), CharIndex(0, 1));
    EXPECT_EQ(Caret(text), CharIndex(0, 1));
}

TEST_F(LocalUndo, TheHostsOwnOperationsOnlyChangeSides)
{
    m_info->initData.hostHasUndo = true;
    TextImp& text = Edited({u"ab"});
    HostUndo host;
    text.ImpUndo().SetNotifier(&host);
    text.ImpUndo().RecordLocalUndo(static_cast<int32_t>(Operation::HostEditText),
                                   static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), 0, 0, -1, -1, kMayCombine);
    text._Paragraph(0).DeleteChars(0, 1);

    Operation operation = Operation::None;
    // The record moves to the redo side and the host is told, but the text stays "b": for
    // HostEditText, putting the text back is up to the host.
    EXPECT_EQ(text.ImpUndo().LocalUndo(operation), 1);
    EXPECT_EQ(operation, Operation::HostEditText);
    EXPECT_THAT(ParagraphsOf(text), ElementsAre(u"b"));
    EXPECT_EQ(Redos(text), 1);
    EXPECT_THAT(host.events, ElementsAre(HostUndo::Event{'a', 1, u"Edit Text"}, HostUndo::Event{'u', 1, {}}));
}

TEST_F(LocalUndo, TheStackAnswersForItsRecords)
{
    TextImp& text = Edited({u"ab"});
    UndoImp& undo = text.ImpUndo();
    // Asking for the operation of an empty stack throws, while asking for its name just gives
    // none, so check the count before the first call.
    EXPECT_THROW(undo.GetOperationType(true), std::out_of_range);
    EXPECT_EQ(UndoName(text, 0), u"");

    Selection(text).SetSelection(0, 2);
    Type(text, u"c");
    MoveCaret(text, {0, 0});
    undo.RecordLocalUndo(static_cast<int32_t>(Operation::ChangeCase),
                         static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), 0, 0, -1, -1, kMayCombine);
    EXPECT_EQ(UndoName(text, 0), u"Change Case");
    EXPECT_EQ(UndoName(text, 1), u"Typing");
    EXPECT_EQ(UndoName(text, 7), u"Typing") << "past the oldest, the oldest";

    // Room for three characters and the terminator: a name that is too long is cut, and the result
    // still ends properly.
    std::array<char16_t, 4> shortName{};
    undo.NumLocalUndo(shortName.data(), static_cast<int32_t>(shortName.size()), 0);
    EXPECT_EQ(std::u16string(shortName.data()), u"Cha");

    // Two records exist, so 0 and 1 are valid and both neighbours are refused.
    EXPECT_FALSE(undo.DeleteStackElement(2, true));
    EXPECT_FALSE(undo.DeleteStackElement(-1, true));
    // Positions count from the oldest here, the reverse of the name lookup: 0 removes "Typing",
    // which the lookup called 1, and "Change Case" remains.
    EXPECT_TRUE(undo.DeleteStackElement(0, true));
    EXPECT_EQ(UndoName(text, 0), u"Change Case");
    EXPECT_EQ(Undos(text), 1);
}

TEST_F(LocalUndo, WithHostUndoRecordsAreDeletedByTheirIds)
{
    m_info->initData.hostHasUndo = true;
    TextImp& text = Edited({u"ab"});
    for (int32_t i = 0; i < 3; ++i) {
        // Needed even where the caret already stands, as after the first x: the recorded move is
        // what keeps the insertions in separate records 1, 2 and 3.
        MoveCaret(text, {0, i});
        Type(text, u"x");
    }
    EXPECT_EQ(Undo(text), 3);
    UndoImp& undo = text.ImpUndo();
    // With host undo the number is an id and not a position. Record 3 is found on the redo side, 1
    // on the undo side, and 2 is what remains.
    EXPECT_FALSE(undo.DeleteStackElement(9, true));
    EXPECT_TRUE(undo.DeleteStackElement(3, true)) << "from the redo records";
    EXPECT_TRUE(undo.DeleteStackElement(1, true)) << "the oldest";
    EXPECT_EQ(Undos(text), 1);
    EXPECT_EQ(Redos(text), 0);
}

TEST_F(LocalUndo, RecordingCanBeForbiddenAndSwitchedOff)
{
    TextImp& text = Edited({u"ab"});
    UndoImp& undo = text.ImpUndo();
    undo.ForbidLocalUndo();
    undo.ForbidLocalUndo();
    // Forbidding nests: two calls need two resumes, and the answer turns true only when recording
    // is possible again.
    EXPECT_FALSE(undo.ResumeLocalUndo());
    EXPECT_FALSE(undo.LocalUndoEnabled());
    // A group cannot begin while recording is forbidden, and the refused attempt leaves no group
    // open.
    EXPECT_FALSE(undo.BeginGroupUndoRecord());
    EXPECT_FALSE(undo.IsInGroupUndo());
    EXPECT_TRUE(undo.ResumeLocalUndo());
    EXPECT_TRUE(undo.LocalUndoEnabled());

    Type(text, u"c");
    EXPECT_TRUE(undo.EnableLocalUndo(false));
    EXPECT_FALSE(undo.LocalUndoEnabled());
    EXPECT_EQ(Undos(text), 0) << "switching off drops the records";
    EXPECT_TRUE(undo.EnableLocalUndo(true));
    EXPECT_EQ(Undos(text), 0);
}

TEST_F(LocalUndo, NothingIsRecordedOutsideEditingWithTheTextTool)
{
    TextImp& text = ParagraphText({u"ab"});
    // Changed before enabling, since that is when the stack would be made. Enabling still answers
    // true, so test LocalUndoEnabled to know whether edits are being recorded.
    text.GetSharedData().editMode = EditMode::Uniform;
    UndoImp& undo = text.ImpUndo();
    EXPECT_TRUE(undo.EnableLocalUndo(true));
    EXPECT_FALSE(undo.LocalUndoEnabled()) << "no stack is made";
    EXPECT_FALSE(undo.RecordLocalUndo(static_cast<int32_t>(Operation::Typing), 1, 0, 0, -1, -1, kMayCombine));
}

} // namespace
