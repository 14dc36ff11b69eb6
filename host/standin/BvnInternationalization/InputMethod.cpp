// The input method of the editing window, which records what it is told.

#include <BvnInternationalization/InputMethod.h>
#include <BvnInternationalization/Keyboard.h>
#include <Windows/InputMethod.h>

#include <control/InputMethod.h>

#include <mutex>

/// The one context there is, for any window.
struct InputContextObject
{
};

namespace {

// Its address is the handle given out for any window, so a handle cannot tell one window from
// another.
constinit InputContextObject g_context;

// Guards g_record. Record, the getter and the reset take it.
std::mutex g_mutex;
HostControl::InputMethodRecord g_record;

// Runs the change while the lock is held. The change must not call Record or GetInputMethodRecord
// itself, since std::mutex is not recursive and the thread would block on itself.
template <typename Change>
void Record(Change change)
{
    const std::lock_guard lock(g_mutex);
    change(g_record);
}

} // namespace

HIMC ImmGetContext(HWND window)
{
    if (!window)
        return nullptr;
    Record([](HostControl::InputMethodRecord& record) { ++record.openContexts; });
    return &g_context;
}

// Takes back one count made by ImmGetContext. Two gets and one release leave the count one higher
// than before.
bool ImmReleaseContext(HWND window, HIMC context)
{
    if (!window || !context)
        return false;
    Record([](HostControl::InputMethodRecord& record) { --record.openContexts; });
    return true;
}

bool ImmNotifyIME(HIMC context, DWORD action, DWORD index, DWORD value)
{
    if (!context)
        return false;
    Record([&](HostControl::InputMethodRecord& record) { record.notifications.push_back({action, index, value}); });
    return true;
}

// Unlike its neighbours this leaves the record alone: the open status belongs to the user's
// settings, where BavGetIMEOpenStatus reads it and ResetInputMethod does not clear it.
void GAPISetFarEastIMEOpenStatus(bool open)
{
    BavSetIMEOpenStatus(open);
}

void BavSetIMEFontSize(int32_t size)
{
    Record([&](HostControl::InputMethodRecord& record) { record.fontSize = size; });
}

void BavIMESetFontFaceName(std::u16string_view face)
{
    Record([&](HostControl::InputMethodRecord& record) { record.face = std::u16string(face); });
}

void BavSetFontToVertical(bool verticalText, bool verticalFont)
{
    // Both flags change under one lock, so a copied record never pairs a new one with an old one.
    Record([&](HostControl::InputMethodRecord& record) {
        record.verticalText = verticalText;
        record.verticalFont = verticalFont;
    });
}

void GAPISetFarEastIMECompositionWindow(POINT point)
{
    Record([&](HostControl::InputMethodRecord& record) { record.compositionWindow = point; });
}

void GAPISetFarEastIMECandidateWindowPos(POINT point)
{
    Record([&](HostControl::InputMethodRecord& record) { record.candidateWindow = point; });
}

HostControl::InputMethodRecord HostControl::GetInputMethodRecord()
{
    const std::lock_guard lock(g_mutex);
    return g_record;
}

// Also restarts the count of open contexts, so one still held across the reset is later released
// against the fresh count.
void HostControl::ResetInputMethod()
{
    const std::lock_guard lock(g_mutex);
    g_record = {};
}
