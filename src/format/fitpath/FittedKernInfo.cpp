// What a path has added to the places of the characters of a fitted frame, as the host reads, sets and clears it.

#include "format/fitpath/FitToPathImp.h"

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>
#include <vector>

#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

int32_t FitToPathImp::ClearFittedTextKernInfo(int32_t paragraph, int32_t first, int32_t last)
{
    Stream().insertAttributesStale = true;
    if (paragraph < 0 || paragraph >= m_text.NumParagraphs())
        return 0;
    CHARACTERARRAY& chars = m_text._Paragraph(paragraph).Characters();
    if (!chars.HasFittedKernInfo())
        return 0;

    if (first < 0 && last < 0) {
        chars.FreeFittedKernInfo();
        return chars.GetCount();
    }
    first = std::max(first, 0);
    last = last < 0 ? chars.GetCount() - 1 : std::min(last, chars.GetCount() - 1);
    for (int32_t index = first; index <= last; ++index) {
        if (CHARACTERARRAY::KernInfo* record = chars.GetFittedKernInfo(chars.GetAt(index)))
            *record = {};
    }
    return std::max(last - first + 1, 0);
}

namespace {

/// The first paragraph of the frame, over all its lines; nothing when it has none.
std::optional<int32_t> ParagraphOfFrame(const TextImp& text, QmkTxt::FrameID frame)
{
    if (text.NumFrames() == 0)
        return std::nullopt;
    const std::optional<QmkTxt::FrameContent> content =
        text._Lines().GetCharRangeOfFrame(text.Frames().GetIndex(frame), QmkTxt::LineScope::All);
    if (!content)
        return std::nullopt;
    return content->characters.start.paragraph;
}

/// One past the last record that `count` records from `first` on reach, within the paragraph. A range that runs
/// past the largest index reaches to the end.
int32_t EndOfRange(const CHARACTERARRAY& chars, int32_t first, size_t count)
{
    const int64_t end = int64_t{first} + static_cast<int64_t>(std::min<size_t>(count, INT32_MAX));
    return end < 0 ? chars.GetCount() : static_cast<int32_t>(std::min<int64_t>(chars.GetCount(), end));
}

} // namespace

int32_t FitToPathImp::GetFittedTextKernInfo(std::span<KernInfo> records, int32_t first, QmkTxt::FrameID frame) const
{
    const std::optional<int32_t> paragraph = ParagraphOfFrame(m_text, frame);
    if (!paragraph)
        return 0;
    const CHARACTERARRAY& chars = m_text._Paragraph(*paragraph).Characters();
    const int32_t end = EndOfRange(chars, first, records.size());
    if (first >= 0 && end > first)
        chars.GetFittedKernInfoRange(records.first(static_cast<size_t>(end - first)), first);
    return end - first;
}

int32_t FitToPathImp::SetFittedTextKernInfo(std::span<const KernInfo> records, int32_t first, QmkTxt::FrameID frame)
{
    Stream().insertAttributesStale = true;
    const std::optional<int32_t> paragraph = ParagraphOfFrame(m_text, frame);
    if (!paragraph)
        return 0;
    PARAGRAPH& target = m_text._Paragraph(*paragraph);
    const int32_t end = EndOfRange(target.Characters(), first, records.size());

    std::vector<std::pair<int32_t, KernInfo>> placed;
    for (int32_t index = std::max(first, 0); index < end; ++index)
        placed.emplace_back(index, records[static_cast<size_t>(index - first)]);
    target.SetFittedTextKernInfo(placed);
    return end;
}

int32_t FitToPathImp::GetFittedTextKernInfo(std::span<KernInfo> records, int32_t first) const
{
    return GetFittedTextKernInfo(records, first, m_text.GetFrameID(0));
}

int32_t FitToPathImp::SetFittedTextKernInfo(std::span<const KernInfo> records, int32_t first)
{
    return SetFittedTextKernInfo(records, first, m_text.GetFrameID(0));
}
