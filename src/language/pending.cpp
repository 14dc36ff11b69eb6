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

bool GCPHelper::BuildOpenTypeSuggestions(const CHARACTERARRAY&, CharSpan, CharSpan, const SuggestionQuery&,
                                         _IOpenTypeSuggestions*)
{
    return false;
}

int32_t GCPHelper::BuildRandomSuggestion(CGlbChar, const SuggestionQuery&)
{
    return 1;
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
