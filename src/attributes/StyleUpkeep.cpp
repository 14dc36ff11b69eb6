/*
 * Keeps paragraphs and their character entries in step with the styles they draw on. A record's
 * style requests are merged into a paragraph first, then links to deleted styles are cut and the
 * legacy style is rebuilt. When named styles are edited, the text looks for paragraphs that depend
 * on them, rebuilds their cached values, bullets and shaping, and asks for new line breaks.
 * Character entries are tidied in a fixed order: simplify, promote, validate or merge, then
 * compact. Replacing a legacy style walks the same paragraphs but swaps the style handle and
 * copies its attributes back.
 */
#include <algorithm>
#include <optional>

#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/Style.h>
#include <QmkTxt/StyleList.h>

#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"

namespace {

/// A styleset that is applied to a part of the paragraph does not become the paragraph's.
bool AppliesStylesetToPartOnly(const PARAGRAPH& paragraph, const TXT_Attributes& record)
{
    // With 3 of 10 characters marked the styleset stays with those characters; with all 10 marked,
    // or in an empty paragraph, it goes to the paragraph too.
    return record.UseAppliedStyleset() && !record.ApplyOnlyToParagraphStyleNotToCharacters() &&
           paragraph._GetText().GetEditMode() != EditMode::None &&
           paragraph.CountMarkedChars() < paragraph.NumCharacters();
}

// The order matters: the record is merged first, so that clearing, flattening and reverting work
// on the merged result and have the last word.
void MergeAndFollowStyles(TXT_Attributes& own, const TXT_Attributes& record, BvnFOM::FOMStyleSheet* sheet)
{
    own.Merge(record, sheet);
    // A newly applied character style must show through, so the paragraph's own character
    // properties, including those just merged, are cleared.
    if (record.UseAppliedCharacterStyle()) {
        own.GetCharacterStyle().ClearAllProperties();
        own.ClearCharacterStyleCache();
    }
    if (record.UseUnlinkStyles() || record.UseUnlinkParagraphStyles()) {
        // Flattening works on the styleset as a whole, so the substyles are looked up again before
        // anything reads them.
        own.MutableStyleset().Flatten();
        own.UpdateSubstyleCache();
        // Unlinking is a one-time request; it must not stay behind in the paragraph's own
        // attributes.
        own.SetUseUnlinkStyles(false);
    }
    if (record.RevertToStyle())
        own.RevertToParent(sheet);
    if (record.UseRevertToStyleProperties())
        own.RevertToStyleProperties(record.GetRevertToStyleProperties(), sheet);
}

/// The values that came from the styles stay.
void DropDependencies(TXT_Attributes& own, const std::vector<Styles::Style*>& deleted, BvnFOM::FOMStyleSheet* sheet)
{
    const Styles::StyleSpan styles(deleted);
    if (styles.empty() || !own.GetStyleset().HasDependency(styles))
        return;
    // The character and paragraph substyles can name a deleted style on their own, so each is
    // asked separately from the styleset that owns them.
    for (Styles::Style* style : {&own.GetCharacterStyle(), &own.GetParagraphStyle(), &own.MutableStyleset()}) {
        if (style->HasDirectDependency(styles))
            style->RemoveDependency(styles, /*keepValues=*/true);
    }
    own.UpdateSubstyleCache();
    own.BuildCharacterFillAndOutlinesFromStyle(sheet, /*all=*/true, /*forceBackFill=*/false);
}

// Free entries are slots of the table that are no longer in use but still take up room until it is
// trimmed.
bool HasFreeEntry(const CHARACTERARRAY& chars)
{
    for (int32_t i = 0; i < chars.GetCharInfoCount(); ++i) {
        if (chars.GetCharInfo(i).IsFree())
            return true;
    }
    return false;
}

/// Asks the paragraph's own styleset, and that of each entry in use.
template <typename Test>
bool AnyStyleset(const PARAGRAPH& paragraph, Test test)
{
    // The paragraph's own styleset is asked first, which often saves the walk through the table.
    if (test(paragraph.GetStyleset()))
        return true;
    const CHARACTERARRAY& chars = paragraph.Characters();
    for (int32_t i = 0; i < chars.GetCharInfoCount(); ++i) {
        if (const CHARINFO& entry = chars.GetCharInfo(i); !entry.IsFree() && test(entry.GetStyleset()))
            return true;
    }
    return false;
}

// The values are rebuilt first, because the bullet, the drop cap and the shaping are all worked
// out from them. The entries are cleaned up last, once they hold their new values.
void FollowEditedStyles(PARAGRAPH& paragraph)
{
    paragraph.RebuildStyles();
    paragraph.UpdateBulletCharacter();
    paragraph.UpdateDropCapChar();
    paragraph.ShapeAllRuns();
    paragraph.CleanupCharacterStyles(/*trim=*/true);
    // A changed style can alter how the level's numbers look, so the strings of its whole list are
    // made again.
    if (paragraph.Level() && paragraph.Level()->_GetLevelList())
        paragraph.Level()->_GetLevelList()->UpdateLevelStrings();
}

// Builds a new legacy style from the given one and the paragraph's own, then copies the result
// into the paragraph's attributes. Artistic text gets its own style class.
void MergeLegacyStyle(PARAGRAPH& paragraph, const WStyle& style, bool merge)
{
    const WStyle& own = *paragraph.GetLegacyStyle();
    if (paragraph.GetSharedData().artistic)
        paragraph.ExchangeLegacyStyle(std::make_unique<WArtisticTextStyle>(style, own, merge));
    else
        paragraph.ExchangeLegacyStyle(std::make_unique<WParagraphTextStyle>(style, own, merge));

    const TXT_Attributes* merged = paragraph.GetLegacyStyle()->GetTextAttributes();
    if (!merged)
        return;
    // The styles of the style list know no language.
    TXT_Attributes& attributes = paragraph.GetAttributes();
    // The copy overwrites the language, so it is saved before and put back after.
    const CGlbLang language = attributes.GetGlbLang();
    attributes.CopyFrom(*merged, nullptr);
    attributes.SetGlbLang(language);
    // Run ends and shaping were worked out from the old attributes and cannot be kept.
    paragraph.Characters().ClearRunEnds();
    paragraph.SetShaped(false);
}

} // namespace

