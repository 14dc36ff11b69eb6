// Beginning and ending an on-screen edit, and the record that the host and the engine share while it lasts.

#include <BavinCmn/Doc.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnTransient/CaretManager.h>

#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/OnscreenEditing.h>

#include <memory>

#include "core/TextImp.h"
#include "edit/EditingEvents.h"
#include "edit/UndoImp.h"

namespace RecordFlag = OnscreenEditFlags;
namespace StateFlag = OnscreenStateFlags;

namespace {

/// What the start of an edit clears of the record, for the host to learn anew.
constexpr uint32_t kClearedAtStart = RecordFlag::TextChanged | RecordFlag::FirstFrameEmpty |
                                     RecordFlag::InvokeEditDialog | RecordFlag::InvokeEncodeTextDialog;

// Null for a null record, and equally for one whose text is null or is not a TextImp, so one test
// by the caller covers all three.
TextImp* TextOf(const TXT_OnscreenEditRecord* record)
{
    return record ? dynamic_cast<TextImp*>(record->text) : nullptr;
}

// A non-null answer proves state and state->record non-null, which is why callers go on to use
// *state->record without a test of their own.
TextImp* TextOf(const TXT_OnscreenEditStateData* state)
{
    return state ? TextOf(state->record) : nullptr;
}

void SetFlag(uint32_t& flags, uint32_t flag, bool set)
{
    flags = set ? flags | flag : flags & ~flag;
}

/// Whether the first frame shows nothing that leaves ink; nothing when that cannot be told.
std::optional<bool> FirstFrameIsEmpty(TextImp& text)
{
    // Without a frame or a paragraph there is no answer. RefreshRecord then leaves the flag as it
    // was, while TXTEDT_EndOnscreenEditing takes it for not empty.
    if (text.NumFrames() == 0 || text.NumParagraphs() == 0)
        return std::nullopt;
    return text.GatherStatusInfo(text.GetFirstFrameID()).printableCharacters == 0;
}

/// Local undo is off while the edit places its caret, which is no edit of the user's.
class LocalUndoPause
{
public:
    // The former setting is remembered, not assumed to be on: where local undo was already off, it
    // stays off after the pause.
    explicit LocalUndoPause(UndoImp& undo) : m_undo(undo), m_wasEnabled(undo.LocalUndoEnabled())
    {
        m_undo.EnableLocalUndo(false);
    }
    LocalUndoPause(const LocalUndoPause&) = delete;
    LocalUndoPause& operator=(const LocalUndoPause&) = delete;
    ~LocalUndoPause() { End(); }

    void End()
    {
        // The exchange lets the setting be put back just once. After an explicit End the
        // destructor finds m_paused false and leaves the undo alone.
        if (std::exchange(m_paused, false))
            m_undo.EnableLocalUndo(m_wasEnabled);
    }

private:
    UndoImp& m_undo;
    bool m_wasEnabled;
    bool m_paused = true;
};

/// Puts the caret where the record asks the edit to begin. Nothing draws outside the editing context.
OnscreenDragMode PlaceCaret(TextImp& text, __DVXDC* dc, TXT_OnscreenEditRecord& record, bool keepCaret)
{
    const int32_t frame = text.Frames().GetIndex(record.frame);
    // The second move names no frame, so the first has to bring the caret into the wanted one.
    const auto toColumnEnd = [&] {
        text.MoveCaret(dc, frame, nullptr);
        text.MoveCaret(dc, MOVEMENTTYPE::ColumnEnd);
    };

    // Tested first and left by a return, so PlaceAtPoint overrides NewText, PlaceAtIndex and a
    // caret that was to be kept.
    if (record.flags & RecordFlag::PlaceAtPoint) {
        text.MoveCaret(dc, frame, &record.caretPoint);
        QmkTxt::FrameID caretFrame{};
        text.GetCaretPosition(&caretFrame, nullptr, nullptr, false);
        if (caretFrame != record.frame)
            toColumnEnd();
        // The button that began the edit is still down: moving the mouse selects.
        return OnscreenDragMode::ByCharacter;
    }
    // NewText wins over PlaceAtIndex, and both win over keepCaret: a record with NewText and
    // KeepCaret still gets its caret at the end of the text.
    if (record.flags & RecordFlag::NewText)
        text.MoveCaret(dc, MOVEMENTTYPE::TextEnd);
    else if (record.flags & RecordFlag::PlaceAtIndex)
        text.MoveCaret(nullptr, record.paragraph, record.character);
    else if (!keepCaret)
        toColumnEnd();
    return OnscreenDragMode::None;
}

} // namespace

