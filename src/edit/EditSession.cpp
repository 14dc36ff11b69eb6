// Beginning and ending an edit: the edit mode, the look that the text is edited in, and what an edit leaves behind.

#include <algorithm>
#include <limits>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnInternationalization/Keyboard.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <BvnTransient/CaretManager.h>
#include <QmkGfx/Paint.h>
#include <QmkTxt/CharacterStyle.h>
#include <Windows/InputMethod.h>

#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/Preferences.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

namespace {

// The plain look of uniform editing: every size, indent and tab step is the same.
constexpr int32_t kUniformTypeSize = 180000;
constexpr int32_t kUniformIndent = 180000;
constexpr int32_t kUniformTabStep = 180000;
constexpr int kUniformTabCount = 12;
constexpr int16_t kUniformLeaderSpacing = 1;
constexpr char32_t kDefaultLeaderChar = U'.';

/// The Latin font that uniform editing keeps, when the text's own attributes name one.
std::optional<int> RetainedLatinFont(const SHAREDDATA& shared)
{
    const TXT_Attributes* own = shared.ownAttributes.get();
    if (!own || !own->UseTypeNum(CharacterStyle::Latin))
        return std::nullopt;
    return own->GetTypeNum(CharacterStyle::Latin);
}

bool KeepsLatinFont(const TXT_Attributes& override, std::optional<int> latinFont)
{
    const bool uses = override.UseTypeNum(CharacterStyle::Latin);
    if (!latinFont)
        return !uses;
    return uses && override.GetTypeNum(CharacterStyle::Latin) == *latinFont;
}

void SetUniformCharacters(TXT_Attributes& record, BvnFOM::FOMStyleSheet* sheet, std::optional<int> latinFont)
{
    for (const CGlbLang category : CharacterStyle::Languages) {
        record.SetTypeSize(category, kUniformTypeSize);
        record.SetUseTypeSize(category, true);
        if (latinFont) {
            record.SetTypeNum(category, *latinFont);
            record.SetUseTypeNum(category, true);
        }
    }
    record.SetCharBackFill(std::make_shared<WFillHandle>(), sheet);
    record.SetUseCharBackFill(true);
    record.SetCharFill(std::make_shared<WFillHandle>(FILLGetDefaultUniformFill(true)), sheet);
    record.SetUseCharFill(true);
    auto outline = std::make_shared<WOutlineHandle>();
    outline->SetToNoOutline();
    record.SetCharOutline(std::move(outline));
    record.SetUseCharOutline(true);
}

void SetUniformParagraphs(TXT_Attributes& record)
{
    record.SetSpacingMethod(TXT_SpacingMethod::CharacterHeight);
    record.SetUseSpacingMethod(true);
    record.SetInterLineSpacing(TXT_Spacing::kWhole);
    record.SetUseInterLineSpacing(true);
    record.SetBeforeParaSpacing(TXT_Spacing::kWhole);
    record.SetUseBeforeParaSpacing(true);
    record.SetInterWordSpacing(TXT_Spacing::kWhole);
    record.SetUseInterWordSpacing(true);

    record.SetFirstLineIndent(kUniformIndent);
    record.SetUseFirstLineIndent(true);
    record.SetRestOfLinesIndent(kUniformIndent);
    record.SetUseRestOfLinesIndent(true);

    TXT_Tabs tabs{
        .count = kUniformTabCount, .leaderSpacing = kUniformLeaderSpacing, .leaderChar = CGlbChar(kDefaultLeaderChar)};
    int32_t position = 0;
    for (TXT_Tab& tab : tabs.Used())
        tab = {.leader = false, .alignment = TXT_TabAlign::Left, .position = position += kUniformTabStep};
    record.SetTabs(tabs);
    record.SetUseTabs(true);
    record.SetUseLeaders(true);
}

/// The lines of the text, from the first to the last valid one, all laid out.
bool AllLinesLaidOut(const TextImp& text)
{
    const int32_t lastValid = text.GetStreamInfo().lastValidLine;
    return lastValid >= 0 && text._Lines().Count() == lastValid + 1;
}

/// What an artistic text covers while it is edited: its frame is held to that, so that typing does not wrap it.
RECT EditingBoxOf(const TextImp& text, bool widenByAscent)
{
    const LINEARRAY& lines = text._Lines();
    const int32_t last = std::min(text.GetStreamInfo().lastValidLine, lines.Count() - 1);
    int64_t left = std::numeric_limits<int32_t>::max();
    int64_t right = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i <= last; ++i) {
        const WLine& line = lines.GetLine(i);
        int64_t lineLeft = line.GetPosition().x;
        int64_t lineRight = lineLeft + line.GetWidth();
        if (widenByAscent) {
            const bool leftward = i == 0 && text._Paragraph(line.paragraphIndex).IsRTL();
            (leftward ? lineLeft : lineRight) += leftward ? -int64_t{line.ascent} : line.ascent;
        }
        left = std::min(left, lineLeft);
        right = std::max(right, lineRight);
    }
    const WLine& first = lines.GetLine(0);
    const WLine& bottom = lines.GetLine(last);
    using BvnMath::ClampToInt32;
    return {ClampToInt32(left), ClampToInt32(int64_t{first.GetPosition().y} + first.ascent), ClampToInt32(right),
            ClampToInt32(int64_t{bottom.GetPosition().y} - bottom.descent)};
}

