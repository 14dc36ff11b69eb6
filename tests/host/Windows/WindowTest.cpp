#include <BvnInternationalization/InputMethod.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnTransient/CaretManager.h>
#include <BvnUtils/System.h>
#include <Framework/KeyContext.h>
#include <Windows/InputMethod.h>
#include <Windows/Messages.h>
#include <Windows/VirtualKeys.h>
#include <control/Caret.h>
#include <control/InputMethod.h>
#include <control/UserSettings.h>
#include <control/Window.h>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace {

class EditingWindow : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        HostControl::ResetWindow();
        HostControl::ResetInputMethod();
        HostControl::ResetCaretManager();
    }
};

std::vector<UINT> QueuedNumbers()
{
    // Lists the message numbers in queue order without taking anything out, so tests can check
    // what a peek left behind.
    std::vector<UINT> numbers;
    for (const MSG& message : HostControl::QueuedMessages())
        numbers.push_back(message.message);
    return numbers;
}

} // namespace

TEST_F(EditingWindow, PeekingFindsTheOldestMatchAndTakesItOnlyWhenAskedTo)
{
    // An invented handle is enough, since it is only compared and no window has to exist behind
    // it.
    const HWND other = reinterpret_cast<HWND>(0x10);
    HostControl::PostChar(u'a');
    HostControl::PostMessage({.hwnd = other, .message = WM_KEYDOWN, .wParam = VK_LEFT});
    HostControl::PostKeyDown(VK_SHIFT);

    MSG found;
    // A null window accepts messages for any window, and the equal bounds let through key-downs
    // only. The search therefore skips the older character and finds VK_LEFT.
    ASSERT_TRUE(PeekMessageW(&found, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE | PM_NOYIELD));
    EXPECT_EQ(found.wParam, VK_LEFT);
    EXPECT_EQ(QueuedNumbers(), (std::vector<UINT>{WM_CHAR, WM_KEYDOWN, WM_KEYDOWN}));

    // The window's own key-down passes over the other window's.
    const HWND none = reinterpret_cast<HWND>(0x20);
    // Bounds of 0 and 0 mean no filter by number, so only the window handle can rule the messages
    // out.
    EXPECT_FALSE(PeekMessageW(&found, none, 0, 0, PM_REMOVE));
    // This removes VK_LEFT, which is why the next peek with the same filter finds VK_SHIFT.
    ASSERT_TRUE(PeekMessageW(&found, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
    EXPECT_EQ(found.hwnd, other);
    ASSERT_TRUE(PeekMessageW(&found, nullptr, WM_KEYDOWN, WM_KEYDOWN, PM_NOREMOVE));
    EXPECT_EQ(found.wParam, VK_SHIFT);
    EXPECT_EQ(QueuedNumbers(), (std::vector<UINT>{WM_CHAR, WM_KEYDOWN}));

    // Taking a message without a filter gives the oldest one, the character that the key-down
    // peeks passed over.
    const std::optional<MSG> next = HostControl::TakeMessage();
    ASSERT_TRUE(next);
    EXPECT_EQ(next->message, WM_CHAR);
    EXPECT_EQ(next->wParam, u'a');
    EXPECT_FALSE(PeekMessageW(&found, nullptr, WM_CHAR, WM_CHAR, PM_NOREMOVE));
}

TEST_F(EditingWindow, EachThreadHasAQueueOfItsOwn)
{
    HostControl::PostKeyDown(VK_RIGHT);
    bool seenElsewhere = true;
    // The flag starts as true so that only the thread's own peek can clear it, and the join makes
    // its result visible before the check. The message pointer may be null when only the answer
    // matters.
    std::thread([&] { seenElsewhere = PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE); }).join();
    EXPECT_FALSE(seenElsewhere);
    EXPECT_TRUE(PeekMessageW(nullptr, nullptr, 0, 0, PM_NOREMOVE));
}

TEST_F(EditingWindow, MousePointsAreTwoSignedHalves)
{
    const POINT point{-3, 700};
    EXPECT_EQ(PointOfLParam(LParamOfPoint(point)), point);
    // The low half is x and the high half is y, each read as a signed 16-bit number: 0x0001 gives
    // 1 and 0xFFFF gives -1.
    EXPECT_EQ(PointOfLParam(0xFFFF0001), (POINT{1, -1}));
}

TEST_F(EditingWindow, KeysAreDownOnlyWhileHeld)
{
    const Framework::UI::IKeyContext& keys = GetKeyContext();
    EXPECT_EQ(keys.GetKeyState(VK_SHIFT), 0);
    {
        // The keys are held until the end of this block, and VK_MENU shows that holding two does
        // not press others.
        HostControl::ScopedKeys held({VK_SHIFT, VK_CONTROL});
        EXPECT_EQ(keys.GetKeyState(VK_SHIFT), Framework::UI::IKeyContext::kDown);
        EXPECT_TRUE(keys.IsKeyDown(VK_CONTROL));
        EXPECT_FALSE(keys.IsKeyDown(VK_MENU));
    }
    EXPECT_FALSE(keys.IsKeyDown(VK_SHIFT));
    // Key codes outside the range of virtual keys count as not pressed.
    EXPECT_EQ(keys.GetKeyState(0x1000), 0);
}

TEST_F(EditingWindow, TheClockRunsUntilSetThenMovesOnlyWhenAdvanced)
{
    // A running clock tells the time of day, long after the start of its count.
    constexpr int64_t kYear2000 = 125911584000000000;
    EXPECT_GT(BvnUtils::System::GetCurrentTicks(), kYear2000);
    EXPECT_EQ(BvnUtils::System::GetDoubleClickTime(), 500u);

    HostControl::SetClock(1000);
    EXPECT_EQ(BvnUtils::System::GetCurrentTicks(), 1000);
    // A tick is 100 nanoseconds, so 300 milliseconds add 3000000 ticks to the 1000 set above.
    HostControl::AdvanceClock(300 * HostControl::kTicksPerMillisecond);
    EXPECT_EQ(BvnUtils::System::GetCurrentTicks(), 1000 + 3000000);
    HostControl::SetDoubleClickTime(250);
    EXPECT_EQ(BvnUtils::System::GetDoubleClickTime(), 250u);

    HostControl::RunClock();
    const int64_t resumed = BvnUtils::System::GetCurrentTicks();
    // The clock goes on from where it was set, not from the time of day. The upper bound allows
    // 600 seconds, so a slow machine does not fail the test.
    EXPECT_GE(resumed, 3001000);
    EXPECT_LT(resumed, 3001000 + 600 * 10000000LL);
}

TEST_F(EditingWindow, CompletingACompositionGoesThroughTheFocusedWindowsContext)
{
    const HWND focus = GetFocus();
    ASSERT_EQ(focus, HostControl::EditingWindow());
    const HIMC context = ImmGetContext(focus);
    ASSERT_NE(context, nullptr);
    // Each context obtained must be released; the count goes from 1 back to 0 only through
    // ImmReleaseContext.
    EXPECT_EQ(HostControl::GetInputMethodRecord().openContexts, 1);
    EXPECT_TRUE(ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
    EXPECT_TRUE(ImmReleaseContext(focus, context));

    // The record is copied after the release, so one copy shows both the notification and the
    // closed context.
    const HostControl::InputMethodRecord record = HostControl::GetInputMethodRecord();
    EXPECT_EQ(record.notifications, (std::vector<HostControl::ImeNotification>{{NI_COMPOSITIONSTR, CPS_COMPLETE, 0}}));
    EXPECT_EQ(record.openContexts, 0);

    // Without the focus there is no context to complete anything through.
    HostControl::SetFocusWindow(nullptr);
    EXPECT_EQ(ImmGetContext(GetFocus()), nullptr);
    EXPECT_FALSE(ImmNotifyIME(nullptr, NI_COMPOSITIONSTR, CPS_COMPLETE, 0));
}

TEST_F(EditingWindow, TheInputMethodKeepsWhereAndHowItComposes)
{
    const HostControl::ScopedUserSettings settings(CGlbLang("JPN"));
    GAPISetFarEastIMEOpenStatus(true);
    EXPECT_TRUE(BavGetIMEOpenStatus());
    BavSetIMEFontSize(17);
    BavIMESetFontFaceName(u"Noto Sans CJK JP");
    // The two flags differ on purpose, so that mixing up vertical text and vertical font would
    // show. The window positions below differ in y for the same reason.
    BavSetFontToVertical(true, false);
    GAPISetFarEastIMECompositionWindow({40, 12});
    GAPISetFarEastIMECandidateWindowPos({40, 28});

    const HostControl::InputMethodRecord record = HostControl::GetInputMethodRecord();
    EXPECT_EQ(record.fontSize, 17);
    EXPECT_EQ(record.face, u"Noto Sans CJK JP");
    EXPECT_EQ(record.verticalText, true);
    EXPECT_EQ(record.verticalFont, false);
    EXPECT_EQ(record.compositionWindow, (POINT{40, 12}));
    EXPECT_EQ(record.candidateWindow, (POINT{40, 28}));
}

TEST_F(EditingWindow, TheCaretManagerKnowsItsWindowAndTheEventsDeviceContext)
{
    // An invented address serves as the device context, because the test only compares the
    // pointer.
    __DVXDC* const dc = reinterpret_cast<__DVXDC*>(0x40);
    WCaretManager& carets = WCaretManager::Instance();
    carets.SetHwnd(HostControl::EditingWindow(), nullptr);
    carets.SetDVXDC(dc);
    EXPECT_EQ(HostControl::GetCaretWindow(), HostControl::EditingWindow());
    EXPECT_EQ(HostControl::GetCaretDVXDC(), dc);
    carets.ClearDVXDC();
    EXPECT_EQ(HostControl::GetCaretDVXDC(), nullptr);
    {
        // Showers nest: each one alive adds 1 to the depth, and leaving the block takes both away
        // again.
        const WCaretShower outer;
        const WCaretShower inner;
        EXPECT_EQ(HostControl::CaretShowerDepth(), 2);
    }
    EXPECT_EQ(HostControl::CaretShowerDepth(), 0);
    // The manager is a single shared instance, so its window is cleared explicitly, which also
    // checks that null is accepted.
    carets.SetHwnd(nullptr, nullptr);
    EXPECT_EQ(HostControl::GetCaretWindow(), nullptr);
}
