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
        SelectMarkedChars();
        if (HasBullet() && IsLeadCharMarked()) {
            // A bullet takes its formatting through its list level, not as a character.
            SyncLevelListStyle(&record, CountMarkedChars() == 1);
            GetCharacter(0).SetSelected(false);
            GetCharacter(0).SetMarked(false);
        }
        result = m_chars.ApplyAttributesToSelected(record, m_attributes, fallbackFont);
        if (record.UseRangeKern()) {
            SelectMarkedChars();
            const int32_t kerning = KerningOfPercent(record.GetRangeKern());
            for (CHARACTER& character : m_chars) {
                if (character.IsSelected())
                    character.SetKerning(kerning);
            }
        }
        UpdateCharacterStyleCache();
        if (reshape == Reshape::Now)
            shaped = ShapeAllRuns();
    } else {
        if (!GetCharacter(index).IsBullet()) {
            result = m_chars.ApplyAttributes(index, record, m_attributes, {.fallbackFont = fallbackFont});
            if (record.UseRangeKern())
                result = result && SetRangeKern(index, record.GetRangeKern());
        } else {
            SyncLevelListStyle(&record, true);
        }
        if (reshape == Reshape::Now)
            shaped = ShapeRange(index - 1, index);
    }

    UpdateBulletCharacter();
    UpdateDropCapChar();
    return shaped && result;
}
