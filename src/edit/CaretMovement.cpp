// Moving the caret by characters, words, lines, paragraphs, columns and the whole text.

#include <algorithm>

#include <BvnInternationalization/Keyboard.h>

#include "clipboard/FieldImp.h"
#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/CaretPosition.h"
#include "edit/SelectionUndo.h"
#include "format/Formatter.h"
#include "format/LineArray.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterList.h"

using QmkTxt::CharIndex;
using QmkTxt::LineScope;
using Move = MOVEMENTTYPE;

namespace {

/// Where a selection with something in it starts a move from, and where it collapses to first.
enum class MoveStart
{
    /// The move makes no sense with a selection.
    None,
    // The movable point is read before the selection collapses, and MakeSelectionEmpty then gets
    // false; the other two values pass true.
    MovableToEnd,
    StartToStart,
    MovableToStart,
};

// Types that fall to the default, such as ParagraphEnd, NextWordStart, ColumnUp and ColumnDown,
// are known to CaretMover::Run but fail in the user's MoveCaret while something is selected. With
// an empty selection this function is not asked.
MoveStart StartOfMoveWithSelection(Move type)
{
    switch (type) {
    case Move::NextChar:
    case Move::NextWord:
    case Move::LineDown:
    case Move::NextParagraph:
    case Move::LineEnd:
    case Move::SentenceEnd:
    case Move::ColumnEnd:
    case Move::TextEnd:
        return MoveStart::MovableToEnd;
    case Move::PrevChar:
    case Move::PrevWord:
    case Move::ParagraphStart:
    case Move::LineStart:
    case Move::SentenceStart:
    case Move::ColumnStart:
    case Move::TextStart:
        return MoveStart::StartToStart;
    case Move::LineUp:
        return MoveStart::MovableToStart;
    default:
        return MoveStart::None;
    }
}

// The results after which the user's MoveCaret carries on to the input language; any other result
// is handed back at once.
bool IsRedrawResult(TXT_RESULT result)
{
    return result == TXT_RESULT::Done || result == TXT_RESULT::CaretOutOfView || result == TXT_RESULT::MoreFollows;
}

// The comparison takes in every code up to SPACE, so tabs and other control characters count as
// blank too.
bool IsBlankOrDBSpace(const CHARACTER& character)
{
    return character.GetGlbChar() <= SPACE || character.IsDBSpace();
}

/// One move of a position for the worker. The rules of each unit read and write the position and the affinity; the
/// old affinity is the text's selected-next flag.
class CaretMover
{
public:
    // The position is held by reference, so the rules change the caller's variable as they go and
    // do not put it back when a later step fails. Callers that need the old value must keep a
    // copy.
    CaretMover(TextImp& text, __DVXDC* dc, CharIndex& position, CaretStep step)
        : m_text(text), m_dc(dc), m_position(position), m_step(step)
    {}

    // The affinity that the move results in. It starts false, so a rule that only sets the
    // character leaves the caret with false whatever the old affinity was.
    bool affinity = false;

    TXT_RESULT Run(Move type)
    {
        switch (type) {
        case Move::NextChar: return NextChar();
        case Move::PrevChar: return PrevChar();
        case Move::NextWord: return NextWord();
        case Move::PrevWord: return PrevWord();
        case Move::NextWordStart: return NextWordStart();
        case Move::PrevWordStart: return PrevWordStart();
        case Move::LineUp: return LineUp();
        case Move::LineDown: return LineDown();
        case Move::ParagraphStart: return ParagraphStart();
        case Move::NextParagraph: return NextParagraph();
        case Move::LineStart: return LineStart();
        case Move::ParagraphEnd: return ParagraphEnd();
        case Move::LineEnd: return LineEnd();
        case Move::SentenceStart:
        case Move::SentenceEnd: return Sentence(type);
        case Move::ColumnUp:
        case Move::ColumnStart: return ColumnStart(type == Move::ColumnUp);
        case Move::ColumnDown:
        case Move::ColumnEnd: return ColumnEnd(type == Move::ColumnDown);
        case Move::TextStart: return TextStart();
        case Move::TextEnd: return TextEnd();
        default: return TXT_RESULT::Failed;
        }
    }

private:
    // ---- What the rules ask