bool SelectionFits(const TextImp& text)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    for (const QmkTxt::CharIndex point : {selection.GetFixedSelectionPoint(), selection.GetMovableSelectionPoint()}) {
        if (!text.IsValid(point, /*onePast=*/true))
            return false;
    }
    return true;
}

void ResetEditingState(STREAMINFO& stream, int32_t frameIndex)
{
    stream.changed = false;
    stream.insertAttributesStale = true;
    stream.editFrame = frameIndex;
    stream.insertAttributesPending = false;
    stream.dragArmed = false;
    // The box of the outlines no longer holds once the text may change.
    stream.outlineBoxValid = false;
    stream.typing = false;
    stream.pasting = false;
    stream.localUndoSuspensions = 0;
    stream.inputLanguage = CGlbLang();
    stream.keyboardChanged = false;
}

bool EnterMode(TextImp& text, EditMode mode, __DVXDC* dc)
{
    SHAREDDATA& shared = text.GetSharedData();
    switch (mode) {
    case EditMode::TextTool: text.ClearCharacterNodes(); return true;
    case EditMode::Uniform:
        // Artistic text is laid out by the rules of paragraph text in this mode, until the edit ends.
        if (shared.IsUnwrappedArtistic())
            shared.wraps = shared.wrapsForEditing = true;
        return true;
    case EditMode::CharacterNodes:
        if (!text.FormatFrame(text.GetStreamInfo().EditedFrame()))
            return false;
        for (PARAGRAPH& paragraph : text._Paragraphs().All())
            paragraph.GetNodeMove() = {};
        text.CreateNodeMoveRecord();
        text.DeselectChars(dc, true, true, false);
        return true;
    default: return false;
    }
}

void PlaceCaretForEdit(TextImp& text, int32_t frameIndex, __DVXDC* dc, bool keepCaret)
{
    if (keepCaret && SelectionFits(text))
        return;
    ForbiddenLocalUndo forbidden(text.ImpUndo());
    text.GetStreamInfo().selection.SetSelection(QmkTxt::CharIndex(0, 0));
    text.MoveCaret(nullptr, MOVEMENTTYPE::TextStart);
    if (keepCaret && frameIndex > 0) {
        text.MoveCaret(dc, frameIndex, nullptr);
        text.MoveCaret(dc, MOVEMENTTYPE::ColumnEnd);
    }
}

