#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include <BvnMath/Rounding.h>
#include <QmkFnt/Font.h>

#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/Restructuring.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/Formatter.h"
#include "format/Indents.h"
#include "format/Line.h"
#include "format/LineArray.h"

using namespace QmkTxt;

namespace {

/// The gap left between a frame that keeps the text above and the piece that was taken from below it.
constexpr int32_t kPieceGap = 7056;

/// What stands before the first word: blanks, controls and no-break spaces, though an inline graphic is a word even
/// when its code looks like such a space.
bool IsLeadingBlank(const CHARACTER& character)
{
    const CGlbChar code = character.GetGlbChar();
    if (code == SPACE_NB && !character.IsEmbeddedGraphic())
        return true;
    return !code.IsGlyphIndex() && code.Code() <= SPACE.Code();
}

bool HasFormattedLines(TextImp& text)
{
    return text.FormatFrame(0) && text.GetStreamInfo().lastValidLine >= 0;
}

POINT FirstLineOrigin(const TextImp& text)
{
    return text.NumLines() > 0 ? text._Line(0).GetPosition() : POINT{};
}

int32_t FirstCharOfLastLine(const TextImp& text)
{
    return text.CurrentLine(text.GetStreamInfo().lastValidLine).first;
}

/// How much a rectangle's skew changes when its height does.
void ScaleSkew(FRAMEDATA& frame, int32_t oldHeight)
{
    if (oldHeight != 0)
        frame.SetRectangleSkew(BvnMath::RoundToInt32(double(frame.GetRectangleSkew()) *
                                                     frame.GetRectangleHeight() / oldHeight));
}

void SetRectangleHeight(FRAMEDATA& frame, int64_t height)
{
    const int32_t old = frame.GetRectangleHeight();
    frame.SetRectangleHeight(BvnMath::ClampToInt32(height));
    ScaleSkew(frame, old);
}

/// A move along a skewed frame's side: the horizontal part that the skew adds, and the length along the side.
void TurnOntoSkew(const FRAMEDATA& frame, POINT& shift, bool addWhenRising)
{
    const int32_t skew = frame.GetRectangleSkew();
    const int32_t height = frame.GetRectangleHeight();
    if (skew == 0 || height == 0)
        return;
    const int32_t dx = BvnMath::RoundToInt32(double(shift.y) / height * skew);
    const bool rising = shift.y < 1;
    if (addWhenRising)
        shift.x += rising ? dx : -dx;
    const int32_t length = BvnMath::RoundToInt32(std::hypot(double(dx), double(shift.y)));
    shift.y = rising ? -length : length;
}

void NormaliseColumns(WFrame& frame)
{
    frame.SetColumns(frame.RecalculateColumns());
}

void SetColumnWidth(WFrame& frame, int32_t width)
{
    frame.AdjustColumnWidth(0, width - frame.GetColumnWidth(0));
    frame.RecalculateRectangleWidth();
}

void NarrowColumn(WFrame& frame, int32_t by)
{
    frame.AdjustColumnWidth(0, -by);
    frame.RecalculateRectangleWidth();
}

void Relayout(TextImp& text)
{
    text.SetRebreak(0, REBREAKTYPE::RebreakAll);
    text.FormatFrame(0);
}

TXT_Attributes ParagraphRecordOf(const PARAGRAPH& paragraph)
{
    TXT_Attributes record;
    record.CopyFrom(paragraph.GetAttributes(), nullptr);
    record.EnableAllParaAttrs(false, /*skipArtistic=*/false);
    record.EnableAllCharAttrs(false);
    return record;
}

TXT_Attributes JustifyRecord(TXT_Justify justify)
{
    TXT_Attributes record;
    record.SetUseJustify(true);
    record.SetJustify(justify);
    return record;
}

void SwitchListAndDropCapOff(TXT_Attributes& record)
{
    record.SetUseLevelOn(true);
    record.SetLevelOn(false);
    record.SetUseDropCap(true);
    record.SetDropCapOn(false);
}

void SetIndents(TXT_Attributes& record, int32_t firstLine, int32_t left, int32_t restOfLines)
{
    record.SetUseFirstLineIndent(true);
    record.SetFirstLineIndent(firstLine);
    record.SetUseLeftMargin(true);
    record.SetLeftMargin(left);
    record.SetUseRestOfLinesIndent(true);
    record.SetRestOfLinesIndent(restOfLines);
}

/// A paragraph whose drop cap came or went is shaped anew.
void FollowDropCap(PARAGRAPH& paragraph)
{
    if (paragraph.UpdateDropCapChar(DropCapMode::FollowStyle))
        paragraph.ShapeAllRuns();
}

/// The width of the bullet character of the paragraph's level, 0 when the font cannot measure it.
int32_t BulletCharWidth(const ParagraphStyle& style, int level)
{
    const ScopedFont font({style.GetBulletTypeNum(level), style.GetBulletTypeStyle(level),
                           style.GetBulletTypeSize(level)});
    return font ? NVKGetCharWidths(font, style.GetBulletChar(level)).value_or(0) : 0;
}

/// The line that a piece is placed against, as it was before the cut.
struct ReferenceLine
{
    POINT origin{};
    int32_t ascent = 0;
    int32_t descent = 0;
    /// Where the line before it ends below, when there is one.
    std::optional<int32_t> bottomOfPrevious;
};

/// How much of a paragraph's later lines a piece takes.
enum class PieceLines
{
    One,
    Several,
};

/// One call of BreakApart: it takes the last piece of the source into a new text.
class PieceCutter
{
public:
    PieceCutter(TextImp& source, TXT_BreakApartLevel level, bool keepInPlace)
        : m_source(source), m_level(level), m_keepInPlace(keepInPlace)
    {
    }