namespace OnscreenEvents {

EditingEvent::EditingEvent(TextImp& text, __DVXDC* windowDC, bool solidMode)
    : m_text(text), m_windowDC(windowDC), m_solidMode(solidMode),
      m_bitmap(windowDC, &text,
               solidMode ? QmkTxt::TransientBitmapDrawType::DirtyIfUsable : QmkTxt::TransientBitmapDrawType::Solid)
{
    if (m_solidMode)
        WCaretManager::Instance().SetDVXDC(windowDC);
    m_text.UpdateDvxDCForTextEditingEvent(DC(), true);
}

EditingEvent::~EditingEvent()
{
    // Pairs with the constructor's call that passed true, so an event must live for as long as
    // work on the text needs DC(). This body runs before m_bitmap is destroyed.
    m_text.UpdateDvxDCForTextEditingEvent(DC(), false);
    WCaretManager::Instance().ClearDVXDC();
}

void EditingEvent::RedrawInSolidMode()
{
    if (!m_solidMode)
        return;
    m_bitmap.RenderTextBackgroundRectDP();
    // The background went under the whole bitmap, so every frame is drawn again, not one of them.
    for (int32_t frame = 0; frame < m_text.NumFrames(); ++frame)
        m_text.RenderForEditing(DC(), m_text.GetFrameID(frame), false, std::nullopt, std::nullopt, false);
}

void RefreshRecord(TXT_OnscreenEditRecord& record, TextImp& text)
{
    // TextChanged is set here but not cleared: a change once seen stays on record until
    // TXTEDT_MarkTextDirty or the next start of an edit removes it.
    if (IsTextDirty(record, text))
        record.flags |= RecordFlag::TextChanged;
    // Each count that can be made decides, so that typing into a new text stops it from counting as empty.
    if (const std::optional<bool> empty = FirstFrameIsEmpty(text))
        SetFlag(record.flags, RecordFlag::FirstFrameEmpty, *empty);
    // While character nodes are edited, the caret fields below keep their last values; the two
    // flags above are still brought up to date.
    if (text.GetEditMode() == EditMode::CharacterNodes)
        return;
    text.GetCaretPosition(&record.paragraph, &record.character);
    text.GetCaretPosition(&record.frame, &record.column, &record.caretPoint, false);
}

bool IsTextDirty(const TXT_OnscreenEditRecord& record, const TextImp& text)
{
    return (record.flags & RecordFlag::TextChanged) || text.IsTextDirty();
}

uint32_t TakeInsertLanguage(TextImp& text, CGlbLang language)
{
    // A null language, or one the text does not take, answers 0. Otherwise the attributes are
    // marked stale, which makes TXTEDT_GetCurrentTextAttributes fetch them again.
    if (language.IsNULL() || !text.SetLanguageOfInsertAttributes(language))
        return 0;
    text.SetTextAttributesStale(true);
    return OnscreenEventFlags::RefreshStatus;
}

} // namespace OnscreenEvents

TXT_OnscreenEditStateData* TXTEDT_BeginOnscreenEditing(HWND window, __DVXDC* dc, TXT_OnscreenEditRecord* record)
{
    TextImp* text = TextOf(record);
    if (!text)
        return nullptr;
    LocalUndoPause undoPause(text->ImpUndo());

    auto state = std::make_unique<TXT_OnscreenEditStateData>();
    state->window = window;
    state->flags = StateFlag::AlwaysSet | (text->IsArtisticText() ? StateFlag::ArtisticText : 0);
    state->record = record;

    record->flags &= ~kClearedAtStart;
    // KeepCaret is good for one start. It is read before it is cleared, so the next edit with this
    // record places its caret anew unless the flag is set again.
    const bool keepCaret = (record->flags & RecordFlag::KeepCaret) != 0;
    record->flags &= ~RecordFlag::KeepCaret;

    const IBavinCmn_Doc* document = text->GetDocument();
    WCaretManager::Instance().SetHwnd(window, document ? document->GetActiveView() : nullptr);
    // A refused edit frees the state here, and undoPause restores local undo on the way out; the
    // record's flags have been cleared by then all the same.
    if (!text->BeginEdit(record->editMode, record->frame, dc, keepCaret))
        return nullptr;

    const OnscreenEvents::EditingEvent event(*text, dc, record->solidMode != 0);
    if (record->editMode != EditMode::CharacterNodes)
        state->dragMode = PlaceCaret(*text, event.DC(), *record, keepCaret);
    OnscreenEvents::RefreshRecord(*record, *text);
    undoPause.End();
    // From here the caller owns the state and gives it back through TXTEDT_EndOnscreenEditing. The
    // record is merely pointed to, so it has to outlive the state.
    return state.release();
}

