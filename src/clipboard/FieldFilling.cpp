// Giving fields new values, from the host or from their own records.

#include <QmkTxt/Attributes.h>
#include <QmkTxt/EditMode.h>

#include "clipboard/FieldImp.h"
#include "clipboard/FieldMarkers.h"
#include "core/TextImp.h"
#include "edit/UndoImp.h"

#include <optional>

namespace {

// A field without a name matches nothing.
bool SameName(const FieldData& field, GlbStringView name)
{
    return field.GetName() && CGlbChar::strcmp(*field.GetName(), name) == 0;
}

/// One edit session, and one layout after it, for all the fields that a fill rebuilds. Both wait for the first field
/// to rebuild, so that a fill that finds none changes nothing. A session that the text is in already stays open, and
/// the fill is one step of its undo.
class FillSession
{
public:
    FillSession(TextImp& text, __DVXDC* dc) : m_text(text), m_dc(dc) {}
    FillSession(const FillSession&) = delete;
    FillSession& operator=(const FillSession&) = delete;
    ~FillSession()
    {
        // At most one of `m_undo` and `m_began` is set, since Use either joins the open session or
        // begins its own.
        if (m_undo) {
            m_undo->End();
            // Typing after the fill is a step of its own.
            m_text.ImpUndo().ResetCombineUndos();
        }
        // Only a session begun here is ended; one that the caller opened stays open.
        if (m_began)
            m_text.EndEdit(nullptr, nullptr, false);
        // Tests `m_used` and not `m_began`: members put in during the caller's session were not
        // laid out either.
        if (m_used && m_text.NumFrames() > 0)
            m_text.FormatAndRender(m_dc, false);
    }

    /// Before a field is rebuilt. Where no session can be begun, each rebuild tries on its own.
    void Use()
    {
        if (m_used)
            return;
        // Set before the attempt, so BeginEdit is tried once per fill, and the layout in the
        // destructor runs even if it fails.
        m_used = true;
        if (m_text.GetEditMode() != EditMode::None) {
            m_undo.emplace(m_text.ImpUndo(), UndoAPI::UNDOOPERATION::Typing);
            return;
        }
        m_began = m_text.BeginEdit(EditMode::Uniform, nullptr, false);
        if (m_began)
            m_text.DiscardInsertAttributes();
    }

private:
    TextImp& m_text;
    __DVXDC* m_dc;
    std::optional<LocalUndoGroup> m_undo;
    bool m_used = false;
    bool m_began = false;
};

/// The host's placeholder text, which ends at its first zero character or at its end.
GlbString PlaceholderValue(const std::vector<CGlbChar>& text)
{
    // The result has at least its closing zero, so callers may use front() and pass data() as a
    // text. The characters a, b, zero, c give "ab" and a zero; an empty vector gives the zero
    // alone.
    GlbString value;
    for (const CGlbChar ch : text) {
        if (ch.IsNull())
            break;
        value.push_back(ch);
    }
    value.push_back(CGlbChar());
    return value;
}

} // namespace