/// Artistic text keeps the width and depth it has while it is edited, so that typing does not wrap it.
bool HoldArtisticFrame(TextImp& text)
{
    if (!AllLinesLaidOut(text))
        text.FormatFrame(0);
    if (!AllLinesLaidOut(text))
        return false;

    SHAREDDATA& shared = text.GetSharedData();
    const RECT box = EditingBoxOf(text, shared.widenExtentsByAscent);
    shared.editingBox = box;
    WFrame& first = text._Frame(0);
    first.SetRectangleHeight(box.bottom);
    first.SetColumnWidth(0, BvnMath::ClampToInt32(std::max<int64_t>(int64_t{box.right} - box.left, 0)));
    return true;
}

/// Type and spell assist look at the word that the caret ends, and the lines that their changes reach are broken again.
void FinishWordAtCaret(TextImp& text)
{
    const SELECTION& selection = text.GetStreamInfo().selection;
    const QmkTxt::CharIndex caret = selection.GetSelectionPoint();
    if (!selection.IsSelectionEmpty() || caret.paragraph < 0 || caret.paragraph >= text.NumParagraphs())
        return;
    PARAGRAPH& paragraph = text._Paragraph(caret.paragraph);
    const bool changed = paragraph.TypeAndSpellAssist(caret.character);
    if (changed)
        text.GetStreamInfo().changed = true;

    const int32_t count = text._Lines().Count();
    const int32_t line = text.CurrentLine(caret, QmkTxt::LineScope::All);
    if (line < 0) {
        for (int32_t i = 0; i < count; ++i)
            text.SetRebreak(i, REBREAKTYPE::Rebreak);
        return;
    }
    if (!changed)
        return;
    for (int32_t i = std::max(line - 1, 0); i <= std::min(line + 1, count - 1); ++i)
        text.SetRebreak(i, REBREAKTYPE::Rebreak);
    if (!paragraph.HasDropCap())
        return;
    if (const auto lines = text._Lines().GetLineRangeOfParagraph(caret.paragraph)) {
        const int32_t dropped = std::min(lines->first + paragraph.GetLinesToDrop(), count);
        for (int32_t i = lines->first; i < dropped; ++i)
            text.SetRebreak(i, REBREAKTYPE::Rebreak);
    }
}

/// What the input method is composing is taken as typed.
void CompleteComposition()
{
    if (!BavGetIMEOpenStatus())
        return;
    const HWND window = GetFocus();
    if (const HIMC context = ImmGetContext(window)) {
        ImmNotifyIME(context, NI_COMPOSITIONSTR, CPS_COMPLETE, 0);
        ImmReleaseContext(window, context);
    }
}

} // namespace

bool TextImp::BeginEdit(EditMode mode, FrameID frame, __DVXDC* dc, bool keepCaret)
{
    return BeginEdit(mode, frame == FrameID::Null ? 0 : m_frames.GetIndex(frame), dc, keepCaret);
}

bool TextImp::BeginEdit(EditMode mode, __DVXDC* dc, bool keepCaret)
{
    return BeginEdit(mode, QmkTxt::kNoIndex, dc, keepCaret);
}

bool TextImp::BeginEdit(EditMode mode, int32_t frameIndex, __DVXDC* dc, bool keepCaret)
{
    if (GetEditMode() != EditMode::None)
        return GetEditMode() == mode;
    if (mode != EditMode::TextTool && mode != EditMode::Uniform && mode != EditMode::CharacterNodes)
        return false;

    OverrideAttributesForEditing(mode);
    m_shared->editMode = mode;
    ResetEditingState(*m_stream, frameIndex);
    if (!EnterMode(*this, mode, dc)) {
        m_shared->editMode = EditMode::None;
        OverrideAttributesForEditing(EditMode::None);
        return false;
    }
    if (mode != EditMode::CharacterNodes)
        PlaceCaretForEdit(*this, frameIndex, dc, keepCaret);

    if (m_shared->IsUnwrappedArtistic() && !HoldArtisticFrame(*this)) {
        EndEdit(dc, nullptr, false);
        return false;
    }
    if (mode == EditMode::TextTool && m_stream->localUndoEnabled &&
        !m_undo->CreateLocalUndoStack(m_stream->maxLocalUndoRecords)) {
        EndEdit(dc, nullptr, false);
        return false;
    }
    return true;
}

