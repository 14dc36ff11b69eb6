// Putting fields into the text, showing their records as member characters, and asking what fields there are.

#include <QmkTxt/Attributes.h>
#include <QmkTxt/EditMode.h>

#include "clipboard/FieldImp.h"
#include "clipboard/FieldMarkers.h"
#include "core/CharConstants.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"

namespace {

using QmkTxt::CharIndex;
using QmkTxt::CharRange;

/// The "<" and the ">" around a name that a field shows in place of a value.
constexpr size_t kFrameMarks = 2;

/// What the field shows: its value, else its name between "<" and ">", else nothing.
struct ShownText
{
    GlbString chars;
    bool framed = false;

    bool IsEmpty() const { return chars.empty() && !framed; }
};

ShownText ShownTextOf(const FieldData& field)
{
    if (field.GetValue())
        return {.chars = *field.GetValue()};
    if (field.GetName())
        return {.chars = *field.GetName(), .framed = true};
    return {};
}

/// A character went in; a key press that interrupted the layout after it does not undo that.
bool Inserted(TXT_RESULT result)
{
    return result == TXT_RESULT::Done || result == TXT_RESULT::CaretOutOfView || result == TXT_RESULT::Interrupted;
}

/// An edit session for the rebuilding of one field, where the text is in none. Insert attributes left from before
/// would colour the members.
class MemberSession
{
public:
    explicit MemberSession(TextImp& text) : m_text(text)
    {
        if (text.GetEditMode() != EditMode::None)
            return;
        m_began = text.BeginEdit(EditMode::Uniform, nullptr, false);
        m_failed = !m_began;
        if (m_began)
            text.DiscardInsertAttributes();
    }
    MemberSession(const MemberSession&) = delete;
    MemberSession& operator=(const MemberSession&) = delete;
    ~MemberSession()
    {
        if (m_began)
            m_text.EndEdit(nullptr, nullptr, false);
    }

    bool Failed() const { return m_failed; }

private:
    TextImp& m_text;
    bool m_began = false;
    bool m_failed = false;
};

/// Member characters go in at the caret one by one; only the last one is laid out at once and drawn, so the line is
/// drawn once.
class MemberWriter
{
public:
    MemberWriter(TextImp& text, __DVXDC* dc, size_t total, bool layOutLast)
        : m_text(text), m_dc(dc), m_left(total), m_layOutLast(layOutLast)
    {}

    /// False when the character did not go in.
    bool Put(CGlbChar ch)
    {
        const bool last = --m_left == 0;
        const bool layOut = last && m_layOutLast;
        const TXT_RESULT result = m_text.InsertChar(InsertCharType::FieldMember, ch, layOut ? m_dc : nullptr,
                                                    {.languageSwitch = true, .formatNow = layOut});
        if (!Inserted(result))
            return false;
        ++m_added;
        return true;
    }

    int32_t Added() const { return m_added; }

private:
    TextImp& m_text;
    __DVXDC* m_dc;
    size_t m_left;
    bool m_layOutLast;
    int32_t m_added = 0;
};

/// Whether the record of a style entry that some character uses passes the test. An entry that no character uses
/// any more is no field.
template <typename Test>
bool AnyFieldInUse(const TextImp& text, Test test)
{
    for (int32_t p = 0; p < text.NumParagraphs(); ++p) {
        const CHARACTERARRAY& characters = text._Paragraph(p).Characters();
        for (int32_t i = CHARACTERARRAY::kBaseEntry + 1; i < characters.GetCharInfoCount(); ++i) {
            const CHARINFO& entry = characters.GetCharInfo(i);
            if (characters.HasCharactersOn(i) && entry.UseFieldData() && entry.GetFieldData() &&
                test(*entry.GetFieldData()))
                return true;
        }
    }
    return false;
}

} // namespace

TXT_RESULT FieldImp::Insert(FieldTypes type, __DVXDC* dc)
{
    if (type == FieldTypes::Custom)
        return TXT_RESULT::Failed;
    return GenericInsert(dc, type, nullptr, nullptr);
}

TXT_RESULT FieldImp::InsertAndSubstitute(FieldTypes type, const CGlbChar* value)
{
    static const CGlbChar kNoName[] = {CGlbChar()};
    return GenericInsert(nullptr, type, kNoName, value);
}

TXT_RESULT FieldImp::InsertCustom(const CGlbChar* name, __DVXDC* dc)
{
    return GenericInsert(dc, FieldTypes::Custom, name, nullptr);
}

