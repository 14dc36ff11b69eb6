#pragma once

#include <QmkTxt/OnscreenEditing.h>
#include <Windows/Types.h>
#include <control/DeviceContexts.h>

#include <memory>
#include <string_view>

#include "support/EditingHost.h"

class TextImp;

// Editing on screen, as a host does it: its window's messages handed to the engine one at a time.

namespace fuzzing {

/// An edit of the text on screen, from its end, with local undo on; it ends when this goes.
class EditSession
{
public:
    explicit EditSession(TextImp& text);
    EditSession(const EditSession&) = delete;
    EditSession& operator=(const EditSession&) = delete;
    ~EditSession();

    bool Active() const { return m_state != nullptr; }
    uint32_t Send(uint32_t message, WPARAM wParam, LPARAM lParam);
    void Type(std::u16string_view chars);

private:
    EditingHost m_host;
    HostControl::PageBitmap m_page;
    TXT_OnscreenEditRecord m_record;
    TXT_OnscreenEditStateData* m_state = nullptr;
};

} // namespace fuzzing
