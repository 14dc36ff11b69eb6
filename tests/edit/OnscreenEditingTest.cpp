#include <gmock/gmock.h>

#include <control/Caret.h>
#include <control/DeviceContexts.h>
#include <control/Window.h>

#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/EditingCommands.h>
#include <QmkTxt/OnscreenEditing.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>

#include <string_view>

#include "edit/UndoImp.h"
#include "support/TextTest.h"

namespace {

using testing::ElementsAre;
namespace Event = OnscreenEventFlags;
namespace RecordFlag = OnscreenEditFlags;

constexpr uint32_t kHandled = 2;
HWND const kWindow = reinterpret_cast<HWND>(uintptr_t{0x1000});

/// What one message did.
struct Outcome
{
    uint32_t result = 0;
    uint32_t flags = 0;
    uint8_t redraw = 0xFF;
};

class OnscreenEditing : public TextTest
{
protected:
    OnscreenEditing()
    {
        HostControl::ResetWindow();
        HostControl::ResetCaretManager();
    }

    ~OnscreenEditing() override
    {
        if (m_state)
            TXTEDT_EndOnscreenEditing(&m_state, nullptr);
        HostControl::ResetWindow();
    }

    /// A text without type assist, which would change what is typed.
    TextImp& Text(Paragraphs paragraphs)
    {
        TextImp& text = ParagraphText(paragraphs, 4 * kInch, 4 * kInch);
        text.GetSharedData().typeAssistOff = true;
        return text;
    }

    TXT_OnscreenEditStateData* Begin(TextImp& text, uint32_t flags = 0, EditMode mode = EditMode::TextTool)
    {
        m_record.text = &text;
        m_record.flags = flags;
        m_record.editMode = mode;
        m_record.frame = text.GetFirstFrameID();
        m_state = TXTEDT_BeginOnscreenEditing(kWindow, m_page.DC(), &m_record);
        return m_state;
    }

    Outcome Send(uint32_t message, WPARAM wParam = 0, LPARAM lParam = 0,
                 const TXT_OnscreenPointerRecord* pointer = nullptr)
    {
        Outcome outcome;
        outcome.result = TXTEDT_OnscreenEditingProc(m_state, m_page.DC(), message, wParam, lParam, pointer,
                                                    &outcome.flags, &outcome.redraw);
        return outcome;
    }

    void Type(std::u16string_view chars)
    {
        for (const char16_t unit : chars)
            EXPECT_EQ(Send(WM_CHAR, unit).result, kHandled) << static_cast<int>(unit);
    }

    Outcome Press(WPARAM key) { return Send(WM_KEYDOWN, key); }

    static QmkTxt::CharIndex Caret(const TextImp& text)
    {
        return text.GetStreamInfo().selection.GetMovableSelectionPoint();
    }

    HostControl::PageBitmap m_page{RECT{0, 0, 4 * kInch, -4 * kInch}, 96};
    TXT_OnscreenEditRecord m_record;
    TXT_OnscreenEditStateData* m_state = nullptr;
};

TEST_F(OnscreenEditing, ARecordWithoutATextBeginsNothing)
{
    EXPECT_EQ(TXTEDT_BeginOnscreenEditing(kWindow, nullptr, nullptr), nullptr);
    TXT_OnscreenEditRecord empty;
    EXPECT_EQ(TXTEDT_BeginOnscreenEditing(kWindow, nullptr, &empty), nullptr);

    // Without a state every call answers nothing.
    EXPECT_EQ(TXTEDT_OnscreenEditingProc(nullptr, nullptr, WM_CHAR, 'a', 0, nullptr, nullptr, nullptr), 0u);
    EXPECT_EQ(TXTEDT_GetCurrentEditStateData(nullptr), nullptr);
    EXPECT_EQ(TXTEDT_GetCurrentTextFrame(nullptr), QmkTxt::FrameID{});
    EXPECT_EQ(TXTEDT_IsNewStream(nullptr), 0);
    TXT_OnscreenEditStateData* none = nullptr;
    EXPECT_EQ(TXTEDT_EndOnscreenEditing(&none, nullptr), nullptr);
}

TEST_F(OnscreenEditing, AnEditThatCannotBeginGivesNoState)
{
    TextImp& text = Text({u"text"});
    text.BeginEdit(EditMode::Uniform, nullptr, false);
    EXPECT_EQ(Begin(text), nullptr) << "the text is edited in another mode";
    text.EndEdit(nullptr, nullptr, false);
}

} // namespace