// Takes the record into the paragraph's own attributes; its characters are changed elsewhere,
// except for the language of the base entry.
void PARAGRAPH::MergeAttributes(const TXT_Attributes& record, bool clearFirst)
{
    // The record is const and may serve other paragraphs, so the styleset request is switched off
    // in a copy, made only when needed.
    std::optional<TXT_Attributes> withoutStyleset;
    if (AppliesStylesetToPartOnly(*this, record))
        withoutStyleset.emplace(record).SetUseAppliedStyleset(false);
    const TXT_Attributes& source = withoutStyleset ? *withoutStyleset : record;

    if (source.GetUseIncrementFontSize()) {
        // The sizes that it adds to must not be cleared or reverted.
        m_attributes.Merge(source, m_styleSheet);
    } else {
        // Only the character part is cleared; paragraph values stay.
        if (clearFirst)
            m_attributes.CharacterStyle::Clear();
        MergeAndFollowStyles(m_attributes, source, m_styleSheet);
    }
    // The full record is used here and below, since the copy differs only in the applied styleset.
    DropDependencies(m_attributes, record.GetDeletedNamedStyles(), m_styleSheet);
    RebuildLegacyStyle();

    if (record.UseLangID() && !record.ApplyOnlyToParagraphStyleNotToCharacters()) {
        // Characters without an entry of their own use the base entry, so the language has to be
        // written there as well.
        CHARINFO& base = m_chars.GetCharInfo(CHARACTERARRAY::kBaseEntry);
        base.SetUseLangID(true);
        base.SetGlbLang(record.GetGlbLang());
    }
}

// Both steps must run, so their answers are stored first; joining the calls with || would skip the
// second.
void PARAGRAPH::UpdateCharacterStyleCache()
{
    const bool simplified = m_chars.SimplifyCharacterStyles(&m_attributes.GetCharacterStyle(), m_attributes);
    const bool promoted = m_chars.PromoteDominantCharInfo(*this, false);
    if (simplified || promoted)
        ValidateFonts();
}

void PARAGRAPH::CleanupCharacterStyles(bool trim)
{
    UpdateCharacterStyleCache();
    TidyCharInfos(trim);
}

void PARAGRAPH::TidyCharInfos(bool trim)
{
    // Nothing is done when the table is unchanged, unless trimming is asked for and there is a
    // free entry to remove.
    if (!m_chars.IsTableChanged() && !(trim && HasFreeEntry(m_chars)))
        return;
    // Merging is left out when ValidateFonts answers true. Compacting comes last, after merging
    // has had the chance to free entries.
    if (!ValidateFonts())
        m_chars.MergeEqualCharInfos();
    m_chars.CompactCharInfos(trim);
    m_chars.SetTableChanged(false);
}

