/*
 * Replaces, reverts and completes a character style as a whole, keeping the style tree, the values
 * cached from it, the usage flags and the paint handles in step. The usual order is to change the
 * style, clear the cache and then rebuild the handles, which are built from the style and would
 * otherwise show the old paint. Folding a paragraph's style into the local one is a recursive walk
 * over substyles, in which a mode decides at each level whose values win.
 */
#include <QmkTxt/CharacterStyle.h>

#include "styleprops/CharacterStyleDetail.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/FOMStyleSheet.h>

using QmkTxt::AppliedStylesetOf;

namespace {

// Such a style gets values from elsewhere, so a property it does not hold itself is not
// necessarily a gap.
bool Inherits(const Styles::Style& style)
{
    return style.GetParent() || AppliedStylesetOf(style);
}

const Styles::Style* GetCategorySubstyle(const Styles::Style& styleset, Styles::PropertyKey category)
{
    return Styles::AsSubstyle(styleset.GetProperty(category));
}

// The decorations that a character does not use even in part, and so takes whole from its paragraph.
struct MissingDecorations
{
    bool fill;
    bool outline;
    bool backFill;

    bool Any() const { return fill || outline || backFill; }

    // By key, since fill and background are of one category.
    bool Include(Styles::PropertyKey key) const
    {
        return (fill && key == Character_Fill) || (outline && key == Character_Outline) ||
               (backFill && key == Character_BackFill);
    }
};

enum class FoldMode
{
    AddMissing, // Takes the values that the local style has none for.
    KeepLocal,  // For a style that is based on a named one: takes nothing but the missing decorations.
    Replace     // Takes all values and drops the local ones.
};

bool FoldParentInto(Styles::Style& local, const Styles::Style& source, FoldMode mode)
{
    // Replace takes over the source's parent even if that is null. AddMissing takes only a real
    // one, and cannot overwrite a local parent, because FoldStyleInto has by then turned the mode
    // into KeepLocal for a style that has one.
    const bool adopts = mode == FoldMode::Replace ? local.GetParent() != source.GetParent()
                                                  : mode == FoldMode::AddMissing && source.GetParent();
    if (adopts)
        local.SetParent(source.GetParent());
    return adopts;
}

bool FoldStyleInto(Styles::Style& local, const Styles::Style& source, MissingDecorations missing, FoldMode mode)
{
    // The lowered mode is also what the recursion passes on, so substyles below a style with a
    // parent are left alone too, apart from missing decorations.
    if (mode == FoldMode::AddMissing && local.GetParent())
        mode = FoldMode::KeepLocal;
    // With no decoration to fetch, KeepLocal has nothing to take anywhere below this point.
    if (mode == FoldMode::KeepLocal && !missing.Any())
        return false;

    // A parent that is adopted here does not make the style complete: what the source overrides must come along too.
    bool changed = FoldParentInto(local, source, mode);
    if (mode == FoldMode::Replace && local.HasOwnProperties()) {
        local.ClearAllProperties();
        changed = true;
    }

    for (const auto& [key, value, substyle] : source.GetOwnProperties()) {
        if (substyle) {
            // A missing decoration switches to Replace for its whole subtree. If only the fill is
            // missing, Character_Fill is taken over entirely while Character_Outline is folded in
            // the current mode.
            changed |= FoldStyleInto(local.GetOrCreateSubstyle(key, substyle->GetCategoryName()), *substyle, missing,
                                     missing.Include(key) ? FoldMode::Replace : mode);
        } else if (mode == FoldMode::Replace || (mode == FoldMode::AddMissing && !local.DoesOverrideProperty(key))) {
            // Say the local font has weight 700 and the source has weight 400 and size 12.
            // AddMissing keeps 700 and gains only the size; Replace ends with 400 and 12.
            local.SetProperty(key, value);
            changed = true;
        }
    }
    return changed;
}

} // namespace

void CharacterStyle::SetCharacterStyle(const Styles::Style& style, const BvnFOM::FOMStyleSheet* sheet)
{
    GetCharacterStyle() = style;
    ClearCharacterStyleCache();
    BuildCharacterFillAndOutlinesFromStyle(sheet, true, false);
}

void CharacterStyle::SetAppliedCharacterStyle(const Styles::Style* applied)
{
    QmkTxt::ApplyParent(GetCharacterStyle(), applied);
    ClearCharacterStyleCache();
}

void CharacterStyle::ClearCharacterStyleOverrides()
{
    Styles::Style& style = GetCharacterStyle();
    const Styles::Style* reference = style.GetParent();
    // A direct parent takes precedence; the styleset is consulted only without one. If there is
    // neither, ClearProperties is given a null reference.
    if (const Styles::Style* styleset = AppliedStylesetOf(style); styleset && !reference)
        reference = GetCategorySubstyle(*styleset, GetCharacterStyleCategoryName());
    style.ClearProperties(reference);
    ClearCharacterStyleCache();
}

