/*
 * Exercises fields in an edited text. A field is a marker character, U+00A0, whose style entry
 * carries the field's record, followed by member characters that show the value or else the framed
 * name. `Fields` builds small texts and calls the field functions as a host would; `FieldRecords`
 * adds trips through saved streams. Inserting a field needs an open edit session, while a fill
 * opens and closes one if there is none, so the point at which a test calls `EndEdit` matters.
 */
#include <QmkGfx/TextStream.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/TextStreamRecords.h>
#include <Styles/StyleSheet.h>
#include <control/DeviceContexts.h>

#include "chars/CharInfo.h"
#include "clipboard/FieldImp.h"
#include "clipboard/ImportPort.h"
#include "core/StreamInfo.h"
#include "support/EditedTextTest.h"
#include "support/EditingHost.h"
#include "support/Layout.h"
#include "support/TextRecords.h"
#include "support/TextStreamHost.h"

#include <array>

namespace {

using QmkTxt::CharIndex;
using Types = FieldAPI::FieldTypes;
using Move = MOVEMENTTYPE;

// Fields of this type get no name in these tests, so they are filled by type and show nothing
// until then.
constexpr FieldTypes kHostType{42};

// Ends the text with a default character as terminator. The pointer from `Chars(name).data()`
// lasts until the end of the full expression; one that is needed longer needs a named string, as
// `empty` and `value` below.
GlbString Chars(std::u16string_view text)
{
    GlbString chars = CGlbChar::WStrToGlbStr(text);
    chars.push_back(CGlbChar());
    return chars;
}

class Fields : public EditedTextTest
{
protected:
    /// "AB" in an edit session with the caret between the two letters.
    TextImp& Between()
    {
        TextImp& text = Edited({u"AB"});
        // An empty selection at 1, so whatever is inserted first lands at character 1.
        text.GetStreamInfo().selection.SetSelection(CharIndex(0, 1));
        return text;
    }

    static FieldImp& FieldsOf(TextImp& text) { return text.ImpField(); }

    /// "A", an edit field showing "xyz", and "B", in an edit session.
    TextImp& WithEditField()
    {
        TextImp& text = Between();
        EXPECT_EQ(InsertCustom(text, u"n"), TXT_RESULT::Done);
        const std::vector<FieldAPI::CustomValue> values = {
            {std::make_shared<CGLB_X2Y_STR>(u"n"), std::make_shared<CGLB_X2Y_STR>(u"xyz")}};
        // The `true` turns the custom fields that get a value into edit fields. The `Fill` helper
        // below leaves them custom.
        EXPECT_EQ(FieldsOf(text).FillCustomData(values, true, nullptr), TXT_RESULT::Done);
        return text;
    }

    // As a host calls them, through the text's field facet.
    static TXT_RESULT InsertCustom(TextImp& text, std::u16string_view name)
    {
        return text.APIField().InsertCustom(Chars(name).data(), nullptr);
    }
    static TXT_RESULT Fill(TextImp& text, std::u16string_view name, std::u16string_view value)
    {
        return text.APIField().FillCustomData(Chars(name).data(), Chars(value).data(), nullptr);
    }
    static TXT_RESULT Clear(TextImp& text, std::u16string_view name)
    {
        return text.APIField().ClearCustomData(Chars(name).data(), nullptr);
    }

    /// One letter a character: M a marker, m a member, . anything else.
    static std::string KindsOf(const TextImp& text, int32_t paragraph = 0)
    {
        std::string kinds;
        const PARAGRAPH& chars = text._Paragraph(paragraph);
        for (int32_t i = 0; i < chars.NumCharacters(); ++i) {
            const CHARACTER& ch = chars.GetCharacter(i);
            // The marker is asked about first, so it shows as M whatever the member test says of
            // it. A field "n" that is not filled in, between two letters, gives ".Mmmm.", with the
            // angle brackets counted as members.
            kinds += ch.IsFieldMarker() ? 'M' : ch.IsFieldMember() ? 'm' : '.';
        }
        return kinds;
    }

    // The record hangs on the style entry that the character's index leads to, not on the
    // character. The result is null if that entry has no field data in use. The pointer leads into
    // the text, so the tests fetch it anew after a change.
    static const FieldData* RecordAt(const TextImp& text, CharIndex at)
    {
        const PARAGRAPH& paragraph = text._Paragraph(at.paragraph);
        const CHARINFO& entry = paragraph.Characters().GetCharInfo(paragraph.GetCharacter(at.character).GetStyleIndex());
        return entry.UseFieldData() ? entry.GetFieldData() : nullptr;
    }