    std::unique_ptr<TextImp> Cut(POINT& offset, POINT* sourceShift);

private:
    enum class Shape
    {
        Column,
        Paragraph,
        Bullet,
        Line,
        Word,
    };

    bool MakePiece();
    bool TakeLastParagraph();
    std::optional<Shape> ShapeToCut() const;
    bool CutPiece(Shape shape);

    /// Where the last column that holds lines begins.
    struct ColumnStart
    {
        int32_t paragraph = 0;
        int32_t character = 0;
        /// The line before it belongs to the same paragraph.
        bool insideParagraph = false;
        /// Which of its paragraph's lines the column starts with.
        int32_t lineInParagraph = 0;
    };

    bool CutColumn();
    std::optional<LineRange> FindLastColumn();
    ColumnStart StartOfColumn(int32_t firstLine) const;
    std::vector<std::unique_ptr<PARAGRAPH>> CopyColumn(const ColumnStart& start, int32_t lastParagraph);
    void FillPieceWithColumn(std::vector<std::unique_ptr<PARAGRAPH>> copies);
    void CutColumnFromSource(const ColumnStart& start, int32_t lastParagraph);
    void CutParagraph();
    void CutBullet();
    bool CutLine();
    bool CutWord();
    void ReadWordLine(int32_t line);
    void SetWordColumns(const WLine& line);
    void KeepAlignedWordsInPlace(TXT_Justify justify);

    void FinishSourceParagraph(PARAGRAPH& paragraph);
    /// `cutLine` is the line of its paragraph that the piece starts with, as the source had it before the cut.
    void AdjustPieceLineIndents(PARAGRAPH& piece, const PARAGRAPH& source, int32_t cutLine, PieceLines lines);
    void ClearPieceMargins();
    void FitToOneLine(TextImp& text);

    POINT Offset(Shape shape) const;
    int32_t StandingOffsetY();
    void PlaceFrames(Shape shape, int32_t move);
    void SetSourceHeight(Shape shape, int32_t move);
    void GrowRememberedOriginByBullet();
    void MeasureSourceShift(Shape shape, POINT& shift);

    ReferenceLine ReadLine(int32_t line) const;
    PARAGRAPH& SourceLast() const { return m_source._Paragraph(m_source.NumParagraphs() - 1); }
    PARAGRAPH& PieceFirst() const { return m_piece->_Paragraph(0); }
    bool PieceVJustifyIs(TXT_VJustify value) const { return m_piece->_Frame(0).GetVJustify() == value; }
    bool IsWordShape(Shape shape) const { return shape == Shape::Word; }

    TextImp& m_source;
    const TXT_BreakApartLevel m_level;
    const bool m_keepInPlace;
    std::unique_ptr<TextImp> m_piece;
    std::optional<DuplicationContext> m_context;

