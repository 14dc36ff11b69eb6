// The list that divides a paragraph into the runs that are shaped one at a time.

#include "chars/CharacterArray.h"
#include "format/Formatter.h"

#include <algorithm>

namespace QmkTxt {

namespace {

void ShiftEndsFrom(std::vector<int32_t>& runEnds, int32_t index, int32_t distance)
{
    for (auto end = std::ranges::lower_bound(runEnds, index); end != runEnds.end(); ++end)
        *end += distance;
}

/// Makes the list right about whether a run ends with the character at the index, if there is one.
void SettleEndAt(const WFormatter& formatter, const CHARACTERARRAY& chars, int32_t index, std::vector<int32_t>& runEnds)
{
    const bool ends = index >= 0 && (index + 1 == chars.GetCount() ||
                                     !formatter.CanShareRun(std::nullopt, chars.GetAt(index), chars.GetAt(index + 1)));
    const auto listed = std::ranges::equal_range(runEnds, index);
    const auto place = runEnds.erase(listed.begin(), listed.end());
    if (ends)
        runEnds.insert(place, index);
}

/// The character went in after the last one, whose run end the list holds.
bool AppendsToLastRun(const CHARACTERARRAY& chars, int32_t index, const std::vector<int32_t>& runEnds)
{
    return index > 0 && index + 1 == chars.GetCount() && runEnds.back() == index - 1;
}

} // namespace

std::vector<int32_t> WFormatter::BuildRunEnds(const CHARACTERARRAY& chars) const
{
    std::vector<int32_t> runEnds;
    FONTSTYLE style;
    for (int32_t i = 0; i + 1 < chars.GetCount(); ++i) {
        const CHARACTER& character = chars.GetAt(i);
        // A bullet is shown in another style than the rest of its entry.
        if (i == 0 || !character.HasSameStyle(chars.GetAt(i - 1)) || chars.GetAt(i - 1).IsBullet())
            style = character.GetFontStyle(LookMode::Shown);
        if (!CanShareRun(style, character, chars.GetAt(i + 1)))
            runEnds.push_back(i);
    }
    if (!chars.IsEmpty())
        runEnds.push_back(chars.GetCount() - 1);
    NormalizeRunEnds(chars, runEnds);
    return runEnds;
}

void WFormatter::UpdateRunEndsAfterInsert(const CHARACTERARRAY& chars, int32_t index,
                                          std::vector<int32_t>& runEnds) const
{
    if (runEnds.empty()) {
        runEnds = BuildRunEnds(chars);
        return;
    }
    if (AppendsToLastRun(chars, index, runEnds)) {
        // Typing and importing add at the end. The list then already ends with the character before, so only whether
        // that one still ends a run is asked, and the new last character always ends one.
        if (CanShareRun(std::nullopt, chars.GetAt(index - 1), chars.GetAt(index)))
            runEnds.pop_back();
        runEnds.push_back(index);
    } else {
        ShiftEndsFrom(runEnds, index, 1);
        SettleEndAt(*this, chars, index - 1, runEnds);
        SettleEndAt(*this, chars, index, runEnds);
    }
    NormalizeRunEnds(chars, runEnds);
}

void WFormatter::UpdateRunEndsAfterDelete(const CHARACTERARRAY& chars, int32_t index,
                                          std::vector<int32_t>& runEnds) const
{
    if (runEnds.empty()) {
        runEnds = BuildRunEnds(chars);
        return;
    }
    ShiftEndsFrom(runEnds, index, -1);
    SettleEndAt(*this, chars, index - 1, runEnds);
    NormalizeRunEnds(chars, runEnds);
}

void WFormatter::NormalizeRunEnds(const CHARACTERARRAY& chars, std::vector<int32_t>& runEnds) const
{
    if (runEnds.empty() || !chars.GetAt(0).IsDropCap())
        return;

    // By its kind the drop cap stands alone, but marks from the next run may belong to it.
    const int32_t reach = runEnds[0] == 0 && runEnds.size() > 1 ? runEnds[1] : runEnds[0];
    const int32_t lastOfDropCap = GetDropCapCharCount(chars, reach) - 1;
    if (lastOfDropCap < 0)
        return;
    runEnds.erase(runEnds.begin(), std::ranges::upper_bound(runEnds, lastOfDropCap));
    runEnds.insert(runEnds.begin(), lastOfDropCap);
}

} // namespace QmkTxt
