// Stretching and squeezing the spacing of a frame, and kerning the selection step by step.

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/OnscreenEditing.h>

#include "chars/Kerning.h"
#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"
#include "format/LineFit.h"

using namespace QmkTxt;
using BvnMath::ClampToInt32;
using BvnMath::RoundToInt32;
using BvnMath::TruncateToInt32;
using UNDOOPERATION = UndoAPI::UNDOOPERATION;

namespace {

/// Kerning is stored in twentieths of a space, and may squeeze a character by one space at most.
constexpr int32_t kMinKerning = -20;
constexpr int32_t kMaxKerning = 2047;
constexpr int32_t kKerningStepsPerSpace = 20;
constexpr int32_t kPercent = 100;
/// Inter-character spacing may take away the character's whole width, and no more.
constexpr int32_t kMinInterCharSpacing = -TXT_Spacing::kWhole;
/// A relative spacing of nothing grows from one line's worth.
constexpr int32_t kOneLine = TXT_Spacing::kWhole;

bool IsHorizontal(SPACINGTYPE type)
{
    return type == SPACINGTYPE::InterChar || type == SPACINGTYPE::InterWord || type == SPACINGTYPE::InterCharAndWord;
}

bool ChangesInterChar(SPACINGTYPE type)
{
    return type == SPACINGTYPE::InterChar || type == SPACINGTYPE::InterCharAndWord;
}

bool ChangesInterWord(SPACINGTYPE type)
{
    return type == SPACINGTYPE::InterWord || type == SPACINGTYPE::InterCharAndWord;
}

bool ChangesParagraphSpacing(SPACINGTYPE type)
{
    return type == SPACINGTYPE::Paragraph || type == SPACINGTYPE::ParagraphAndLine;
}

bool ChangesLineSpacing(SPACINGTYPE type)
{
    return type == SPACINGTYPE::InterLine || type == SPACINGTYPE::ParagraphAndLine;
}

/// A quotient over a count that may leave nothing to share the extent among.
double Share(double extent, int64_t divisor)
{
    return divisor > 0 ? extent / static_cast<double>(divisor) : 0.0;
}

/// A word starts at a tab, or at a printing character after a space or control character other than a tab.
bool IsWordStart(const PARAGRAPH& paragraph, int32_t index, int32_t lineStart)
{
    const CGlbChar ch = paragraph.GetCharacter(index).GetGlbChar();
    if (index == lineStart || ch == HTABCHAR)
        return true;
    const CGlbChar before = paragraph.GetCharacter(index - 1).GetGlbChar();
    return ch > SPACE && before <= SPACE && before != HTABCHAR;
}

/// The characters of a line that its paragraph has.
std::optional<SimpleCharRange> CharactersOf(const WLine& line)
{
    const PARAGRAPH& paragraph = line._Paragraph();
    const int32_t first = std::max(line.GetFirstCharIndex(), 0);
    const int32_t last = std::min(line.GetLastCharIndex(), paragraph.NumCharacters() - 1);
    if (first > last)
        return std::nullopt;
    return SimpleCharRange(first, last);
}

std::vector<int32_t> WordStartsOf(const PARAGRAPH& paragraph, SimpleCharRange chars)
{
    std::vector<int32_t> starts;
    for (int32_t i = chars.first; i <= chars.last; ++i) {
        if (IsWordStart(paragraph, i, chars.first))
            starts.push_back(i);
    }
    return starts;
}

/// What the frame operations know of a frame before they change it.
struct FrameSpan
{
    LineRange lines;
    int32_t firstParagraph = 0;
    int32_t lastParagraph = 0;
    int64_t width = 0;
    int64_t height = 0;

