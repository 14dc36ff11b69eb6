#include <QmkFnt/FontManager.h>
#include <QmkTxt/FieldData.h>
#include <QmkTxt/PropertyKeys.h>

#include <array>
#include <optional>
#include <set>

#include "attributes/SameValues.h"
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
    if (ShowsParagraphLookAt(index)) {
        result = m_attributes;
        result.SetGlbLang(m_chars.GetSentinel().GetGlbLang());
        result.EnableAllCharAttrs(true);
        if (!withParagraph)
            ClearParagraphValues(result);
        result.EnableAllParaAttrs(withParagraph, false);
        return;
    }

    result.EnableAllCharAttrs(true);
    m_chars.GetAtClamped(std::max(index, 0)).GetAttributes(result, withKernOffsets);
    if (withParagraph)
        result.SetParagraphStyle(GetParagraphStyle(), m_styleSheet);
    if (withParagraph && m_shared->artistic)
        result.EnableAllArtisticParaAttrs(true);
    else
        result.EnableAllParaAttrs(withParagraph, false);
}

bool PARAGRAPH::ShowsParagraphLookAt(int32_t index) const
{
    const CHARACTER& character = m_chars.GetAtClamped(std::max(index, 0));
    return IsEmpty() || character.IsBullet() || character.IsDropCap();
}

namespace {

using QmkTxt::FontProperty;
using QmkTxt::kFontProperties;

constexpr int kUnknownTypeNum = -1;

size_t CategoryIndex(CGlbLang language)
{
    return static_cast<size_t>(language.GetLangCat());
}

/// Folds the selected characters of one paragraph into a record. Characters that look alike are read once: their
/// entry, kerning and, where the paragraph allows right-to-left text, direction are the same.
class CharacterGathering
{
public:
    CharacterGathering(PARAGRAPH& paragraph, TXT_Attributes& result) : m_paragraph(paragraph), m_result(result) {}

    void Run()
    {
        for (int32_t i = 0; i < m_paragraph.NumCharacters(); ++i) {
            if (!TakeSelected(i))
                continue;
            if (m_gathered.empty())
                TakeFirst(i);
            else
                Join(i);
            m_gathered.insert(LookOf(i));
        }
    }

private:
    struct Look
    {
        int32_t styleIndex = 0;
        int32_t kernPercent = 0;
        bool rightToLeft = false;

        auto operator<=>(const Look&) const = default;
    };

    Look LookOf(int32_t index) const
    {
        const CHARACTER& character = m_paragraph.GetCharacter(index);
        return {character.GetStyleIndex(), character.GetKernPercent(),
                m_paragraph.IsDefaultRTL() && character.IsRTL()};
    }

    /// A selected character whose look is known already is deselected, as it brings nothing new.
    bool IsStillSelected(int32_t index) const
    {
        return m_paragraph.HasCharacter(index) && m_paragraph.GetCharacter(index).IsSelected() &&
               !m_gathered.contains(LookOf(index));
    }

    bool TakeSelected(int32_t index)
    {
        CHARACTER& character = m_paragraph.GetCharacter(index);
        const bool take = IsStillSelected(index);
        character.SetSelected(false);
        return take;
    }

    void TakeFirst(int32_t index)
    {
        m_paragraph.GetAttributesAtChar(m_result, index, /*withParagraph=*/true, /*withKernOffsets=*/false);
        m_firstLanguage = m_paragraph.GetCharacter(index).GetGlbLang();
        m_seen[CategoryIndex(m_firstLanguage)] = true;
        ResultTypeNum(m_firstLanguage);
    }

    void Join(int32_t index)
    {
        m_paragraph.GetAttributesAtChar(m_scratch, index, /*withParagraph=*/false, /*withKernOffsets=*/false);
        m_result.ExpandAmbiguity(m_scratch, GetCharacterStyleCategoryName());

        const CGlbLang language = m_paragraph.GetCharacter(index).GetGlbLang();
        if (bool& seen = m_seen[CategoryIndex(language)]; !seen) {
            TakeCategory(language);
            seen = true;
        } else {
            JoinFonts(language);
        }
        JoinPlacement(IsStillSelected(index + 1));
        JoinAttachments();
        m_result.ClearDifferingOpenTypeFeatures(m_scratch, /*clearMissing=*/true);
        JoinPaint();
    }

    // A category met for the first time brings its font, size and style, which the first character could not know:
    // the first character's font for another script is no character's of the range.
    void TakeCategory(CGlbLang language)
    {
        m_result.SetTypeNum(language, m_scratch.GetTypeNum(language));
        m_result.SetTypeSize(language, m_scratch.GetTypeSize(language));
        m_result.SetTypeStyle(language, m_scratch.GetTypeStyle(language));
        const bool sameAxes =
            m_result.GetVariableAxesProperty(language) == m_scratch.GetVariableAxesProperty(language);
        m_result.SetUseVariableAxesProperties(language, m_result.UseVariableAxesProperties(language) && sameAxes);
        m_result.SetVariableAxesProperty(language, m_scratch.GetVariableAxesProperty(language));
    }