    POINT m_rememberedOrigin{};
    ReferenceLine m_reference;
    /// The baseline of the source's line where the piece's first line stood.
    int32_t m_pieceStartY = 0;
    int32_t m_skewCorrection = 0;
    /// Where the word split off stood on the line.
    int32_t m_splitX = 0;
    /// The column that the piece was.
    int32_t m_column = 0;
    /// The piece was broken over more than one line even after the fitting.
    bool m_pieceWraps = false;
    /// The source's frame stays as tall as it was: a drop cap reaches beside the cut line, or the piece never showed.
    bool m_keepSourceHeight = false;
};

std::unique_ptr<TextImp> PieceCutter::Cut(POINT& offset, POINT* sourceShift)
{
    offset = {};
    m_rememberedOrigin = FirstLineOrigin(m_source);
    m_source.SetTextAttributesStale(true);

    if (!MakePiece())
        return nullptr;
    if (m_level != TXT_BreakApartLevel::LastColumn && !TakeLastParagraph())
        return nullptr;
    m_source.GetStreamInfo().selection.SetSelection(0, 0, 0, 0);
    NormaliseColumns(m_source._Frame(0));
    NormaliseColumns(m_piece->_Frame(0));

    const std::optional<Shape> shape = ShapeToCut();
    if (!shape || !CutPiece(*shape))
        return nullptr;

    offset = Offset(*shape);
    PlaceFrames(*shape, offset.y);
    if (!(IsWordShape(*shape) && m_pieceWraps))
        offset.y = StandingOffsetY();
    TurnOntoSkew(m_piece->_Frame(0), offset, !PieceVJustifyIs(TXT_VJustify::Bottom));
    m_source.SetRebreak(0, REBREAKTYPE::RebreakAll);
    if (m_level == TXT_BreakApartLevel::Bullet)
        GrowRememberedOriginByBullet();
    if (sourceShift)
        MeasureSourceShift(*shape, *sourceShift);

    if (m_source.GetThreadInfo().initialised) {
        TXT_StreamData options;
        m_source.GetStreamData(options);
        m_piece->SetStreamData(options);
    }
    return std::move(m_piece);
}

bool PieceCutter::MakePiece()
{
    const PARAGRAPH& last = SourceLast();
    const SHAREDDATA& shared = m_source.GetSharedData();
    NewTextOptions options;
    options.artistic = shared.artistic;
    options.wraps = shared.wraps;
    options.sameLanguageCategories = shared.sameLanguageCategories;
    options.rightToLeft = last.Characters().IsRTLEnabled();
    m_piece = std::make_unique<TextImp>(m_source.GetThreadInfo(), m_source._Frame(0), last.GetStyleSheet(),
                                        &last.GetStyleset(), options);
    if (!m_piece->SuccessfullyInitialized())
        return false;
    m_context.emplace(m_source, m_piece.get());

    TXT_StreamData streamOptions;
    m_source.GetStreamData(streamOptions);
    m_piece->SetStreamData(streamOptions);
    m_piece->_Paragraphs().RemoveRange(0, m_piece->NumParagraphs());
    return true;
}

bool PieceCutter::TakeLastParagraph()
{
    PARAGRAPH* copy = m_context->FindOrDuplicateMappedInstance(&SourceLast());
    if (!copy)
        return false;
    m_piece->_Paragraphs().InsertAt(m_piece->NumParagraphs(), std::unique_ptr<PARAGRAPH>(copy));
    m_piece->SetRebreak(0, REBREAKTYPE::RebreakAll);
    m_piece->BroadcastSharedData();
    return true;
}

std::optional<PieceCutter::Shape> PieceCutter::ShapeToCut() const
{
    if (m_source._Frame(0).GetNumberOfColumns() > 1)
        return Shape::Column;
    if (m_source.NumParagraphs() > 1)
        return Shape::Paragraph;
    if (m_level == TXT_BreakApartLevel::Bullet && SourceLast().HasBullet())
        return Shape::Bullet;
    if (FirstCharOfLastLine(m_source) > 0)
        return Shape::Line;
    if (m_level == TXT_BreakApartLevel::LastLine || m_level == TXT_BreakApartLevel::Bullet)
        return std::nullopt;
    return Shape::Word;
}

bool PieceCutter::CutPiece(Shape shape)
{
    switch (shape) {
    case Shape::Column:
        return CutColumn();
    case Shape::Paragraph:
        CutParagraph();
        return true;
    case Shape::Bullet:
        CutBullet();
        return true;
    case Shape::Line:
        return CutLine();
    case Shape::Word:
        return CutWord();
    }
    return false;
}

ReferenceLine PieceCutter::ReadLine(int32_t line) const
{
    ReferenceLine reference;
    if (line < 0 || line >= m_source.NumLines())
        return reference;
    const WLine& read = m_source._Line(line);
    reference.origin = read.GetPosition();
    reference.ascent = read.ascent;
    reference.descent = read.descent;
    if (line > 0) {
        const WLine& previous = m_source._Line(line - 1);
        reference.bottomOfPrevious = previous.GetPosition().y - previous.descent;
    }
    return reference;
}

// ---- The last column

bool PieceCutter::CutColumn()
{
    const std::optional<LineRange> lines = FindLastColumn();
    if (!lines)
        return false;
    const ColumnStart start = StartOfColumn(lines->first);
    const int32_t lastParagraph = m_source._Line(lines->last).paragraphIndex;
    m_reference = ReadLine(lines->first);
    m_pieceStartY = m_reference.origin.y;

    std::vector<std::unique_ptr<PARAGRAPH>> copies = CopyColumn(start, lastParagraph);
    if (copies.empty())
        return false;
    FillPieceWithColumn(std::move(copies));
    CutColumnFromSource(start, lastParagraph);

    m_piece->SetRebreak(0, REBREAKTYPE::RebreakAll);
    m_piece->BroadcastSharedData();
    // A column that starts inside a paragraph left that paragraph's head behind in the source.
    if (start.insideParagraph && !m_source.IsArtisticText())
        AdjustPieceLineIndents(PieceFirst(), m_source._Paragraph(start.paragraph), start.lineInParagraph,
                               PieceLines::Several);
    m_piece->FormatFrame(0);
    return true;
}

/// The lines of the last column that holds any, whose index is kept; nothing where no column does.
std::optional<LineRange> PieceCutter::FindLastColumn()
{
    const std::optional<LineRange> frameLines = m_source._Lines().GetFirstAndLastLinesInFrame(0, LineScope::Valid);
    if (!frameLines)
        return std::nullopt;
    for (int32_t column = m_source._Frame(0).GetNumberOfColumns() - 1; column >= 0; --column) {
        if (const std::optional<LineRange> lines = m_source.GetFirstAndLastLinesInColumn(column, *frameLines)) {
            m_column = column;
            return lines;
        }
    }
    return std::nullopt;
}

PieceCutter::ColumnStart PieceCutter::StartOfColumn(int32_t firstLine) const
{
    const int32_t paragraph = m_source._Line(firstLine).paragraphIndex;
    const int32_t paragraphLine = m_source.CurrentLine(CharIndex(paragraph, 0), LineScope::Valid);
    return {.paragraph = paragraph,
            .character = m_source._Line(firstLine).GetFirstCharIndex(),
            .insideParagraph = firstLine > 0 && m_source._Line(firstLine - 1).paragraphIndex == paragraph,
            .lineInParagraph = firstLine - std::max(paragraphLine, 0)};
}

/// The piece holds the column's paragraphs in one column as wide as the one they came from.
void PieceCutter::FillPieceWithColumn(std::vector<std::unique_ptr<PARAGRAPH>> copies)
{
    for (std::unique_ptr<PARAGRAPH>& copy : copies)
        m_piece->_Paragraphs().InsertAt(m_piece->NumParagraphs(), std::move(copy));
    WFrame& pieceFrame = m_piece->_Frame(0);
    const int32_t width = m_source._Frame(0).GetColumnWidth(m_column);
    pieceFrame.SetColumns({.count = 1, .equalWidth = true, .column = {{{width, 0}}}});
    pieceFrame.RecalculateRectangleWidth();
}

/// The source keeps the columns before the cut one, and of the column's paragraphs only the head of the one it
/// starts inside.
void PieceCutter::CutColumnFromSource(const ColumnStart& start, int32_t lastParagraph)
{
    // A paragraph that the column takes whole leaves with it, but for the text's first, which stays behind empty so
    // that the text keeps one.
    PARAGRAPH& split = m_source._Paragraph(start.paragraph);
    split.DeleteChars(start.character, split.NumCharacters());
    if (start.insideParagraph)
        FinishSourceParagraph(split);
    WFrame& sourceFrame = m_source._Frame(0);
    sourceFrame.SetNumberOfColumns(std::max(m_column, 1));
    sourceFrame.RecalculateRectangleWidth();
    const int32_t firstToGo = start.insideParagraph || start.paragraph == 0 ? start.paragraph + 1 : start.paragraph;
    for (int32_t paragraph = lastParagraph; paragraph >= firstToGo; --paragraph)
        m_source._Paragraphs().RemoveAt(paragraph);
}

/// Copies of what the column shows, all or none, before the source gives up any of it.
std::vector<std::unique_ptr<PARAGRAPH>> PieceCutter::CopyColumn(const ColumnStart& start, int32_t lastParagraph)
{
    std::vector<std::unique_ptr<PARAGRAPH>> copies;
    for (int32_t paragraph = start.paragraph; paragraph <= lastParagraph; ++paragraph) {
        PARAGRAPH* copy = m_context->FindOrDuplicateMappedInstance(&m_source._Paragraph(paragraph));
        if (!copy)
            return {};
        copies.emplace_back(copy);
    }
    if (start.insideParagraph)
        copies.front() = copies.front()->Split(start.character, {.asItStands = true, .continueList = false});
    return copies.front() ? std::move(copies) : decltype(copies){};
}

/// What was left at the end of a paragraph is a finished word now.
void PieceCutter::FinishSourceParagraph(PARAGRAPH& paragraph)
{
    paragraph.ApplyTypeAssist(paragraph.NumCharacters(), nullptr, paragraph.Index(), false, nullptr,
                              TypeAssistMode::WordJustTyped);
    paragraph.CheckWordsLeftBehind();
}

// ---- The last paragraph

void PieceCutter::CutParagraph()
{
    const int32_t last = m_source.NumParagraphs() - 1;
    const int32_t laidOutLine = m_source.CurrentLine(CharIndex(last, 0), LineScope::Valid);
    // Nothing that shows moves when a paragraph that overflowed the frame leaves it.
    m_keepSourceHeight = laidOutLine < 0;
    const int32_t firstLine = std::max(laidOutLine, 0);
    m_reference = ReadLine(firstLine);
    m_pieceStartY = m_reference.origin.y;
    if (m_source._Frame(0).GetVJustify() == TXT_VJustify::Bottom) {
        const int32_t endLine =
            m_source.CurrentLine(CharIndex(last, SourceLast().NumCharacters()), LineScope::Valid);
        if (endLine >= firstLine)
            m_reference.origin.y = m_source._Line(endLine).GetPosition().y;
    }

    if (m_keepInPlace && PieceVJustifyIs(TXT_VJustify::Centre))
        m_piece->_Frame(0).SetVJustify(TXT_VJustify::Top);
    m_piece->FormatFrame(0);

    m_source._Paragraphs().RemoveAt(last, /*unlist=*/true);
    m_source.GetStreamInfo().selection.SetSelection(0, 0, 0, 0);
}

// ---- The bullet of the only paragraph

void PieceCutter::CutBullet()
{
    PARAGRAPH& source = SourceLast();
    const ParagraphStyle& style = source.GetAttributes();
    const int level = source.GetLevelIndent();
    m_reference = ReadLine(m_source.GetStreamInfo().lastValidLine);
    m_pieceStartY = m_rememberedOrigin.y;

    TXT_Attributes record = ParagraphRecordOf(source);
    SwitchListAndDropCapOff(record);
    int64_t width = 0;
    if (source.NumCharacters() > 1) {
        // An indent that takes the bullet in already has its width, as the shift of the source's origin has.
        const int32_t bullet =
            style.GetBulletFirstCharIndentIncludesBullet(level) ? 0 : source.GetCharClusterWidth(0);
        width = int64_t{style.GetBulletFirstCharIndent(level)} + style.GetBulletFirstCharIndentCummulative(level) +
                bullet + style.GetFirstLineIndent();
        SetIndents(record, 0, 0, 0);
    }
    source.MergeAttributes(record);
    source.UpdateBulletCharacter(false);

    PARAGRAPH& piece = PieceFirst();
    const int32_t placed = piece.InsertChar(1, {.code = SPACE, .preferPrevious = true}, Reshape::Now);
    piece.DeleteChars(placed > 0 ? 2 : 1, piece.NumCharacters());

    const int32_t columnWidth = width > 0 ? BvnMath::ClampToInt32(width) : source.GetCharClusterWidth(0);
    SetColumnWidth(m_piece->_Frame(0), columnWidth);
    NarrowColumn(m_source._Frame(0), columnWidth);
}

// ---- The last line

bool PieceCutter::CutLine()
{
    const int32_t lastLine = m_source.GetStreamInfo().lastValidLine;
    const int32_t first = FirstCharOfLastLine(m_source);
    if (first <= 0)
        return false;
    m_reference = ReadLine(lastLine);
    m_pieceStartY = m_reference.origin.y;

    PARAGRAPH& source = SourceLast();
    PARAGRAPH& piece = PieceFirst();
    // Artistic text breaks only at its line breaks, which the piece does not keep.
    const bool dropBreak = m_source.IsArtisticText() && piece.IsCReturnAt(first);
    source.DeleteChars(first, source.NumCharacters());
    piece.DeleteChars(0, dropBreak ? first + 1 : first);
    if (!m_source.IsArtisticText())
        AdjustPieceLineIndents(piece, source, lastLine, PieceLines::One);

    if (m_keepInPlace && PieceVJustifyIs(TXT_VJustify::Centre))
        m_piece->_Frame(0).SetVJustify(TXT_VJustify::Top);
    m_piece->FormatFrame(0);
    return true;
}

/// The piece's first line was a later line of its paragraph, and keeps that line's indent. One line is placed where it
/// stood whatever its indent, but lines that follow it keep theirs only as indents of the piece.
void PieceCutter::AdjustPieceLineIndents(PARAGRAPH& piece, const PARAGRAPH& source, int32_t cutLine,
                                         PieceLines lines)
{
    const TXT_Attributes& attributes = piece.GetAttributes();
    if (!attributes.GetLevelOn() && !attributes.GetDropCapOn() && !attributes.UseFirstLineIndent() &&
        !attributes.UseRestOfLinesIndent())
        return;

    TXT_Attributes record = ParagraphRecordOf(piece);
    const bool capReachesCutLine = piece.GetLinesToDrop() > cutLine;
    int64_t firstLineIndent = attributes.GetRestOfLinesIndent();
    if (lines == PieceLines::Several) {
        const WFormatter& formatter = m_source._Formatter();
        const int64_t afterBullet =
            FindHangingBulletIndent(formatter, source, formatter.GetFirstLineIndent(source));
        if (afterBullet != 0) {
            firstLineIndent = afterBullet;
            record.SetUseRestOfLinesIndent(true);
            record.SetRestOfLinesIndent(BvnMath::ClampToInt32(afterBullet));
        }
    }
    if (attributes.UseDropCap() && attributes.GetDropCapOn() && (capReachesCutLine || attributes.GetHangingIndent())) {
        firstLineIndent += attributes.GetDropCapSpacingFromText();
        if (source.HasDropCap())
            firstLineIndent += source.GetCharClusterWidth(0);
        m_keepSourceHeight = capReachesCutLine;
    }
    record.SetUseFirstLineIndent(true);
    record.SetFirstLineIndent(BvnMath::ClampToInt32(firstLineIndent));
    SwitchListAndDropCapOff(record);
    piece.MergeAttributes(record);
    piece.UpdateBulletCharacter(false);
    FollowDropCap(piece);
}

// ---- The last word or character

bool PieceCutter::CutWord()
{
    const int32_t lastLine = m_source.GetStreamInfo().lastValidLine;
    ReadWordLine(lastLine);
    SetWordColumns(m_source._Line(lastLine));
    if (!SourceLast().SplitAtLastWord(PieceFirst(), nullptr))
        return false;

    const ParagraphStyle& style = SourceLast().GetAttributes();
    if (style.GetDropCapOn()) {
        TXT_Attributes record;
        record.SetUseDropCap(true);
        record.SetDropCap(style.GetDropCap());
        record.SetDropCapOn(false);
        m_piece->SetTextAttributes(record, false);
        FollowDropCap(PieceFirst());
    }
    ClearPieceMargins();
    if (m_keepInPlace && !m_source.IsArtisticText())
        KeepAlignedWordsInPlace(style.GetJustify());

    // A frame that holds one line shows a text that wraps as one that overflows.
    for (TextImp* text : {&m_source, m_piece.get()}) {
        text->FormatFrame(0);
        if (text->GetStreamInfo().lastValidLine != 0 || text->Overflows())
            FitToOneLine(*text);
    }
    m_pieceWraps = m_piece->GetStreamInfo().lastValidLine > 0;
    for (TextImp* text : {&m_source, m_piece.get()})
        text->_Paragraph(0).CleanupCharacterStyles(/*trim=*/false);
    return true;
}

void PieceCutter::ReadWordLine(int32_t line)
{
    const PARAGRAPH& source = SourceLast();
    m_reference = ReadLine(line);
    m_pieceStartY = m_reference.origin.y;
    const ParagraphStyle& style = source.GetAttributes();
    if (style.GetFirstLineIndent() + (source.HasBullet() ? 1 : 0) != 0)
        m_reference.origin.x -= style.GetBulletFirstCharIndentCummulative(source.GetLevelIndent());

    const WFrame& frame = m_source._Frame(0);
    if (frame.GetRectangleSkew() != 0 && frame.GetRectangleHeight() != 0)
        m_skewCorrection = -BvnMath::RoundToInt32(double(m_reference.origin.y) / frame.GetRectangleHeight() *
                                                  frame.GetRectangleSkew());
}

/// The piece's column starts where its word stood, and the source's ends after what it keeps.
void PieceCutter::SetWordColumns(const WLine& line)
{
    const PARAGRAPH& source = SourceLast();
    const SimpleCharRange lastWord = source.GetWordBounds(source.NumCharacters() - 1, {.keepFieldsApart = true});
    int32_t split = lastWord.last;
    int32_t restEnd = split - 1;
    if (m_level == TXT_BreakApartLevel::LastWord) {
        split = lastWord.first;
        const std::optional<SimpleCharRange> before = source.GetAdjacentWord(lastWord, WordDirection::Backward);
        restEnd = before ? before->last : split - 1;
    }
    const WFormatter& formatter = m_source._Formatter();
    m_splitX = formatter.GetCharPosition(source, line, split).x;
    const int32_t restX = formatter.GetCharPosition(source, line, restEnd).x + source.GetCharClusterWidth(restEnd);
    NarrowColumn(m_piece->_Frame(0), m_splitX + m_skewCorrection);
    SetColumnWidth(m_source._Frame(0), restX + m_skewCorrection);
}

/// Centred or right-aligned words stay where they stood: the piece reads from where it starts, and what is left
/// ends where it ended.
void PieceCutter::KeepAlignedWordsInPlace(TXT_Justify justify)
{
    if (justify != TXT_Justify::Right && justify != TXT_Justify::Centre)
        return;
    m_piece->SetTextAttributes(JustifyRecord(TXT_Justify::Left), false);
    m_source.SetTextAttributes(JustifyRecord(TXT_Justify::Right), false);
}

void PieceCutter::ClearPieceMargins()
{
    TXT_Attributes current;
    if (!m_source.GetTextAttributes(current, false))
        return;
    if (current.GetRightMargin() != 0) {
        TXT_Attributes record;
        record.SetUseRightMargin(true);
        record.SetRightMargin(0);
        (m_keepInPlace ? m_source : *m_piece).SetTextAttributes(record, false);
    }
    if (current.GetFirstLineIndent() != 0) {
        TXT_Attributes record;
        record.SetUseFirstLineIndent(true);
        record.SetFirstLineIndent(0);
        m_piece->SetTextAttributes(record, false);
    }
    if (current.GetLeftMargin() != 0 || current.GetRestOfLinesIndent() != 0) {
        TXT_Attributes record;
        record.SetUseLeftMargin(true);
        record.SetLeftMargin(0);
        record.SetUseRestOfLinesIndent(true);
        record.SetRestOfLinesIndent(0);
        m_piece->SetTextAttributes(record, false);
    }
}

/// A text that still wraps is given a column as wide as its one line.
void PieceCutter::FitToOneLine(TextImp& text)
{
    TXT_Attributes current;
    if (text.GetTextAttributes(current, false) && current.GetJustify() == TXT_Justify::ForcedFull)
        text.SetTextAttributes(JustifyRecord(TXT_Justify::Full), false);
    WFrame& frame = text._Frame(0);
    SetColumnWidth(frame, kUnboundedColumnWidth);
    Relayout(text);
    if (text.NumLines() == 0)
        return;
    // A line that is indented needs its indent and the right margin too, or it wraps again.
    const RECT extent = text._Line(0).GetExtents(Measure::IfNeeded);
    const int64_t withMargins = int64_t{extent.right} + text._Paragraph(0).GetAttributes().GetRightMargin();
    SetColumnWidth(frame, BvnMath::ClampToInt32(std::max(int64_t{extent.right} - extent.left, withMargins)));
    Relayout(text);
}

// ---- Placing

POINT PieceCutter::Offset(Shape shape) const
{
    // The piece of a bullet is not laid out yet, and its line will stand where the bullet's did.
    const POINT pieceOrigin = shape == Shape::Bullet ? m_reference.origin : FirstLineOrigin(*m_piece);
    POINT offset{};
    switch (shape) {
    case Shape::Column: {
        // The columns before the piece's are those the source keeps, unless the piece was the first column, when the
        // source keeps one that stood nowhere beside it.
        const WFrame& frame = m_source._Frame(0);
        int64_t x = 0;
        for (int column = 0; column < m_column; ++column)
            x += int64_t{frame.GetColumnWidth(column)} + frame.GetColumnGutter(column);
        offset.x = BvnMath::ClampToInt32(x);
        break;
    }
    case Shape::Word:
        offset.x = m_source.IsArtisticText() ? m_splitX - pieceOrigin.x : m_splitX + m_skewCorrection;
        break;
    default:
        offset.x = m_reference.origin.x - pieceOrigin.x;
        break;
    }

    offset.y = m_reference.origin.y - (IsWordShape(shape) && m_pieceWraps ? 0 : pieceOrigin.y);
    return offset;
}

/// The piece's lines follow its frame as it is now, and its first one lands where it stood in the source.
int32_t PieceCutter::StandingOffsetY()
{
    m_piece->FormatFrame(0);
    return BvnMath::ClampToInt32(int64_t{m_pieceStartY} - FirstLineOrigin(*m_piece).y);
}

void PieceCutter::PlaceFrames(Shape shape, int32_t offsetY)
{
    const bool besideOrBelow = shape != Shape::Column && !IsWordShape(shape);
    int64_t move = offsetY;
    if (besideOrBelow && PieceVJustifyIs(TXT_VJustify::Bottom)) {
        move = -(int64_t{m_reference.ascent} + m_reference.descent);
        if (m_piece->NumLines() > 1)
            move += m_reference.origin.y - FirstLineOrigin(*m_piece).y;
    }
    if (m_source.IsArtisticText() || move == 0 || !m_source._Frame(0).IsRectangular())
        return;

    WFrame& pieceFrame = m_piece->_Frame(0);
    if (!pieceFrame.IsAutoFrameHeight()) {
        const int64_t height = PieceVJustifyIs(TXT_VJustify::Bottom) ? move - kPieceGap
                                                                      : pieceFrame.GetRectangleHeight() - move;
        SetRectangleHeight(pieceFrame, height);
        m_piece->SetRebreak(0, REBREAKTYPE::RebreakAll);
    }
    if (shape != Shape::Column && !IsWordShape(shape) && !m_keepSourceHeight)
        SetSourceHeight(shape, BvnMath::ClampToInt32(move));
}

/// The source's frame ends where the piece began, as its vertical alignment lets it.
void PieceCutter::SetSourceHeight(Shape shape, int32_t move)
{
    WFrame& frame = m_source._Frame(0);
    switch (frame.GetVJustify()) {
    case TXT_VJustify::Full:
        if (m_reference.bottomOfPrevious)
            SetRectangleHeight(frame, *m_reference.bottomOfPrevious);
        break;
    case TXT_VJustify::Bottom:
        SetRectangleHeight(frame, int64_t{frame.GetRectangleHeight()} - move);
        break;
    case TXT_VJustify::Centre: {
        // A piece that is centred anew moved by nothing that tells where it began, but the line above it does.
        const bool pieceRecentred = PieceVJustifyIs(TXT_VJustify::Centre) && m_reference.bottomOfPrevious;
        SetRectangleHeight(frame, (pieceRecentred ? int64_t{*m_reference.bottomOfPrevious} : move) - kPieceGap);
        frame.SetVJustify(TXT_VJustify::Bottom);
        break;
    }
    case TXT_VJustify::Top: {
        int64_t height = int64_t{move} - kPieceGap;
        PARAGRAPH& last = SourceLast();
        const int32_t firstLine =
            m_source.CurrentLine(CharIndex(m_source.NumParagraphs() - 1, 0), LineScope::All);
        if (shape == Shape::Paragraph && last.HasDropCap() && firstLine >= 0) {
            const WLine& line = m_source._Line(firstLine);
            const AscentDescent cap = last.GetCharAscentDescent(0);
            height = std::min<int64_t>(move, int64_t{line.ascent} + line.GetPosition().y - cap.ascent -
                                                 cap.descent);
        }
        SetRectangleHeight(frame, height);
        break;
    }
    }
}

void PieceCutter::GrowRememberedOriginByBullet()
{
    const PARAGRAPH& paragraph = SourceLast();
    const ParagraphStyle& style = paragraph.GetAttributes();
    const int level = paragraph.GetLevelIndent();
    m_rememberedOrigin.x += style.GetBulletFirstCharIndent(level);
    if (!style.GetBulletFirstCharIndentIncludesBullet(level))
        m_rememberedOrigin.x += BulletCharWidth(style, level);
}

void PieceCutter::MeasureSourceShift(Shape shape, POINT& shift)
{
    const auto measure = [&] {
        const POINT origin = FirstLineOrigin(m_source);
        shift = {m_rememberedOrigin.x - origin.x, m_rememberedOrigin.y - origin.y};
    };
    if (!HasFormattedLines(m_source))
        return;
    measure();
    WFrame& frame = m_source._Frame(0);
    if (IsWordShape(shape) && shift.y != 0) {
        const int64_t height = frame.GetVJustify() == TXT_VJustify::Bottom
                                   ? int64_t{shift.y}
                                   : int64_t{frame.GetRectangleHeight()} - shift.y;
        SetRectangleHeight(frame, height);
        Relayout(m_source);
        measure();
    }
    TurnOntoSkew(frame, shift, frame.GetVJustify() != TXT_VJustify::Bottom);
}

} // namespace

