// What a path adds to the places of the characters that are fitted to it.

#include "chars/CharacterArray.h"
#include "chars/Kerning.h"

#include <BvnPlatform/ScopeGuard.h>
#include <QmkTxt/Attributes.h>

// Keeps a record for each character of what a path adds to its place, and can turn the result into
// ordinary attributes. Creating the records takes the shifts out of the style entries, unless a
// drop cap leads, and merges entries that have become equal. Records are found by character index,
// so they must stay in step with the characters. Baking reads each character's total shifts and
// angle, applies them to it, and then drops the records.
void CHARACTERARRAY::CreateFittedKernInfo()
{
    if (m_kernInfos)
        return;
    auto records = std::make_unique<WGapArray<KernInfo>>();
    for (int32_t i = 0; i < GetCount(); ++i)
        records->InsertAt(i, std::make_unique<KernInfo>());
    m_kernInfos = std::move(records);

    // The values go with the flags: characters read what their entry holds, and entries merge by what they use.
    if (IsEmpty() || !GetAt(0).IsDropCap()) {
        for (const std::unique_ptr<CHARINFO>& entry : m_charInfos) {
            entry->SetUseCharHShift(false, /*clear=*/true);
            entry->SetUseCharVShift(false, /*clear=*/true);
        }
    }
    MergeEqualCharInfos();
    m_tableChanged = true;
}

CHARACTERARRAY::KernInfo* CHARACTERARRAY::GetFittedKernInfo(const CHARACTER& character) const
{
    if (!m_kernInfos || IsSentinel(character))
        return nullptr;
    const int32_t index = character.GetIndex();
    // A character without a place gets the default record, but only while the array is empty.
    if (index < 0)
        return IsEmpty() ? &m_defaultKernInfo : nullptr;
    return index < m_kernInfos->Size() ? m_kernInfos->GetAt(index) : nullptr;
}

int32_t CHARACTERARRAY::GetFittedKernInfoRange(std::span<KernInfo> out, int32_t first) const
{
    if (first < 0 || first >= GetCount())
        return 0;
    const auto count = static_cast<int32_t>(std::min<size_t>(out.size(), GetCount() - first));
    // Without records the count is still returned, and the output keeps what the caller put there.
    for (int32_t i = 0; m_kernInfos && i < std::min(count, m_kernInfos->Size() - first); ++i)
        out[i] = *m_kernInfos->GetAt(first + i);
    return count;
}

bool CHARACTERARRAY::BakeFittedKernInfo(const TXT_Attributes& paraAttrs, int32_t extraShift)
{
    // Runs on failure too, when the characters before the failing one are already baked. The
    // totals read below need the records until then.
    const BvnPlatform::ScopeExit dropRecords([this] { FreeFittedKernInfo(); });
    if (!m_kernInfos)
        return true;

    TXT_Attributes baked;
    baked.SetUseCharHShift(true);
    baked.SetUseCharVShift(true);
    baked.SetUseCharAngle(true);
    for (int32_t i = 0; i < GetCount(); ++i) {
        constexpr LookMode kStored = LookMode::Stored;
        const CHARACTER& character = GetAt(i);
        // The same length is a different percentage at each type size: 50 at size 200 is 25. The
        // sum is made in 64 bits and clamped afterwards.
        const int64_t extra = ShiftOfLength(extraShift, character.GetTypeSize(kStored));
        baked.SetCharHShift(BvnMath::ClampToInt32(character.GetCharHShift(ShiftPart::Total, kStored) + extra));
        baked.SetCharVShift(character.GetCharVShift(ShiftPart::Total, kStored));
        baked.SetCharAngle(character.GetCharAngle(ShiftPart::Total, kStored));
        if (!ApplyAttributes(i, baked, paraAttrs))
            return false;
    }
    return true;
}