void TextImp::EndEdit(__DVXDC* dc, RECT* redrawArea, bool finishWord)
{
    const EditMode mode = GetEditMode();
    do
        DiscardInsertAttributes();
    while (SaveOrRestoreSelection(false, nullptr) != 0);

    HideFrameBorders();
    // A fitted line keeps the geometry of its path while it is typed into, and no longer.
    if (dc && mode == EditMode::TextTool) {
        for (int32_t frame = 0; frame < NumFrames(); ++frame)
            EndEditFittedText(dc, frame);
    }
    if (mode == EditMode::CharacterNodes) {
        if (dc)
            DeselectChars(dc, true, true, false);
        // The markers belong to the view, which would go on showing them after the edit.
        ClearCharacterNodes();
    }
    if (redrawArea && NumFrames() > 0)
        *redrawArea = BvnMath::GetTransformedBBox(m_shared->editingBox, m_frames[0].GetTransfo());
    if (finishWord && (mode == EditMode::TextTool || mode == EditMode::Uniform))
        FinishWordAtCaret(*this);
    CompleteComposition();

    if (mode == EditMode::CharacterNodes) {
        for (PARAGRAPH& paragraph : m_paragraphs->All())
            paragraph.GetNodeMove() = {};
        DestroyNodeMoveRecord();
    }
    if (!m_info->initData.hostHasUndo) {
        m_undo->ClearLocalUndo();
        m_undo->ClearLocalRedo();
        m_undo->DestroyLocalUndoStack();
    }

    m_shared->editMode = EditMode::None;
    m_stream->outlineBoxValid = false;
    m_stream->typing = false;
    OverrideAttributesForEditing(EditMode::None);
    if (m_shared->wrapsForEditing)
        m_shared->wraps = m_shared->wrapsForEditing = false;
    WCaretManager::Instance().HideCaret();
}

void TextImp::OverrideAttributesForEditing(EditMode mode)
{
    SHAREDDATA& shared = *m_shared;
    const bool wasInForce = shared.overrideInForce;
    bool changed = false;

    switch (mode) {
    case EditMode::TextTool:
        shared.overrideInForce = shared.ownAttributes != nullptr;
        if (shared.overrideInForce) {
            if (!shared.editingOverride)
                shared.editingOverride = std::make_unique<TXT_Attributes>();
            shared.editingOverride->CopyFrom(*shared.ownAttributes, nullptr);
            changed = true;
        }
        break;
    case EditMode::Uniform: {
        const std::optional<int> latinFont = RetainedLatinFont(shared);
        shared.overrideInForce = true;
        if (shared.editingOverride && wasInForce && KeepsLatinFont(*shared.editingOverride, latinFont))
            break;
        if (!shared.editingOverride)
            shared.editingOverride = std::make_unique<TXT_Attributes>();
        TXT_Attributes& record = *shared.editingOverride;
        record.Clear();
        SetUniformCharacters(record, m_styleSheet, latinFont);
        SetUniformParagraphs(record);
        changed = true;
        break;
    }
    default: shared.overrideInForce = false; break;
    }

    if (!shared.overrideInForce)
        shared.editingOverride.reset();
    if (changed || wasInForce != shared.overrideInForce)
        ReformatAllText();
}

bool TextImp::GetWireFrameMode() const
{
    return m_shared->wireFrame;
}

void TextImp::SetWireFrameMode(bool wireFrame)
{
    m_shared->wireFrame = wireFrame;
}

namespace QmkTxt {

bool GetHighlightFormattingChanges()
{
    return TXTGetHighlightFormattingChangesPref().GetValue();
}

void SetHighlightFormattingChanges(bool highlight)
{
    TXTGetHighlightFormattingChangesPref().SetValue(highlight);
}

bool GetEnhancedTextCursor()
{
    return TXTGetEnhancedTextCursorPref().GetValue();
}

void SetEnhancedTextCursor(bool enhanced)
{
    TXTGetEnhancedTextCursorPref().SetValue(enhanced);
}

} // namespace QmkTxt