TXT_RESULT FieldImp::GenericInsert(__DVXDC* dc, FieldTypes type, const CGlbChar* name, const CGlbChar* value)
{
    if (type == FieldTypes::Custom && IsEmptyText(name))
        return TXT_RESULT::Failed;
    // A name that no stream can hold would make the whole text unsaveable.
    if (name && FieldData::StorableName(CGlbChar::View(name)).size() != CGlbChar::strlen(name))
        return TXT_RESULT::Failed;
    if (m_text.GetEditMode() == EditMode::None)
        return TXT_RESULT::Failed;

    FieldData field(type, name);
    if (!field.IsValid())
        return TXT_RESULT::Failed;
    if (value)
        field.SetValue(value);
    TXT_Attributes attributes;
    attributes.SetFieldData(&field);
    attributes.SetUseFieldData(true);

    const TXT_RESULT inserted = m_text.InsertChar(InsertCharType::FieldMarker, TXTCHAR_NONBREAKSPACE, dc,
                                                  {.attributes = &attributes, .languageSwitch = true});
    // A full paragraph refuses the marker; the character before the caret may then be another field's.
    if (!Inserted(inserted))
        return inserted;
    const CharIndex after = Stream().selection.GetSelectionStart();
    return InsertMemberChars(dc, after.paragraph, after.character - 1, nullptr);
}

TXT_RESULT FieldImp::InsertMemberChars(__DVXDC* dc, int32_t paragraph, int32_t marker, int32_t* count)
{
    return RebuildMembers(dc, paragraph, marker, count, Layout::Now);
}

TXT_RESULT FieldImp::RebuildMembers(__DVXDC* dc, int32_t paragraphIndex, int32_t marker, int32_t* count,
                                    Layout layout)
{
    if (paragraphIndex < 0 || paragraphIndex >= m_text.NumParagraphs())
        return TXT_RESULT::Failed;
    const PARAGRAPH& paragraph = m_text._Paragraph(paragraphIndex);
    const FieldData* field = FieldRecordAt(paragraph, marker);
    if (!field)
        return TXT_RESULT::Failed;
    const ShownText shown = ShownTextOf(*field);

    const MemberSession session(m_text);
    if (session.Failed())
        return TXT_RESULT::Failed;

    SELECTION& selection = Stream().selection;
    const CharIndex first(paragraphIndex, marker + 1);
    selection.SetSelection(first);
    selection.SetSelectedNext(false);
    const int32_t oldMembers = EndOfMembers(paragraph, first.character) - first.character;
    if (oldMembers > 0) {
        selection.SetSelection(CharRange(first, CharIndex(paragraphIndex, first.character + oldMembers)));
        if (shown.IsEmpty())
            m_text.DeleteChars(nullptr, DELETIONTYPE::SelectionOnly);
        if (count)
            *count -= oldMembers;
    }

    const size_t total = shown.chars.size() + (shown.framed ? kFrameMarks : 0);
    MemberWriter writer(m_text, dc, total, layout == Layout::Now);
    bool complete = !shown.framed || writer.Put(TXTCHAR_LESSTHAN);
    for (size_t i = 0; complete && i < shown.chars.size(); ++i) {
        const bool assistWasOn = m_text.EnableTypeAssist(false);
        complete = writer.Put(shown.chars[i]);
        m_text.EnableTypeAssist(assistWasOn);
    }
    if (complete && shown.framed)
        writer.Put(TXTCHAR_GREATERTHAN);
    if (count)
        *count += writer.Added();
    return TXT_RESULT::Done;
}

int FieldImp::HasField(FieldTypes type) const
{
    return AnyFieldInUse(m_text, [&](const FieldData& field) { return field.GetType() == type; }) ? 1 : 0;
}

int FieldImp::HasField() const
{
    return AnyFieldInUse(m_text, [](const FieldData&) { return true; }) ? 1 : 0;
}

int FieldImp::HasCustomField(const CGlbChar* name) const
{
    if (IsEmptyText(name))
        return 0;
    const GlbStringView wanted = CGlbChar::View(name);
    return AnyFieldInUse(m_text,
                         [&](const FieldData& field) {
                             return field.GetType() == FieldTypes::Custom && field.GetName() &&
                                    CGlbChar::strcmp(*field.GetName(), wanted) == 0;
                         })
               ? 1
               : 0;
}

bool FieldImp::IsFieldMember(const CharIndex& position) const
{
    // Validation lets an empty paragraph's character -1 pass, which names no character.
    return m_text.IsValid(position, false) && position.paragraph >= 0 &&
           m_text._Paragraph(position.paragraph).HasCharacter(position.character) &&
           m_text._Character(position).IsFieldCharacter();
}

CharIndex FieldImp::GetFieldMarkerIndexForMemberChar(CharIndex position) const
{
    if (!IsFieldMember(position))
        return {QmkTxt::kNoIndex, QmkTxt::kNoIndex};
    const PARAGRAPH& paragraph = m_text._Paragraph(position.paragraph);
    while (position.character > 0 && IsMemberAt(paragraph, position.character))
        --position.character;
    return position;
}

const CHARACTER* FieldImp::GetFieldMarkerForMemberChar(const CharIndex& position) const
{
    const CharIndex marker = GetFieldMarkerIndexForMemberChar(position);
    return marker.IsInvalid() ? nullptr : &m_text._Character(marker);
}
