// What an edit keeps of the lines and paragraphs before it changes them.

#include "edit/PartialBackup.h"

#include <algorithm>
#include <new>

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

} // namespace

int32_t WPartialBackup::NumLines() const
{
    return owned ? static_cast<int32_t>(lines.size()) : text->NumLines();
}

_IFormattedLineBackup WPartialBackup::Line(int32_t index) const
{
    return owned ? lines[index] : BackupOf(text->_Line(index));
}

std::optional<QmkTxt::LineRange> WPartialBackup::LinesOfFrame(int32_t frame) const
{
    if (!owned)
        return text->_Lines().GetFirstAndLastLinesInFrame(frame, QmkTxt::LineScope::All);
    const auto first = std::ranges::find(lines, frame, [](const auto& line) { return line.info.frameIndex; });
    if (first == lines.end())
        return std::nullopt;
    const auto stop = std::find_if(first, lines.end(), [&](const auto& line) { return line.info.frameIndex != frame; });
    return QmkTxt::LineRange(static_cast<int32_t>(first - lines.begin()), static_cast<int32_t>(stop - lines.begin()) - 1);
}

int32_t WPartialBackup::NumParagraphs() const
{
    return owned ? static_cast<int32_t>(paragraphs.size()) : text->NumParagraphs();
}

_IParagraphBackup WPartialBackup::Paragraph(int32_t index) const
{
    return owned ? paragraphs[index] : BackupOf(text->_Paragraph(index), true, text->IsArtisticText());
}

bool WPartialBackup::StartsRightToLeft(int32_t paragraph) const
{
    if (owned)
        return paragraph >= 0 && paragraph < static_cast<int32_t>(rtlStart.size()) && rtlStart[paragraph];
    return paragraph >= 0 && paragraph < text->NumParagraphs() && ::StartsRightToLeft(text->_Paragraph(paragraph));
}

std::unique_ptr<WPartialBackup> TextImp::BackupData(BackupType type)
{
    try {
        auto backup = std::make_unique<WPartialBackup>();
        backup->owned = type != BackupType::References;
        backup->text = this;
        backup->levelLists = m_levelLists.get();
        backup->lastValidLine = m_stream->lastValidLine;
        if (!backup->owned)
            return backup;

        // Only what erasing reads is kept: the lines' layout records, and a few facts of each paragraph.
        const bool withCharacters = type == BackupType::FullCopies;
        backup->lines.reserve(m_lines->Count());
        for (const WLine& line : *m_lines)
            backup->lines.push_back(BackupOf(line));
        backup->paragraphs.reserve(NumParagraphs());
        backup->rtlStart.reserve(NumParagraphs());
        for (PARAGRAPH& paragraph : m_paragraphs->All()) {
            backup->paragraphs.push_back(BackupOf(paragraph, withCharacters, IsArtisticText()));
            backup->rtlStart.push_back(::StartsRightToLeft(paragraph));
        }
        return backup;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
