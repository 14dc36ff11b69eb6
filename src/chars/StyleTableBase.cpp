// What is said by the paragraph and what by its entries: moving formatting between them without changing the look.

#include "chars/CharacterArray.h"
#include "core/Paragraph.h"
#include "core/TextInfo.h"
#include "format/Formatter.h"
#include "styleprops/StyleOperations.h"

#include <BvnFOM/Fill.h>

#include <algorithm>
#include <map>

using QmkTxt::kNoIndex;

namespace {

constexpr int32_t kBaseEntry = CHARACTERARRAY::kBaseEntry;

struct CharacterStyleKey
{
    CharacterPropertiesData data;
    const Styles::Style* style = nullptr;
};

struct CharacterStyleKeyLess
{
    bool operator()(const CharacterStyleKey& a, const CharacterStyleKey& b) const
    {
        if (a.data != b.data)
            return a.data < b.data;
        if (!a.style || !b.style)
            return !a.style && b.style;
        return Styles::substyle_less_including_owner_based_inheritance(*a.style, *b.style);
    }
};

/// Style indexes, ascending.
using EntryGroup = std::vector<int32_t>;

bool HaveEqualAxes(const CHARACTERARRAY& chars, const EntryGroup& group)
{
    const auto axesOf = [&](int32_t styleIndex) -> const VariableAxisMap& {
        const CHARINFO& entry = chars.GetCharInfo(styleIndex);
        return entry.GetVariableAxesProperty(entry.GetGlbLang());
    };
    return std::ranges::adjacent_find(group, std::not_equal_to<>(), axesOf) == group.end();
}

/// Gives the target what the source reads for each key of the tree that the target does not set. A style that has a
/// parent is that one's to complete.
void CompleteStyleProperties(Styles::Style& target, const Styles::Style& source, const Styles::Style& keys)
{
    if (target.GetParent())
        return;
    for (const Styles::Style::Property& key : keys.GetOwnProperties()) {
        // A fill or an outline is never put together from two.
        if (key.substyle && key.substyle->GetCategoryName() != GetFontStyleCategoryName())
            continue;
        if (!key.substyle) {
            if (!target.FindProperty(key.key))
                target.SetProperty(key.key, source.GetProperty(key.key));
            continue;
        }
        const Styles::Style unset(nullptr, GetFontStyleCategoryName());
        const Styles::Style* font = source.GetSubstyle(key.key, /*inherited=*/true);
        CompleteStyleProperties(target.GetOrCreateSubstyle(key.key, GetFontStyleCategoryName()), font ? *font : unset,
                                *key.substyle);
    }
}

/// Makes the entry's own what it takes from its paragraph, as far as the style `keys` has something to say.
void PinToParagraph(CHARINFO& entry, const TXT_Attributes& paraAttrs, CGlbLang language, const Styles::Style& keys)
{
    CompleteStyleProperties(entry.GetCharacterStyle(), paraAttrs.GetCharacterStyle(), keys);
    entry.ClearCharacterStyleCache();
    if (!entry.UseCharFill())
        entry.CopyCharFill(paraAttrs, /*partial=*/false, nullptr, nullptr);
    if (!entry.UseCharOutline())
        entry.CopyCharOutline(paraAttrs, /*partial=*/false, nullptr, nullptr);
    if (!entry.UseLangID()) {
        entry.SetUseLangID(true);
        entry.SetGlbLang(language);
    }
    entry.knownHash = 0;
}

bool CouldStandForParagraph(const CHARINFO& entry, const TXT_Attributes& paraAttrs)
{
    using Usage = CharacterPropertiesData::Usage;
    const Styles::Style* styleset = entry.GetAppliedStyleset();
    return !entry.GetPropFlags().HasAny(
               {Usage::AppliedStyleset, Usage::Anchor, Usage::HotLink, Usage::EmbeddedGraphic, Usage::FieldData}) &&
           (!styleset || styleset == paraAttrs.GetAppliedStyleset()) &&
           entry.GetAppliedCharacterStyle() == paraAttrs.GetAppliedCharacterStyle();
}

int32_t FindDominantEntry(const PARAGRAPH& paragraph)
{
    const CHARACTERARRAY& chars = paragraph.Characters();
    const int32_t leading = paragraph.HasBullet() || paragraph.HasDropCap() ? chars.GetAt(0).GetStyleIndex() : kNoIndex;
    int32_t dominant = kNoIndex;
    int32_t highestCount = 0;
    for (int32_t i = kBaseEntry + 1; i < chars.GetCharInfoCount(); ++i) {
        const CHARINFO& entry = chars.GetCharInfo(i);
        if (i != leading && entry.refCount > highestCount && CouldStandForParagraph(entry, paragraph.GetAttributes())) {
            dominant = i;
            highestCount = entry.refCount;
        }
    }
    return dominant;
}

/// What a named style leaves open comes from the paragraph, and pinning it would hide later edits of that style.
bool OthersFollowNamedStyle(const CHARACTERARRAY& chars, int32_t dominant)
{
    for (int32_t i = kBaseEntry + 1; i < chars.GetCharInfoCount(); ++i) {
        if (i != dominant && chars.HasCharactersOn(i) && chars.GetCharInfo(i).GetAppliedCharacterStyle())
            return true;
    }
    return false;
}

/// A background that became the paragraph's would spread to the entries without one, or vanish under old rules.
bool BackFillCanMove(const CHARACTERARRAY& chars, const CHARINFO& dominant)
{
    const WFillHandle* own = dominant.UseCharBackFill() ? dominant.GetCharBackFill() : nullptr;
    const WFillHandle* present = chars.GetParagraphAttributes().GetCharBackFill();
    if (!own || (present ? own->SameContentsAs(*present) : own->GetPLMType() == PlmFillType::None))
        return true;

    for (int32_t i = kBaseEntry + 1; i < chars.GetCharInfoCount(); ++i) {
        if (chars.HasCharactersOn(i) && !chars.GetCharInfo(i).UseCharBackFill())
            return false;
    }
    return chars.GetFormatter().UsesParagraphBackFill();
}

void AdoptAsParagraphLook(PARAGRAPH& paragraph, CHARINFO& entry)
{
    TXT_Attributes& paraAttrs = paragraph.GetAttributes();
    if (!entry.UseCharBackFill())
        entry.CopyCharBackFill(paraAttrs, /*partial=*/false, nullptr, nullptr);

    TXT_Attributes record;
    paragraph.Characters().CharInfoOverridesToAttributes(record, entry);
    // The named style stays the same, and naming it would wipe the values.
    record.SetUseAppliedCharacterStyle(false);
    record.SetUseFEProhibitedRules(false);

    paraAttrs.SetCharacterStyle(entry.GetCharacterStyle(), paragraph.GetStyleSheet());
    paragraph.MergeAttributes(record);
}

} // namespace

