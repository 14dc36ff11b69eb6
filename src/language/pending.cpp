#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "format/GCPHelper.h"
#include "language/HyphenationSession.h"
#include "language/Lifetime.h"
#include "language/SAmendReplace.h"

std::shared_ptr<SPELLASSIST_CONTEXT> CreateSpellAssistContext()
{
    return nullptr;
}

std::shared_ptr<TYPEASSIST_CONTEXT> CreateTypeAssistContext(std::u16string_view)
{
    return nullptr;
}

bool HyphenationSession::Open(CGlbLang)
{
    return false;
}

bool HyphenationSession::Hyphenate(const CGlbChar*, CGlbLang)
{
    return false;
}

void ReleaseWordLists() {}

void ShutDownWordLists() {}

bool PARAGRAPH::TypeAndSpellAssist(int32_t)
{
    return false;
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

bool PARAGRAPH::TrimWordRange(SimpleCharRange&) const
{
    return true;
}

int32_t PARAGRAPH::ApplyTypeAssist(int32_t position, UndoImp*, int32_t, bool, bool*, TypeAssistMode)
{
    return position;
}

bool PARAGRAPH::SpellCheckWord(int32_t, int32_t, bool*, int32_t*, int32_t*)
{
    return false;
}

bool TextImp::EnableTypeAssist(bool)
{
    return true;
}

bool TextImp::DoTypeAssist(int, TypeAssistMode)
{
    return true;
}

int TextImp::SetSpellAssistPosition(FrameID, const POINT*)
{
    return 0;
}

int32_t PARAGRAPH::ApplyCustomHyphens(int32_t position, CustomHyphenMode)
{
    return position;
}

bool WSAmendReplaceData::GetAutomaticalyHyperlinkSetting() const
{
    return true;
}
