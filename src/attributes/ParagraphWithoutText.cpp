// A whole record on a paragraph that holds no text yet, and the indents that a list leaves behind.

#include <QmkTxt/DuplicationContext.h>

#include "chars/Kerning.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"

using namespace QmkTxt;

namespace {

// These uses are held out of the merge in PARAGRAPH::ApplyTextAttributes and handed to
// SetParagraphAttributes afterwards.
constexpr ParagraphUseFlags kListAndDropCapUses{ParagraphUse::LevelListStyle, ParagraphUse::LevelOn,
                                                ParagraphUse::DropCap, ParagraphUse::DropCapOn};
constexpr int kBulletLevel = 0;

// A record that does not use LevelOn switches nothing, so both this and SwitchesLevelsOff answer
// false for it. One is not the negation of the other.
bool SwitchesLevelsOn(const TXT_Attributes& record)
{
    return record.UseLevelOn() && record.GetLevelOn();
}

bool SwitchesLevelsOff(const TXT_Attributes& record)
{
    return record.UseLevelOn() && !record.GetLevelOn();
}

// One difference in character, type number, size or style at level 0 is enough. AdjustListIndents
// asks this to decide whose bullet width to measure.
bool HasOtherBullet(const TXT_Attributes& record, const TXT_Attributes& own)
{
    return record.GetBulletChar(kBulletLevel) != own.GetBulletChar(kBulletLevel) ||
           record.GetBulletTypeNum(kBulletLevel) != own.GetBulletTypeNum(kBulletLevel) ||
           record.GetBulletTypeSize(kBulletLevel) != own.GetBulletTypeSize(kBulletLevel) ||
           record.GetBulletTypeStyle(kBulletLevel) != own.GetBulletTypeStyle(kBulletLevel);
}

// Value and use flag are set together because the later steps of AdjustListIndents test the flag
// again.
void SetLeftMargin(TXT_Attributes& record, int32_t value)
{
    record.SetLeftMargin(value);
    record.SetUseLeftMargin(true);
}

void SetFirstLineIndent(TXT_Attributes& record, int32_t value)
{
    record.SetFirstLineIndent(value);
    record.SetUseFirstLineIndent(true);
}

void SetRestOfLinesIndent(TXT_Attributes& record, int32_t value)
{
    record.SetRestOfLinesIndent(value);
    record.SetUseRestOfLinesIndent(true);
}

/// Gives the record the paragraph's font in each category for which it names none.
void CompleteFonts(TXT_Attributes& record, const TXT_Attributes& given, const TXT_Attributes& own)
{
    for (CGlbLang language : CharacterStyle::Languages) {
        // A negative type number means that no font is named for this category.
        if (record.GetTypeNum(language) >= 0)
            continue;
        record.SetTypeNum(language, own.GetTypeNum(language));
        record.UpdateFontDependentProperties(language, true);
        for (int level = 0; level < kListLevelCount; ++level)
            record.ClearCache(level);
        // The update above may have touched the axes, so the values the caller gave are laid on
        // again after it.
        if (given.UseVariableAxesProperties(language)) {
            record.SetVariableAxesProperty(language, given.GetVariableAxesProperty(language));
            record.SetUseVariableAxesProperties(language, true);
        }
    }
}

/// A paragraph's East-Asian or right-to-left font reaches its characters, which would otherwise keep the fonts that
/// were found for their languages.
void ApplyOwnCategoryFonts(PARAGRAPH& paragraph)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    const bool farEast = paragraph.IsTextInfoInitialised() && own.UseTypeNum(CharacterStyle::FarEast);
    const bool rightToLeft = paragraph.Characters().IsRTLEnabled() && own.UseTypeNum(CharacterStyle::RTL);
    if (!farEast && !rightToLeft)
        return;
    // The record carries the paragraph's font info, but the use flags for these two categories
    // follow the tests above, so a category that failed its test is not applied.
    TXT_Attributes fonts;
    fonts.SetFontInfo(own.GetFontInfo());
    fonts.SetUseTypeNum(CharacterStyle::FarEast, farEast);
    fonts.SetUseTypeNum(CharacterStyle::RTL, rightToLeft);
    paragraph.MarkAllChars(EditMode::None);
    paragraph.SetCharacterAttributes(fonts, {}, Reshape::Now);
}

} // namespace

