/*
 * Runs one on-screen edit of a text: the constructor opens it on a small page bitmap, messages
 * then go through Send, and the destructor closes it if it opened.
 */
#include "support/Editing.h"

#include <Windows/Messages.h>

#include "core/TextImp.h"
#include "edit/UndoImp.h"
#include "support/Engine.h"

namespace fuzzing {

namespace {

HWND const kWindow = reinterpret_cast<HWND>(uintptr_t{0x1000});
// Four inches, which at 24 dots per inch comes to 96 dots a side.
constexpr int32_t kPageSide = 4 * 254000;
/// Coarse, to keep each message quick; the editing bitmaps are still drawn.
constexpr int32_t kDotsPerInch = 24;

} // namespace

EditSession::EditSession(TextImp& text)
    : m_host(Engine()), m_page(RECT{0, 0, kPageSide, -kPageSide}, kDotsPerInch)
{
    m_record.text = &text;
    m_record.flags = OnscreenEditFlags::NewText;
    m_record.frame = text.GetFirstFrameID();
    m_state = TXTEDT_BeginOnscreenEditing(kWindow, m_page.DC(), &m_record);
    if (m_state)
        text.ImpUndo().EnableLocalUndo(true);
}

EditSession::~EditSession()
{
    // Runs before the members are destroyed, so the page's device context still exists here.
    if (m_state)
        TXTEDT_EndOnscreenEditing(&m_state, m_page.DC());
}

uint32_t EditSession::Send(uint32_t message, WPARAM wParam, LPARAM lParam)
{
    // When the edit did not begin, messages are dropped and 0 is returned.
    if (!m_state)
        return 0;
    uint32_t flags = 0;
    uint8_t redraw = 0;
    return TXTEDT_OnscreenEditingProc(m_state, m_page.DC(), message, wParam, lParam, nullptr, &flags, &redraw);
}

void EditSession::Type(std::u16string_view chars)
{
    // A character outside the BMP goes as two messages, one for each surrogate.
    for (const char16_t unit : chars)
        Send(WM_CHAR, unit, 0);
}

} // namespace fuzzing
