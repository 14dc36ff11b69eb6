// A sequence of editing messages, as a host's editing window hands them on: typed characters, keys, mouse clicks
// and drags, input language changes, and the host's editing, clipboard and undo commands. Each message takes seven
// bytes: its kind, then two and four bytes that make its parameters.

#include <QmkTxt/EditingCommands.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include <array>

#include "core/TextImp.h"
#include "support/Editing.h"
#include "support/Engine.h"
#include "support/Target.h"

using namespace fuzzing;

namespace {

/// A long sequence repeats what a short one does, only more slowly.
constexpr size_t kMostMessages = 256;
constexpr size_t kMessageSize = 7;

struct Message
{
    uint32_t id;
    /// Whether its wParam is a key of the keyboard.
    bool key = false;
};

const std::array kMessages{
    Message{WM_CHAR},
    Message{WM_KEYDOWN, true},
    Message{WM_KEYUP, true},
    Message{WM_LBUTTONDOWN},
    Message{WM_MOUSEMOVE},
    Message{WM_LBUTTONUP},
    Message{WM_LBUTTONDBLCLK},
    Message{WM_RBUTTONDOWN},
    Message{WM_INPUTLANGCHANGE},
    Message{WM_IME_CHAR},
    Message{WM_IME_NOTIFY},
    Message{OnscreenCommands::Copy},
    Message{OnscreenCommands::Cut},
    Message{OnscreenCommands::Paste},
    Message{OnscreenCommands::HostDrop},
};

constexpr uint32_t kFirstCommand = OnscreenCommands::FirstEditingCommand;
constexpr uint32_t kCommands = OnscreenCommands::LastEditingCommand - OnscreenCommands::FirstEditingCommand + 1;

/// The keys that editing knows, and any other.
const std::array<WPARAM, 12> kKeys{VK_LEFT, VK_RIGHT, VK_UP, VK_DOWN, VK_HOME, VK_END,
                                   VK_BACK, VK_DELETE, VK_RETURN, VK_TAB, VK_SHIFT, VK_CONTROL};

void SendOne(EditSession& session, Input& message)
{
    const uint8_t kind = message.U8();
    const uint16_t word = message.U16();
    const uint32_t place = message.U32();
    if (kind >= kMessages.size() * 2) {
        session.Send(kFirstCommand + kind % kCommands, 0, 0);
        return;
    }
    const Message& chosen = kMessages[kind % kMessages.size()];
    const WPARAM wParam = chosen.key && word < kKeys.size() * 4 ? kKeys[word % kKeys.size()] : word;
    session.Send(chosen.id, wParam, static_cast<LPARAM>(place));
}

Bytes Messages(std::initializer_list<std::array<uint8_t, kMessageSize>> messages)
{
    Bytes bytes;
    for (const auto& message : messages)
        bytes.insert(bytes.end(), message.begin(), message.end());
    return bytes;
}

std::array<uint8_t, kMessageSize> Char(char16_t unit)
{
    return {0, static_cast<uint8_t>(unit), static_cast<uint8_t>(unit >> 8), 0, 0, 0, 0};
}

std::array<uint8_t, kMessageSize> Key(size_t key)
{
    return {1, static_cast<uint8_t>(key), 0, 0, 0, 0, 0};
}

std::array<uint8_t, kMessageSize> Command(uint8_t kind)
{
    return {kind, 0, 0, 0, 0, 0, 0};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Input input({data, size});
    const std::u16string_view paragraphs[] = {u"First line of text", u"second"};
    const std::unique_ptr<TextImp> text = NewText(paragraphs);
    if (!text)
        return 0;
    {
        EditSession session(*text);
        for (size_t sent = 0; session.Active() && input.Left() >= kMessageSize && sent < kMostMessages; ++sent) {
            Input message(input.Take(kMessageSize));
            SendOne(session, message);
        }
    }
    FormatDrawAndSave(*text);
    return 0;
}

std::vector<Bytes> FuzzSeeds()
{
    const uint8_t copy = 11, cut = 12, paste = 13;
    const uint8_t firstCommand = 2 * kMessages.size();
    return {
        Messages({Char(u'H'), Char(u'i'), Char(u' '), Char(u'"'), Char(u'x'), Char(u'"'), Char(u'\r'),
                  Char(u't'), Char(u'e'), Char(u'h'), Char(u' ')}),
        Messages({Key(4), Key(1), Key(1), Key(6), Key(7), Char(u'\t'), Key(2), Key(8)}),
        Messages({Command(static_cast<uint8_t>(firstCommand + OnscreenCommands::SelectPrevWord - kFirstCommand)),
                  Command(copy), Command(cut), Command(paste), Command(paste)}),
        Messages({{3, 1, 0, 0x10, 0, 0xF0, 0xFF}, {4, 1, 0, 0x40, 0, 0xF0, 0xFF}, {5, 0, 0, 0x40, 0, 0xF0, 0xFF},
                  {6, 1, 0, 0x20, 0, 0xE0, 0xFF}}),
    };
}