TXT_OnscreenEditRecord* TXTEDT_EndOnscreenEditing(TXT_OnscreenEditStateData** statePointer, __DVXDC* dc)
{
    if (!statePointer || !*statePointer)
        return nullptr;
    // The caller's pointer is nulled first, so a second call with it returns null. The unique_ptr
    // frees the state on each way out, even when the record has no TextImp.
    const std::unique_ptr<TXT_OnscreenEditStateData> state(std::exchange(*statePointer, nullptr));
    TXT_OnscreenEditRecord* record = state->record;
    TextImp* text = TextOf(record);
    if (!text)
        return nullptr;

    OnscreenEvents::RefreshRecord(*record, *text);
    // RefreshRecord keeps the old flag when emptiness cannot be told. Here it must not survive: a
    // text left with no paragraphs is reported as not empty.
    SetFlag(record->flags, RecordFlag::FirstFrameEmpty, FirstFrameIsEmpty(*text).value_or(false));
    text->EndEdit(dc, &record->redrawArea, true);
    TXT_DCAndSolidRenderingModeBitmap::SetHideTransientBitmapsOnNextPaint(true);
    WCaretManager::Instance().SetHwnd(nullptr, nullptr);
    // Ending the edit leaves the mode, so the changed flag alone tells whether the closing type assist changed text.
    if (text->GetStreamInfo().changed)
        record->flags |= RecordFlag::TextChanged;
    return record;
}

TXT_OnscreenEditRecord* TXTEDT_GetCurrentEditStateData(TXT_OnscreenEditStateData* state)
{
    TextImp* text = TextOf(state);
    if (!text)
        return nullptr;
    OnscreenEvents::RefreshRecord(*state->record, *text);
    return state->record;
}

QmkTxt::FrameID TXTEDT_GetCurrentTextFrame(const TXT_OnscreenEditStateData* state)
{
    // Read from the record without asking the text, so it is as fresh as the last write to the
    // record.
    return state && state->record ? state->record->frame : QmkTxt::FrameID{};
}

TXT_Attributes* TXTEDT_GetCurrentTextAttributes(TXT_OnscreenEditStateData* state)
{
    TextImp* text = TextOf(state);
    if (!text)
        return nullptr;
    // The answer points into the state, so it is good until the edit ends and the state is freed.
    // The text is asked again only when its attributes are stale.
    if (text->AreTextAttributesStale())
        text->GetTextAttributes(state->attributes, true);
    return &state->attributes;
}

QmkTxt::Text* TXTEDT_GetTextStream(const TXT_OnscreenEditStateData* state)
{
    return state && state->record ? state->record->text : nullptr;
}

int TXTEDT_IsTextDirty(const TXT_OnscreenEditStateData* state)
{
    const TextImp* text = TextOf(state);
    return text && OnscreenEvents::IsTextDirty(*state->record, *text) ? 1 : 0;
}

void TXTEDT_MarkTextDirty(TXT_OnscreenEditStateData* state, bool dirty)
{
    TextImp* text = TextOf(state);
    if (!text)
        return;
    // IsTextDirty looks at this flag and at the text itself, so cleaning has to reset both;
    // marking dirty needs the flag alone.
    SetFlag(state->record->flags, RecordFlag::TextChanged, dirty);
    if (!dirty)
        text->SetTextClean();
}

namespace {

void SetRecordFlag(TXT_OnscreenEditStateData* state, uint32_t flag, bool set)
{
    if (state && state->record)
        SetFlag(state->record->flags, flag, set);
}

} // namespace

void TXTEDT_MarkForInvokeEditDialog(TXT_OnscreenEditStateData* state)
{
    SetRecordFlag(state, RecordFlag::InvokeEditDialog, true);
}

void TXTEDT_MarkForInvokeEncodeTextDialog(TXT_OnscreenEditStateData* state)
{
    SetRecordFlag(state, RecordFlag::InvokeEncodeTextDialog, true);
}

void TXTEDT_SetAppSupportsDragAndDrop(TXT_OnscreenEditStateData* state, bool supported)
{
    // This flag is not cleared when an edit begins, so it carries over to later edits with the
    // same record. It decides whether a left press on the selection can arm a drag.
    SetRecordFlag(state, RecordFlag::HostSupportsDragAndDrop, supported);
}

int TXTEDT_AreDragSelecting(const TXT_OnscreenEditStateData* state)
{
    // An edit begun with PlaceAtPoint counts as drag selecting at once, before any mouse message
    // arrives.
    return state && state->dragMode != OnscreenDragMode::None ? 1 : 0;
}

int TXTEDT_AreDragAndDropping(const TXT_OnscreenEditStateData* state)
{
    return state && (state->flags & StateFlag::DragAndDropArmed) ? 1 : 0;
}

int TXTEDT_IsNewStream(const TXT_OnscreenEditStateData* state)
{
    return state && state->record && (state->record->flags & RecordFlag::NewText) ? 1 : 0;
}

void TXTEDT_SetNewStream(TXT_OnscreenEditStateData* state, bool isNew)
{
    SetRecordFlag(state, RecordFlag::NewText, isNew);
}

int TXTEDT_GetRTLKeyboard()
{
    return WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage().IsRTL() ? 1 : 0;
}

void SetTextEditInWireFrameMode(TXT_OnscreenEditStateData* state, bool wireFrame)
{
    if (TextImp* text = TextOf(state))
        text->SetWireFrameMode(wireFrame);
}