void PARAGRAPH::AdjustListIndents(TXT_Attributes& record) const
{
    if (m_shared->artistic)
        return;
    const TXT_Attributes& own = m_attributes;

    // An item's first line starts where its other lines do, after the bullet.
    if (own.GetLevelOn() || SwitchesLevelsOn(record)) {
        // The first line indent wins when the record uses both. Afterwards the two values are
        // equal, so for a list item the next pair of tests changes nothing more.
        if (record.UseFirstLineIndent())
            SetLeftMargin(record, record.GetFirstLineIndent());
        else if (record.UseLeftMargin())
            SetFirstLineIndent(record, record.GetLeftMargin());
    }
    if (record.UseFirstLineIndent() && record.GetFirstLineIndent() != own.GetFirstLineIndent())
        SetLeftMargin(record, record.GetFirstLineIndent());
    else if (record.UseLeftMargin() && record.GetLeftMargin() != own.GetLeftMargin())
        SetFirstLineIndent(record, record.GetLeftMargin());

    // This is read after the steps above, so it sees a left margin that was just derived from a
    // first line indent. The sums use 64 bits, since adding three 32-bit values could overflow.
    const int64_t left = record.UseLeftMargin() ? record.GetLeftMargin() : own.GetLeftMargin();
    const bool ownList = !record.UseLevelListStyle();
    const int64_t bulletIndent = (ownList ? own : record).GetBulletFirstCharIndent(kBulletLevel);
    const int64_t width =
        (ownList || !HasOtherBullet(record, own) ? own : record).GetBulletCharWidth(kBulletLevel, false);

    // True when the paragraph's other lines start just where its bullet ends. With a left margin
    // of 400, a bullet indent of -100 and a bullet width of 250, that is a rest-of-lines indent of
    // 550.
    const bool hangsAfterBullet =
        own.GetLevelOn() && int64_t{own.GetRestOfLinesIndent()} == int64_t{own.GetLeftMargin()} +
                                                                       own.GetBulletFirstCharIndent(kBulletLevel) +
                                                                       own.GetBulletCharWidth(kBulletLevel, false);
    // An indent that was chosen differently, or that the record sets itself, is left as it is.
    if (!hangsAfterBullet || record.UseRestOfLinesIndent())
        return;
    // Switching off is tested first, so the hanging indent goes to 0 even if the record also
    // brings a left margin. Otherwise it follows the margin: 600 with the same bullet gives 250 -
    // 100 + 600 = 750.
    if (SwitchesLevelsOff(record))
        SetRestOfLinesIndent(record, 0);
    else if (record.UseLeftMargin())
        SetRestOfLinesIndent(record, BvnMath::ClampToInt32(width + bulletIndent + left));
}

void PARAGRAPH::ApplyTextAttributes(const TXT_Attributes& given)
{
    TXT_Attributes record = given;
    record.SetUseCharAngle(false);
    record.SetUseCharHShift(false);
    record.SetUseCharVShift(false);
    if (m_shared->artistic && m_chars.HasFittedKernInfo())
        record.SetUseJustify(false);
    ConvertSpacingForMethod(record);
    record.SetParagraphUseFlags(kListAndDropCapUses, false);
    CompleteFonts(record, given, m_attributes);
    MirrorTabsAndJustification(record);

    // The characters keep the fonts that suit their languages, whatever the record brings.
    DuplicationContext context(_GetText(), &_GetText());
    // The copy must be taken before the merge, because CopyFontsFrom below reads the earlier fonts
    // from it.
    const std::unique_ptr<PARAGRAPH> before(Duplicate(&context));

    MergeAttributes(record);
    // The merge has dealt with the other paragraph values, so all paragraph uses are cleared and
    // just the list and drop cap uses of the given record are switched on again.
    record.SetParagraphUseFlags(record.GetParagraphUseFlags(), false);
    record.SetParagraphUseFlags(given.GetParagraphUseFlags() & kListAndDropCapUses, true);
    // An increment becomes an absolute level here: level 1 with an increment of 1 is handed on as
    // level 2.
    if (given.GetUseIncrementLevelIndent()) {
        record.SetLevelIndent(GetLevelIndent() + given.GetIncrementLevelIndent());
        record.SetUseLevelIndent(true);
    }
    SetParagraphAttributes(record);

    if (given.UseRangeKern()) {
        for (CHARACTER& character : m_chars)
            character.SetKerning(KerningOfPercent(given.GetRangeKern()));
    }
    m_chars.CopyFontsFrom(before->Characters());
    UpdateBulletCharacter();
    ShapeRange(0, kNoIndex);
    CleanupCharacterStyles(/*trim=*/true);
    // This comes after CopyFontsFrom, which would otherwise overwrite the fonts it sets.
    ApplyOwnCategoryFonts(*this);
}