    PARAGRAPH& Paragraph() const { return m_text._Paragraph(m_position.paragraph); }
    // Also the caret position after the last character: caret positions run from 0 to Count(),
    // characters only to Count() - 1.
    int32_t Count() const { return Paragraph().NumCharacters(); }
    int32_t& Character() { return m_position.character; }
    int32_t Character() const { return m_position.character; }
    bool IsLastParagraph() const { return m_position.paragraph == m_text.NumParagraphs() - 1; }
    bool IsCReturnAt(int32_t index) const { return Paragraph().IsCReturnAt(index); }
    bool OldAffinity() const { return m_text.IsSelNext(); }
    bool HasRTLSupport() const { return Paragraph().IsDefaultRTL(); }
    // Only a paragraph with right-to-left support, moved without the logical flag, takes the
    // visual branches of LineStart and LineEnd.
    bool Logical() const { return m_step.logical || !HasRTLSupport(); }
    // Negative when no valid line holds the position; the rules check for that before they use it
    // as an index.
    int32_t Line() const { return m_text.CurrentLine(m_position, LineScope::Valid); }
    int32_t LastValidLine() const { return m_text.NumLines() - 1; }

    /// The caret stands before a line break that starts its line, and so shows at the end of the line before.
    bool StartsOnLineBreak(int32_t line) const
    {
        return line > 0 && m_position.character == m_text._Line(line).GetFirstCharIndex() &&
               IsCReturnAt(m_position.character);
    }

    void LayOut(int32_t target, FORMATOBJECT kind) const
    {
        // Without a device context nothing is laid out, and the rules work with the lines that are
        // already there.
        if (m_dc)
            m_text.FormatAndRender(m_dc, target, kind);
    }

    // Sets the affinity as well, to false unless told otherwise. Assigning to Character() alone
    // keeps the affinity that a rule has set before.
    void GoTo(CharIndex position, bool newAffinity = false)
    {
        m_position = position;
        affinity = newAffinity;
    }

    bool StepInParagraph(Move type, bool singleStep)
    {
        // StepCaret works on a copy, so a step that fails leaves the caret where it was and the
        // caller can choose another paragraph.
        int32_t position = Character();
        if (!Paragraph().StepCaret(position, type, singleStep))
            return false;
        Character() = position;
        return true;
    }

    // Gives null for an index without a character, such as the position at the paragraph's end, so
    // callers must test the result.
    std::shared_ptr<WGlyphCluster> ClusterAt(int32_t index) const
    {
        return Paragraph().HasCharacter(index) ? Paragraph().GetCharacter(index).GetGlyphCluster() : nullptr;
    }

    // ---- Characters

    TXT_RESULT NextChar()
    {
        const int32_t start = Character();
        if (m_dc) {
            const int32_t line = Line();
            if (line < 0 || start == m_text._Line(line).lastChar)
                LayOut(line < 0 ? LastValidLine() + 1 : line + 1, FORMATOBJECT::Line);
        }

        const bool changesSideOnly = OldAffinity() && m_text.IsAmbiguous(m_position.paragraph, start);
        // The old affinity puts the caret on one side of a place with two sides. A plain move
        // before an ordinary character only drops the affinity and keeps the index. When
        // extending, before a line break or at the paragraph's end, the index has to change too,
        // and the affinity is then true only between two line breaks.
        if (changesSideOnly) {
            affinity = IsCReturnAt(start) && IsCReturnAt(start + 1);
            if (!IsCReturnAt(start) && start != Count() && !m_step.extend)
                return TXT_RESULT::Done;
        }

        // No step left in this paragraph: go on to the start of the next one. At the end of the
        // text the caret stays, but the affinity still becomes true.
        if (!StepInParagraph(Move::NextChar, m_step.singleStep)) {
            if (IsLastParagraph()) {
                affinity = true;
                return TXT_RESULT::NothingDone;
            }
            GoTo({m_position.paragraph + 1, 0});
            return TXT_RESULT::Done;
        }
        // After a change of side the affinity chosen above must stand. Otherwise it is true on
        // entering another run, before a line break and at the paragraph's end: with Count() 10, a
        // step from 9 to 10 gives true.
        if (!changesSideOnly)
            affinity = (!m_step.extend && InDifferentRuns(start, Character())) || IsCReturnAt(Character()) ||
                       Character() == Count();
        return TXT_RESULT::Done;
    }

