#include <BvnCharacter/GlbChar.h>
#include <QmkTxt/EditingUnits.h>

#include "chars/CharacterArray.h"
#include "clipboard/ImportImp.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "language/TypeAssistMode.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <string_view>

namespace {

/// Narrow text is read in the system's code page.
constexpr uint32_t kSystemCodePage = 0;

size_t FromSystemCodePage(CGlbChar& ch, std::string_view bytes)
{
    return ch.SetFromMultiByte(bytes, kSystemCodePage);
}

size_t FromUtf16(CGlbChar& ch, std::u16string_view units)
{
    return ch.SetFromUnicode(units);
}

} // namespace

/// Text whose characters are converted one by one, each conversion telling how many units it used.
template <typename Unit, typename Convert>
class ImportImp::ConvertingBuffer : public ImportImp::ImprtPlnTxtCharBuff
{
public:
    ConvertingBuffer(const Unit* text, Convert convert) : m_rest(text), m_convert(convert) {}

    void Fill() override
    {
        count = 0;
        while (count < kSize && !m_rest.empty()) {
            const size_t used = m_convert(buffer[static_cast<size_t>(count)], m_rest);
            if (used == 0)
                break;
            m_rest.remove_prefix(std::min(used, m_rest.size()));
            ++count;
        }
    }

private:
    std::basic_string_view<Unit> m_rest;
    Convert m_convert;
};

/// Narrow text in the system's code page.
class ImportImp::ImprtPlnTxtCharBuffFromANSI final : public ConvertingBuffer<char, decltype(&FromSystemCodePage)>
{
public:
    explicit ImprtPlnTxtCharBuffFromANSI(const char* text) : ConvertingBuffer(text, &FromSystemCodePage) {}
};

/// UTF-16 text; a surrogate pair becomes one character.
class ImportImp::ImprtPlnTxtCharBuffFromUNICODE final : public ConvertingBuffer<char16_t, decltype(&FromUtf16)>
{
public:
    explicit ImprtPlnTxtCharBuffFromUNICODE(const char16_t* text) : ConvertingBuffer(text, &FromUtf16) {}
};

/// Text that is already in host characters.
class ImportImp::ImprtPlnTxtCharBuffFromGLBSTR final : public ImportImp::ImprtPlnTxtCharBuff
{
public:
    explicit ImprtPlnTxtCharBuffFromGLBSTR(const CGlbChar* text) : m_next(text) {}

    void Fill() override
    {
        count = 0;
        while (count < kSize && !m_next[count].IsNull())
            ++count;
        CGlbChar::buffcpy(buffer.data(), m_next, static_cast<size_t>(count));
        m_next += count;
    }

private:
    const CGlbChar* m_next;
};

namespace {

/// Runs one import, answering 0 for anything thrown (an allocation above all).
template <typename Buffer, typename Source, typename Import>
int ImportFrom(const Source* text, Import&& import)
{
    if (text == nullptr)
        return 0;
    try {
        auto buffer = std::make_unique<Buffer>(text);
        return import(*buffer);
    } catch (...) {
        return 0;
    }
}

} // namespace

int ImportImp::ImportTXT(const CGlbChar* text, const CGlbLang& language)
{
    return ImportFrom<ImprtPlnTxtCharBuffFromGLBSTR>(
        text, [&](ImprtPlnTxtCharBuff& buffer) { return ImportPlainTXT(buffer, language); });
}

int ImportImp::ImportTXT(const char16_t* text, const CGlbLang& language)
{
    return ImportFrom<ImprtPlnTxtCharBuffFromUNICODE>(
        text, [&](ImprtPlnTxtCharBuff& buffer) { return ImportPlainTXT(buffer, language); });
}

int ImportImp::ImportTXT(const char* text, const CGlbLang& language)
{
    return ImportFrom<ImprtPlnTxtCharBuffFromANSI>(
        text, [&](ImprtPlnTxtCharBuff& buffer) { return ImportPlainTXT(buffer, language); });
}

namespace {

/// Where a plain-text import stands between one character and the next.
struct PlainImport
{
    TextImp& text;
    const InsertCharOptions& options;
    EntryReuse& entries;
    bool artistic = false;
    /// Artistic text takes no leading returns, which no line may begin with.
    bool droppingLeadingReturns = false;
    /// The paragraph is full: the rest of it is dropped, up to the next break.
    bool skippingParagraph = false;
    bool failed = false;

    /// Takes one character; false gives up the rest of the buffer, and the next one goes on.
    bool Take(CGlbChar ch)
    {
        if (ch == LINEFEED)
            return true;
        const bool paragraphBreak = ch == CRETURN || ch == NEWPARAG;
        if (!artistic && paragraphBreak)
            return BreakParagraph();
        if (skippingParagraph || (droppingLeadingReturns && ch == CRETURN))
            return true;
        const TXT_RESULT result = text.InsertChar(InsertCharType::Plain, ch, nullptr, options);
        if (result == TXT_RESULT::Done) {
            droppingLeadingReturns = false;
        } else if (result == TXT_RESULT::Failed) {
            failed = true;
            return false;
        } else if (result == TXT_RESULT::NothingDone) {
            skippingParagraph = true;
        }
        return true;
    }

    bool BreakParagraph()
    {
        entries.Forget();
        if (text.BreakParagraphAtCaret(nullptr, true) == TXT_RESULT::Failed) {
            failed = true;
            return false;
        }
        skippingParagraph = false;
        return true;
    }
};

} // namespace

int ImportImp::ImportPlainTXT(ImprtPlnTxtCharBuff& source, const CGlbLang& language)
{
    TextImp& text = m_text;
    STREAMINFO& stream = text.GetStreamInfo();

    stream.MarkChanged();
    const bool typeAssistWasOn = text.EnableTypeAssist(false);

    const bool startedEdit = text.GetEditMode() == EditMode::None;
    if (startedEdit) {
        text.BeginEdit(EditMode::TextTool, nullptr, false);
        text.MoveCaret(nullptr, MOVEMENTTYPE::TextEnd);
    }

    // Layout waits for the end: each character only marks its line for breaking again. The characters of a paragraph
    // mostly end on the entry of the one before them, which is then found without interning their record again.
    EntryReuse entries;
    const InsertCharOptions options{
        .language = language, .languageSwitch = true, .formatNow = false, .entryReuse = &entries};
    PlainImport import{.text = text, .options = options, .entries = entries, .artistic = text.IsArtisticText()};
    // Leading returns are dropped only at the very start of the text. Where the import goes is known once the caret
    // is placed: appended to a text, they are kept.
    const QmkTxt::CharRange selection = text.GetSelectionRange();
    import.droppingLeadingReturns = import.artistic && selection.start.paragraph == 0 && selection.start.character == 0;

    for (source.Fill(); source.count > 0; source.Fill()) {
        for (int32_t i = 0; i < source.count; ++i) {
            if (!import.Take(source.buffer[static_cast<size_t>(i)]))
                break;
        }
    }

    if (startedEdit)
        text.EndEdit(nullptr, nullptr, false);
    text.EnableTypeAssist(typeAssistWasOn);
    text.DoTypeAssist(1, TypeAssistMode::UpToPosition);
    return import.failed ? 0 : 1;
}