bool CHARACTERARRAY::SimplifyCharacterStyles(const Styles::Style* owner, const CharacterPropertiesData& baseData)
{
    if (GetCharInfoCount() < 2)
        return false;

    // Naming the paragraph's language is the same as naming none.
    const auto keyOf = [this](int32_t styleIndex, CharacterPropertiesData data, const Styles::Style* style) {
        data.SetUseLangID(GetEntryLanguage(styleIndex) != GetEntryLanguage(kBaseEntry));
        return CharacterStyleKey{std::move(data), style};
    };
    const int32_t bulletEntry = !IsEmpty() && GetAt(0).IsBullet() ? GetAt(0).GetStyleIndex() : kNoIndex;
    std::vector<bool> folded(m_charInfos.size());
    std::map<CharacterStyleKey, EntryGroup, CharacterStyleKeyLess> groups;
    groups[keyOf(kBaseEntry, baseData, owner)].push_back(kBaseEntry);
    for (int32_t i = kBaseEntry + 1; i < GetCharInfoCount(); ++i) {
        CHARINFO& entry = GetCharInfo(i);
        if (entry.IsFree() || i == bulletEntry)
            continue;
        folded[i] = owner && entry.FoldParagraphCharacterStyleOntoLocalCharacterStyle(*owner, nullptr);
        entry.knownHash = 0;
        groups[keyOf(i, entry, &entry.GetCharacterStyle())].push_back(i);
    }

    std::vector<int32_t> targets = AllStyleIndexes();
    bool anyShared = false;
    bool axesAgree = true;
    for (const auto& [key, group] : groups) {
        // An entry that the fold left alone still has the handles that go with its style.
        const auto intact = std::ranges::find_if(group, [&](int32_t i) { return !folded[i]; });
        const int32_t target = intact != group.end() ? *intact : group.front();
        if (folded[target]) {
            GetCharInfo(target).BuildCharacterFillAndOutlinesFromStyle(m_owner->GetStyleSheet(), /*all=*/true,
                                                                       /*forceBackFill=*/false);
        }
        for (const int32_t member : group)
            targets[member] = target;
        anyShared |= group.size() > 1;
        axesAgree &= HaveEqualAxes(*this, group);
    }

    if (!anyShared || !axesAgree)
        return false;
    RedirectCharInfos(targets);
    return true;
}

bool CHARACTERARRAY::PromoteDominantCharInfo(PARAGRAPH& paragraph, bool always)
{
    if ((!always && paragraph.GetTextInfo().streamOpen) || HasCharactersOn(kBaseEntry))
        return false;
    const int32_t dominant = FindDominantEntry(paragraph);
    if (dominant == kNoIndex || OthersFollowNamedStyle(*this, dominant) ||
        !BackFillCanMove(*this, GetCharInfo(dominant)))
        return false;

    // Whatever an entry leaves to the paragraph is about to read differently.
    const TXT_Attributes& paraAttrs = paragraph.GetAttributes();
    const CGlbLang language = GetEntryLanguage(kBaseEntry);
    CHARINFO& promoted = GetCharInfo(dominant);
    PinToParagraph(promoted, paraAttrs, language, paraAttrs.GetCharacterStyle());
    for (int32_t i = kBaseEntry + 1; i < GetCharInfoCount(); ++i) {
        if (i != dominant && HasCharactersOn(i))
            PinToParagraph(GetCharInfo(i), paraAttrs, language, promoted.GetCharacterStyle());
    }
    AdoptAsParagraphLook(paragraph, promoted);

    std::vector<int32_t> targets = AllStyleIndexes();
    targets[dominant] = kBaseEntry;
    RedirectCharInfos(targets);
    UpdateCharInfoFontData(GetCharInfo(kBaseEntry), paraAttrs);
    return true;
}

void CHARACTERARRAY::DetachBaseCharInfo(const PARAGRAPH& paragraph)
{
    if (!HasCharactersOn(kBaseEntry))
        return;

    std::unique_ptr<CHARINFO> entry = SpellOutBaseEntry(paragraph.GetAttributes());
    UpdateCharInfoFontData(*entry, paragraph.GetAttributes());
    const int32_t styleIndex = AddCharInfo(std::move(entry));
    if (styleIndex < 0)
        return;

    std::vector<int32_t> targets = AllStyleIndexes();
    targets[kBaseEntry] = styleIndex;
    RedirectCharInfos(targets);
}