    /// Stepping from one run to another, the caret stays with the run it leaves.
    bool InDifferentRuns(int32_t a, int32_t b) const
    {
        // Both clusters must exist, so a step to the paragraph's end never counts as a change of
        // run.
        const auto first = ClusterAt(a);
        const auto second = ClusterAt(b);
        return first && second && first->GetRun() != second->GetRun();
    }

    TXT_RESULT PrevChar()
    {
        const int32_t start = Character();
        const bool ambiguous = OldAffinity() && m_text.IsAmbiguous(m_position.paragraph, start);
        // Holds for the step below, which returns before the direction check. Only between two
        // line breaks does the affinity stay true.
        if (ambiguous)
            affinity = IsCReturnAt(start) && IsCReturnAt(start - 1);

        if (!StepInParagraph(Move::PrevChar, m_step.singleStep)) {
            if (m_position.paragraph == 0)
                return TXT_RESULT::NothingDone;
            // The affinity is true here, unlike in ToPreviousParagraphEnd, which the word moves
            // use.
            GoTo({m_position.paragraph - 1, m_text.NumCharacters(m_position.paragraph - 1)}, true);
            return TXT_RESULT::Done;
        }
        // Without this return a boundary could hold the caret. The first move at 5 stays at 5 and
        // sets the affinity; the next one finds the place ambiguous, steps to 4 and must not be
        // sent back.
        if (ambiguous)
            return TXT_RESULT::Done;

        // Where the direction changes, the first step only takes the caret to the other side of the boundary.
        const auto before = ClusterAt(start);
        const auto after = ClusterAt(Character());
        // A move that extends skips this, since a change of side alone would add nothing to the
        // selection.
        if (!m_step.extend && before && after && before->GetDirection() != after->GetDirection()) {
            Character() = start;
            affinity = true;
            return TXT_RESULT::Done;
        }
        affinity = IsCReturnAt(Character());
        return TXT_RESULT::Done;
    }

    // ---- Words and sentences

    TXT_RESULT ToNextParagraphStart()
    {
        if (IsLastParagraph())
            return TXT_RESULT::NothingDone;
        GoTo({m_position.paragraph + 1, 0});
        return TXT_RESULT::Done;
    }

    TXT_RESULT ToPreviousParagraphEnd()
    {
        if (m_position.paragraph == 0)
            return TXT_RESULT::NothingDone;
        GoTo({m_position.paragraph - 1, m_text.NumCharacters(m_position.paragraph - 1)});
        return TXT_RESULT::Done;
    }

    TXT_RESULT NextWord()
    {
        LayOut(m_position.paragraph, FORMATOBJECT::PastParagraph);
        if (Character() >= Count())
            return ToNextParagraphStart();
        // The bounds include their last character, so the caret goes one past it: bounds that end
        // at 3 give 4. A caret at the end has been sent to the next paragraph before, so there is
        // a character to ask about.
        Character() = Paragraph().GetWordBounds(Character(), kWordWithTrailing).last + 1;
        return TXT_RESULT::Done;
    }

    TXT_RESULT PrevWord()
    {
        if (Character() <= 0)
            return ToPreviousParagraphEnd();
        // The result is ignored: the move counts as done even where StepCaret finds nowhere to go.
        StepInParagraph(Move::PrevWord, false);
        return TXT_RESULT::Done;
    }

    TXT_RESULT NextWordStart()
    {
        if (IsLastParagraph() && Character() >= Count())
            return TXT_RESULT::NothingDone;
        LayOut(m_position.paragraph, FORMATOBJECT::PastParagraph);

        // From a blank, the start of the word after it is only the first of two.
        bool skip = Paragraph().HasCharacter(Character()) && IsBlankOrDBSpace(Paragraph().GetCharacter(Character()));
        // Each pass finds one candidate. From the blank at 3 in "one two three", a stop at 4 only
        // clears skip, and the stop at 8 ends the move. The search crosses paragraphs until a stop
        // counts or the text ends.
        for (;;) {
            bool atWordStart = StepInParagraph(Move::NextWordStart, false);
            if (!atWordStart) {
                if (IsLastParagraph()) {
                    Character() = Count();
                    return TXT_RESULT::Done;
                }
                GoTo({m_position.paragraph + 1, 0});
                LayOut(m_position.paragraph, FORMATOBJECT::PastParagraph);
                // Entering a paragraph is itself a stop if its first character is not blank. An
                // empty paragraph or one that starts with a blank is no stop, and the loop
                // searches on from its start.
                atWordStart = Paragraph().HasCharacter(0) && !IsBlankOrDBSpace(Paragraph().GetCharacter(0));
            }
            if (atWordStart && !skip)
                return TXT_RESULT::Done;
            if (atWordStart)
                skip = false;
        }
    }

