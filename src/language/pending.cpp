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

std::shared_ptr<TYPEASSIST_CONTEXT> CreateTypeAssistContext(std::u16string_view)
{
    return nullptr;
}

void ReleaseWordLists() {}

void ShutDownWordLists() {}

bool PARAGRAPH::TypeAndSpellAssist(int32_t)
{
    return false;
}

bool GCPHelper::BuildOpenTypeSuggestions(const CHARACTERARRAY&, CharSpan, CharSpan, const SuggestionQuery&,
                                         _IOpenTypeSuggestions*)
{
    return false;
}

int32_t GCPHelper::BuildRandomSuggestion(CGlbChar, const SuggestionQuery&)
{
    return 1;
}

bool PARAGRAPH::TrimWordRange(SimpleCharRange&) const
{
    return true;
}

int32_t PARAGRAPH::ApplyTypeAssist(int32_t position, UndoImp*, int32_t, bool, bool*, TypeAssistMode)
{
    return position;
}

bool TextImp::DoTypeAssist(int, TypeAssistMode)
{
    return true;
}

bool WSAmendReplaceData::GetAutomaticalyHyperlinkSetting() const
{
    return true;
}

// The replacement settings, as if the file were empty.

bool WSAmendReplaceData::Save()
{
    return false;
}

void WSAmendReplaceData::Add(const BvnPlatform::BvnStringT&, CGlbLang, const BvnPlatform::BvnStringT&) {}

bool WSAmendReplaceData::Lookup(const BvnPlatform::BvnStringT&, CGlbLang, BvnPlatform::BvnStringT& with) const
{
    with.clear();
    return false;
}

void WSAmendReplaceData::Remove(const BvnPlatform::BvnStringT&, CGlbLang) {}

bool WSAmendReplaceData::GetSwiftAmendListForLang(WXmlNodeList& words, CGlbLang) const
{
    words.Clear();
    return false;
}

bool WSAmendReplaceData::GetCapitalizeFirstLetterSetting() const
{
    return true;
}

void WSAmendReplaceData::SetCapitalizeFirstLetterSetting(bool) {}

bool WSAmendReplaceData::GetCorrectTwoInitialSetting() const
{
    return true;
}

void WSAmendReplaceData::SetCorrectTwoInitialSetting(bool) {}

bool WSAmendReplaceData::GetCapitalizeNameDaysSetting() const
{
    return true;
}

void WSAmendReplaceData::SetCapitalizeNameDaysSetting(bool) {}

void WSAmendReplaceData::SetAutomaticalyHyperlinkSetting(bool) {}

bool WSAmendReplaceData::GetDialogLanguageSetting(CGlbLang& language) const
{
    language = CGlbLang();
    return false;
}

void WSAmendReplaceData::SetDialogLanguageSetting(CGlbLang) {}

bool WSAmendReplaceData::GetReplaceTypingSetting(CGlbLang)
{
    return true;
}

void WSAmendReplaceData::SetReplaceTypingSetting(bool, CGlbLang) {}

bool WSAmendReplaceData::GetChangeQuotesSetting(CGlbLang)
{
    return true;
}

void WSAmendReplaceData::SetChangeQuotesSetting(bool, CGlbLang) {}

bool WSAmendReplaceData::GetStraightQuotesForNumberSetting(CGlbLang)
{
    return false;
}

void WSAmendReplaceData::SetStraightQuotesForNumberSetting(bool, CGlbLang) {}

bool WSAmendReplaceData::GetSingleQuotesList(WXmlNodeList& quotes) const
{
    quotes.Clear();
    return false;
}

bool WSAmendReplaceData::GetDoubleQuotesList(WXmlNodeList& quotes) const
{
    quotes.Clear();
    return false;
}

bool WSAmendReplaceData::GetSingleQuotesForLang(BvnPlatform::BvnStringT&, BvnPlatform::BvnStringT&, CGlbLang) const
{
    return false;
}

bool WSAmendReplaceData::GetDoubleQuotesForLang(BvnPlatform::BvnStringT&, BvnPlatform::BvnStringT&, CGlbLang) const
{
    return false;
}

bool WSAmendReplaceData::SetSingleQuotesForLang(BvnPlatform::BvnStringT&, BvnPlatform::BvnStringT&, CGlbLang)
{
    return false;
}

bool WSAmendReplaceData::SetDoubleQuotesForLang(BvnPlatform::BvnStringT&, BvnPlatform::BvnStringT&, CGlbLang)
{
    return false;
}

WSAmendReplaceDataImpl& WSAmendReplaceDataImpl::GetInstance()
{
    static WSAmendReplaceDataImpl instance;
    return instance;
}

// No type-assist rules.

int32_t ACT_LoadAutoCorrect(TYPEASSIST_CONTEXT*, const char16_t*)
{
    return 1;
}

int32_t ACT_SaveAutoCorrect(TYPEASSIST_CONTEXT*)
{
    return 0;
}

int32_t ACT_VerifySortOrder(HMEM*)
{
    return 0;
}

int32_t ACT_InsertRule(HMEM, const CGlbChar*, const CGlbChar*)
{
    return 0;
}

int32_t ACT_ConvertLegacyRules(HMEM*)
{
    return 0;
}

int32_t ACT_FreeContext(TYPEASSIST_CONTEXT*)
{
    return 1;
}

void ACT_LowerKey(const CGlbChar*, CGlbChar* folded)
{
    folded[0] = CGlbChar();
}

// Typing is left as typed.

bool IsTypographicSingleQuote(const CGlbChar&)
{
    return false;
}

bool IsTypographicDoubleQuote(const CGlbChar&)
{
    return false;
}

bool IsTypographicQuote(const CGlbChar&)
{
    return false;
}

bool IsTypeAssistWhiteSpace(const CGlbChar&)
{
    return false;
}

bool LookupTypeAssistReplacement(const CGlbChar*, CGlbChar*, uint16_t*, uint16_t*, CGlbLang, int32_t)
{
    return false;
}

bool IsReplacementInPlace(BvnPlatform::BvnStringT, BvnPlatform::BvnStringT, uint16_t, uint16_t)
{
    return false;
}

bool AddWritingToolsTypeAssistRule(const CGlbChar*, const CGlbChar*, CGlbLang)
{
    return false;
}

int32_t TextImp::DoTypeAssist(PARAGRAPH&, int32_t position, int32_t paragraphIndex, bool, bool*, TypeAssistMode)
{
    return position < 0 || paragraphIndex < 0 ? 0 : position;
}

TypeAssistCharClass PARAGRAPH::ClassifyTypeAssistChar(int32_t) const
{
    return {};
}

bool PARAGRAPH::TrimWordRange(int32_t* start, int32_t* end, bool) const
{
    return *start >= 0 && *start <= *end;
}

void PARAGRAPH::CorrectTwoInitialCapitals(int32_t, UndoImp*, int32_t, bool*) {}

void PARAGRAPH::CapitalizeFirstLetter(int32_t, UndoImp*, int32_t, bool*) {}

void PARAGRAPH::CapitalizeDayName(int32_t, UndoImp*, int32_t, bool*) {}

int32_t PARAGRAPH::ApplySmartQuotes(int32_t position, UndoImp*, int32_t)
{
    return position;
}

int32_t PARAGRAPH::ReplaceTypedWord(int32_t position, UndoImp*, int32_t, bool*)
{
    return position;
}

void PARAGRAPH::ApplyAutoHyperlink(int32_t, UndoImp*, int32_t, bool*, TypeAssistMode) {}

AddressKind PARAGRAPH::ClassifyAddress(int32_t, int32_t) const
{
    return AddressKind::None;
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
