#pragma once

// What the on-screen editor's message handlers share: how an operation's result becomes event flags and the redraw
// byte that the host reads.

#include <BvnCharacter/GlbLang.h>
#include <BvnInternationalization/Keyboard.h>
#include <QmkTxt/EditingBitmap.h>
#include <QmkTxt/OnscreenEditing.h>
#include <QmkTxt/Results.h>

#include <cstdint>
#include <limits>

class TextImp;
struct __DVXDC;

namespace OnscreenEvents {

inline constexpr uint32_t kHandled = OnscreenMessageResult::Handled;
inline constexpr uint32_t kNotHandled = OnscreenMessageResult::NotHandled;

inline constexpr LANGID kUSEnglish = 0x0409;
inline constexpr CGlbLang kJapanese{"JPN"};

inline CGlbLang KeyboardLanguage()
{
    return WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage();
}

inline CGlbLang LanguageOf(LANGID id)
{
    return CGlbLang().SetFromWinLangID(id);
}

/// The East-Asian input method turns what is typed into the keyboard's own script, rather than passing letters
/// through.
inline bool ConvertsToNativeScript()
{
    constexpr uint32_t kNativeConversion = IME_CMODE_NATIVE | IME_CMODE_FULLSHAPE;
    return (GAPIGetIMEConversionStatus().conversion & kNativeConversion) != 0;
}

/// What is typed on an East-Asian keyboard comes out in its own script, not as English: its input method converts,
/// or the keyboard is Japanese, which always writes its own script.
inline bool WritesOwnScript(CGlbLang keyboard)
{
    return ConvertsToNativeScript() || keyboard == kJapanese;
}

/// Has what is typed next take the language, when the text accepts it; the host then refreshes its status.
uint32_t TakeInsertLanguage(TextImp& text, CGlbLang language);

/// The results after which the host redraws: Done, CaretOutOfView, Interrupted and MoreFollows.
inline constexpr uint32_t kRedrawResults = 1u << static_cast<int>(TXT_RESULT::Done) |
                                           1u << static_cast<int>(TXT_RESULT::CaretOutOfView) |
                                           1u << static_cast<int>(TXT_RESULT::Interrupted) |
                                           1u << static_cast<int>(TXT_RESULT::MoreFollows);

constexpr bool NeedsRedraw(TXT_RESULT result)
{
    const auto value = static_cast<uint32_t>(result);
    return value < std::numeric_limits<decltype(kRedrawResults)>::digits && (kRedrawResults >> value & 1) != 0;
}

/// Tells the host through its redraw byte, when it gave one, whether the result wants the screen drawn again.
inline void ReportRedraw(uint8_t* redraw, TXT_RESULT result)
{
    if (redraw)
        *redraw = NeedsRedraw(result) ? 1 : 0;
}

/// A failure is reported as such; anything else has the host refresh its status, and scroll to the caret where the
/// operation says that it left the view.
constexpr uint32_t FlagsOf(TXT_RESULT result)
{
    if (result == TXT_RESULT::Failed)
        return OnscreenEventFlags::Failed;
    uint32_t flags = OnscreenEventFlags::RefreshStatus;
    if (result == TXT_RESULT::CaretOutOfView)
        flags |= OnscreenEventFlags::CaretOutOfView;
    return flags;
}

/// For the caret and selection calls that answer 0 for a failure.
constexpr uint32_t FlagsOfSuccess(int succeeded)
{
    return succeeded ? 0 : OnscreenEventFlags::Failed;
}

/// One editing event: while it lives the text draws on the off-screen bitmap of the event, whose device context is
/// the editing context, and knows that context as the event's.
class EditingEvent
{
public:
    /// Without a window device context nothing is drawn.
    EditingEvent(TextImp& text, __DVXDC* windowDC, bool solidMode);
    EditingEvent(const EditingEvent&) = delete;
    EditingEvent& operator=(const EditingEvent&) = delete;
    ~EditingEvent();

    /// The editing context; null without a window device context.
    __DVXDC* DC() const { return m_bitmap.GetDvxDC(); }
    __DVXDC* WindowDC() const { return m_windowDC; }
    /// In solid mode, paints the background of the whole bitmap and all frames of the text over it.
    void RedrawInSolidMode();

private:
    TextImp& m_text;
    __DVXDC* m_windowDC;
    bool m_solidMode;
    TXT_DCAndSolidRenderingModeBitmap m_bitmap;
};

/// Brings the caret and the state flags of the record up to date.
void RefreshRecord(TXT_OnscreenEditRecord& record, TextImp& text);
bool IsTextDirty(const TXT_OnscreenEditRecord& record, const TextImp& text);

} // namespace OnscreenEvents