    TXT_RESULT PrevWordStart()
    {
        if (m_position == CharIndex(0, 0))
            return TXT_RESULT::NothingDone;
        for (;;) {
            // Empty paragraphs are passed over. If this paragraph has no earlier word start, the
            // search goes on from the end of the one before, and in paragraph 0 it ends at the
            // start of the text.
            if (Count() > 0 && StepInParagraph(Move::PrevWordStart, false))
                return TXT_RESULT::Done;
            if (m_position.paragraph == 0) {
                GoTo({0, 0});
                return TXT_RESULT::Done;
            }
            GoTo({m_position.paragraph - 1, m_text.NumCharacters(m_position.paragraph - 1)});
        }
    }

    TXT_RESULT Sentence(Move type)
    {
        if (type == Move::SentenceEnd)
            LayOut(m_position.paragraph, FORMATOBJECT::PastParagraph);
        // Sentence moves stay in their paragraph; at its edge they report NothingDone instead of
        // crossing over.
        return StepInParagraph(type, false) ? TXT_RESULT::Done : TXT_RESULT::NothingDone;
    }

    // ---- Lines

    /// The point on the caret's line whose x the caret keeps on the line above or below, and the line that counts as
    /// the caret's: the one before, where the caret shows at its end. A move up from line 0 goes nowhere, but a move
    /// down from it does.
    std::optional<POINT> GoalPoint(int32_t& line) const
    {
        // The line is changed in place, so callers must work out the neighbouring row only after
        // this call. Empty paragraphs and lines with only a line break have no character to
        // measure and give the line's own position.
        const WLine& current = m_text._Line(line);
        if (Paragraph().IsEmpty() || current.IsEmptyParagraphLine())
            return current.GetPosition();
        if (StartsOnLineBreak(line))
            --line;
        // With the old affinity set, the caret belongs to the character before it, so that
        // character's line counts. After a line break this does not hold, as the caret is then on
        // the new line.
        if (HasRTLSupport() && OldAffinity() && Character() > 0 && !IsCReturnAt(Character() - 1))
            line = m_text.CurrentLine({m_position.paragraph, Character() - 1}, LineScope::Valid);
        if (line < 0)
            return std::nullopt;
        const QmkTxt::CharPositionOptions options{.atEnd = Paragraph().IsCharRTL(Character())};
        return m_text._Formatter().GetCharPosition(Paragraph(), m_text._Line(line), Character(), options);
    }

    /// The pieces of the row that a line belongs to: more than one where a hole in the frame cuts the row.
    QmkTxt::LineRange RowOf(int32_t line) const
    {
        int32_t first = line;
        while (first > 0 && m_text._Line(first).continuesRow)
            --first;
        int32_t last = line;
        while (last + 1 < m_text.NumLines() && m_text._Line(last + 1).continuesRow)
            ++last;
        return {first, last};
    }

    /// Of the pieces of a row, the one nearest the goal.
    int32_t NearestPiece(QmkTxt::LineRange row, POINT goal) const
    {
        int32_t nearest = row.first;
        QmkTxt::CharHit best;
        // The same hit goes through all the tests, and the last piece to return true wins; if none
        // does, the first piece stays. Each piece is tested at its own height, so only the goal's
        // x matters.
        for (int32_t piece = row.first; piece <= row.last; ++piece) {
            const WLine& line = m_text._Line(piece);
            if (line.HitTest({goal.x, line.GetPosition().y}, false, best))
                nearest = piece;
        }
        return nearest;
    }

