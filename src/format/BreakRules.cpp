/*
 * Decides at which character a line may end. A search backwards finds a place to break, and the
 * Far East line head and line end rules can push that place further back, by whole glyph clusters.
 * Separate checks cover a space that overflows the line and punctuation that may hang past its
 * end.
 */
#include "format/BreakRules.h"

#include <algorithm>

#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "format/GCPHelper.h"
#include "glyphs/GlyphCluster.h"

namespace QmkTxt {
namespace {

bool Contains(GlbStringView list, CGlbChar ch)
{
    return std::ranges::find(list, ch) != list.end();
}

bool ForbidsBreak(CGlbChar ch)
{
    return ch == GLBCHAR_NONBREAKHYPHEN || ch == GLBCHAR_NONBREAKSPACE;
}

// A dash, space or control character allows a break only if its cluster holds no other character.
// Otherwise a Far East character must end its cluster and have a successor, with neither of the
// two being non-breaking.
bool MayBreakAfter(const CHARACTERARRAY& chars, int32_t index)
{
    const CHARACTER& character = chars.GetAt(index);
    const CGlbChar ch = character.GetGlbChar();
    if ((ch == GLBCHAR_NORM_DASH || !(ch > SPACE)) && character.GetGlyphCluster()->GetCharacterCount() <= 1)
        return true;
    return character.IsFarEast() && !ForbidsBreak(ch) && index + 1 < chars.GetCount() &&
           !ForbidsBreak(chars.GetAt(index + 1).GetGlbChar()) && index == LastCharOfCluster(chars, index);
}

const TXT_FarEast* RulesOf(const TXT_FarEastRules& set, CGlbLang language)
{
    TXT_FarEast* rules = nullptr;
    return set.GetFarEastRules(language, rules) ? rules : nullptr;
}

// One Far East neighbour is enough to ask the rules, but both languages must have a rule set, or
// the break stays allowed. The head list comes from the language after the break, the end list
// from the one before.
bool IsBreakProhibited(const TXT_FarEastRules& set, const CHARACTER& before, const CHARACTER& after)
{
    if (!before.GetGlbLang().IsFarEast() && !after.GetGlbLang().IsFarEast())
        return false;
    const TXT_FarEast* end = RulesOf(set, before.GetGlbLang());
    const TXT_FarEast* head = RulesOf(set, after.GetGlbLang());
    if (!end || !head)
        return false;
    return (head->UseLineHeadProhibited() && Contains(head->GetLineHeadProhibitedChars(), after.GetGlbChar())) ||
           (end->UseLineEndProhibited() && Contains(end->GetLineEndProhibitedChars(), before.GetGlbChar()));
}

} // namespace

int32_t FirstCharOfCluster(const CHARACTERARRAY& chars, int32_t index)
{
    const auto& cluster = chars.GetAt(index).GetGlyphCluster();
    while (index > 0 && chars.GetAt(index - 1).GetGlyphCluster() == cluster)
        --index;
    return index;
}

int32_t LastCharOfCluster(const CHARACTERARRAY& chars, int32_t index)
{
    const auto& cluster = chars.GetAt(index).GetGlyphCluster();
    while (index + 1 < chars.GetCount() && chars.GetAt(index + 1).GetGlyphCluster() == cluster)
        ++index;
    return index;
}

// Falls back to fitting.first without testing it, so that result does not prove that a break is
// allowed there.
int32_t FindBreakOpportunity(const CHARACTERARRAY& chars, CharSpan fitting)
{
    int32_t index = fitting.last;
    while (index > fitting.first && !MayBreakAfter(chars, index))
        --index;
    return index;
}

// A result below line.first means that no permitted end was found in the line. If 10 may not start
// a line, an end at 9 moves to 8 when 9 is a cluster of its own, and then the pair 8 and 9 is
// tested.
int32_t ApplyKinsoku(const PARAGRAPH& paragraph, CharSpan line)
{
    const TXT_FarEastRules& rules = paragraph.GetSharedData().farEastRules;
    int32_t last = line.last;
    while (last >= line.first && paragraph.HasCharacter(last + 1) &&
           IsBreakProhibited(rules, paragraph.GetCharacter(last), paragraph.GetCharacter(last + 1)))
        last = FirstCharOfCluster(paragraph.Characters(), last) - 1;
    return last;
}

bool BreakAtOverflowingSpace(const PARAGRAPH& paragraph, CharSpan line)
{
    if (!line.IsWithin(paragraph.NumCharacters()))
        return false;

    const PlacementFlow flow{paragraph.IsRTL(), paragraph.GetSharedData().IsVerticalText()};
    const std::unique_ptr<GCPHelper> helper = paragraph._GetText()._Formatter().CreateGCPHelper();
    if (!helper->PlaceRangeForReorder(paragraph.Characters(), line, flow))
        return true;
    // The line's last character should keep the trailing place after reordering: in a line of
    // five, position 4 from left to right, or 0 from right to left. Any other place means a break.
    const auto space = static_cast<uint32_t>(line.Count() - 1);
    return helper->GetResults().lpOrder[space] != (flow.rightToLeft ? 0 : space);
}

// Keeps a pointer into the shared data, which must therefore outlive this object. Without
// initialised text info there are no rules, and nothing hangs.
HangingPunctuation::HangingPunctuation(const PARAGRAPH& paragraph)
    : m_rules(paragraph.IsTextInfoInitialised() ? &paragraph.GetSharedData().farEastRules : nullptr)
{}

bool HangingPunctuation::Includes(const CHARACTER& character)
{
    if (!m_rules)
        return false;
    // The list is looked up again only when the language changes, so a run in one language costs
    // one lookup. A language without hanging rules stores an empty list.
    if (const CGlbLang language = character.GetGlbLang(); language != m_language) {
        const TXT_FarEast* rules = RulesOf(*m_rules, language);
        m_hanging = rules && rules->UseBurasage() ? rules->GetBurasageChars() : GlbStringView();
        m_language = language;
    }
    return Contains(m_hanging, character.GetGlbChar()) && !character.IsBullet() && !character.IsKind3();
}

} // namespace QmkTxt
