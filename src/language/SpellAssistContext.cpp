// Each host state's spell-assist settings and sessions, and the switches of a text that read or change them.

#include "language/SpellAssistContext.h"

#include <Framework/Features.h>

#include "chars/Character.h"
#include "core/IniFile.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "language/Lifetime.h"
#include "language/SpellingWord.h"

namespace {

/// The host may withhold the writing tools' spell assist from the whole application.
bool IsSpellAssistFeatureOn()
{
    return FeatureManagement::FeatureSet::GetInstance().IsEnabled(
               FeatureManagement::Features::WritingToolsSpellAssist.name) != 0;
}

} // namespace

SPELLASSIST_CONTEXT::SPELLASSIST_CONTEXT()
    : speller(std::make_unique<SpellerSession>()), hyphenation(std::make_unique<HyphenationSession>())
{
    squigglesInAllFrames = TXTINIGetInt(IniKeys::kVisibleInAllTextFrames) != 0;
    maxAlternatives = TXTINIGetInt(IniKeys::kMaxAlternatives);
    addCorrectionsToTypeAssist = TXTINIGetInt(IniKeys::kAddCorrectionsToTypeAssist) != 0;
    showIgnoredWords = TXTINIGetInt(IniKeys::kShowIgnoredWords) != 0;
    // The user's own switch is not asked when the host has none of it.
    enabled = IsSpellAssistFeatureOn() && TXTINIGetInt(IniKeys::kSpellAssistEnabled) != 0;
    hyphenationOff = TXTINIGetInt(IniKeys::kHyphenEnabled) == 0;
}

SPELLASSIST_CONTEXT::~SPELLASSIST_CONTEXT()
{
    if (speller)
        speller->Close();
    if (hyphenation && hyphenation->IsReady())
        hyphenation->Close();
}

// A copy opens its own sessions when it needs them: the writing tools' converter is held once per open session, so
// an open session cannot be shared or copied as it stands.
SPELLASSIST_CONTEXT::SPELLASSIST_CONTEXT(const SPELLASSIST_CONTEXT& other)
{
    *this = other;
}

SPELLASSIST_CONTEXT& SPELLASSIST_CONTEXT::operator=(const SPELLASSIST_CONTEXT& other)
{
    if (this == &other)
        return *this;
    enabled = other.enabled;
    suspended = other.suspended;
    squigglesInAllFrames = other.squigglesInAllFrames;
    maxAlternatives = other.maxAlternatives;
    addCorrectionsToTypeAssist = other.addCorrectionsToTypeAssist;
    showIgnoredWords = other.showIgnoredWords;
    hyphenationOff = other.hyphenationOff;
    if (speller)
        speller->Close();
    speller = other.speller ? std::make_unique<SpellerSession>() : nullptr;
    if (hyphenation && hyphenation->IsReady())
        hyphenation->Close();
    hyphenation = other.hyphenation ? std::make_unique<HyphenationSession>() : nullptr;
    positionParagraph = other.positionParagraph;
    positionCharacter = other.positionCharacter;
    positionText = other.positionText;
    ignoreList = other.ignoreList;
    alternatives = other.alternatives;
    return *this;
}

void SPELLASSIST_CONTEXT::SetPosition(const TextImp& text, int32_t paragraph, int32_t character)
{
    positionText = &text;
    positionParagraph = paragraph;
    positionCharacter = character;
}

std::optional<std::pair<int32_t, int32_t>> SPELLASSIST_CONTEXT::PositionIn(const TextImp& text) const
{
    if (positionText != &text || positionParagraph < 0 || positionParagraph >= text.NumParagraphs() ||
        !text._Paragraph(positionParagraph).HasCharacter(positionCharacter))
        return std::nullopt;
    return std::pair(positionParagraph, positionCharacter);
}

std::shared_ptr<SPELLASSIST_CONTEXT> CreateSpellAssistContext()
{
    return std::make_shared<SPELLASSIST_CONTEXT>();
}

bool QmkTxt::Text::SpellAssistActive(TEXTINFO* info)
{
    const SPELLASSIST_CONTEXT* context = info ? info->spellAssist.get() : nullptr;
    return context && (context->enabled || context->suspended);
}

bool QmkTxt::Text::IsSpellAssistMarkupInAllFrames(TEXTINFO* info)
{
    return SpellAssistActive(info) && info->spellAssist->squigglesInAllFrames;
}

bool TextImp::SpellAssistActive() const
{
    return QmkTxt::Text::SpellAssistActive(&GetThreadInfo());
}

void TextImp::SuspendSpellAssist(bool suspend)
{
    SPELLASSIST_CONTEXT* context = GetThreadInfo().spellAssist.get();
    if (!context)
        return;
    if (suspend && context->enabled) {
        context->enabled = false;
        context->suspended = true;
    } else if (!suspend && context->suspended) {
        context->enabled = true;
        context->suspended = false;
    }
}

bool TextImp::EnableTypeAssist(bool enable)
{
    const bool wasOn = !m_shared->typeAssistOff;
    m_shared->typeAssistOff = !enable;
    return wasOn;
}

TYPEASSIST_CONTEXT* TextImp::GetTypeAssistContext() const
{
    return GetThreadInfo().typeAssist.get();
}

bool TextImp::HasSpellAssistMarkup() const
{
    for (int32_t p = 0; p < NumParagraphs(); ++p) {
        const PARAGRAPH& paragraph = _Paragraph(p);
        for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
            if (IsSpellMark(paragraph.GetCharacter(i).GetSpellState()))
                return true;
        }
    }
    return false;
}