    int64_t NumLines() const { return int64_t{lines.last} - lines.first + 1; }
    int64_t NumParagraphs() const { return int64_t{lastParagraph} - firstParagraph + 1; }
};

std::optional<FrameSpan> SpanOf(const TextImp& text, const LINEARRAY& lines, int32_t frame)
{
    if (frame < 0 || frame >= text.NumFrames())
        return std::nullopt;
    const std::optional<LineRange> inFrame = lines.GetFirstAndLastLinesInFrame(frame, LineScope::All);
    if (!inFrame || inFrame->first < 0 || inFrame->last < inFrame->first)
        return std::nullopt;
    const RECT box = text._Frame(frame).GetBoundingBox().box;
    if (!BvnMath::IsValidRect(box))
        return std::nullopt;
    return FrameSpan{.lines = *inFrame,
                     .firstParagraph = lines.GetLine(inFrame->first).paragraphIndex,
                     .lastParagraph = lines.GetLine(inFrame->last).paragraphIndex,
                     .width = int64_t{box.right} - box.left,
                     .height = std::abs(int64_t{box.top} - box.bottom)};
}

enum class Relayout
{
    /// The lines keep their breaks and are placed again, to the frame's last line.
    Reposition,
    /// Every line is broken again.
    Rebreak,
};

/// From the line that starts the frame's first paragraph on.
void MarkForLayout(TextImp& text, const FrameSpan& span, Relayout relayout)
{
    const int32_t firstLine = text.CurrentLine(CharIndex(span.firstParagraph, 0), LineScope::All);
    if (relayout == Relayout::Rebreak) {
        text.SetRebreak(firstLine, REBREAKTYPE::RebreakAll);
        return;
    }
    for (int32_t line = std::max(firstLine, 0); line <= span.lines.last; ++line)
        text.SetRebreak(line, REBREAKTYPE::Reposition);
}

/// The widest line's character count and the most word starts in a line, over the lines with characters.
struct LineCounts
{
    int64_t maxChars = 0;
    int64_t maxWordStarts = 0;
};

LineCounts CountLines(const LINEARRAY& lines, LineRange range)
{
    LineCounts counts;
    for (int32_t i = range.first; i <= range.last; ++i) {
        const WLine& line = lines.GetLine(i);
        const std::optional<SimpleCharRange> chars = CharactersOf(line);
        if (!chars)
            continue;
        counts.maxChars = std::max<int64_t>(counts.maxChars, int64_t{chars->last} - chars->first + 1);
        counts.maxWordStarts =
            std::max<int64_t>(counts.maxWordStarts, std::ssize(WordStartsOf(line._Paragraph(), *chars)));
    }
    return counts;
}

/// A length along the page, as long in the frame's own space. The sign stays.
double IntoFrameSpace(const TextImp& text, int32_t frame, double amount)
{
    if (!text.IsArtisticText())
        return amount;
    MATRIX inverse = text.Frame(frame).GetTransfo();
    if (!inverse.Invert(MATRIX::kEpsilon))
        return amount;
    const double length = std::hypot(inverse.xx * amount, inverse.yx * amount);
    return std::copysign(length, amount);
}

/// 0.5 toward the side the factor moves the spacing.
double RoundingFor(double factor)
{
    return factor >= 1.0 ? 0.5 : -0.5;
}

/// The frame's extra length over the gaps, rounded toward the side the factor moves the spacing; nothing where there
/// is no gap to share it.
double RoundedShare(int64_t extent, double factor, int64_t divisor)
{
    if (divisor <= 0)
        return 0.0;
    return std::trunc(Share(static_cast<double>(extent) * (factor - 1.0), divisor) + RoundingFor(factor));
}

/// Kerning and leading amounts of artistic text are as long in the frame's own space, rounded.
int32_t ForFrameCharacters(const TextImp& text, int32_t frame, double amount)
{
    return text.IsArtisticText() ? RoundToInt32(IntoFrameSpace(text, frame, amount)) : TruncateToInt32(amount);
}

/// A relative paragraph spacing that is nothing grows from one line.
int32_t Scaled(int32_t current, double factor)
{
    return TruncateToInt32((current != 0 ? current : kOneLine) * factor);
}

int32_t Added(int32_t current, int32_t amount)
{
    return ClampToInt32(int64_t{current} + amount);
}

/// The average height of the frame's lines, rounded as the frame's amount is.
double AverageLineHeight(const TextImp& text, const FrameSpan& span, double factor)
{
    int64_t heights = 0;
    for (int32_t line = span.lines.first; line <= span.lines.last; ++line) {
        TXT_LinePosData data;
        if (text.GetLinePosData(line, data))
            heights += int64_t{data.top} - data.bottom;
    }
    return std::trunc(static_cast<double>(heights) / static_cast<double>(span.NumLines()) + RoundingFor(factor));
}

/// Adds the frame's share of its extra height to each paragraph's vertical spacing.
void LeadParagraphs(TextImp& text, int32_t frame, const FrameSpan& span, SPACINGTYPE type, double factor)
{
    int64_t divisor = 0;
    switch (type) {
    case SPACINGTYPE::InterLine: divisor = span.NumLines() - 1; break;
    case SPACINGTYPE::Paragraph: divisor = span.NumParagraphs() - 1; break;
    default: divisor = span.NumParagraphs() + span.NumLines() - 2; break;
    }
    const double frameAmount = RoundedShare(span.height, factor, divisor);
    const double lineHeight = AverageLineHeight(text, span, factor);

    for (int32_t index = span.firstParagraph; index <= span.lastParagraph; ++index) {
        // Each paragraph starts again from the frame's amount, in the unit its own method reads.
        PARAGRAPH& paragraph = text._Paragraph(index);
        double amount = frameAmount;
        if (StyleInForce(paragraph, {ParagraphUse::SpacingMethod}).GetSpacingMethod() != TXT_SpacingMethod::Absolute)
            amount = lineHeight != 0 ? RoundHalfUp(amount * TXT_Spacing::kWhole / lineHeight) : 0;
        paragraph.ChangeSpacing(type, factor, ForFrameCharacters(text, frame, amount), /*additive=*/true);
    }
}

/// Each word of the line once, as the paragraph delimits its words; the gaps between them stay as they are.
void KernEachWord(PARAGRAPH& paragraph, SimpleCharRange chars, const PARAGRAPH::KernChange& kern)
{
    for (int32_t i = chars.first; i <= chars.last;) {
        const SimpleCharRange word = paragraph.GetWordBounds(i);
        // In a gap the paragraph names the word before it, which is kerned already.
        if (word.last < i) {
            ++i;
            continue;
        }
        const int32_t last = std::min(word.last, chars.last);
        paragraph.AdjustKern(std::max(word.first, chars.first), last, kern);
        i = last + 1;
    }
}

/// Shares the frame's extra width among the gaps of one line that the type counts, by kerning its characters.
void KernLine(TextImp& text, int32_t frame, const FrameSpan& span, const WLine& line, SPACINGTYPE type, double factor)
{
    const std::optional<SimpleCharRange> chars = CharactersOf(line);
    if (!chars)
        return;
    PARAGRAPH& paragraph = line._Paragraph();
    const int64_t n = int64_t{chars->last} - chars->first + 1;
    if (n <= 1)
        return;
    const std::vector<int32_t> starts =
        type == SPACINGTYPE::InterCharAndWord ? std::vector<int32_t>{} : WordStartsOf(paragraph, *chars);
    const int64_t s = std::ssize(starts);
    int64_t divisor = 0;
    switch (type) {
    case SPACINGTYPE::InterChar: divisor = n - s - 2; break;
    case SPACINGTYPE::InterWord: divisor = s - 1; break;
    default: divisor = n + s - 2; break;
    }
    const int32_t amount = ForFrameCharacters(text, frame, RoundedShare(span.width, factor, divisor));
    const PARAGRAPH::KernChange kern{.useAmount = true, .amount = amount, .relativeToSize = true};

    switch (type) {
    case SPACINGTYPE::InterChar: KernEachWord(paragraph, *chars, kern); break;
    case SPACINGTYPE::InterWord:
        for (const int32_t start : starts) {
            if (start != chars->first)
                paragraph.AdjustKern(start - 1, start, kern);
        }
        break;
    default: paragraph.AdjustKern(chars->first, chars->last, kern); break;
    }
}

/// The paragraph's spacing, each part as its style or its own values give it.
TXT_Spacing SpacingInForce(const PARAGRAPH& paragraph)
{
    TXT_Spacing spacing = StyleInForce(paragraph, {ParagraphUse::InterCharSpacing}).GetSpacing();
    spacing.spacingMethod = StyleInForce(paragraph, {ParagraphUse::SpacingMethod}).GetSpacingMethod();
    spacing.interLineSpacing = StyleInForce(paragraph, {ParagraphUse::InterLineSpacing}).GetInterLineSpacing();
    spacing.beforeParaSpacing = StyleInForce(paragraph, {ParagraphUse::BeforeParaSpacing}).GetBeforeParaSpacing();
    spacing.afterParaSpacing = StyleInForce(paragraph, {ParagraphUse::AfterParaSpacing}).GetAfterParaSpacing();
    return spacing;
}

/// Moves the spacing between characters, words or languages that the type changes by the amount, keeping each at
/// its least or above.
void ChangeHorizontalSpacing(TXT_Attributes& record, const TXT_Spacing& spacing, SPACINGTYPE type, int32_t amount)
{
    if (ChangesInterChar(type)) {
        record.SetInterCharSpacing(std::max(Added(spacing.interCharSpacing, amount), kMinInterCharSpacing));
        record.SetUseInterCharSpacing(true);
    }
    if (ChangesInterWord(type)) {
        record.SetInterWordSpacing(std::max(Added(spacing.interWordSpacing, amount), 0));
        record.SetUseInterWordSpacing(true);
    }
    if (type == SPACINGTYPE::InterLanguage) {
        record.SetInterLangSpacing(std::max(Added(spacing.interLangSpacing, amount), 0));
        record.SetUseInterLangSpacing(true);
    }
}

/// Changes the spacing around paragraphs or between lines that the type changes: scaled by the factor where there
/// is one, else moved by the amount, and never below nothing.
void ChangeVerticalSpacing(TXT_Attributes& record, const TXT_Spacing& spacing, SPACINGTYPE type,
                           std::optional<double> factor, int32_t amount)
{
    const auto change = [&](int32_t current) {
        return std::max(factor ? Scaled(current, *factor) : Added(current, amount), 0);
    };
    if (ChangesParagraphSpacing(type)) {
        record.SetBeforeParaSpacing(change(spacing.beforeParaSpacing));
        record.SetAfterParaSpacing(change(spacing.afterParaSpacing));
        record.SetUseBeforeParaSpacing(true);
        record.SetUseAfterParaSpacing(true);
    }
    if (ChangesLineSpacing(type)) {
        record.SetInterLineSpacing(change(spacing.interLineSpacing));
        record.SetUseInterLineSpacing(true);
    }
}

} // namespace

