#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "glyphs/GlyphCluster.h"

namespace {

void ClearParagraphValues(TXT_Attributes& record)
{
    record.SetJustify(TXT_Justify::None);
    record.ClearSpacing();
    record.ClearTabs();
    record.ClearLevelListStyle();
    record.ClearIndents();
    record.ClearHyphenate();
    record.ClearDropCap();
    record.ClearUnderlines();
    record.GetParagraphStyle().ClearProperty(Paragraph_RTL);
}

} // namespace

void PARAGRAPH::SelectMarkedChars()
{
    for (CHARACTER& character : m_chars)
        character.SetSelected(character.IsMarked());
}

int32_t PARAGRAPH::GetCharClusterWidth(int32_t index) const
{
    const WGlyphCluster* cluster = HasCharacter(index) ? GetCharacter(index).GetGlyphCluster().get() : nullptr;
    return cluster ? cluster->GetGlyphsAdvance() : 0;
}

void PARAGRAPH::GetAttributesAtChar(TXT_Attributes& result, int32_t index, bool withParagraph,
                                    bool withKernOffsets) const
{
    result.Clear();
    const CHARACTER& character = m_chars.GetAtClamped(std::max(index, 0));
    if (IsEmpty() || character.IsBullet() || character.IsDropCap()) {
        result = m_attributes;
        result.SetGlbLang(m_chars.GetSentinel().GetGlbLang());
        result.EnableAllCharAttrs(true);
        if (!withParagraph)
            ClearParagraphValues(result);
        result.EnableAllParaAttrs(withParagraph, false);
        return;
    }

    result.EnableAllCharAttrs(true);
    character.GetAttributes(result, withKernOffsets);
    if (withParagraph)
        result.SetParagraphStyle(GetParagraphStyle(), m_styleSheet);
    if (withParagraph && m_shared->artistic)
        result.EnableAllArtisticParaAttrs(true);
    else
        result.EnableAllParaAttrs(withParagraph, false);
}