    /// Puts the caret on the row at the goal's horizontal position.
    void EnterRow(QmkTxt::LineRange row, POINT goal, Move type)
    {
        const int32_t target = NearestPiece(row, goal);
        const WLine& line = m_text._Line(target);
        // The paragraph must be set first, because Paragraph() below reads it from the position.
        // Character 0 also stands as the answer for an empty paragraph or a failed hit test.
        GoTo({line.paragraphIndex, 0});
        if (Paragraph().IsEmpty()) {
        } else if (line.IsEmptyParagraphLine()) {
            GoTo({line.paragraphIndex, line.lastChar + 1}, true);
        } else {
            QmkTxt::CharHit hit;
            if (line.HitTest({goal.x, line.GetPosition().y}, false, hit))
                GoTo({line.paragraphIndex, hit.CaretIndex()}, hit.after);
        }
        // The field code gets the position before the line break check below, which therefore
        // works on whatever position this call leaves.
        m_text.ImpField().HandleFieldSelection(m_dc, type, m_position, false);

        // Before a line break the caret would show on the line above.
        if (target > 0 && Paragraph().HasCharacter(Character()) && IsCReturnAt(Character()) && !affinity)
            ++Character();
    }

    TXT_RESULT LineUp()
    {
        int32_t line = Line();
        if (line < 0)
            return TXT_RESULT::Failed;
        if (line == 0)
            return TXT_RESULT::NothingDone;
        const std::optional<POINT> goal = GoalPoint(line);
        // One before the first piece of the row, so that a move up leaves the whole row and not
        // just the current piece. The index is the last piece of the row above, which RowOf then
        // widens.
        const int32_t above = line < 0 ? QmkTxt::kNoIndex : RowOf(line).first - 1;
        if (!goal || above < 0)
            return TXT_RESULT::NothingDone;
        EnterRow(RowOf(above), *goal, Move::LineUp);
        return TXT_RESULT::Done;
    }

    TXT_RESULT LineDown()
    {
        int32_t line = Line();
        if (line < 0)
            return TXT_RESULT::Failed;
        if (HasRTLSupport())
            m_text.CheckLineIndex(line, m_position.paragraph, Character());
        // The rows below are found only among lines that exist, so the next line is laid out
        // first. If it turns out to continue this row, the line after the row's last piece is
        // needed as well.
        LayOut(line + 1, FORMATOBJECT::Line);
        const int32_t rowEnd = RowOf(line).last;
        if (rowEnd > line)
            LayOut(rowEnd + 1, FORMATOBJECT::Line);
        // On the last row there is nowhere to go, unless the caret stands before a line break and
        // shows on the line above: the row below is then the one that holds the caret's index.
        if (rowEnd >= LastValidLine() && !StartsOnLineBreak(line))
            return TXT_RESULT::NothingDone;
        const std::optional<POINT> goal = GoalPoint(line);
        if (!goal)
            return TXT_RESULT::NothingDone;
        const int32_t below = RowOf(line).last + 1;
        if (below > LastValidLine())
            return TXT_RESULT::Done;
        EnterRow(RowOf(below), *goal, Move::LineDown);
        return TXT_RESULT::Done;
    }

    /// A line that holds nothing but a paragraph's line break has its caret after it.
    bool InEmptyParagraphLine(int32_t line)
    {
        // Moves the caret itself when it returns true, so the callers have nothing left to do.
        const WLine& current = m_text._Line(line);
        if (!current.IsEmptyParagraphLine())
            return false;
        GoTo({m_position.paragraph, current.lastChar + 1}, true);
        return true;
    }

    TXT_RESULT LineStart()
    {
        int32_t line = Line();
        if (line < 0)
            return TXT_RESULT::Failed;
        if (InEmptyParagraphLine(line))
            return TXT_RESULT::Done;

        if (Logical()) {
            // The caret shows at the end of the line before, so it is that line's start that is
            // wanted.
            if (StartsOnLineBreak(line))
                --line;
            Character() = m_text._Line(line).GetFirstCharIndex();
            if (line > 0 && IsCReturnAt(Character()))
                ++Character();
            return TXT_RESULT::Done;
        }

        m_text.CheckLineIndex(line, m_position.paragraph, Character());
        const bool rightToLeft = Paragraph().IsRTL();
        const auto& clusters = m_text._Line(line).GetGlyphClusterList();
        // The start of the line is the last cluster of the list in a right-to-left paragraph and
        // the first one otherwise; LineEnd takes the opposite ends. Excluded clusters are skipped,
        // and with none left the line's first character is used.
        const auto edge = !clusters                ? nullptr
                          : rightToLeft ? clusters->GetLastCluster(Excluded::Skip)
                                        : clusters->GetFirstCluster(Excluded::Skip);
        if (!edge) {
            Character() = m_text._Line(line).GetFirstCharIndex();
            return TXT_RESULT::Done;
        }
        // A cluster of the other direction at the visual start is left on its far side.
        Character() = edge->GetFirstCharIndex();
        if (Paragraph().GetCharacter(Character()).IsRTLByClass() != rightToLeft)
            GoTo({m_position.paragraph, Character() + 1}, true);
        return TXT_RESULT::Done;
    }

