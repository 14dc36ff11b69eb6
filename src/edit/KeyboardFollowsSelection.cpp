// The keyboard follows the language of the text that the selection is in.

#include <BvnInternationalization/Keyboard.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/EditingEvents.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;

namespace {

constexpr CGlbLang kUSEnglish{"ENU"};
/// Passes letters through unconverted.
constexpr uint32_t kRomanMode = IME_CMODE_ROMAN;

/// The characters whose language counts: those of the selection, or the one the caret goes with. Nothing for a
/// selection that has not yet been brought back into the text.
std::optional<CharRange> LanguageRange(const TextImp& text)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    CharIndex start = selection.GetSelectionStart();
    CharIndex end = selection.GetSelectionEnd();
    if (start.paragraph < 0 || end.paragraph >= text.NumParagraphs())
        return std::nullopt;
    bool clamped = false;
    for (CharIndex* point : {&start, &end}) {
        const int32_t count = text.NumCharacters(point->paragraph);
        if (point->character >= count) {
            point->character = std::max(count - 1, 0);
            clamped = true;
        }
    }
    if (!clamped && selection.IsSelectionEmpty() && selection.IsSelectedNext() && start.character > 0) {
        --start.character;
        --end.character;
    }
    return CharRange(start, end);
}

/// An East-Asian keyboard types English unless its input method is converting, or it is Japanese.
std::optional<CGlbLang> KeyboardLanguageFor(CGlbLang language)
{
    if (!language.IsNULL())
        return language;
    const CGlbLang keyboard = WGlbKeyBoard::Instance().GetCurrentKeyBoardLanguage();
    if (keyboard.IsNULL())
        return std::nullopt;
    if (!keyboard.IsFarEast())
        return keyboard;
    const bool converting =
        BavGetIMEOpenStatus() && (OnscreenEvents::ConvertsToNativeScript() || keyboard.IsJapanese());
    return converting ? keyboard : kUSEnglish;
}

/// The language that the range's attributes have in common, or none. An empty paragraph has no characters to join:
/// its own record answers, in the language of its end where the record names none, as reading it whole would.
CGlbLang CommonLanguage(TextImp& text, const CharRange& range)
{
    const PARAGRAPH& start = text._Paragraph(range.start.paragraph);
    if (!range.AllOnePara() || !start.IsEmpty()) {
        TXT_Attributes attributes;
        text.GetTextAttributes(attributes, range);
        return attributes.UseLangID() ? attributes.GetGlbLang() : CGlbLang();
    }
    text.SelectAppropriateChars(range.start.paragraph, range, text.GetEditMode());
    const TXT_Attributes& own = start.GetAttributes();
    return own.UseLangID() ? own.GetGlbLang() : start.Characters().GetSentinel().GetGlbLang();
}

} // namespace

int TextImp::UpdateInputLanguageOnSelChange()
{
    const std::optional<CharRange> range = LanguageRange(*this);
    if (!range)
        return 0;
    CGlbLang language = CommonLanguage(*this, *range);
    if (!language.IsNULL() && language == m_stream->inputLanguage)
        return 0;
    if (language.IsNULL() || !m_stream->keyboardFollowsLanguage)
        language = m_stream->inputLanguage;

    const std::optional<CGlbLang> wanted = KeyboardLanguageFor(language);
    if (!wanted)
        return 0;
    language = *wanted;

    if (m_stream->keyboardFollowsLanguage) {
        const CGlbLang inputMethod = WGlbKeyBoard::Instance().GetCurrentIMEModeLanguage();
        if (inputMethod != language) {
            if (language.IsEnglish() && inputMethod.IsFarEast()) {
                // Typing English on an East-Asian keyboard only needs its input method to let letters through.
                if (inputMethod.IsJapanese())
                    BavSetIMEOpenStatus(false);
                else
                    GAPISetFarEastIMEConversionStatus(kRomanMode, 0);
            } else {
                ChangeInputLanguage(language);
                return 1;
            }
        }
    }
    SetLanguageOfInsertAttributes(language);
    return 1;
}