// ---- The paragraph

bool PARAGRAPH::AdjustKern(int32_t first, int32_t last, const KernChange& change)
{
    // A range that starts past the last character, as a selection of paragraph breaks alone does, holds none.
    last = std::min(last, NumCharacters() - 1);
    first = std::max(first, 0);
    if (last < first)
        return true;

    for (int32_t i = last; i >= first; --i) {
        CHARACTER& character = GetCharacter(i);
        int32_t kerning = character.GetKerning();
        if (!change.useAmount) {
            kerning += change.increase ? 1 : -1;
        } else {
            double percent = change.amount;
            if (change.relativeToSize) {
                // A character without a space width has nothing to kern by, and keeps what it has.
                const int32_t spaceWidth = character.GetFontMetric3();
                if (spaceWidth == 0)
                    continue;
                percent = RoundHalfUp(static_cast<double>(change.amount) * kPercent / spaceWidth);
            }
            const int32_t step = RoundToInt32(percent / kPercent * kKerningStepsPerSpace);
            kerning = change.relativeToSize ? Added(kerning, step) : step;
        }
        character.SetKerning(std::clamp(kerning, kMinKerning, kMaxKerning));
    }
    return true;
}

bool PARAGRAPH::ChangeSpacing(SPACINGTYPE type, double factor, int32_t amount, bool additive)
{
    const TXT_Spacing spacing = SpacingInForce(*this);
    if (IsHorizontal(type)) {
        // Horizontal spacing is kept in proportion to the font. An empty paragraph measures by its end.
        const int32_t spaceWidth = m_chars.GetAtClamped(0).GetFontMetric3();
        if (spaceWidth == 0)
            return true;
        amount = RoundHalfUp(static_cast<double>(amount) * TXT_Spacing::kWhole / spaceWidth);
    }

    TXT_Attributes record;
    record.SetSpacing(spacing);
    record.EnableAllAttrs(false);
    ChangeHorizontalSpacing(record, spacing, type, amount);
    const bool scale = spacing.spacingMethod != TXT_SpacingMethod::Absolute && !additive;
    ChangeVerticalSpacing(record, spacing, type, scale ? std::optional(factor) : std::nullopt, amount);
    SetParagraphAttributes(record);
    return true;
}

