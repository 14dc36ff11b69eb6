// What an edit keeps of the lines and paragraphs before it changes them.

#include "edit/PartialBackup.h"

#include <algorithm>
#include <functional>
#include <new>
#include <numeric>
#include <ranges>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

namespace {

_IFormattedLineBackup BackupOf(const WLine& line)
{
    return {line.GetPosition(), line.GetLineInfo(), line.GetRebreakType()};
}

/// A copy without characters answers as the copied paragraph would: it holds none, and its old lines cannot be told.
_IParagraphBackup BackupOf(const PARAGRAPH& paragraph, bool withCharacters, bool withJustification)
{
    _IParagraphBackup backup;
    if (withJustification)
        backup.justification = static_cast<int32_t>(paragraph.GetAttributes().GetJustify());
    backup.rightToLeft = paragraph.IsRTL();
    backup.usable = withCharacters && paragraph.HasBackupCharacters();
    backup.numCharacters = withCharacters ? paragraph.NumCharacters() : 0;
    return backup;
}

bool StartsRightToLeft(const PARAGRAPH& paragraph)
{
    return paragraph.IsDefaultRTL() && !paragraph.IsEmpty() &&
           paragraph.GetCharacter(0).GetGlbLang().GetLangCat() == CGlbLang::LangCat::RTL;
}

/// The frames whose old lines erasing reads.
std::vector<bool> FramesToKeep(const TextImp& text, BackupScope scope)
{
    std::vector<bool> kept(text.NumFrames(), scope == BackupScope::AllLines);
    if (scope == BackupScope::AllLines)
        return kept;
    for (int32_t frame = 0; frame < text.NumFrames(); ++frame)
        kept[frame] = text.IsFrameVisible(frame) || text.IsFrameFittedToACurve(frame);
    return kept;
}

/// The first of the lines from `first` to `end` for which `before` no longer holds.
template <typename Predicate>
int32_t PartitionPoint(int32_t first, int32_t end, Predicate before)
{
    return *std::ranges::partition_point(std::views::iota(first, end), before);
}

/// The old lines of the kept frames, as erasing looks for them: each frame's run from the first line that names it, as
/// far as the lines after it name it too. The valid lines stand in the order of their frames and are searched by
/// halving; a frame without one is looked for among the lines after them, which may still name any frame.
std::vector<QmkTxt::LineRange> LinesToKeep(const TextImp& text, const std::vector<bool>& frames)
{
    const LINEARRAY& lines = text._Lines();
    const int32_t count = lines.Count();
    if (std::ranges::all_of(frames, std::identity{}))
        return count > 0 ? std::vector{QmkTxt::LineRange(0, count - 1)} : std::vector<QmkTxt::LineRange>{};

    const int32_t valid = std::clamp(text.GetStreamInfo().lastValidLine + 1, 0, count);
    const auto frameOf = [&](int32_t line) { return lines.GetLine(line).frameIndex; };
    const auto runFrom = [&](int32_t first) {
        const int32_t frame = frameOf(first);
        int32_t stop = PartitionPoint(first, std::max(first, valid), [&](int32_t line) { return frameOf(line) <= frame; });
        while (stop < count && frameOf(stop) == frame)
            ++stop;
        return QmkTxt::LineRange(first, stop - 1);
    };

    std::vector<QmkTxt::LineRange> runs;
    std::vector<int32_t> missing;
    int32_t first = 0;
    for (int32_t frame = 0; frame < static_cast<int32_t>(frames.size()); ++frame) {
        if (!frames[frame])
            continue;
        first = PartitionPoint(first, valid, [&](int32_t line) { return frameOf(line) < frame; });
        if (first < valid && frameOf(first) == frame)
            runs.push_back(runFrom(first));
        else
            missing.push_back(frame);
    }
    for (int32_t line = valid; line < count && !missing.empty(); ++line) {
        const auto found = std::ranges::find(missing, frameOf(line));
        if (found == missing.end())
            continue;
        missing.erase(found);
        runs.push_back(runFrom(line));
        line = runs.back().last;
    }
    std::ranges::sort(runs, {}, &QmkTxt::LineRange::first);
    return runs;
}

/// The first paragraph and those of the kept lines, or every paragraph, in order.
std::vector<int32_t> ParagraphsToKeep(const TextImp& text, const std::vector<_IKeptLine>& lines, BackupScope scope)
{
    std::vector<int32_t> kept;
    if (scope == BackupScope::AllLines) {
        kept.resize(text.NumParagraphs());
        std::iota(kept.begin(), kept.end(), 0);
        return kept;
    }
    if (text.NumParagraphs() > 0)
        kept.push_back(0);
    for (const _IKeptLine& line : lines) {
        const int32_t paragraph = line.line.info.paragraphIndex;
        if (paragraph >= 0 && paragraph < text.NumParagraphs())
            kept.push_back(paragraph);
    }
    std::ranges::sort(kept);
    const auto repeated = std::ranges::unique(kept);
    kept.erase(repeated.begin(), repeated.end());
    return kept;
}

} // namespace

