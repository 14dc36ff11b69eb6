/*
 * Copies a text's stream-wide settings out to a TXT_StreamData and back in. Setting compares the
 * new highlights and Far East rules with the held ones before replacing them, and the answers
 * decide whether paragraphs lose their shaping and whether all lines are broken again.
 */
#include <BvnFOM/Fill.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/Line.h"

using enum TXT_StreamFlag;

namespace {

bool PaintAlike(const WFillHandle* a, const WFillHandle* b)
{
    // Content is compared only when both handles exist. Otherwise the pointers decide: two nulls
    // are alike, a null and a fill are not.
    return a && b ? a->IsEquivalentTo(*b) : a == b;
}

/// Tells whether what the glyph runs hold of the highlight has changed. An equivalent fill keeps its handle.
bool TakeHighlight(std::optional<TXT_Highlight>& own, const std::optional<TXT_Highlight>& given)
{
    // Presence counts before paint: a highlight without a fill differs from no highlight at all.
    const bool same = own && given ? PaintAlike(own->fill.get(), given->fill.get()) : !own && !given;
    std::shared_ptr<WFillHandle> fill = own ? own->fill : nullptr;
    if (!same)
        fill = given && given->fill ? std::make_shared<WFillHandle>(*given->fill) : nullptr;
    // This copies the caller's fill handle too, so the handle chosen above must go in afterwards,
    // or the text would share the caller's.
    own = given;
    if (own)
        own->fill = std::move(fill);
    return !same;
}

void TakeAttributes(std::unique_ptr<TXT_Attributes>& own, const TXT_StreamData& data)
{
    own = data.flags.Has(HasAttributes) ? std::make_unique<TXT_Attributes>(data.attributes) : nullptr;
    if (own)
        own->SetFEProhibitedRules(nullptr); // They are the caller's, and may not outlive the call.
}

} // namespace

void TextImp::GetStreamData(TXT_StreamData& data) const
{
    data.flags = {};
    data.flags.Set(Artistic, m_shared->artistic);
    data.flags.Set(OriginOnBaseline, m_stream->originOnBaseline);
    data.flags.Set(ShowFrameBorders, m_stream->showFrameBorders);
    data.flags.Set(ShowNonPrinting, m_shared->showNonPrinting);
    data.flags.Set(HasAttributes, m_shared->ownAttributes != nullptr);
    // Clearing keeps attributes from an earlier use of the caller's struct from staying behind
    // when the text has none.
    if (m_shared->ownAttributes)
        data.attributes = *m_shared->ownAttributes;
    else
        data.attributes.Clear();

    data.hostState = m_stream->hostState;
    data.rules = m_shared->farEastRules;
    data.anchorHighlight = m_shared->anchorHighlight;
    data.hotLinkHighlight = m_shared->hotLinkHighlight;
    data.keyboardFollowsLanguage = m_stream->keyboardFollowsLanguage;
}

void TextImp::SetStreamData(const TXT_StreamData& data)
{
    // The text's own attributes and its kind decide where lines go.
    ForgetUnplacedLine();
    m_shared->artistic = data.flags.Has(Artistic);
    m_shared->showNonPrinting = data.flags.Has(ShowNonPrinting);
    m_stream->originOnBaseline = data.flags.Has(OriginOnBaseline);
    m_stream->showFrameBorders = data.flags.Has(ShowFrameBorders);
    m_stream->keyboardFollowsLanguage = data.keyboardFollowsLanguage;
    m_stream->hostState = data.hostState;

    TakeAttributes(m_shared->ownAttributes, data);
    const bool anchorsChanged = TakeHighlight(m_shared->anchorHighlight, data.anchorHighlight);
    const bool hotLinksChanged = TakeHighlight(m_shared->hotLinkHighlight, data.hotLinkHighlight);
    OverrideAttributesForEditing(GetEditMode());

    // Both comparisons need the old rules, so they come before the assignment.
    const bool turned = m_shared->farEastRules.IsVerticalText() != data.rules.IsVerticalText();
    const bool rulesChanged = m_shared->farEastRules != data.rules;
    m_shared->farEastRules = data.rules;

    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        if (turned)
            paragraph.SetFarEastFontsVertical(m_shared->IsVerticalText());
        // Runs hold the highlight's fill handle, so a replaced one makes them stale. Changed rules
        // that keep the text's direction only lead to the rebreak below.
        if (anchorsChanged || hotLinksChanged) {
            paragraph.SetShaped(false);
            paragraph.Characters().ClearRunEnds();
        }
    }
    if (rulesChanged || anchorsChanged || hotLinksChanged)
        SetRebreak(0, REBREAKTYPE::RebreakAll);
}