// ---- The frame

void TextImp::ChangeSpacing(int32_t frame, SPACINGTYPE type, double factor)
{
    ClearCharacterNodes();
    const std::optional<FrameSpan> span = SpanOf(*this, *m_lines, frame);
    if (!span || type == SPACINGTYPE::InterLanguage)
        return;

    const LineCounts counts = IsHorizontal(type) ? CountLines(*m_lines, span->lines) : LineCounts{};
    const int64_t paragraphs = IsArtisticText() ? span->NumLines() : span->NumParagraphs();
    int64_t divisor = 0;
    switch (type) {
    case SPACINGTYPE::InterChar: divisor = counts.maxChars - 1; break;
    case SPACINGTYPE::InterWord: divisor = counts.maxWordStarts - 1; break;
    case SPACINGTYPE::InterLine: divisor = span->NumLines() - 1; break;
    case SPACINGTYPE::Paragraph: divisor = paragraphs - 1; break;
    case SPACINGTYPE::InterCharAndWord: divisor = counts.maxWordStarts + counts.maxChars - 2; break;
    case SPACINGTYPE::ParagraphAndLine: divisor = span->NumParagraphs() + span->NumLines() - 2; break;
    case SPACINGTYPE::InterLanguage: return;
    }
    const double extent = static_cast<double>(IsHorizontal(type) ? span->width : span->height);
    double amount = std::trunc(Share(extent * (factor - 1.0), divisor));
    amount = std::trunc(IntoFrameSpace(*this, frame, amount));

    for (int32_t index = span->firstParagraph; index <= span->lastParagraph; ++index)
        _Paragraph(index).ChangeSpacing(type, factor, TruncateToInt32(amount), /*additive=*/false);

    MarkForLayout(*this, *span, IsHorizontal(type) ? Relayout::Rebreak : Relayout::Reposition);
    m_stream->MarkChanged();
}

