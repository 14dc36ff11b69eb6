#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QmkTxt/FormattedLine.h>
#include <QmkTxt/Ranges.h>
#include <Windows/Types.h>

#include "format/Line.h"

class TextImp;

namespace QmkTxt {
class LEVELLISTARRAY;
}

/// A line as it was laid out: what erasing the area it covered needs of it. y grows upwards.
struct _IFormattedLineBackup
{
    POINT origin;
    LineInfo info;
    REBREAKTYPE rebreak = REBREAKTYPE::Valid;

    int32_t Top() const { return origin.y + info.ascent; }
    int32_t Bottom() const { return origin.y - info.descent; }
};

/// A paragraph as it was: what erasing needs of it.
struct _IParagraphBackup
{
    /// Its justification, which places the lines of artistic text.
    int32_t justification = 0;
    bool rightToLeft = false;
    /// Its old lines can be told; not so while the paragraph is being built.
    bool usable = true;
    int32_t numCharacters = 0;
};

/// An old line that a copied backup keeps, under the index it had.
struct _IKeptLine
{
    int32_t index = 0;
    _IFormattedLineBackup line;
};

/// An old paragraph that a copied backup keeps, under the index it had.
struct _IKeptParagraph
{
    int32_t index = 0;
    _IParagraphBackup paragraph;
};

/// The lines and paragraphs of a text as they were before an edit, so that after the new layout the area that the old
/// lines covered is still known and can be erased. One lives for one edit, and one of references no longer than its
/// text.
///
/// A backup of references copies nothing and answers from the text as it is now; the others hold copies of just what
/// erasing reads. Erasing happens only in the frames the host shows, so a copied backup keeps the old lines of those
/// frames (and of frames fitted to a curve, whose one line is drawn again from its old self), with the paragraphs they
/// belong to and the first paragraph: an edit then costs what the screen shows, not what the text holds. A line or
/// paragraph that it did not keep is answered from the text as it is now, as a backup of references would.
class WPartialBackup
{
public:
    int32_t NumLines() const;
    /// The index must name one of its lines.
    _IFormattedLineBackup Line(int32_t index) const;
    /// Of the old lines of a frame; nothing when the frame had none, or none that were kept.
    std::optional<QmkTxt::LineRange> LinesOfFrame(int32_t frame) const;
    int32_t NumParagraphs() const;
    /// The index must name one of its paragraphs.
    _IParagraphBackup Paragraph(int32_t index) const;
    /// Its bit of `rtlStart`: false for an index that names no paragraph.
    bool StartsRightToLeft(int32_t paragraph) const;

    /// The copies are the backup's own; otherwise `text` answers.
    bool owned = false;
    const TextImp* text = nullptr;
    /// The kept lines and paragraphs, in the order of their indices.
    std::vector<_IKeptLine> lines;
    std::vector<_IKeptParagraph> paragraphs;
    /// How many lines and paragraphs the text had when the backup was made.
    int32_t numLines = 0;
    int32_t numParagraphs = 0;
    const QmkTxt::LEVELLISTARRAY* levelLists = nullptr;
    /// The text's last valid line when the backup was made.
    int32_t lastValidLine = QmkTxt::kNoIndex;
    /// For each kept paragraph: right-to-left text is on, it holds characters and its first is of a right-to-left
    /// language. A backup of references asks the text when it is needed.
    std::vector<bool> rtlStart;

private:
    const _IKeptParagraph* KeptParagraph(int32_t index) const;
};