bool CharacterStyle::RevertToCharacterParent(const BvnFOM::FOMStyleSheet* sheet)
{
    Styles::Style& style = GetCharacterStyle();
    const Styles::Style* parent = style.GetParent();
    if (const Styles::Style* styleset = AppliedStylesetOf(style); styleset && !parent)
        parent = styleset->GetSubstyle(GetCharacterStyleCategoryName());
    // Leaves before anything is cleared, so a style with nothing to revert to keeps its properties
    // and flags.
    if (!parent)
        return false;

    style.ClearAllProperties();
    ClearCharacterStyleCache();
    // Overwrites the whole set, decoration flags included. The rebuild below sets those again from
    // the handles, so it has to come later.
    m_uses = QmkTxt::FontAndPlacementUsesHeldBy(*parent);
    // Axes mean nothing without the face they belong to.
    for (const CGlbLang lang : Languages) {
        if (UseVariableAxesProperties(lang))
            SetUseTypeNum(lang, true);
    }
    BuildCharacterFillAndOutlinesFromStyle(sheet, true, false);
    return true;
}

bool CharacterStyle::RevertToCharacterStyleProperties(std::span<const QmkTxt::PropertyPath> paths,
                                                      const BvnFOM::FOMStyleSheet* sheet)
{
    Styles::Style& style = GetCharacterStyle();
    Styles::Style* owner = style.GetOwner();
    // The paths are resolved from the owning style, hence the need for one. RevertPaths stands
    // last because it makes the change, and the tests before it must be able to refuse first.
    if (!owner || !Inherits(style) || !QmkTxt::RevertPaths(*owner, paths))
        return false;

    Styles::ClearEmptySubstyles(style);
    ClearCharacterStyleCache();
    // Passing false for all rebuilds only the decorations in use and leaves their flags as they
    // are.
    BuildCharacterFillAndOutlinesFromStyle(sheet, false, false);
    return true;
}

bool CharacterStyle::FoldParagraphCharacterStyleOntoLocalCharacterStyle(const Styles::Style& paragraphCharacterStyle,
                                                                        const BvnFOM::FOMStyleSheet* sheet)
{
    if (EverythingIsUsed(true, false))
        return false;

    const auto isMissing = [this](const auto& decoration) {
        // Partial use counts as present, so the paragraph's paint does not replace a decoration
        // that the character changes in part.
        return !m_uses.HasAny({decoration.use, decoration.partialUse});
    };
    const MissingDecorations missing{isMissing(kFill), isMissing(kOutline), isMissing(kBackFill)};
    Styles::Style& style = GetCharacterStyle();
    // Decided before folding, since the fold may give the style a parent and so change the answer.
    const FoldMode mode = Inherits(style) ? FoldMode::KeepLocal : FoldMode::AddMissing;
    const bool changed = FoldStyleInto(style, paragraphCharacterStyle, missing, mode);
    ClearCharacterStyleCache();

    if (changed) {
        // Runs after the cache is cleared, so that the font data is derived from the folded
        // values.
        for (const CGlbLang lang : Languages)
            UpdateFontDependentProperties(lang, true);
    } else if (m_uses.HasAll(QmkTxt::kDecorationUses)) {
        // Nothing was folded in and the decorations are all in use, so the handles stay. The
        // result then tells only whether a flag was newly set.
        return SetUseEverything(true, false);
    }
    if (sheet)
        BuildCharacterFillAndOutlinesFromStyle(sheet, true, true);
    SetUseEverything(true, false);
    return true;
}

void CharacterStyle::DeserializeCharacterStyle(bool read, const Styles::StyleSheet& styleSheet,
                                               const Json::Object& json, bool buildFill, bool buildOutline)
{
    // Without read, the style stays as it is and only the handles are derived from it again.
    if (read)
        QmkTxt::ReplaceFromJson(GetCharacterStyle(), styleSheet, json);
    ClearCharacterStyleCache();

    // Null if the style sheet is of another type; the rebuilds below then receive a null sheet.
    const auto* sheet = dynamic_cast<const BvnFOM::FOMStyleSheet*>(&styleSheet);
    if (buildFill)
        kFill.Rebuild(*this, sheet, true);
    if (buildOutline)
        kOutline.Rebuild(*this, sheet, true);
    // The background is rebuilt whatever the two switches say, but without force. A fill or
    // outline that was skipped keeps its old handle, and its flag is taken from that.
    kBackFill.Rebuild(*this, sheet, false);
    UseDecorationsThatHaveHandles();
}