void TextImp::ChangeSpacing(FrameID frame, SPACINGTYPE type, double factor)
{
    ChangeSpacing(m_frames.GetIndex(frame), type, factor);
}

void TextImp::ChangeKerningandLeading(FrameID frame, SPACINGTYPE type, double factor)
{
    ChangeKerningandLeading(m_frames.GetIndex(frame), type, factor);
}

void TextImp::ChangeKerningandLeading(int32_t frame, SPACINGTYPE type, double factor)
{
    const std::optional<FrameSpan> span = SpanOf(*this, *m_lines, frame);
    if (!span || type == SPACINGTYPE::InterLanguage)
        return;

    if (IsHorizontal(type)) {
        for (int32_t index = span->lines.first; index <= span->lines.last; ++index)
            KernLine(*this, frame, *span, _Line(index), type, factor);
    } else {
        LeadParagraphs(*this, frame, *span, type, factor);
    }

    MarkForLayout(*this, *span, type == SPACINGTYPE::Paragraph ? Relayout::Reposition : Relayout::Rebreak);
    m_stream->MarkChanged();
}

// ---- Kerning keys

TXT_RESULT TextImp::AdjustUserKern(bool increase, __DVXDC* dc)
{
    const EditMode mode = GetEditMode();
    if ((mode != EditMode::TextTool && mode != EditMode::Uniform) || NumParagraphs() == 0)
        return TXT_RESULT::Failed;

    const PARAGRAPH::KernChange step{.increase = increase};
    const SELECTION& selection = m_stream->selection;
    const CharIndex start = selection.GetSelectionStart();
    if (selection.IsSelectionEmpty()) {
        const CharIndex caret = selection.GetSelectionPoint();
        m_undo->RecordParagraphsChange(UNDOOPERATION::Kerning, caret.paragraph, caret.paragraph);
        const int32_t index = std::max(caret.character - 1, 0);
        _Paragraph(caret.paragraph).AdjustKern(index, index, step);
    } else {
        const CharRange range = GetInclusiveSelection();
        m_undo->RecordParagraphsChange(UNDOOPERATION::Kerning, range.start.paragraph, range.end.paragraph);
        for (int32_t index = range.start.paragraph; index <= range.end.paragraph; ++index) {
            PARAGRAPH& paragraph = _Paragraph(index);
            const int32_t first = index == range.start.paragraph ? range.start.character : 0;
            const int32_t last = index == range.end.paragraph ? range.end.character : paragraph.NumCharacters() - 1;
            paragraph.AdjustKern(first, last, step);
        }
    }

    m_stream->MarkChanged();
    const int32_t line = CurrentLine(start, LineScope::All);
    SetRebreak(line, REBREAKTYPE::RebreakAll);
    const std::unique_ptr<WPartialBackup> backup = BackupData(BackupType::FullCopies);
    return LazyBreakFormat(dc, line, 1, *backup, true, kNoBound, kNoBound);
}