// Substyles are looked up and caches cleared before fills, outlines and paragraph members are
// built from them. The paragraph comes before its entries.
void PARAGRAPH::RebuildStyles()
{
    m_attributes.UpdateSubstyleCache();
    m_attributes.ClearCharacterStyleCache();
    m_attributes.BuildCharacterFillAndOutlinesFromStyle(m_styleSheet, /*all=*/true, /*forceBackFill=*/false);
    m_attributes.BuildParagraphDependentMembersFromStyle(m_styleSheet, /*buildDefault=*/false);

    for (int32_t i = 0; i < m_chars.GetCharInfoCount(); ++i) {
        CHARINFO& entry = m_chars.GetCharInfo(i);
        if (entry.IsFree())
            continue;
        entry.UpdateSubstyleCache();
        entry.ClearCharacterStyleCache();
        // The base entry is the exception: it is built without the full set, as it stands for what
        // the paragraph already gives.
        entry.BuildCharacterFillAndOutlinesFromStyle(m_styleSheet, /*all=*/i != CHARACTERARRAY::kBaseEntry,
                                                     /*forceBackFill=*/false);
    }
    m_chars.ClearRunEnds();
}

bool PARAGRAPH::HasStyleDependency(Styles::StyleSpan styles) const
{
    return AnyStyleset(*this, [styles](const Styles::Style& styleset) { return styleset.HasDependency(styles); });
}

bool PARAGRAPH::HasStyleParentalDependency() const
{
    return AnyStyleset(*this, [](const Styles::Style& styleset) { return styleset.HasParentalDependency(); });
}

bool TextImp::HasStyleDependency(Styles::StyleSpan styles) const
{
    return std::ranges::any_of(m_paragraphs->All(),
                               [styles](const PARAGRAPH& paragraph) { return paragraph.HasStyleDependency(styles); });
}

bool TextImp::HasStyleParentalDependency() const
{
    return std::ranges::any_of(m_paragraphs->All(), &PARAGRAPH::HasStyleParentalDependency);
}

// Answers whether any paragraph depended on the styles; lines are broken again only in that case.
bool TextImp::UpdateStyles(Styles::StyleSpan styles)
{
    m_stream->insertAttributesStale = true;
    // Each paragraph that follows may update its level list, so renumbering is held back until
    // this object goes at the end of the function.
    const QmkTxt::DeferredRenumbering renumbering(*m_levelLists);
    bool changed = false;
    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        if (paragraph.HasStyleDependency(styles)) {
            FollowEditedStyles(paragraph);
            changed = true;
        }
    }
    if (changed)
        SetRebreak(0, REBREAKTYPE::RebreakAll);
    return changed;
}

bool TextImp::UpdateFrameStyles(Styles::StyleSpan styles, FrameID id)
{
    // An unknown frame and a frame that these styles leave unchanged both answer false.
    if (!m_frames.IDExists(id) || !m_frames.FrameFromID(id)->UpdateStyles(styles, m_styleSheet))
        return false;
    // The unplaced line was measured against the old frame values.
    ForgetUnplacedLine();
    return true;
}

// Replaces one legacy style by another throughout the text. False means only that a style was
// missing; true is also the answer when no paragraph used the old style.
bool TextImp::ChangeTextStyle(WStyle* from, WStyle* to, bool merge)
{
    if (!from || !to)
        return false;

    // Either may be a paragraph's own handle, which goes with its inner style when that paragraph's turn comes.
    WStyleList& list = *m_info->styleList;
    WStyle oldStyle = *from;
    WStyle newStyle = *to;
    list.Add(&oldStyle);
    list.Add(&newStyle);
    // The local copies must leave the list before they are destroyed, on every way out.
    const BvnPlatform::ScopeExit release([&] {
        list.Delete(&oldStyle);
        list.Delete(&newStyle);
    });

    for (PARAGRAPH& paragraph : m_paragraphs->All()) {
        // A paragraph with exactly the old style follows the caller's choice of merging; one with
        // a style derived from it always merges, so that its own differences survive.
        if (oldStyle.IsEqualTo(paragraph.GetLegacyStyle()))
            MergeLegacyStyle(paragraph, newStyle, merge);
        else if (oldStyle.IsParentOf(paragraph.GetLegacyStyle()))
            MergeLegacyStyle(paragraph, newStyle, /*merge=*/true);
    }
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    m_stream->insertAttributesStale = true;
    return true;
}