    TXT_RESULT LineEnd()
    {
        int32_t line = Line();
        if (line < 0)
            return TXT_RESULT::Failed;
        // Before a line break that starts the line, the caret already shows at the end of the line
        // above, so the index stays.
        if (InEmptyParagraphLine(line) || StartsOnLineBreak(line))
            return TXT_RESULT::Done;

        if (!Logical())
            m_text.CheckLineIndex(line, m_position.paragraph, Character());
        const WLine& current = m_text._Line(line);
        // The last character can lie below 0 on a line without characters, hence the lower limit.
        Character() = std::min(std::max(current.lastChar, 0), Count());

        if (Logical()) {
            const bool holdsCharacters = current.lastChar >= current.GetFirstCharIndex();
            // The caret goes past the last character only where the paragraph or a line break ends
            // the line. With Count() 12, a lastChar of 11 gives 12. On a wrapped line with
            // lastChar 5 it stays at 5, because 6 is already the first index of the next line.
            if (Character() == Count() - 1 || (IsCReturnAt(Character() + 1) && holdsCharacters))
                GoTo({m_position.paragraph, Character() + 1}, true);
            return TXT_RESULT::Done;
        }

        if (IsCReturnAt(Character())) {
            // True when the break is the only character on the line. The caret then goes past the
            // break, except when that is the paragraph's last character.
            affinity = current.GetFirstCharIndex() == current.lastChar;
            if (Character() != Count() - 1)
                ++Character();
            return TXT_RESULT::Done;
        }
        const bool rightToLeft = Paragraph().IsRTL();
        const auto& clusters = current.GetGlyphClusterList();
        const auto edge = !clusters                ? nullptr
                          : rightToLeft ? clusters->GetFirstCluster(Excluded::Skip)
                                        : clusters->GetLastCluster(Excluded::Skip);
        if (!edge)
            return TXT_RESULT::Done;
        Character() = edge->GetLastCharIndex();
        // A last character that runs with the paragraph is passed, with the affinity true to keep
        // the caret on its side. One that runs against it has its outer edge before it, so the
        // index stays.
        if (Paragraph().GetCharacter(Character()).IsRTLByClass() == rightToLeft)
            GoTo({m_position.paragraph, Character() + 1}, true);
        return TXT_RESULT::Done;
    }

    // ---- Paragraphs

    TXT_RESULT ParagraphStart()
    {
        // Goes first to the start of this paragraph, and only from there to the start of the one
        // before.
        if (Character() > 0) {
            Character() = 0;
            return TXT_RESULT::Done;
        }
        if (m_position.paragraph == 0)
            return TXT_RESULT::NothingDone;
        GoTo({m_position.paragraph - 1, 0});
        return TXT_RESULT::Done;
    }

    TXT_RESULT NextParagraph()
    {
        LayOut(m_position.paragraph + 1, FORMATOBJECT::ParagraphReached);
        if (!IsLastParagraph())
            return ToNextParagraphStart();
        // In the last paragraph the move ends at the end of the text, and from there does nothing.
        if (Character() >= Count())
            return TXT_RESULT::NothingDone;
        Character() = Count();
        return TXT_RESULT::Done;
    }

    TXT_RESULT ParagraphEnd()
    {
        Character() = Count();
        return TXT_RESULT::Done;
    }

    // ---- Columns and the whole text

    std::optional<QmkTxt::LineRange> ColumnLines(int32_t line) const
    {
        const WLine& current = m_text._Line(line);
        // The column is looked up within the lines of its frame; without valid lines in the frame
        // there is no result, and the column moves fail.
        const std::optional<QmkTxt::LineRange> frame =
            m_text._Lines().GetFirstAndLastLinesInFrame(current.frameIndex, LineScope::Valid);
        return frame ? m_text.GetFirstAndLastLinesInColumn(current.columnIndex, *frame) : std::nullopt;
    }

