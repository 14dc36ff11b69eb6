// Changes of the case, the type sizes, and the fills and outlines of a range of characters.

#include <algorithm>
#include <atomic>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnMath/Rounding.h>
#include <QmkTxt/OnscreenEditing.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/SizeScaling.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

using namespace QmkTxt;
using UNDOOPERATION = UndoAPI::UNDOOPERATION;

namespace {

/// The host's own rules for changing a type size; set by the host, once for the process.
std::atomic<TypeSizeCallback> g_hostFontSizeFunction{nullptr};

/// New case or sizes change the text's extent, so the outline measured before no longer stands for it.
void MarkResized(STREAMINFO& stream)
{
    stream.MarkChanged();
    stream.outlineBoxValid = false;
}

/// Where the sentence that holds the character begins. A bullet begins none.
int32_t SentenceStart(const PARAGRAPH& paragraph, int32_t index)
{
    int32_t start = paragraph.GetSentenceBounds(index).start;
    if (start == 0 && paragraph.HasBullet()) {
        start = 1;
        while (paragraph.HasCharacter(start) && paragraph.GetCharacter(start).GetGlbChar() <= SPACE)
            ++start;
    }
    return start;
}

bool StartsUpperCase(const PARAGRAPH& paragraph, int32_t index, TEXTCASE mode)
{
    switch (mode) {
    case TEXTCASE::Sentence: return SentenceStart(paragraph, index) == index;
    case TEXTCASE::Title: return paragraph.GetWordBounds(index).first == index;
    case TEXTCASE::Upper: return true;
    case TEXTCASE::Toggle:
        return paragraph.GetCharacter(index).GetGlbChar() == paragraph.GetCharacter(index).GetLowerCase();
    case TEXTCASE::Lower: break;
    }
    return false;
}

void ExtendMarksToWords(PARAGRAPH& paragraph)
{
    for (int32_t i = 0; i < paragraph.NumCharacters(); ++i) {
        if (!paragraph.GetCharacter(i).IsMarked())
            continue;
        const SimpleCharRange word = paragraph.GetWordBounds(i);
        for (int32_t j = std::max(word.first, 0); j <= word.last; ++j)
            paragraph.GetCharacter(j).SetMarked(true);
        i = std::max(i, word.last);
    }
}

/// What the host answered for the look of one character; the replacements are the engine's from then on.
struct PaintAnswer
{
    bool goOn = false;
    std::shared_ptr<WFillHandle> fill;
    std::shared_ptr<WOutlineHandle> outline;
};

PaintAnswer AskForPaint(FillOutlineCallback onPaint, void* context, const WFillHandle* fill,
                        const WOutlineHandle* outline)
{
    WFillHandle* newFill = nullptr;
    WOutlineHandle* newOutline = nullptr;
    PaintAnswer answer;
    answer.goOn = onPaint(fill, outline, &newFill, &newOutline, context) != 0;
    answer.fill.reset(newFill);
    answer.outline.reset(newOutline);
    return answer;
}

/// The bullet shows what its list level says, so the level takes the host's answer. Answers whether the host wants to
/// go on.
bool PaintBullet(PARAGRAPH& paragraph, bool apply, FillOutlineCallback onPaint, void* context, bool useEffective)
{
    const CHARACTER& bullet = paragraph.GetCharacter(0);
    const CHARINFO& entry = bullet.GetOwnEntry();
    const WFillHandle* fill =
        useEffective ? bullet.GetFill(LookMode::Stored) : (entry.UseCharFill() ? entry.GetCharFill() : nullptr);
    const WOutlineHandle* outline = useEffective ? bullet.GetOutline(LookMode::Stored)
                                                 : (entry.UseCharOutline() ? entry.GetCharOutline() : nullptr);
    PaintAnswer answer = AskForPaint(onPaint, context, fill, outline);
    if (answer.goOn && apply && (answer.fill || answer.outline)) {
        TXT_Attributes record;
        if (answer.fill)
            record.SetCharFill(std::move(answer.fill), paragraph.GetStyleSheet());
        if (answer.outline)
            record.SetCharOutline(std::move(answer.outline));
        paragraph.SyncLevelListStyle(&record, /*allowMultiColor=*/true);
    }
    return answer.goOn;
}

} // namespace

int ScaleCharSizeCallback(int32_t* size, void* record)
{
    CharSizeScaling& scaling = *static_cast<CharSizeScaling*>(record);
    const int32_t scaled = BvnMath::TruncateToInt32(*size * scaling.factor);
    scaling.lastWasInRange = scaled > TXT_Attributes::kMinTypeSize && scaled < TXT_Attributes::kMaxTypeSize;
    *size = std::clamp(scaled, TXT_Attributes::kMinTypeSize, TXT_Attributes::kMaxTypeSize);
    return 1;
}