int32_t WPartialBackup::NumLines() const
{
    return owned ? numLines : text->NumLines();
}

_IFormattedLineBackup WPartialBackup::Line(int32_t index) const
{
    if (owned) {
        const auto kept = std::ranges::lower_bound(lines, index, {}, &_IKeptLine::index);
        if (kept != lines.end() && kept->index == index)
            return kept->line;
    }
    return index >= 0 && index < text->NumLines() ? BackupOf(text->_Line(index)) : _IFormattedLineBackup{};
}

std::optional<QmkTxt::LineRange> WPartialBackup::LinesOfFrame(int32_t frame) const
{
    if (!owned)
        return text->_Lines().GetFirstAndLastLinesInFrame(frame, QmkTxt::LineScope::All);
    const auto inFrame = [&](const _IKeptLine& kept) { return kept.line.info.frameIndex == frame; };
    const auto first = std::ranges::find_if(lines, inFrame);
    if (first == lines.end())
        return std::nullopt;
    // The old lines of a frame run on as long as no index is missing.
    auto last = first;
    while (std::next(last) != lines.end() && inFrame(*std::next(last)) && std::next(last)->index == last->index + 1)
        ++last;
    return QmkTxt::LineRange(first->index, last->index);
}

int32_t WPartialBackup::NumParagraphs() const
{
    return owned ? numParagraphs : text->NumParagraphs();
}

const _IKeptParagraph* WPartialBackup::KeptParagraph(int32_t index) const
{
    const auto kept = std::ranges::lower_bound(paragraphs, index, {}, &_IKeptParagraph::index);
    return kept != paragraphs.end() && kept->index == index ? &*kept : nullptr;
}

_IParagraphBackup WPartialBackup::Paragraph(int32_t index) const
{
    if (const _IKeptParagraph* kept = owned ? KeptParagraph(index) : nullptr)
        return kept->paragraph;
    if (index < 0 || index >= text->NumParagraphs())
        return {};
    return BackupOf(text->_Paragraph(index), true, text->IsArtisticText());
}

bool WPartialBackup::StartsRightToLeft(int32_t paragraph) const
{
    if (const _IKeptParagraph* kept = owned ? KeptParagraph(paragraph) : nullptr)
        return rtlStart[kept - paragraphs.data()];
    return paragraph >= 0 && paragraph < text->NumParagraphs() && ::StartsRightToLeft(text->_Paragraph(paragraph));
}

std::unique_ptr<WPartialBackup> TextImp::BackupData(BackupType type, BackupScope scope)
{
    try {
        auto backup = std::make_unique<WPartialBackup>();
        backup->owned = type != BackupType::References;
        backup->text = this;
        backup->levelLists = m_levelLists.get();
        backup->lastValidLine = m_stream->lastValidLine;
        if (!backup->owned)
            return backup;

        // Only what erasing reads is kept: the lines' layout records, and a few facts of their paragraphs.
        backup->numLines = m_lines->Count();
        backup->numParagraphs = NumParagraphs();
        for (const QmkTxt::LineRange run : LinesToKeep(*this, FramesToKeep(*this, scope))) {
            for (int32_t line = run.first; line <= run.last; ++line)
                backup->lines.push_back({line, BackupOf(_Line(line))});
        }

        const bool withCharacters = type == BackupType::FullCopies;
        const std::vector<int32_t> paragraphs = ParagraphsToKeep(*this, backup->lines, scope);
        backup->paragraphs.reserve(paragraphs.size());
        backup->rtlStart.reserve(paragraphs.size());
        for (const int32_t index : paragraphs) {
            const PARAGRAPH& paragraph = _Paragraph(index);
            backup->paragraphs.push_back({index, BackupOf(paragraph, withCharacters, IsArtisticText())});
            backup->rtlStart.push_back(::StartsRightToLeft(paragraph));
        }
        return backup;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
