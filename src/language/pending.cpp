#include <BvnXml/Xml.h>
#include <QmkTxt/Results.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/GCPHelper.h"
#include "language/HyphenationSession.h"
#include "language/Lifetime.h"
#include "language/CustomHyphens.h"
#include "language/OpenTypeSuggestions.h"
#include "language/SAmendReplace.h"
#include "language/SpellAssistContext.h"
#include "language/SpellerSession.h"
#include "language/TypeAssist.h"
#include "language/TypeAssistRules.h"
#include "language/WordArray.h"
#include "language/WritingTools.h"

std::shared_ptr<SPELLASSIST_CONTEXT> CreateSpellAssistContext()
{
    return nullptr;
}

void PARAGRAPH::CollectIgnoredWords() {}

void GCPHelper::BuildOpenTypeSuggestionCatalogue(FontHandle, CGlbLang, bool) {}

void GCPHelper::FindOpenTypeSuggestions(GlbStringView, const GAPITextRangeProperties&) {}

bool GCPHelper::BuildOpenTypeSuggestions(const CHARACTERARRAY&, CharSpan, CharSpan, const SuggestionQuery&,
                                         _IOpenTypeSuggestions*)
{
    return false;
}

int32_t GCPHelper::BuildRandomSuggestion(CGlbChar, const SuggestionQuery&)
{
    return 1;
}

void GCPHelper::EnumerateSuggestionCatalogue(FontHandle, CGlbLang, bool, const SuggestionCatalogueVisitor&) {}

bool PARAGRAPH::SpellCheckWord(int32_t, int32_t, bool*, int32_t*, int32_t*)
{
    return false;
}

bool TextImp::EnableTypeAssist(bool)
{
    return true;
}

int TextImp::SetSpellAssistPosition(FrameID, const POINT*)
{
    return 0;
}

// Spell assist is off, and no word is ignored or offered.

bool WORDARRAY::Add(const CGlbChar*, bool, bool* added)
{
    if (added)
        *added = false;
    return false;
}

bool WORDARRAY::Find(const CGlbChar*, bool) const
{
    return false;
}

int32_t WORDARRAY::FindIndex(const CGlbChar*) const
{
    return -1;
}

bool WORDARRAY::RemoveAndFree(const CGlbChar*, bool* removed)
{
    if (removed)
        *removed = false;
    return true;
}

bool WORDARRAY::RemoveAndFreeAll()
{
    m_words.clear();
    return true;
}

const CGlbChar* WORDARRAY::operator[](int32_t index) const
{
    return m_words.at(static_cast<size_t>(index)).data();
}

SPELLASSIST_CONTEXT::SPELLASSIST_CONTEXT() = default;

SPELLASSIST_CONTEXT::~SPELLASSIST_CONTEXT() = default;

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
    speller = other.speller ? std::make_unique<SpellerSession>(*other.speller) : nullptr;
    hyphenation = other.hyphenation ? std::make_unique<HyphenationSession>(*other.hyphenation) : nullptr;
    positionParagraph = other.positionParagraph;
    positionCharacter = other.positionCharacter;
    ignoreList = other.ignoreList;
    alternatives = other.alternatives;
    return *this;
}

bool QmkTxt::Text::SpellAssistActive(TEXTINFO*)
{
    return false;
}

bool QmkTxt::Text::IsSpellAssistMarkupInAllFrames(TEXTINFO*)
{
    return false;
}

bool TextImp::SpellAssistActive() const
{
    return false;
}

void TextImp::SuspendSpellAssist(bool) {}

TYPEASSIST_CONTEXT* TextImp::GetTypeAssistContext() const
{
    return GetThreadInfo().typeAssist.get();
}

bool TextImp::HasSpellAssistMarkup() const
{
    return false;
}

void TextImp::SetSpellAssistPosition(int32_t) {}

bool TextImp::DoSpellAssistOnIdle(__DVXDC*, bool)
{
    return false;
}

TXT_RESULT TextImp::RenderSpellAssistMarkup(__DVXDC*, const FrameID&, int)
{
    return TXT_RESULT::Done;
}

SA_CHAR_FLAG_TYPE TextImp::GetSpellAssistFlagType() const
{
    return SA_CHAR_FLAG_TYPE::None;
}

SA_MENU_TYPE TextImp::GetSpellAssistMenuType() const
{
    return SA_MENU_TYPE::None;
}

SA_MENU_TYPE TextImp::GetRMBSpellAssistMenuType(int32_t)
{
    return SA_MENU_TYPE::None;
}

bool TextImp::GetSpellAssistAlternates(const CGlbChar** list, int32_t* count, int32_t* maxLength)
{
    if (list)
        *list = nullptr;
    if (count)
        *count = 0;
    if (maxLength)
        *maxLength = 0;
    return false;
}

std::vector<BvnPlatform::BvnStringT> TextImp::GetSpellAssistAlternates()
{
    return {};
}

const CGlbChar* TextImp::RMBGetSpellAssistAlternateSpelling(uint32_t, uint32_t) const
{
    return nullptr;
}

std::vector<BvnPlatform::BvnStringT> TextImp::GetSpellAssistPDictionariesItems() const
{
    return {};
}

bool TextImp::DoSpellAssistGetPDictionaryNames(std::vector<BvnPlatform::BvnStringT>& names,
                                               std::vector<uint8_t>& flags)
{
    names.clear();
    flags.clear();
    return false;
}

bool TextImp::DoSpellAssistReplace(__DVXDC*, const CGlbChar*)
{
    return false;
}

bool TextImp::DoSpellAssistIgnore(__DVXDC*, bool)
{
    return false;
}

bool TextImp::DoSpellAssistAddWordToPDictionary(__DVXDC*, uint32_t)
{
    return false;
}

bool TextImp::DoSpellAssistDelete()
{
    return false;
}

bool TextImp::DoSpellAssistAddTypeAssistRule(const CGlbChar*)
{
    return false;
}

bool PARAGRAPH::AddWordToIgnoreList(const CGlbChar*)
{
    return false;
}

bool PARAGRAPH::IsInIgnoreList(const CGlbChar*) const
{
    return false;
}

const CGlbChar* PARAGRAPH::GetWordForSpelling(int32_t)
{
    return nullptr;
}

bool PARAGRAPH::SpellAssistOnIdle(bool, int32_t, int32_t*, int32_t*)
{
    return false;
}

// No OpenType suggestions are offered.

COpenTypeSuggestion::COpenTypeSuggestion(ESuggestionType type, uint32_t, uint32_t start, uint32_t count,
                                         Features features, const GCPHelper&)
    : m_type(type), m_start(start), m_count(count), m_features(std::move(features))
{}

uint32_t COpenTypeSuggestion::CompareTo(const COpenTypeSuggestion&, bool) const
{
    return 1;
}

void COpenTypeSuggestion::ScaleData(const MATRIX&) {}

bool IsOpenTypePromptEnabled()
{
    return false;
}

bool IsFeatureEnabled(const FeatureManagement::WFeature&)
{
    return false;
}

CAppPrefObject<bool>& prefShowOpenTypeFeaturePopup()
{
    static CAppPrefObject<bool> pref(u"Text Options", u"ShowOpenTypeFeaturePopup", true);
    return pref;
}

bool TextImp::CanShowOpenTypeFeatureSuggestions() const
{
    return false;
}

bool TextImp::HitTestDropDownArrow(__DVXDC*, const POINT&)
{
    return false;
}

bool TextImp::HitTestDropDownArrow(__DVXDC*, const POINT&, std::shared_ptr<WGlyphRun>&, QmkTxt::CharRange&, RECT*)
{
    return false;
}