void TXTSetFontSizeFnPtr(void* function)
{
    g_hostFontSizeFunction = reinterpret_cast<TypeSizeCallback>(function);
}

bool PARAGRAPH::ChangeCase(TEXTCASE mode, bool extendToWords)
{
    if (IsEmpty())
        return true;
    if (extendToWords)
        ExtendMarksToWords(*this);
    if (HasBullet())
        GetCharacter(0).SetMarked(false);

    std::optional<SimpleCharRange> handled;
    for (int32_t i = 0; i < NumCharacters(); ++i) {
        CHARACTER& character = GetCharacter(i);
        if (!character.IsMarked() || character.IsFarEast())
            continue;
        const CGlbChar changed = StartsUpperCase(*this, i, mode) ? character.GetUpperCase() : character.GetLowerCase();
        if (changed != character.GetGlbChar()) {
            character.SetGlbChar(changed);
            character.SetSpellState(SpellState::Unchecked);
        }
        handled = handled ? SimpleCharRange(handled->first, i) : SimpleCharRange(i);
    }
    if (handled)
        ShapeRange(handled->first, handled->last);
    return true;
}

bool PARAGRAPH::DoSpecialFillOutlFn(bool apply, FillOutlineCallback onPaint, void* context,
                                    GraphicFileCallback onGraphic, bool useEffective)
{
    if (IsEmpty())
        return true;

    bool goOn = true;
    const bool bulletMarked = HasBullet() && GetCharacter(0).IsMarked();
    if (bulletMarked) {
        goOn = PaintBullet(*this, apply, onPaint, context, useEffective);
        GetCharacter(0).SetMarked(false);
    }

    if (goOn) {
        goOn = m_chars.DoSpecialFillOutline({.onPaint = onPaint,
                                             .onGraphic = onGraphic,
                                             .context = context,
                                             .apply = apply,
                                             .useParagraphDefaults = useEffective},
                                            m_attributes);
    }
    if (HasBullet())
        GetCharacter(0).SetMarked(bulletMarked);
    if (apply) {
        UpdateCharacterStyleCache();
        UpdateBulletCharacter();
    }
    return goOn;
}

bool TextImp::SetTextCase(TEXTCASE mode)
{
    return SetTextCase(mode, FrameScope());
}

bool TextImp::SetTextCase(TEXTCASE mode, FrameID from, FrameID to)
{
    return SetTextCase(mode, ScopeOf(from, to));
}

bool TextImp::SetTextCase(TEXTCASE mode, const FrameScope& frames)
{
    const std::optional<OperatingRange> range = GetOperatingCharacterRange(frames);
    if (!range)
        return true;
    MarkResized(*m_stream);
    m_undo->RecordParagraphsChange(UNDOOPERATION::ChangeCase, range->start.paragraph, range->end.paragraph);

    const EditMode marking = frames ? EditMode::None : GetEditMode();
    if (range->fromSelection && m_stream->selection.IsSelectionEmpty()) {
        const CharIndex caret = m_stream->selection.GetSelectionPoint();
        SelectAppropriateChars(caret.paragraph, *range, marking);
        const bool changed = _Paragraph(caret.paragraph).ChangeCase(mode, /*extendToWords=*/true);
        SetRebreak(CurrentLine(caret, LineScope::All), REBREAKTYPE::Rebreak);
        return changed;
    }

    bool changed = true;
    for (int32_t index = range->start.paragraph; index <= range->end.paragraph; ++index) {
        SelectAppropriateChars(index, *range, marking);
        changed &= _Paragraph(index).ChangeCase(mode, /*extendToWords=*/false);
    }
    SetRebreak(m_lines->GetLineRange(*range), REBREAKTYPE::Rebreak);
    return changed;
}

bool TextImp::ChangeCharsSize(double factor, FrameID from, FrameID to)
{
    return ChangeCharsSize(factor, ScopeOf(from, to));
}

bool TextImp::ChangeCharsSize(double factor, const FrameScope& frames)
{
    CharSizeScaling scaling{factor};
    Enumerate(&scaling, ScaleCharSizeCallback, frames);
    return scaling.lastWasInRange;
}

bool TextImp::ChangeFontSize(CHARFONTDATA* data, FrameID, FrameID)
{
    MarkResized(*m_stream);
    m_undo->RecordParagraphsChange(UNDOOPERATION::TypeSize, UndoImp::kSelectionBound, UndoImp::kSelectionBound);
    const TypeSizeCallback hostFunction = g_hostFontSizeFunction;
    return hostFunction && Enumerate(data, hostFunction, FrameScope());
}
