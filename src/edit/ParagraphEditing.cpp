#include <algorithm>

#include "core/Paragraph.h"

namespace {

/// An edit at the index may make the word before it a repeated one, or no longer so.
void RecheckPreviousWord(PARAGRAPH& paragraph, int32_t index)
{
    if (const std::optional<int32_t> last = paragraph.LastOfWordBefore(index))
        paragraph.GetCharacter(*last).SetSpellState(SpellState::Unchecked);
}

/// Then the word before was seen to when this one was changed, and a long word is not walked for each of its letters.
bool FollowsUncheckedLetter(const PARAGRAPH& paragraph, int32_t index)
{
    if (index == 0)
        return false;
    const CHARACTER& before = paragraph.GetCharacter(index - 1);
    return before.GetSpellState() == SpellState::Unchecked && before.GetGlbChar() > SPACE;
}

void RemoveStretch(PARAGRAPH& paragraph, int32_t first, int32_t end)
{
    for (int32_t i = end - 1; i >= first; --i)
        paragraph.Characters().RemoveAndFree(i);
    RecheckPreviousWord(paragraph, first);
}

/// A bullet takes its paint from character 1, so a change further on leaves it as it is.
constexpr int32_t kLastCharBearingOnBullet = 1;

void RefreshLeadingCharacter(PARAGRAPH& paragraph, int32_t firstChanged)
{
    paragraph.UpdateDropCapChar();
    if (firstChanged <= kLastCharBearingOnBullet)
        paragraph.UpdateBulletCharacter();
}

void TakeListSettings(PARAGRAPH& paragraph, const PARAGRAPH& item)
{
    TXT_Attributes& attributes = paragraph.GetAttributes();
    attributes.SetLevelOn(true);
    attributes.SetUseLevelOn(item.GetAttributes().UseLevelOn());
    attributes.SetLevelIndent(item.GetLevelIndent());
    attributes.CopyLevelListStyleFrom(item.GetAttributes());

    // The item's own entry leaves the list with the item, so this paragraph needs one beside it.
    if (item.Level() && &item._GetText() == &paragraph._GetText()) {
        paragraph.RemoveFromLevelList();
        paragraph.SetLevel(item.Level()->InsertBefore(paragraph));
    }
}

} // namespace

int32_t PARAGRAPH::InsertChar(int32_t index, const CharInsertion& insertion, Reshape reshape)
{
    const bool isBullet = insertion.kind == CharKind::Bullet;
    if (index < 0 || index > NumCharacters() || NumCharacters() >= CHARACTERARRAY::kMaxCharacters ||
        (isBullet && !IsEmpty()))
        return QmkTxt::kNoIndex;

    const bool shapeNow = m_shaped && reshape == Reshape::Now;
    const int32_t dropCapCount = shapeNow ? GetDropCapCharCount() : 0;
    if (index == 0 && HasBullet())
        index = 1;
    const bool atStart = index == 0;
    if (atStart)
        UpdateDropCapChar(DropCapMode::Off);
    if (!FollowsUncheckedLetter(*this, index))
        RecheckPreviousWord(*this, index);

    if (!m_chars.InsertChar(index, m_attributes, insertion)) {
        UpdateDropCapChar();
        return QmkTxt::kNoIndex;
    }
    if (atStart) {
        UpdateBulletCharacter();
        UpdateDropCapChar();
        if (IsEmpty())
            return QmkTxt::kNoIndex;
        if (HasBullet() && !isBullet)
            index = 1;
    }

    // The neighbours are shaped again too: a mark joins the letter before it, and a new character splits the run it
    // falls into, which changes how the characters on either side are drawn.
    if (!shapeNow)
        m_shaped = false;
    else if (atStart || index < dropCapCount)
        ShapeRange(0, std::max(index + 1, dropCapCount));
    else
        ShapeRange(index - 1, index + 1);
    return index;
}

bool PARAGRAPH::MarkCharsInRange(int32_t first, int32_t last, EditMode mode)
{
    last = std::min(last, NumCharacters() - 1);
    for (int32_t i = std::max(first, 0); i <= last; ++i) {
        CHARACTER& character = GetCharacter(i);
        character.SetMarked(mode != EditMode::CharacterNodes || character.IsNodeSelected());
    }
    return CountMarkedChars() == NumCharacters();
}

void PARAGRAPH::ClearCharMarks()
{
    for (int32_t i = 0; i < NumCharacters(); ++i)
        GetCharacter(i).SetMarked(false);
}

void PARAGRAPH::DeleteMarkedChars(Reshape reshape)
{
    int32_t firstChanged = NumCharacters();
    for (int32_t i = 0; i < NumCharacters(); ++i) {
        int32_t end = i;
        while (HasCharacter(end) && GetCharacter(end).IsMarked())
            ++end;
        if (end > i) {
            RemoveStretch(*this, i, end);
            firstChanged = std::min(firstChanged, i);
            m_shaped = false;
        }
    }
    RefreshLeadingCharacter(*this, firstChanged);
    if (reshape == Reshape::Now)
        ShapeAllRuns();
}

void PARAGRAPH::DeleteChars(int32_t first, int32_t end)
{
    first = std::clamp(first, 0, NumCharacters());
    end = std::min(end, NumCharacters());
    ClearCharMarks();
    if (first < end)
        RemoveStretch(*this, first, end);
    RefreshLeadingCharacter(*this, first);

    // At the start, a bullet that came back may stand before the gap.
    if (m_shaped)
        ShapeRange(std::max(first - 1, 0), std::max(first, 1));
    else
        ShapeAllRuns();
}

bool PARAGRAPH::AppendParagraph(PARAGRAPH& other)
{
    // The bullet goes first, or it would count against the limit and push out a character of the text.
    other.UpdateDropCapChar(DropCapMode::Off);
    if (other.HasBullet())
        other.m_chars.RemoveAndFree(0);

    const int32_t total = NumCharacters() + other.NumCharacters();
    const bool taken = m_chars.AppendCharacters(other.m_chars, m_attributes) && NumCharacters() == total;
    if (!m_attributes.GetLevelOn() && other.m_attributes.GetLevelOn())
        TakeListSettings(*this, other);

    UpdateBulletCharacter();
    UpdateDropCapChar();
    return ShapeAllRuns() && taken;
}