    /// A move of the worker's own, logical, from where this one has got to.
    TXT_RESULT Then(Move type)
    {
        // A new CaretMover works on the same position and its affinity replaces this one's. The
        // old affinity it sees is still the text's flag from before the whole move. The single
        // step setting is not passed on.
        bool next = affinity;
        const TXT_RESULT result =
            m_text.MoveCaret(m_dc, type, m_position, &next, {.extend = m_step.extend, .logical = true});
        affinity = next;
        return result;
    }

    TXT_RESULT ColumnStart(bool orPrevious)
    {
        const int32_t line = Line();
        const std::optional<QmkTxt::LineRange> column = line < 0 ? std::nullopt : ColumnLines(line);
        if (!column)
            return TXT_RESULT::Failed;
        // Kept because the lines below overwrite the position, and ColumnUp has to know whether
        // the caret was at the column's start already.
        const CharIndex before = m_position;
        const WLine& first = m_text._Line(column->first);
        GoTo({first.paragraphIndex, first.GetFirstCharIndex()});
        TXT_RESULT result = Then(Move::LineStart);
        // One character back leads out of the column, and the start is then sought from there. The
        // inner move is ColumnStart, not ColumnUp, so it goes back no further. At the start of the
        // text PrevChar reports NothingDone and the move ends there.
        if (orPrevious && m_position == before) {
            result = Then(Move::PrevChar);
            if (result == TXT_RESULT::Done)
                result = Then(Move::ColumnStart);
        }
        return result;
    }

    TXT_RESULT ColumnEnd(bool orNext)
    {
        const int32_t line = Line();
        if (line < 0 || line > LastValidLine())
            return TXT_RESULT::Failed;
        // The column's last line is known only once the whole frame has been laid out.
        LayOut(m_text._Line(line).frameIndex, FORMATOBJECT::PastFrame);
        const std::optional<QmkTxt::LineRange> column = ColumnLines(line);
        if (!column)
            return TXT_RESULT::Failed;
        const WLine& last = m_text._Line(column->last);
        GoTo({last.paragraphIndex, std::max(last.lastChar, 0)});
        TXT_RESULT result = Then(Move::LineEnd);
        // ColumnDown goes one character on from the column's end, and only if valid lines follow
        // and there is another column or frame to take them.
        if (orNext && result == TXT_RESULT::Done && column->last < LastValidLine() && HasColumnAfter(last)) {
            LayOut(last.frameIndex + 1, FORMATOBJECT::PastFrame);
            result = Then(Move::NextChar);
        }
        return result;
    }

    bool HasColumnAfter(const WLine& line) const
    {
        // In column 0 of 2 the first test holds. In column 1 of 2 it does not, and another frame
        // must follow.
        return line.columnIndex + 1 < m_text.Frame(line.frameIndex).GetNumberOfColumns() ||
               line.frameIndex + 1 < m_text.NumFrames();
    }

    TXT_RESULT TextStart()
    {
        GoTo({0, 0});
        return TXT_RESULT::Done;
    }

    TXT_RESULT TextEnd()
    {
        const int32_t last = m_text.NumParagraphs() - 1;
        LayOut(last, FORMATOBJECT::PastParagraph);
        GoTo({last, m_text.NumCharacters(last)});
        return TXT_RESULT::Done;
    }

    TextImp& m_text;
    __DVXDC* m_dc;
    CharIndex& m_position;
    CaretStep m_step;
};

} // namespace

// The worker for a position of the caller's; it does not set the selection to the result. The
// affinity is output only and may be null: the old one is taken from the text's flag, not from the
// variable passed in.
TXT_RESULT TextImp::MoveCaret(__DVXDC* dc, MOVEMENTTYPE type, CharIndex& position, bool* affinity, CaretStep step)
{
    CaretMover mover(*this, dc, position, step);
    const TXT_RESULT result = mover.Run(type);
    if (affinity)
        *affinity = mover.affinity;
    return result;
}