bool PARAGRAPH::HasSeveralWords() const
{
    int32_t first = 0;
    while (HasCharacter(first) && IsLeadingBlank(GetCharacter(first)))
        ++first;
    if (!HasCharacter(first))
        return false;
    return GetAdjacentWord(GetWordBounds(first, kWordWithTrailing), WordDirection::Forward).has_value();
}

bool PARAGRAPH::SplitAtLastWord(PARAGRAPH& copy, POINT* position)
{
    const int32_t count = NumCharacters();
    if (count < 1)
        return false;
    const SimpleCharRange lastWord = GetWordBounds(count - 1, {.keepFieldsApart = true});
    int32_t split = lastWord.first;
    // A word alone, or after nothing but blanks, gives up only its last character.
    if (split <= 0 || GetCharacter(GetWordBounds(split - 1).first).GetGlbChar() <= SPACE)
        split = lastWord.last;

    QmkTxt::LineRange lines;
    if (position && HasText() && GetLineRange(lines) && lines.last >= 0)
        *position = _GetText()._Formatter().GetCharPosition(*this, _GetText()._Line(lines.last), split);

    DeleteChars(split, count);
    copy.DeleteChars(0, split);
    return true;
}

TXT_BreakApartLevel TextImp::CanBeBrokenApart()
{
    if (NumFrames() != 1 || !HasFormattedLines(*this))
        return TXT_BreakApartLevel::None;
    if (_Frame(0).GetNumberOfColumns() > 1)
        return TXT_BreakApartLevel::LastColumn;
    if (NumParagraphs() > 1)
        return TXT_BreakApartLevel::LastParagraph;

    const PARAGRAPH& paragraph = _Paragraph(0);
    if (!IsArtisticText() && paragraph.HasBullet())
        return paragraph.NumCharacters() <= 2 ? TXT_BreakApartLevel::None : TXT_BreakApartLevel::Bullet;
    if (m_lines->Count() > 1 && m_stream->lastValidLine > 0)
        return TXT_BreakApartLevel::LastLine;
    if (paragraph.HasSeveralWords())
        return TXT_BreakApartLevel::LastWord;
    if (paragraph.NumCharacters() < 2)
        return TXT_BreakApartLevel::None;
    const SimpleCharRange word = paragraph.GetWordBounds(paragraph.NumCharacters() - 1, {.keepFieldsApart = true});
    return word.first != word.last ? TXT_BreakApartLevel::LastChar : TXT_BreakApartLevel::None;
}

bool TextImp::BreakApart(TXT_BreakApartLevel level, std::unique_ptr<Text>* out, POINT* offset, POINT* sourceShift,
                         int keepInPlace)
{
    if (sourceShift)
        *sourceShift = {};
    if (!out || !offset || !HasFormattedLines(*this))
        return false;
    const TXT_BreakApartLevel possible = CanBeBrokenApart();
    const bool accepted = level == possible ||
                          (level == TXT_BreakApartLevel::LastLine && possible == TXT_BreakApartLevel::Bullet);
    if (!accepted || level == TXT_BreakApartLevel::None)
        return false;

    std::unique_ptr<TextImp> piece = PieceCutter(*this, level, keepInPlace != 0).Cut(*offset, sourceShift);
    *out = std::move(piece);
    return *out != nullptr;
}
