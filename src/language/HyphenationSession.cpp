// Asking the writing tools' hyphenator where a word may be split.

#include "language/HyphenationSession.h"

#include <algorithm>
#include <utility>

#include <BvnComponent/MessageMgr.h>
#include <BvnResources/Resources.h>

#include "language/WritingTools.h"

namespace {

using WritingTools::LanguageCode;

/// Told when a language is missing and could not be installed.
constexpr char16_t kNoHyphenationKey[] = u"5d4a7ac9-72c0-45cf-b936-0af2cb5d4dcd";

/// Where the hyphenator's entries stop besides their terminator, `WritingTools::kEndOfBreaks`.
constexpr uint16_t kLastEntryMark = 253;

/// The language of a word without one of its own: the library's current one, else the keyboard's. 0 for none.
LanguageCode FallbackLanguage()
{
    LanguageCode code = 0;
    if (WritingTools::Converter* converter = WritingToolsConverter())
        converter->GetCurrentLanguage(&code);
    return code != 0 ? code : GetKeyboardWritingToolsLanguage();
}

} // namespace

HyphenationSession::HyphenationSession()
{
    WritingToolsLanguage language;
    GetDefaultWritingToolsLanguage(language);
    m_base = language.base;
    m_code = language.code;
}

bool HyphenationSession::IsAvailable()
{
    if (!m_available)
        m_available = GetWritingToolsLoader().GetHyphenator() != nullptr;
    return m_available;
}

bool HyphenationSession::Open(CGlbLang language)
{
    const LanguageCode code = language.IsNULL() ? m_base : language.GetWTLang();
    if (language.IsNULL())
        language.SetFromWTLang(m_base);

    WritingToolsUse use;
    WritingToolsLoader& tools = GetWritingToolsLoader();
    // The speller follows, so that both tools speak the language; what it answers does not matter here.
    if (WritingTools::Speller* speller = tools.GetSpeller()) {
        const WritingTools::LanguageRequest request{WritingTools::kSpellerRequest, code};
        speller->SelectLanguage(&request, code);
    }
    if (!m_available) {
        m_available = tools.GetHyphenator() != nullptr;
        if (!m_available && !InstallLanguage(language))
            return false;
    }
    WritingTools::Hyphenator* hyphenator = tools.GetHyphenator();
    if (hyphenator) {
        if (use.SelectForHyphenation(*hyphenator, code) == 0)
            m_selected = code;
        else if (!InstallLanguage(language)) {
            BvnComponent::MessageMgr::ShowError(Framework::Resources::GetString(kNoHyphenationKey));
            return false;
        }
    }
    m_ready = true;
    return true;
}

void HyphenationSession::Close()
{
    m_breakPositions.clear();
    m_ready = false;
}

bool HyphenationSession::Hyphenate(const CGlbChar* word, CGlbLang language)
{
    WritingToolsUse use;
    if (!m_ready || !word)
        return false;
    LanguageCode code = language.GetWTLang();
    if (code == 0)
        code = FallbackLanguage();
    if (code == 0)
        code = m_code;
    if (code != m_code && !SwitchTo(code))
        return false;

    WritingTools::Hyphenator* hyphenator = GetWritingToolsLoader().GetHyphenator();
    if (!hyphenator)
        return false;
    // Another session may have selected its own language since this one did.
    if (use.HyphenatorLanguage() != m_selected && use.SelectForHyphenation(*hyphenator, m_selected) != 0)
        return false;
    m_output.fill(WritingTools::kEndOfBreaks);
    try {
        const WritingToolsTextBuffer text(word, language.GetWTLang(), false);
        if (text.Length() > UINT16_MAX / kWritingToolsUnitBytes)
            return false;
        uint32_t count = static_cast<uint32_t>(m_output.size());
        return hyphenator->Hyphenate(text.Text(), static_cast<uint16_t>(text.Length() * kWritingToolsUnitBytes),
                                     m_output.data(), &count) >= 0;
    } catch (int) {
        // A word that cannot be converted is not split.
        return false;
    }
}

bool HyphenationSession::SwitchTo(LanguageCode code)
{
    Close();
    const LanguageCode oldCode = std::exchange(m_code, code);
    const LanguageCode oldBase = std::exchange(m_base, WritingToolsDialectTable::Fold(code));
    if (Open(CGlbLang()))
        return true;
    m_code = oldCode;
    m_base = oldBase;
    return false;
}

int32_t HyphenationSession::LastBreakUpTo(int32_t limit) const
{
    int32_t last = 0;
    for (const uint16_t entry : m_output) {
        const int32_t position = entry >> 1;
        if (entry == WritingTools::kEndOfBreaks || entry == kLastEntryMark || position > limit)
            break;
        last = std::max(last, position);
    }
    return last;
}