TXT_RESULT TextImp::MoveCaret(__DVXDC* dc, MOVEMENTTYPE type)
{
    SELECTION& selection = m_stream->selection;
    // Recorded before anything below changes the selection, so that undo gets the state before the
    // move.
    RecordSelectionChange(*m_undo, UndoAPI::UNDOOPERATION::MoveCaret);
    SetTextAttributesStale(true);
    DiscardInsertAttributes();

    CharIndex position = selection.GetMovableSelectionPoint();
    if (!selection.IsSelectionEmpty()) {
        const MoveStart start = StartOfMoveWithSelection(type);
        // The selection is still as it was, but the insert attributes are already discarded.
        if (start == MoveStart::None)
            return TXT_RESULT::Failed;
        if (start == MoveStart::StartToStart)
            position = selection.GetSelectionStart();
        selection.MakeSelectionEmpty(start != MoveStart::MovableToEnd);
        if (dc)
            UpdateFrame(dc);
    }

    bool affinity = false;
    const TXT_RESULT moved = MoveCaret(dc, type, position, &affinity, {});
    // NothingDone goes on as well: a selection may just have collapsed, and the affinity may have
    // changed though the index did not.
    if (moved != TXT_RESULT::Done && moved != TXT_RESULT::NothingDone)
        return TXT_RESULT::Failed;
    // If the field code reports the move as handled, the selection is not set here.
    if (!m_field->HandleFieldSelection(dc, type, position, false)) {
        selection.SetSelection(position);
        // This is the flag that the next move reads as its old affinity, so it must be set
        // together with the position.
        selection.SetSelectedNext(affinity);
    }

    // Without a device context the answer is Done, even if the caret had nowhere to go.
    TXT_RESULT result = TXT_RESULT::Done;
    if (dc) {
        result = FormatAndRender(dc, true);
        // A caret out of view replaces whatever result the formatting gave.
        if (!IsCharacterVisible(dc, selection.GetMovableSelectionPoint()))
            result = TXT_RESULT::CaretOutOfView;
        if (!IsRedrawResult(result))
            return result;
    }
    UpdateInputLanguageOnSelChange();
    return result;
}

int TextImp::MoveCaret(__DVXDC* dc, CharIndex index)
{
    return MoveCaret(dc, index.paragraph, index.character);
}

// Sets the caret directly, without the movement rules and without drawing, and returns 1 in every
// case.
int TextImp::MoveCaret(__DVXDC* /*dc*/, int32_t paragraph, int32_t character)
{
    const CharIndex position = CaretPositionInText(*this, {paragraph, character});

    // While the input method is open, the insert attributes are kept.
    if (!BavGetIMEOpenStatus())
        DiscardInsertAttributes();
    RecordSelectionChange(*m_undo, UndoAPI::UNDOOPERATION::MoveCaret);
    SetTextAttributesStale(true);
    m_stream->selection.SetSelection(position);
    // While formatting is suspended or a paste is running, the input language is left alone.
    if (!m_stream->formattingSuspended && !m_stream->pasting)
        UpdateInputLanguageOnSelChange();
    return 1;
}

void TextImp::GetCaretPosition(int32_t* paragraph, int32_t* character) const
{
    m_stream->selection.GetMovableSelectionPoint(paragraph, character);
}

int32_t TextImp::GetCurrentLine(int32_t* line) const
{
    // The caret's line goes out through the pointer, which may be null; the return value is the
    // number of lines.
    if (line)
        *line = CurrentLine(m_stream->selection.GetMovableSelectionPoint(), LineScope::Valid);
    return m_lines->Count();
}

int TextImp::GetLinePosition(int32_t line, POINT* origin, int32_t* ascent, int32_t* descent) const
{
    POINT place;
    int32_t up = 0;
    int32_t down = 0;
    // Lines past the last valid one are refused even if they exist, and the outputs are then not
    // written. Each output pointer may be null.
    if (line > m_stream->lastValidLine || line >= m_lines->Count())
        return 0;
    if (line >= 0) {
        const WLine& found = _Line(line);
        place = found.GetPosition();
        up = found.ascent;
        down = found.descent;
    }
    if (origin)
        *origin = place;
    if (ascent)
        *ascent = up;
    if (descent)
        *descent = down;
    return 1;
}

void TextImp::CheckLineIndex(int32_t& line, int32_t paragraph, int32_t character) const
{
    if (line > 0 && IsSelNext() && character > 0 && !_Paragraph(paragraph).IsCReturnAt(character - 1))
        line = CurrentLine({paragraph, character - 1}, LineScope::Valid);
}