    static SELECTION& Selection(TextImp& text) { return text.GetStreamInfo().selection; }
};

TEST_F(Fields, ACustomFieldShowsItsFramedNameUntilFilledInAndOutOfASession)
{
    TextImp& text = Between();
    ASSERT_EQ(InsertCustom(text, u"Name"), TXT_RESULT::Done);
    // The marker is the U+00A0, and the brackets around the name are members like the letters.
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<Name>B");
    EXPECT_EQ(KindsOf(text), ".Mmmmmmm.");
    // One letter, one marker and six members come before the caret: 1 + 1 + 6 = 8.
    EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), CharIndex(0, 8)) << "the caret follows the field";

    EXPECT_EQ(Fill(text, u"Name", u"Value of it"), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0Value of itB");
    EXPECT_EQ(LinesOf(text), std::vector<std::u16string>{u"A\u00A0Value of itB"}) << "the lines follow the new members";
    EXPECT_EQ(Clear(text, u"Name"), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<Name>B");

    // From here on there is no session, so the same fill and clear have to manage one by
    // themselves.
    text.EndEdit(nullptr, nullptr, false);
    EXPECT_EQ(Fill(text, u"Name", u"Longer value"), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0Longer valueB");
    EXPECT_EQ(KindsOf(text), ".Mmmmmmmmmmmmm.");
    EXPECT_EQ(text.GetEditMode(), EditMode::None) << "the fill closes the session that it opened";
    EXPECT_EQ(LinesOf(text), std::vector<std::u16string>{u"A\u00A0Longer valueB"});
    EXPECT_EQ(Clear(text, u"Name"), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<Name>B");

    // The search goes by the name in the record, which survives the fills and clears above.
    EXPECT_EQ(FieldsOf(text).HasCustomField(Chars(u"Name").data()), 1);
    EXPECT_EQ(FieldsOf(text).HasCustomField(Chars(u"Other").data()), 0);
    EXPECT_EQ(FieldsOf(text).HasField(Types::Custom), 1);
    EXPECT_EQ(FieldsOf(text).HasField(Types::Edit), 0);
}

TEST_F(Fields, OneUndoTakesAFillBackWithTheRecordOfTheField)
{
    // A fill takes out the old members and puts in new ones. It must count as one undo step
    // whether the text gathers edits together or not.
    for (const bool aggregate : {true, false}) {
        TextImp& text = Between();
        text.SetTextEditAggregation(aggregate);
        ASSERT_EQ(InsertCustom(text, u"Name"), TXT_RESULT::Done);
        ASSERT_EQ(Fill(text, u"Name", u"Bob"), TXT_RESULT::Done);
        ASSERT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0BobB");

        UndoAPI::UNDOOPERATION operation{};
        ASSERT_NE(text.ImpUndo().LocalUndo(operation), 0);
        ASSERT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<Name>B") << aggregate;
        // Undo has to restore the record as well as the characters; a value left behind would
        // reappear at the next refresh.
        EXPECT_FALSE(RecordAt(text, {0, 1})->GetValue()) << aggregate;
        ASSERT_NE(text.ImpUndo().LocalRedo(operation), 0);
        EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0BobB") << aggregate;
        ASSERT_TRUE(RecordAt(text, {0, 1})->GetValue());

        ASSERT_NE(text.ImpUndo().LocalUndo(operation), 0);
        // Without arguments `FillData` shows the members afresh from the records, so it would
        // bring "Bob" back if undo had restored the characters alone.
        ASSERT_EQ(FieldsOf(text).FillData(), TXT_RESULT::Done);
        EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<Name>B") << "a refresh shows the record as it was";
    }
}

TEST_F(Fields, RequestsThatCannotBeServedFailAndLeaveTheTextAlone)
{
    TextImp& text = Between();
    ASSERT_EQ(InsertCustom(text, u"Name"), TXT_RESULT::Done);
    const std::u16string before = CharsOf(text._Paragraph(0));
    FieldImp& fields = FieldsOf(text);
    const GlbString empty = Chars(u"");
    const GlbString value = Chars(u"v");

    EXPECT_EQ(fields.InsertCustom(empty.data(), nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(fields.InsertCustom(nullptr, nullptr), TXT_RESULT::Failed);
    // A custom field is known by its name, so neither inserting one nor filling it works through
    // the functions that go by type alone.
    EXPECT_EQ(fields.Insert(Types::Custom, nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(fields.FillData(Types::Custom, value.data(), nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(fields.FillData(kHostType, empty.data(), nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(fields.FillCustomData(empty.data(), value.data(), nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(fields.FillCustomData(Chars(u"Name").data(), empty.data(), nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(fields.ClearCustomData(empty.data(), nullptr), TXT_RESULT::Failed);
    // An empty list asks for nothing and is therefore done, not failed. An empty name or value, as
    // above, is an error.
    EXPECT_EQ(fields.FillCustomData(std::vector<FieldAPI::CustomValue>{}, false, nullptr), TXT_RESULT::Done);
    EXPECT_EQ(fields.LoadPlaceholderText(nullptr, nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), before);

    // The names passed below are good ones, so the missing session is what makes these calls fail.
    text.EndEdit(nullptr, nullptr, false);
    EXPECT_EQ(fields.Insert(kHostType, nullptr), TXT_RESULT::Failed) << "no field goes in outside a session";
    EXPECT_EQ(fields.InsertCustom(Chars(u"Other").data(), nullptr), TXT_RESULT::Failed);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), before);
}

TEST_F(Fields, HostFieldsAreFilledByTypeAndEmptyOnesGetTheirMembersBack)
{
    TextImp& text = Between();
    FieldImp& fields = FieldsOf(text);
    ASSERT_EQ(fields.Insert(kHostType, nullptr), TXT_RESULT::Done);
    // The caret stands behind the first field after its insertion, so the second follows it. This
    // one gets its text along with the insertion and shows it at once.
    ASSERT_EQ(fields.InsertAndSubstitute(FieldTypes{43}, Chars(u"xy").data()), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0\u00A0xyB") << "a field without name or value shows nothing";
    EXPECT_EQ(fields.HasField(kHostType), 1);
    EXPECT_EQ(fields.HasField(Types::Placeholder), 0);

    // Type 42 gets the value; the field of type 43 beside it keeps "xy".
    ASSERT_EQ(fields.FillData(kHostType, Chars(u"one").data(), nullptr), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0one\u00A0xyB") << "only fields of the type change";
    EXPECT_EQ(KindsOf(text), ".MmmmMmm.");

    // Members that the user deleted come back from the record, and a field that still has its members keeps them.
    Select(text, {0, 2}, {0, 5});
    // Characters 2 to 4 are the members "one". The marker at 1 is outside the selection, so the
    // field and its record remain.
    ASSERT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0\u00A0xyB");
    // Only the field of type 42 has lost its members. Had "xy" been inserted again as well, the
    // text would show it twice.
    fields.FixEmptyPlaceholders();
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0one\u00A0xyB");

    ASSERT_EQ(fields.FillData(), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0one\u00A0xyB") << "a refresh shows the same records";
}

TEST_F(Fields, ARefreshOfAFieldWithNothingToShowDeletesItsMembers)
{
    TextImp& text = Between();
    FieldImp& fields = FieldsOf(text);
    ASSERT_EQ(fields.Insert(kHostType, nullptr), TXT_RESULT::Done);
    // Members typed after the marker, which the record does not account for.
    for (const char16_t ch : std::u16string_view(u"old"))
        ASSERT_EQ(text.InsertChar(InsertCharType::FieldMember, CGlbChar(ch), nullptr, {}), TXT_RESULT::Done);
    ASSERT_EQ(KindsOf(text), ".Mmmm.");

    // A running character count that the call corrects by the change it makes: three members go
    // and none come, so 10 becomes 7.
    int32_t count = 10;
    EXPECT_EQ(fields.InsertMemberChars(nullptr, 0, 1, &count), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0B");
    EXPECT_EQ(count, 7);
    // Character 0 is the letter "A". The call wants the position of a marker and refuses another
    // character or a paragraph that does not exist.
    EXPECT_EQ(fields.InsertMemberChars(nullptr, 0, 0, nullptr), TXT_RESULT::Failed) << "no marker there";
    EXPECT_EQ(fields.InsertMemberChars(nullptr, 1, 1, nullptr), TXT_RESULT::Failed) << "no such paragraph";
}

TEST_F(Fields, PairsFillTheFieldsThatTheyNameWithTheFirstValue)
{
    TextImp& text = Between();
    ASSERT_EQ(InsertCustom(text, u"a"), TXT_RESULT::Done);
    ASSERT_EQ(InsertCustom(text, u"b"), TXT_RESULT::Done);
    const auto pair = [](const char16_t* name, const char16_t* value) {
        return FieldAPI::CustomValue(std::make_shared<CGLB_X2Y_STR>(name), std::make_shared<CGLB_X2Y_STR>(value));
    };
    // Pairs without a name or a value are passed over, so field "a" takes "1", the first complete
    // pair that names it, and not the later "2". The pair for "c" finds no field and does no harm.
    const std::vector<FieldAPI::CustomValue> values = {
        pair(u"a", nullptr), {nullptr, nullptr}, pair(u"a", u"1"), pair(u"a", u"2"), pair(u"c", u"3")};

    EXPECT_EQ(FieldsOf(text).FillCustomData(values, true, nullptr), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A01\u00A0<b>B");
    EXPECT_EQ(RecordAt(text, {0, 1})->GetType(), Types::Edit) << "made an edit field";
    // Field "a" now takes up characters 1 and 2, so the marker of "b" is at 3.
    EXPECT_EQ(RecordAt(text, {0, 3})->GetType(), Types::Custom) << "no pair names it";
    EXPECT_EQ(FieldsOf(text).HasField(Types::Edit), 1);
}

TEST_F(Fields, AFillDrawsOnceHoweverLongTheValues)
{
    HostControl::PageBitmap page(RECT{0, 11 * kInch, 8 * kInch, 0}, 30);
    for (const bool inSession : {true, false}) {
        /// The drawing ports made, the areas erased and the rectangles asked about.
        std::vector<std::array<size_t, 3>> asked;
        // The same fill is measured with a short and a long value. Drawing once for every inserted
        // character would make the second set of numbers larger.
        for (const std::u16string_view value : {u"v", u"a value that is many times longer"}) {
            TextImp& text = Edited({u"AB", u"CD"});
            // One field of the same name in each of two paragraphs, so the single fill has to
            // change both.
            for (const CharIndex at : {CharIndex(0, 1), CharIndex(1, 1)}) {
                Selection(text).SetSelection(at);
                ASSERT_EQ(InsertCustom(text, u"n"), TXT_RESULT::Done);
            }
            if (!inSession)
                text.EndEdit(nullptr, nullptr, false);
            // Laid out before the host starts to count, so the numbers belong to the fill and not
            // to the first layout.
            Formatted(text);
            const EditingHost host(*m_info);
            ASSERT_EQ(text.APIField().FillCustomData(Chars(u"n").data(), Chars(value).data(), page.DC()),
                      TXT_RESULT::Done);
            asked.push_back({static_cast<size_t>(host.portsMade), host.erased.size(),
                             static_cast<size_t>(host.rectsAsked)});
            const std::u16string shown = u"\u00A0" + std::u16string(value);
            EXPECT_EQ(LinesOf(text), (std::vector<std::u16string>{u"A" + shown + u"B", u"C" + shown + u"D"}));
        }
        // Without this check the comparison below would also hold for a fill that draws nothing.
        EXPECT_GT(asked[0][0], 0u) << "the fill is drawn";
        EXPECT_EQ(asked[1], asked[0]) << inSession;
    }
}

TEST_F(Fields, PlaceholdersTakeTheHostsTextForTheirNameAndDropTheName)
{
    TextImp& text = Between();
    ASSERT_EQ(FieldsOf(text).Insert(Types::Placeholder, nullptr), TXT_RESULT::Done);
    // A placeholder's name comes with a document; here it is given to the marker directly.
    TXT_Attributes named;
    const FieldData record(Types::Placeholder, Chars(u"date").data());
    // The attributes need both the record and the flag that puts it in use; `RecordAt` above looks
    // at the same flag before it returns a record.
    named.SetFieldData(&record);
    named.SetUseFieldData(true);
    ASSERT_TRUE(text._Paragraph(0).SetCharacterAttributes(named, {.selected = false, .index = 1}));
    // Giving the marker a record does not touch the members. They are written from the record by
    // this call, and show the framed name as there is no value.
    ASSERT_EQ(FieldsOf(text).InsertMemberChars(nullptr, 0, 1, nullptr), TXT_RESULT::Done);
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<date>B");

    struct Asked
    {
        std::vector<std::u16string> names;
    } asked;
    // The host's text has no terminator: it ends where the vector does.
    const auto today = [](void* context, const CGlbChar* name) {
        // `context` is the pointer passed to `LoadPlaceholderText`, handed back unchanged. The
        // list of names shows how often the host was asked.
        static_cast<Asked*>(context)->names.push_back(CGlbChar::GlbStrToWStr(CGlbChar::View(name)));
        return CGlbChar::WStrToGlbStr(u"today");
    };
    EXPECT_EQ(FieldsOf(text).LoadPlaceholderText(&asked, today), TXT_RESULT::Done);
    EXPECT_EQ(asked.names, std::vector<std::u16string>{u"date"});
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0todayB");
    // The name is dropped once the text has been supplied, so the second load below has nothing to
    // ask for and leaves the text in place.
    EXPECT_FALSE(RecordAt(text, {0, 1})->GetName());

    EXPECT_EQ(FieldsOf(text).LoadPlaceholderText(&asked, today), TXT_RESULT::Done);
    EXPECT_EQ(asked.names.size(), 1u) << "a placeholder without a name is not asked for";
}

TEST_F(Fields, TheCaretStepsOverAMarkerAndSelectsAnOrdinaryFieldWhole)
{
    TextImp& text = Between();
    ASSERT_EQ(InsertCustom(text, u"n"), TXT_RESULT::Done);
    ASSERT_EQ(Fill(text, u"n", u"xyz"), TXT_RESULT::Done);
    // The positions used below: "A" is 0, the marker 1, the members 2 to 4, and "B" 5.
    ASSERT_EQ(CharsOf(Formatted(text)._Paragraph(0)), u"A\u00A0xyzB");
    FieldImp& fields = FieldsOf(text);

    // Starts as the opposite of the expected answer, so the check shows that the call sets it. The
    // return value says whether the position is among the members, the flag whether the field is
    // an edit field.
    bool edit = true;
    EXPECT_TRUE(fields.IsEditFieldIndex({0, 3}, edit));
    EXPECT_FALSE(edit);
    EXPECT_FALSE(fields.IsEditFieldIndex({0, 2}, edit)) << "just after the marker is not among the members";
    EXPECT_FALSE(fields.IsEditFieldIndex({0, 5}, edit));
    QmkTxt::CharRange range;
    ASSERT_TRUE(fields.GetFieldCharRange({0, 3}, range));
    // The range runs from the marker at 1 to the last member at 4, both included.
    EXPECT_EQ(range, QmkTxt::CharRange(0, 1, 0, 4));
    EXPECT_FALSE(fields.GetFieldCharRange({0, 0}, range));
    EXPECT_EQ(fields.GetFieldMarkerIndexForMemberChar({0, 4}), CharIndex(0, 1));
    EXPECT_EQ(fields.GetFieldMarkerIndexForMemberChar({0, 5}), CharIndex(QmkTxt::kNoIndex, QmkTxt::kNoIndex));
    EXPECT_EQ(fields.GetFieldMarkerForMemberChar({0, 2}), &text._Character({0, 1}));
    // For this question the marker counts as part of its field, unlike the "B" at 5.
    EXPECT_TRUE(fields.IsFieldMember({0, 1}));
    EXPECT_FALSE(fields.IsFieldMember({0, 5}));

    // One step right from before the marker takes in the whole field. The fixed end stays at 1 and
    // the movable end goes to 5, behind the last member.
    Selection(text).SetSelection(CharIndex(0, 1));
    ASSERT_EQ(text.MoveCaret(nullptr, Move::NextChar), TXT_RESULT::Done);
    EXPECT_EQ(Selection(text).GetFixedSelectionPoint(), CharIndex(0, 1));
    EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), CharIndex(0, 5));

    // The mirror image: the fixed end stays behind the field, and the movable end goes to the
    // front of the marker.
    Selection(text).SetSelection(CharIndex(0, 5));
    ASSERT_EQ(text.MoveCaret(nullptr, Move::PrevChar), TXT_RESULT::Done);
    EXPECT_EQ(Selection(text).GetFixedSelectionPoint(), CharIndex(0, 5));
    EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), CharIndex(0, 1));

    // Extending over the marker shows the point that the selection heads for while it changes, then forgets it.
    Selection(text).SetSelection(CharIndex(0, 2));
    EXPECT_TRUE(fields.HandleFieldSelection(nullptr, Move::PrevChar, {0, 2}, true));
    EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), CharIndex(0, 1));
    // The pending point is valid only while the selection is changing. Left set, it would still
    // name a target after the move is over.
    EXPECT_TRUE(text.GetStreamInfo().pendingSelection.IsInvalid());
}

TEST_F(Fields, InAnEditFieldTheCaretStandsBetweenMembersAndTypingAddsMembers)
{
    TextImp& text = Formatted(WithEditField());

    // Just behind the marker. In a field that is not an edit field, positions between the members
    // are not reached by single steps like this one.
    Selection(text).SetSelection(CharIndex(0, 2));
    ASSERT_EQ(text.MoveCaret(nullptr, Move::NextChar), TXT_RESULT::Done);
    EXPECT_TRUE(Selection(text).IsSelectionEmpty());
    EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), CharIndex(0, 3));
    bool edit = false;
    EXPECT_TRUE(FieldsOf(text).IsEditFieldIndex({0, 3}, edit));
    EXPECT_TRUE(edit);

    // The caret is between "x" and "y" after the step above, so the new letter becomes a member
    // there and the field grows from three members to four.
    ASSERT_EQ(text.InsertChar(CGlbChar(u'q'), nullptr, nullptr, false, CGlbLang(), false, true), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0xqyzB");
    EXPECT_EQ(KindsOf(text), ".Mmmmm.");
}

TEST_F(Fields, EnteringOrLeavingAnEditFieldDrawsItsLinesAgain)
{
    TextImp& text = Formatted(WithEditField());
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0xyzB");

    const HostControl::PageBitmap page(RECT{0, 11 * kInch, 8 * kInch, 0}, 30);
    const EditingHost host(*m_info);
    // `portsMade` keeps counting for as long as the host exists, so the difference gives the
    // drawing caused by this one call.
    const auto drawsFor = [&](CharIndex from, CharIndex to) {
        const int before = host.portsMade;
        text.UpdateFieldSelectionHilighting(from, to);
        return host.portsMade - before;
    };
    // Supplies the device context for the duration of an editing event. The call with null further
    // down takes it away, after which the same move draws nothing.
    text.UpdateDvxDCForTextEditingEvent(page.DC(), true);
    EXPECT_GT(drawsFor({0, 0}, {0, 3}), 0) << "entering";
    EXPECT_GT(drawsFor({0, 4}, {0, 6}), 0) << "leaving for the end of the text";
    // Positions 3 and 4 both lie inside the field, and 0 and 6 both outside. The highlighting
    // stays as it is in either case, so a repaint would be wasted.
    EXPECT_EQ(drawsFor({0, 3}, {0, 4}), 0) << "moving within";
    EXPECT_EQ(drawsFor({0, 0}, {0, 6}), 0) << "moving outside";
    text.UpdateDvxDCForTextEditingEvent(nullptr, false);
    EXPECT_EQ(drawsFor({0, 0}, {0, 3}), 0) << "outside an editing event nothing is drawn";
}

/// A marker that ends a paragraph stands beside the caret at that paragraph's end only.
TEST_F(Fields, AMarkerAtTheEndOfAParagraphLeavesTheCaretInTheNextOneAlone)
{
    struct Case
    {
        CharIndex from;
        Move move;
        CharIndex to;
    };
    // The first paragraph is "A" and a marker without members, the second "BC". The first two
    // cases must stop at the start of the second paragraph, although a marker ends the one before.
    // The others cross the marker: from 1 or 2 in the first paragraph one step right leads to {1,
    // 0}, and one step left from there leads to the front of the marker at {0, 1}.
    const Case cases[] = {
        {{1, 2}, Move::LineStart, {1, 0}},
        {{1, 1}, Move::PrevChar, {1, 0}},
        {{0, 2}, Move::NextChar, {1, 0}},
        {{0, 1}, Move::NextChar, {1, 0}},
        {{1, 0}, Move::PrevChar, {0, 1}},
    };
    TextImp& text = Edited({u"A", u"BC"});
    Selection(text).SetSelection(CharIndex(0, 1));
    ASSERT_EQ(FieldsOf(text).Insert(kHostType, nullptr), TXT_RESULT::Done);
    ASSERT_EQ(KindsOf(Formatted(text)), ".M");
    // Each case sets its own starting point, so the order of the cases does not matter.
    for (const auto& [from, move, to] : cases) {
        Selection(text).SetSelection(from);
        ASSERT_EQ(text.MoveCaret(nullptr, move), TXT_RESULT::Done);
        EXPECT_EQ(Selection(text).GetMovableSelectionPoint(), to) << from.paragraph << "," << from.character;
        // Stepping over this marker moves the caret without selecting, unlike the field with
        // members tested earlier.
        EXPECT_TRUE(Selection(text).IsSelectionEmpty());
    }
}

TEST_F(Fields, AFullParagraphRefusesAFieldAndSaysSo)
{
    // One character short of 32000, so the first marker still fits and fills the paragraph.
    TextImp& text = Edited({std::u16string(31999, u'a')});
    Selection(text).SetSelection(CharIndex(0, 31999));
    ASSERT_EQ(FieldsOf(text).Insert(kHostType, nullptr), TXT_RESULT::Done);
    ASSERT_EQ(text.NumCharacters(0), 32000);
    // The marker of the field just inserted stands before the caret, and is not the new field.
    EXPECT_EQ(FieldsOf(text).Insert(kHostType, nullptr), TXT_RESULT::NothingDone);
    // `NothingDone` and not `Failed`: the request itself is a proper one, but there is no room for
    // its marker.
    EXPECT_EQ(FieldsOf(text).InsertCustom(Chars(u"n").data(), nullptr), TXT_RESULT::NothingDone);
    EXPECT_EQ(text.NumCharacters(0), 32000);
}

TEST_F(Fields, AStyleEntryThatNoCharacterUsesIsNoField)
{
    TextImp& text = Between();
    ASSERT_EQ(InsertCustom(text, u"n"), TXT_RESULT::Done);
    // The selection covers the marker and the three members "<n>", so no character of the field is
    // left.
    Select(text, {0, 1}, {0, 5});
    ASSERT_EQ(text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly), TXT_RESULT::Done);
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"AB");
    // The search has to go by the characters. A style entry can still hold the record of a deleted
    // field, and must not count as one.
    EXPECT_EQ(FieldsOf(text).HasField(), 0);
    EXPECT_EQ(FieldsOf(text).HasCustomField(Chars(u"n").data()), 0);
}

TEST_F(Fields, PositionsInEmptyParagraphsAreNoFieldCharacters)
{
    TextImp& text = Edited({u"", u"x", u""});
    FieldImp& fields = FieldsOf(text);
    // Both 0 and -1 are tried because an empty paragraph has no character at either index. A
    // lookup that took one for granted would read outside the paragraph.
    for (const CharIndex at : {CharIndex(0, 0), CharIndex(0, -1), CharIndex(2, 0), CharIndex(2, -1)}) {
        bool edit = false;
        QmkTxt::CharRange range;
        EXPECT_FALSE(fields.IsEditFieldIndex(at, edit)) << at.paragraph << "," << at.character;
        EXPECT_FALSE(fields.GetFieldCharRange(at, range)) << at.paragraph << "," << at.character;
        EXPECT_FALSE(fields.IsFieldMember(at)) << at.paragraph << "," << at.character;
        EXPECT_EQ(fields.GetFieldMarkerForMemberChar(at), nullptr) << at.paragraph << "," << at.character;
        EXPECT_FALSE(fields.HandleFieldSelection(nullptr, Move::PrevChar, at, false)) << at.paragraph << "," << at.character;
    }
}

class FieldRecords : public Fields
{
protected:
    // Saves the one text and creates it again straight from the recorded stream, without the
    // document calls that `ThroughDocument` makes. The stream state in `m_info` is therefore set
    // by hand.
    TextImp& SavedAndLoaded(TextImp& text)
    {
        const RecordedTextStream saved = SavedAtVersion14(*m_info, text, m_sheet);

        m_info->streamOpen = true;
        m_info->streamVersion = 0;
        TextStreamReaderHost reader(saved, {}, &CopyOfWrittenStyle);
        int count = 0;
        QmkTxt::Text* loaded = CreateTEXT(m_info, reader.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0);
        // Closed again before the result is examined, so a failed load does not leave the shared
        // info marked as reading.
        m_info->streamOpen = false;
        m_info->loadedTexts.clear();
        if (!loaded)
            throw std::runtime_error("the text did not load");
        TextImp& kept = Keep(loaded);
        // A text created from a stream goes through the remapping step before it is used. Here the
        // fonts are kept as stored.
        EXPECT_EQ(kept.RemapAfterRead(nullptr, nullptr, KeepStoredFont, nullptr, nullptr, 1), 1);
        return kept;
    }

    /// The text through a whole document of the version, as a host saves and loads it, each field showing its own
    /// placeholder text.
    TextImp& ThroughDocument(TextImp& text, const WDocVersion& version)
    {
        // Returns the characters it is given, so the saved text shows what the field showed.
        const QmkTxt::PlaceholderTextFunction shownAsItIs = [](void*, const std::vector<CGlbChar>& shown) {
            return shown;
        };
        TextStreamWriterHost writer;
        int count = 0;
        // The calls go in a fixed order, with one writer and one running count throughout: begin,
        // the text itself, end. Loading below follows the same pattern.
        EXPECT_EQ(QmkTxt::Text::BeginSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &count, version), 1);
        EXPECT_EQ(text.Save(writer.Context(), &TextStreamWriterHost::Write, &count, shownAsItIs, 1, m_sheet), 1);
        EXPECT_EQ(QmkTxt::Text::EndSave(m_info, writer.Context(), &TextStreamWriterHost::Write, &count), 1);

        TextStreamReaderHost reader(writer.Recorded(), {}, &CopyOfWrittenStyle);
        EXPECT_EQ(QmkTxt::Text::BeginLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count), 1);
        QmkTxt::Text* loaded = CreateTEXT(m_info, reader.Context(), &TextStreamReaderHost::Read, {}, &count, nullptr, 0, 0);
        // The load is ended before the null check, so the begin and end calls stay paired even if
        // no text came back.
        EXPECT_EQ(QmkTxt::Text::EndLoad(m_info, reader.Context(), &TextStreamReaderHost::Read, &count, 0, 0), 1);
        if (!loaded)
            throw std::runtime_error("the text did not load");
        TextImp& kept = Keep(loaded);
        // The version is passed on again because the loaded text is adapted to the document it
        // came from.
        kept.OnLoadedAndRemapped(version);
        return kept;
    }

    Styles::StyleSheet m_sheet;
};

TEST_F(FieldRecords, FieldsKeepTheirTypeAndNameThroughASaveAndCanBeFilledAgain)
{
    TextImp& text = Between();
    ASSERT_EQ(InsertCustom(text, u"Name"), TXT_RESULT::Done);
    ASSERT_EQ(InsertCustom(text, u"Edit"), TXT_RESULT::Done);
    const std::vector<FieldAPI::CustomValue> values = {
        {std::make_shared<CGLB_X2Y_STR>(u"Edit"), std::make_shared<CGLB_X2Y_STR>(u"xyz")}};
    // Only the field named "Edit" has a pair, so it becomes an edit field, while "Name" stays
    // custom and keeps showing its name.
    ASSERT_EQ(FieldsOf(text).FillCustomData(values, true, nullptr), TXT_RESULT::Done);
    ASSERT_EQ(FieldsOf(text).Insert(kHostType, nullptr), TXT_RESULT::Done);
    ASSERT_EQ(FieldsOf(text).FillData(kHostType, Chars(u"one").data(), nullptr), TXT_RESULT::Done);
    ASSERT_EQ(CharsOf(text._Paragraph(0)), u"A\u00A0<Name>\u00A0xyz\u00A0oneB");
    text.EndEdit(nullptr, nullptr, false);

    // The values are not stored: the members show what the fields showed.
    TextImp& loaded = SavedAndLoaded(text);
    EXPECT_EQ(CharsOf(loaded._Paragraph(0)), u"A\u00A0<Name>\u00A0xyz\u00A0oneB");
    ASSERT_EQ(KindsOf(loaded), ".MmmmmmmMmmmMmmm.");
    // The three markers: 1, then 8 after the six characters of "<Name>", then 12 after the three
    // of "xyz".
    const FieldData* custom = RecordAt(loaded, {0, 1});
    const FieldData* edit = RecordAt(loaded, {0, 8});
    const FieldData* host = RecordAt(loaded, {0, 12});
    ASSERT_TRUE(custom && edit && host);
    EXPECT_EQ(host->GetType(), kHostType);
    // The members still read "one", but they are plain characters now. A refresh would have no
    // value to show them from.
    EXPECT_FALSE(host->GetValue());
    EXPECT_EQ(custom->GetType(), Types::Custom);
    ASSERT_TRUE(custom->GetName());
    EXPECT_EQ(*custom->GetName(), CGlbChar::WStrToGlbStr(u"Name"));
    EXPECT_EQ(edit->GetType(), Types::Edit);
    EXPECT_FALSE(edit->GetValue()) << "the value is not stored";
    EXPECT_EQ(FieldsOf(loaded).HasCustomField(Chars(u"Name").data()), 1);

    // The name in the stored record is enough to find the field again, and the fill changes no
    // other field.
    EXPECT_EQ(Fill(loaded, u"Name", u"Again"), TXT_RESULT::Done);
    EXPECT_EQ(CharsOf(loaded._Paragraph(0)), u"A\u00A0Again\u00A0xyz\u00A0oneB");
}


TEST_F(FieldRecords, AnEditFieldSurvivesDocumentsFrom14AndBecomesItsTextBefore)
{
    TextImp& text = WithEditField();
    text.EndEdit(nullptr, nullptr, false);
    // Kept to compare with the loaded text, and at the end with the source, which saving in either
    // version must leave unchanged.
    const std::u16string liveChars = CharsOf(text._Paragraph(0));
    const std::string liveKinds = KindsOf(text);
    ASSERT_EQ(liveKinds, ".Mmmm.");

    TextImp& kept = ThroughDocument(text, {14, 0});
    EXPECT_EQ(CharsOf(kept._Paragraph(0)), liveChars);
    EXPECT_EQ(KindsOf(kept), liveKinds);
    const FieldData* edit = RecordAt(kept, {0, 1});
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->GetType(), Types::Edit);

    // Version 13 gets no edit field: the marker is left out and the members are written as
    // ordinary text, so one character disappears and the value stays readable.
    TextImp& plain = ThroughDocument(text, {13, 0});
    EXPECT_EQ(CharsOf(plain._Paragraph(0)), u"AxyzB");
    EXPECT_EQ(KindsOf(plain), ".....");

    EXPECT_EQ(CharsOf(text._Paragraph(0)), liveChars);
    EXPECT_EQ(KindsOf(text), liveKinds);
}

TEST_F(FieldRecords, NamesTooLongToStoreAreRefusedOrCutWhereTheyComeIn)
{
    // The most units that a 16-bit length can count. `InsertCustom` refuses a longer name
    // outright, while the import port below shortens it.
    constexpr size_t kLongestStoredName = 65535;
    TextImp& text = Between();
    const std::u16string tooLong(kLongestStoredName + 1, u'n');
    EXPECT_EQ(InsertCustom(text, tooLong), TXT_RESULT::Failed);
    EXPECT_EQ(text._Paragraph(0).NumCharacters(), 2) << "no field went in";

    // A pasted field brings its name as it was written; one that would not fit is cut before a character that
    // takes two units would cross the limit.
    const std::u16string fits(kLongestStoredName - 1, u'p');
    // 65534 letters, and then an emoji of two units that would end at 65536. Cutting at 65535
    // would keep half of it, so the cut falls before it and the stored name is `fits`.
    const std::u16string pastedName = fits + u"\U0001F600" + u"tail";
    PLM_TXT_CharInfo field;
    field.use = PlmCharInfoUse::kField;
    field.fieldType = static_cast<int32_t>(FieldTypes::Custom);
    // The record points into `pastedName`, which therefore has to stay alive while the port is
    // being fed.
    field.fieldName = pastedName.c_str();
    field.fieldValue = u"v";
    UDIPort* port = ImportPortCreate(text, false);
    ASSERT_NE(port, nullptr);
    // The port is fed in nested order: stream, paragraph, the char info, and then the characters
    // that refer to it.
    ASSERT_EQ(UDITXTBeginTextStream(port, 0, nullptr), UDI_RC::Ok);
    const PLM_TXT_Attributes paragraph;
    ASSERT_EQ(UDITXTBeginParagraph(port, &paragraph), UDI_RC::Ok);
    ASSERT_EQ(UDITXTCharInfo(port, &field), UDI_RC::Ok);
    const GlbString marker = Chars(u"\u00A0");
    // Index 0 refers to the char info sent just before. This is what makes the pasted character a
    // field marker.
    const int32_t style = 0;
    ASSERT_EQ(UDITXTCharactersEx(port, 1, marker.data(), &style, nullptr), UDI_RC::Ok);
    ASSERT_EQ(UDITXTEndParagraph(port), UDI_RC::Ok);
    ASSERT_EQ(UDITXTEndTextStream(port, nullptr), UDI_RC::Ok);
    UDIDestroyPort(port);
    text.EndEdit(nullptr, nullptr, false);

    // The name is checked after a save and a load, so a name that was too long to store would show
    // up here.
    TextImp& loaded = SavedAndLoaded(text);
    const std::string kinds = KindsOf(loaded);
    // The marker is looked up, so the test does not depend on where exactly the import places it.
    const size_t at = kinds.find('M');
    ASSERT_NE(at, std::string::npos);
    const FieldData* record = RecordAt(loaded, {0, static_cast<int32_t>(at)});
    ASSERT_TRUE(record && record->GetName());
    EXPECT_EQ(CGlbChar::GlbStrToWStr(*record->GetName()), fits);
}

} // namespace
