// How a record's character values reach the characters of one paragraph.

#include <algorithm>

#include "chars/Kerning.h"
#include "core/Paragraph.h"

namespace {

bool ConcernsCharacters(const TXT_Attributes& record, bool dependsOnDeletedStyle)
{
    return record.AnyCharAttrsEnabled() || record.UseUnlinkStyles() || record.RevertToStyle() ||
           record.UseRevertToStyleProperties() || dependsOnDeletedStyle;
}

/// Gives the selected characters the record's character values, a bullet among them through its list level; answers
/// whether every one took them.
bool ApplyToSelected(PARAGRAPH& paragraph, const TXT_Attributes& record, int fallbackFont)
{
    paragraph.SelectMarkedChars();
    if (paragraph.HasBullet() && paragraph.IsLeadCharMarked()) {
        // A bullet takes its formatting through its list level, not as a character.
        paragraph.SyncLevelListStyle(&record, paragraph.CountMarkedChars() == 1);
        paragraph.GetCharacter(0).SetSelected(false);
        paragraph.GetCharacter(0).SetMarked(false);
    }
    CHARACTERARRAY& chars = paragraph.Characters();
    const bool applied = chars.ApplyAttributesToSelected(record, paragraph.GetAttributes(), fallbackFont);
    if (record.UseRangeKern()) {
        paragraph.SelectMarkedChars();
        const int32_t kerning = KerningOfPercent(record.GetRangeKern());
        for (CHARACTER& character : chars) {
            if (character.IsSelected())
                character.SetKerning(kerning);
        }
    }
    return applied;
}

/// Gives one character the record's character values, or its list level where it is the bullet; answers whether it
/// took them.
bool ApplyToOne(PARAGRAPH& paragraph, int32_t index, const TXT_Attributes& record, int fallbackFont)
{
    if (paragraph.GetCharacter(index).IsBullet()) {
        paragraph.SyncLevelListStyle(&record, true);
        return true;
    }
    const bool applied = paragraph.Characters().ApplyAttributes(index, record, paragraph.GetAttributes(),
                                                                {.fallbackFont = fallbackFont});
    return applied && (!record.UseRangeKern() || paragraph.SetRangeKern(index, record.GetRangeKern()));
}

} // namespace

bool PARAGRAPH::IsLeadCharMarked() const
{
    return (HasBullet() || HasDropCap()) && GetCharacter(0).IsMarked();
}

bool PARAGRAPH::SetRangeKern(int32_t index, int32_t percent)
{
    if (!IsEmpty())
        GetCharacter(std::clamp(index, 0, NumCharacters() - 1)).SetKerning(KerningOfPercent(percent));
    return true;
}

bool PARAGRAPH::SetCharacterAttributes(const TXT_Attributes& record, CharacterTarget target, Reshape reshape,
                                       int fallbackFont)
{
    if (record.GetReEncodeTxt().IsRequested())
        m_chars.SetRTLEnabled(record.GetGlbLang().IsRTL());

    const bool dependsOnDeletedStyle = HasStyleDependency(Styles::StyleSpan(record.GetDeletedNamedStyles()));
    const int32_t index = target.selected ? 0 : target.index;
    if (!ConcernsCharacters(record, dependsOnDeletedStyle) || !HasCharacter(index))
        return true;

    bool result = true;
    bool shaped = true;
    if (target.selected) {
        result = ApplyToSelected(*this, record, fallbackFont);
        UpdateCharacterStyleCache();
        if (reshape == Reshape::Now)
            shaped = ShapeAllRuns();
    } else {
        result = ApplyToOne(*this, index, record, fallbackFont);
        if (reshape == Reshape::Now)
            shaped = ShapeRange(index - 1, index);
    }

    UpdateBulletCharacter();
    UpdateDropCapChar();
    return shaped && result;
}