    void JoinFonts(CGlbLang language)
    {
        for (const FontProperty property : kFontProperties) {
            if (!m_result.UseFontProperty(language, property))
                continue;
            const bool same = property == FontProperty::TypeNum
                                  ? SameFace(language)
                                  : QmkTxt::SameFontProperty(m_result, m_scratch, language, property);
            m_result.SetUseFontProperty(language, property, same);
        }
    }

    // One family in two character sets is one font, for characters of the first one's category.
    bool SameFace(CGlbLang language)
    {
        const int resultNum = ResultTypeNum(language);
        const int scratchNum = m_scratch.GetTypeNum(language);
        if (scratchNum == resultNum)
            return true;
        const std::optional<LANGID> id = m_result.GetGlbLang().GetWinLangID();
        if (language.GetLangCat() != m_firstLanguage.GetLangCat() || !id)
            return false;
        const std::optional<int> found =
            NVKFindFontForLanguageID(*id, scratchNum, {.mayChangeFamily = false, .ansiWillDo = true});
        return found && NVKGetCharsetIndependentUniqueID(*found) == NVKGetCharsetIndependentUniqueID(resultNum);
    }

    int ResultTypeNum(CGlbLang language)
    {
        int& cached = m_typeNums[CategoryIndex(language)];
        if (cached == kUnknownTypeNum)
            cached = m_result.GetTypeNum(language);
        return cached;
    }

    // The kerning of a range lies between its characters, so the last one's does not count.
    void JoinPlacement(bool nextSelected)
    {
        if (m_result.GetAppliedCharacterStyle() != m_scratch.GetAppliedCharacterStyle())
            m_result.SetUseAppliedCharacterStyle(false);
        m_result.SetUseCharAngle(m_result.UseCharAngle() && m_result.GetCharAngle() == m_scratch.GetCharAngle());
        m_result.SetUseCharHShift(m_result.UseCharHShift() &&
                                  m_result.GetCharHShift() == m_scratch.GetCharHShift());
        m_result.SetUseCharVShift(m_result.UseCharVShift() &&
                                  m_result.GetCharVShift() == m_scratch.GetCharVShift());
        if (nextSelected)
            m_result.SetUseRangeKern(m_result.UseRangeKern() && m_result.GetRangeKern() == m_scratch.GetRangeKern());
    }

    void JoinAttachments()
    {
        m_result.SetUseLangID(m_result.UseLangID() && m_result.GetGlbLang() == m_scratch.GetGlbLang());
        m_result.SetUseAnchor(m_result.UseAnchor() && QmkTxt::SameText(m_result.GetAnchor(), m_scratch.GetAnchor()));
        m_result.SetUseHotLink(m_result.UseHotLink() &&
                               QmkTxt::SameText(m_result.GetHotLink(), m_scratch.GetHotLink()));
        const FieldData* field = m_result.GetFieldData();
        const FieldData* otherField = m_scratch.GetFieldData();
        m_result.SetUseFieldData(m_result.UseFieldData() && field && otherField &&
                                 SameFieldData(*field, *otherField));
        m_result.SetUseEmbeddedGraphic(false);
    }

    void JoinPaint()
    {
        m_result.SetUseCharFill(m_result.UseCharFill() && m_result.HasSameCharFill(m_scratch));
        m_result.SetUseCharOutline(m_result.UseCharOutline() &&
                                   QmkTxt::SameOrEqualHandle(m_result.GetCharOutline(), m_scratch.GetCharOutline()));
        m_result.SetUseCharBackFill(m_result.UseCharBackFill() && QmkTxt::SameOrEqualHandle(
                                                                      m_result.GetCharBackFill(),
                                                                      m_scratch.GetCharBackFill()));
    }

    PARAGRAPH& m_paragraph;
    TXT_Attributes& m_result;
    TXT_Attributes m_scratch;
    std::set<Look> m_gathered;
    CGlbLang m_firstLanguage;
    std::array<bool, CharacterStyle::Languages.size()> m_seen{};
    std::array<int, CharacterStyle::Languages.size()> m_typeNums{kUnknownTypeNum, kUnknownTypeNum, kUnknownTypeNum};
};

} // namespace

void PARAGRAPH::GatherAttributes(TXT_Attributes& result)
{
    SelectMarkedChars();
    // A leading bullet or drop cap counts only when it is all that is marked.
    if (CountMarkedChars() > 1 && (HasBullet() || HasDropCap())) {
        GetCharacter(0).SetSelected(false);
        GetCharacter(0).SetApplied(false);
    }
    CharacterGathering(*this, result).Run();
}

std::optional<CGlbLang> PARAGRAPH::GetLanguageAt(int32_t index) const
{
    if (index != 0 && (index < 0 || index > NumCharacters()))
        return std::nullopt;
    return m_chars.GetAtClamped(index).GetGlbLang();
}

int PARAGRAPH::GetTypeNumAt(int32_t index) const
{
    if (IsEmpty())
        return m_attributes.GetTypeNum(m_chars.GetSentinel().GetGlbLang());
    return m_chars.GetAtClamped(index).GetTypeNum(LookMode::Stored);
}