TXT_RESULT FieldImp::LoadPlaceholderText(void* context, PlaceholderTextFunction text)
{
    if (!text)
        return TXT_RESULT::Failed;
    FillSession session(m_text, nullptr);
    for (int32_t p = 0; p < m_text.NumParagraphs(); ++p) {
        // The count is asked again at each turn because a rebuild changes it. With a marker at 4
        // and three new members at 5 to 7, the loop walks on over the members, which are no
        // markers and so have no record.
        for (int32_t i = 0; i < m_text._Paragraph(p).NumCharacters(); ++i) {
            const FieldData* field = FieldRecordAt(m_text._Paragraph(p), i);
            if (!field || field->GetType() != FieldTypes::Placeholder || !field->GetName())
                continue;
            // The record belongs to the marker's style entry, which ReplaceRecord changes, so the
            // edits go to a copy and `field` is not used after that call.
            FieldData copy(*field);
            if (!copy.IsValid())
                continue;
            GlbString name = *field->GetName();
            name.push_back(CGlbChar());
            const GlbString value = PlaceholderValue(text(context, name.data()));
            copy.SetValue(value.front().IsNull() ? nullptr : value.data());
            // Without a name the field is skipped by a later load, and if the value is empty too,
            // it shows nothing and its old members are deleted.
            copy.ClearName();
            session.Use();
            // The result is not looked at, so one field that cannot be rebuilt does not keep the
            // others from being filled.
            ReplaceRecord(nullptr, p, i, copy, Layout::Deferred);
        }
    }
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::FillData(FieldTypes type, const CGlbChar* value, __DVXDC* dc)
{
    // Custom fields are told apart by name, which this call does not take.
    if (type == FieldTypes::Custom || IsEmptyText(value))
        return TXT_RESULT::Failed;
    return GenericFillData(dc, type, value, nullptr, true, false);
}

TXT_RESULT FieldImp::FillData()
{
    // With no filter and `setValue` off, each field keeps its value and merely has its members
    // built again from its record.
    return GenericFillData(nullptr, std::nullopt, nullptr, nullptr, false, false);
}

TXT_RESULT FieldImp::FillCustomData(const std::vector<CustomValue>& values, bool makeEdit, __DVXDC* dc)
{
    if (values.empty())
        return TXT_RESULT::Done;
    return GenericFillData(dc, values, makeEdit);
}

TXT_RESULT FieldImp::FillCustomData(const CGlbChar* name, const CGlbChar* value, __DVXDC* dc)
{
    if (IsEmptyText(name) || IsEmptyText(value))
        return TXT_RESULT::Failed;
    return GenericFillData(dc, FieldTypes::Custom, value, name, true, false);
}

TXT_RESULT FieldImp::ClearCustomData(const CGlbChar* name, __DVXDC* dc)
{
    if (IsEmptyText(name))
        return TXT_RESULT::Failed;
    // Setting a null value makes the field fall back to its name, so one named City shows <City>
    // again.
    return GenericFillData(dc, FieldTypes::Custom, nullptr, name, true, false);
}

void FieldImp::FixEmptyPlaceholders()
{
    GenericFillData(nullptr, std::nullopt, nullptr, nullptr, false, true);
}

TXT_RESULT FieldImp::GenericFillData(__DVXDC* dc, std::optional<FieldTypes> filter, const CGlbChar* value,
                                     const CGlbChar* name, bool setValue, bool onlyEmpty)
{
    // Also guards the name comparison in the loop, which views `name` without a check of its own.
    if (filter == FieldTypes::Custom && IsEmptyText(name))
        return TXT_RESULT::Failed;
    FillSession session(m_text, dc);
    for (int32_t p = 0; p < m_text.NumParagraphs(); ++p) {
        for (int32_t i = 0; i < m_text._Paragraph(p).NumCharacters(); ++i) {
            const PARAGRAPH& paragraph = m_text._Paragraph(p);
            const FieldData* field = FieldRecordAt(paragraph, i);
            // A member right after the marker means that the field already shows something.
            if (!field || (onlyEmpty && IsMemberAt(paragraph, i + 1)))
                continue;
            if (filter && (field->GetType() != *filter ||
                           (*filter == FieldTypes::Custom && !SameName(*field, CGlbChar::View(name)))))
                continue;

            FieldData copy(*field);
            if (!copy.IsValid())
                return TXT_RESULT::Failed;
            if (setValue)
                copy.SetValue(IsEmptyText(value) ? nullptr : value);
            session.Use();
            // A failure ends the fill here. Fields rebuilt earlier keep their new content, and the
            // session's destructor still closes the edit and lays them out.
            if (ReplaceRecord(dc, p, i, copy, Layout::Deferred) != TXT_RESULT::Done)
                return TXT_RESULT::Failed;
        }
    }
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::GenericFillData(__DVXDC* dc, const std::vector<CustomValue>& values, bool makeEdit)
{
    FillSession session(m_text, dc);
    for (int32_t p = 0; p < m_text.NumParagraphs(); ++p) {
        for (int32_t i = 0; i < m_text._Paragraph(p).NumCharacters(); ++i) {
            const FieldData* field = FieldRecordAt(m_text._Paragraph(p), i);
            if (!field || field->GetType() != FieldTypes::Custom)
                continue;
            for (const auto& [name, value] : values) {
                // A pair that lacks a name or a value is passed over and leaves the field as it
                // is, so a later pair with the same name can still fill it.
                if (!name || !value || !name->HasText() || !value->HasText() || !SameName(*field, name->View()))
                    continue;
                FieldData copy(*field);
                if (!copy.IsValid())
                    continue;
                copy.SetValue(value->Get()->IsNull() ? nullptr : value->Get());
                // Once its type is Edit, the field is no longer found by later fills of custom
                // data.
                if (makeEdit)
                    copy.SetType(FieldTypes::Edit);
                session.Use();
                ReplaceRecord(dc, p, i, copy, Layout::Deferred);
                // The first matching pair wins: with City given as Rome and then as Oslo, the
                // field gets Rome. Going on would also compare against `field` after its record
                // was replaced.
                break;
            }
        }
    }
    return TXT_RESULT::Done;
}

TXT_RESULT FieldImp::ReplaceRecord(__DVXDC* dc, int32_t paragraph, int32_t marker, const FieldData& record,
                                   Layout layout)
{
    // The marker's old record goes with the undo of the members.
    m_text.ImpUndo().RecordParagraphsChange(UndoAPI::UNDOOPERATION::Typing, paragraph, paragraph);
    TXT_Attributes attributes;
    attributes.SetFieldData(&record);
    // FieldRecordAt returns a record only where this flag is set; without it the rebuild below
    // would find no field and fail.
    attributes.SetUseFieldData(true);
    // Touches the marker alone, whatever is selected. It has to precede RebuildMembers, which gets
    // no record passed in but reads it back from the marker.
    m_text._Paragraph(paragraph).SetCharacterAttributes(attributes, {.selected = false, .index = marker});
    return RebuildMembers(dc, paragraph, marker, nullptr, layout);
}
