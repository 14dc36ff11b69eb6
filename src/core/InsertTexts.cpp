// Bringing other texts into a text, and handing the end of a text over to a new one.

#include <algorithm>
#include <vector>

#include <QmkTxt/DuplicationContext.h>

#include "clipboard/ImportImp.h"
#include "core/Restructuring.h"
#include "core/LevelList.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"
#include "language/TypeAssistMode.h"

using QmkTxt::CharIndex;
using QmkTxt::DuplicationContext;

DuplicationContext IncomingContext(TextImp& receiving, const TextImp& source, TextImp& destination,
                                   QmkTxt::EPreserveFittedTextInfo fitted)
{
    DuplicationContext context(receiving.GetHome(),
                               {.preserveFittedTextInfo = fitted,
                                .duplicateParagraphLevel = QmkTxt::EDuplicateParagraphLevel::Yes,
                                .onlyDuplicateLevelListIndirectly = QmkTxt::EOnlyDuplicateLevelListIndirectly::Yes});
    context.MapInstance(&receiving, &destination);
    if (&source != &receiving)
        context.MapInstance(&source, &destination);
    return context;
}

void KeepSelectionInText(TextImp& text)
{
    SELECTION& selection = text.GetStreamInfo().selection;
    const auto inText = [&](CharIndex point) {
        const int32_t last = text.NumParagraphs() - 1;
        return text.IsValid(point, true) ? point : CharIndex(last, text.NumCharacters(last));
    };
    const CharIndex fixed = inText(selection.GetFixedSelectionPoint());
    const CharIndex movable = inText(selection.GetMovableSelectionPoint());
    if (fixed != selection.GetFixedSelectionPoint() || movable != selection.GetMovableSelectionPoint())
        selection = SELECTION(movable);
}

namespace {

/// A copy that left a path behind starts straight, and is shaped and broken anew.
void ForgetFittedText(PARAGRAPH& paragraph)
{
    CHARACTERARRAY& characters = paragraph.Characters();
    if (!characters.HasFittedKernInfo())
        return;
    paragraph.GetFitTxtScaleData() = {};
    paragraph.SetShaped(false);
    characters.ClearRunEnds();
    characters.FreeFittedKernInfo();
}

/// What a source character becomes when it is inserted at the caret.
InsertCharType InsertionTypeOf(const CHARACTER& character)
{
    switch (character.Kind()) {
    case CharKind::Symbol: return InsertCharType::Special;
    case CharKind::FieldMarker: return InsertCharType::FieldMarker;
    case CharKind::FieldMember: return InsertCharType::FieldMember;
    case CharKind::EmbeddedGraphic: return InsertCharType::InlineGraphic;
    default: return InsertCharType::Plain;
    }
}

bool Inserted(TXT_RESULT result)
{
    return result == TXT_RESULT::Done || result == TXT_RESULT::CaretOutOfView;
}

/// The look of a source character, in the receiving text's fills and outlines.
TXT_Attributes LookOf(const CHARACTER& character, BvnFOM::FOMStyleSheet* sheet)
{
    TXT_Attributes look;
    character.GetAttributes(look, /*withKernOffsets=*/false);
    look.SetUsedCharacterPropertiesFromOverrides();
    look.BuildCharacterFillAndOutlinesFromStyle(sheet, true, false);
    look.SetGlbLang(character.GetGlbLang());
    return look;
}

/// The paragraph values of a source paragraph, and nothing else.
TXT_Attributes ParagraphValuesOf(const PARAGRAPH& paragraph)
{
    TXT_Attributes values(paragraph.GetAttributes());
    values.EnableAllAttrs(false);
    values.EnableAllParaAttrs(true, /*skipArtistic=*/false);
    return values;
}

/// Moves the caret paragraph's text from the caret on, and the following paragraphs, into the new text.
class ParagraphHandOver
{
public:
    ParagraphHandOver(TextImp& text, TextImp& split, DuplicationContext& context)
        : m_text(text), m_split(split), m_context(context)
    {}

    /// From the character at `start` on. False when a copy could not be made; what was copied stays.
    bool CopyFrom(CharIndex start)
    {
        m_split._Paragraphs().RemoveRange(0, m_split.NumParagraphs());
        for (int32_t i = start.paragraph; i < m_text.NumParagraphs(); ++i) {
            PARAGRAPH* copy = m_context.FindOrDuplicateMappedInstance(&m_text._Paragraph(i));
            if (!copy)
                return false;
            PARAGRAPH& taken = m_split._Paragraphs().InsertAt(m_split.NumParagraphs(), std::unique_ptr<PARAGRAPH>(copy),
                                                              BulletUpdate::No);
            if (i == start.paragraph && start.character > 0)
                taken.DeleteChars(0, start.character);
        }
        m_split._LevelLists().AdoptAll(
            std::unique_ptr<QmkTxt::LEVELLISTARRAY>(m_context.FindOrDuplicateMappedInstance(&m_text._LevelLists())));
        TextImp::PerformLevelListHouseKeepingAfterInsertion(m_split, m_text, m_context);
        return true;
    }

    /// Leaves the receiving text with what lies before `start`.
    void RemoveFrom(CharIndex start)
    {
        const bool keepsHead = start.character > 0;
        const int32_t first = start.paragraph + (keepsHead ? 1 : 0);
        if (first < m_text.NumParagraphs())
            m_text._Paragraphs().RemoveRange(first, m_text.NumParagraphs() - first);
        if (keepsHead) {
            PARAGRAPH& head = m_text._Paragraph(start.paragraph);
            head.DeleteChars(start.character, head.NumCharacters());
        }
    }

private:
    TextImp& m_text;
    TextImp& m_split;
    DuplicationContext& m_context;
};

/// The other text's paragraphs and lists, copied in at the front or the end. False when a copy could not be made.
bool TakeParagraphsOf(TextImp& text, const TextImp& other, bool inFront)
{
    const bool otherEmpty = other.IsEmptyText();
    if (text.IsEmptyText() && !otherEmpty)
        text._Paragraphs().RemoveRange(0, text.NumParagraphs());
    const int32_t first = inFront ? 0 : text.NumParagraphs();
    const int32_t countBefore = text.NumParagraphs();

    bool complete = true;
    if (!otherEmpty) {
        DuplicationContext context = IncomingContext(text, other, text, QmkTxt::EPreserveFittedTextInfo::Yes);
        PARAGRAPHARRAY& paragraphs = text._Paragraphs();
        complete = inFront ? paragraphs.InsertDuplicatesAtFront(other._Paragraphs(), context)
                           : paragraphs.AppendDuplicates(other._Paragraphs(), context);
        text._LevelLists().AdoptAll(
            std::unique_ptr<QmkTxt::LEVELLISTARRAY>(context.FindOrDuplicateMappedInstance(&other._LevelLists())));
    }

    const bool vertical = text.GetSharedData().IsVerticalText();
    if (text.GetThreadInfo().initialised && other.IsVerticalText() != vertical) {
        for (PARAGRAPH& paragraph : text._Paragraphs().All())
            paragraph.SetFarEastFontsVertical(vertical);
    }
    text.EndRestructuring();

    const int32_t copied = text.NumParagraphs() - countBefore;
    for (int32_t i = first; i < first + copied; ++i)
        ForgetFittedText(text._Paragraph(i));
    return complete;
}

/// Copies a range of another text in at the caret, each character as if it were typed, with its look, and each
/// paragraph boundary as a break.
class CaretCopier
{
public:
    CaretCopier(TextImp& text, const TextImp& source) : m_text(text), m_source(source)
    {
        const SELECTION& selection = text.GetStreamInfo().selection;
        m_earlier = selection.GetSelectionStart();
        const bool caretParagraphEmpty = text.NumCharacters(selection.GetMovableSelectionPoint().paragraph) == 0;
        const bool selectionAtStart = !selection.IsSelectionEmpty() && m_earlier.character == 0;
        m_handOverParagraph = caretParagraphEmpty || selectionAtStart;
    }

    /// False when something did not go in.
    bool Copy(const QmkTxt::CharRange& range)
    {
        m_sourceParagraph = range.start.paragraph;
        // A range that ends at the start of a paragraph holds the end of the paragraph before it, and so its break.
        const bool endsWithBreak = range.end.character == 0 && range.end.paragraph > range.start.paragraph;
        for (CharIndex at = range.start; !at.IsInvalid() && (at < range.end || (endsWithBreak && at == range.end));
             m_source.IncrementCharIndex(at, false)) {
            const bool afterBreak = at.paragraph != m_sourceParagraph && BreakBefore(at.paragraph);
            if (afterBreak || m_handOverParagraph)
                HandOverParagraphValues(at.paragraph, afterBreak);
            if (at == range.end)
                break;
            if (const PARAGRAPH& from = m_source._Paragraph(at.paragraph); from.HasCharacter(at.character))
                CopyCharacter(from.GetCharacter(at.character));
        }
        return m_done;
    }

private:
    /// Enters a further source paragraph. True when that broke the paragraph at the caret.
    bool BreakBefore(int32_t paragraph)
    {
        m_sourceParagraph = paragraph;
        // Style indexes count within a paragraph, so an equal one of the next paragraph says nothing.
        m_previousStyle = QmkTxt::kNoIndex;
        if (m_text.IsArtisticText()) {
            m_done &= Inserted(m_text.InsertChar(InsertCharType::Plain, CRETURN, nullptr,
                                                 {.languageSwitch = false, .formatNow = false}));
            return false;
        }
        m_done &= Inserted(m_text.BreakParagraphAtCaret(nullptr, m_source._Paragraph(paragraph).HasBullet()));
        return true;
    }

    /// After a break to the caret's paragraph, else to the paragraph where the selection began.
    void HandOverParagraphValues(int32_t paragraph, bool afterBreak)
    {
        const int32_t target =
            afterBreak ? m_text.GetStreamInfo().selection.GetMovableSelectionPoint().paragraph : m_earlier.paragraph;
        m_text.SetTextAttributes(ParagraphValuesOf(m_source._Paragraph(paragraph)),
                                 QmkTxt::CharRange(target, 0, target, 0));
        m_handOverParagraph = false;
    }

    void CopyCharacter(const CHARACTER& character)
    {
        if (character.IsBullet())
            return;
        std::optional<TXT_Attributes> look;
        if (character.GetStyleIndex() != m_previousStyle)
            look = LookOf(character, m_text.GetStyleSheet());
        m_previousStyle = character.GetStyleIndex();
        m_done &= Inserted(m_text.InsertChar(InsertionTypeOf(character), character.GetGlbChar(), nullptr,
                                             {.attributes = look ? &*look : nullptr,
                                              .language = character.GetGlbLang(),
                                              .languageSwitch = false,
                                              .formatNow = false}));
    }

    TextImp& m_text;
    const TextImp& m_source;
    CharIndex m_earlier;
    bool m_handOverParagraph = false;
    int32_t m_sourceParagraph = 0;
    // Style indexes are never negative.
    int32_t m_previousStyle = QmkTxt::kNoIndex;
    bool m_done = true;
};

/// The split text takes what the frame shows and everything after it, so that nothing is left behind what it
/// followed, not even what the frames before the split could not show.
void HandOverTextFromFrame(TextImp& text, TextImp& split, int32_t frame, DuplicationContext& context)
{
    text.FormatFrame(frame);
    text.FormatFrame(text.NumFrames() - 1);
    const std::optional<QmkTxt::LineRange> shown =
        text._Lines().GetFirstAndLastLinesInFrame(frame, QmkTxt::LineScope::Valid);
    if (!shown)
        return;
    const WLine& first = text._Line(shown->first);
    const CharIndex start(first.paragraphIndex, first.GetFirstCharIndex());
    ParagraphHandOver handOver(text, split, context);
    handOver.CopyFrom(start);

    const bool editing = text.GetEditMode() != EditMode::None;
    const bool began = !editing && text.BeginEdit(EditMode::Uniform, nullptr, true);
    handOver.RemoveFrom(start);
    if (began)
        text.EndEdit(nullptr, nullptr, false);
    for (int32_t line = text._Lines().Count() - 1; line >= shown->first; --line)
        text._Lines().RemoveLine(line);
    KeepSelectionInText(text);
}

} // namespace

bool TextImp::IsEmptyText() const
{
    return NumParagraphs() == 1 && NumCharacters() < 1;
}

int TextImp::AppendText(const Text& otherText)
{
    std::unique_ptr<Text> holder;
    const TextImp& other = ApartFrom(*this, dynamic_cast<const TextImp&>(otherText), holder);
    m_frames.Append(other.m_frames);
    return TakeParagraphsOf(*this, other, /*inFront=*/false);
}

int TextImp::InsertText(const Text& otherText)
{
    std::unique_ptr<Text> holder;
    const TextImp& other = ApartFrom(*this, dynamic_cast<const TextImp&>(otherText), holder);
    m_frames.Insert(other.m_frames);
    return TakeParagraphsOf(*this, other, /*inFront=*/true);
}

void TextImp::EndRestructuring()
{
    m_stream->insertAttributesStale = true;
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    BroadcastSharedData();
}

bool TextImp::InsertAtCaret(const Text& sourceText, const CharRange& range, bool oneUndoGroup)
{
    if (range.end < range.start || range.start.IsInvalid() || range.end.IsInvalid())
        return false;
    // Copying a range of this text into itself would read what the copying moves.
    std::unique_ptr<Text> holder;
    const TextImp& source = ApartFrom(*this, From(sourceText), holder);

    m_stream->MarkChanged();
    const bool typeAssistWasOn = EnableTypeAssist(false);
    const bool beganEdit = GetEditMode() == EditMode::None && BeginEdit(EditMode::TextTool, nullptr, true);

    std::unique_ptr<UndoImp::TEXTLOCALUNDO> group;
    bool done = true;
    if (oneUndoGroup && m_undo->LocalUndoEnabled() && m_stream->localUndoSuspensions < 1) {
        group = m_undo->BeginGroupUndoRecord();
        done = group != nullptr;
    }

    const CharIndex caretBefore = m_stream->selection.GetMovableSelectionPoint();
    if (done)
        done = CaretCopier(*this, source).Copy(range);

    if (done) {
        const CharIndex caretAfter = m_stream->selection.GetMovableSelectionPoint();
        for (int32_t i = std::max(caretBefore.paragraph, 0); i <= caretAfter.paragraph && i < NumParagraphs(); ++i)
            m_import->AssignParagraphEmbeddedFontsDoc(_Paragraph(i));
        SetRebreak(std::max(CurrentLine(caretBefore, QmkTxt::LineScope::Valid), 0), REBREAKTYPE::RebreakAll);
    }
    if (group)
        m_undo->EndGroupUndoRecord(std::move(group), UndoAPI::UNDOOPERATION::Paste);

    if (beganEdit)
        EndEdit(nullptr, nullptr, false);
    EnableTypeAssist(typeAssistWasOn);
    DoTypeAssist(1, TypeAssistMode::UpToPosition);
    Validate();
    return done;
}

void TextImp::PerformLevelListHouseKeepingAfterInsertion(TextImp& target, const TextImp& source,
                                                         QmkTxt::IDuplicationContext& context)
{
    struct Stray
    {
        QmkTxt::LEVELLIST* list;
        const QmkTxt::LEVEL* entry;
        PARAGRAPH* paragraph;
    };
    std::vector<Stray> strays;
    const QmkTxt::LEVELLISTARRAY& lists = target._LevelLists();
    for (int32_t l = 0; l < lists.GetCount(); ++l) {
        QmkTxt::LEVELLIST& list = lists.GetAt(l);
        for (int32_t e = 0; e < list.GetCount(); ++e) {
            const QmkTxt::LEVEL& entry = list.GetAt(e);
            PARAGRAPH* paragraph = entry._GetParagraph();
            if (paragraph && target.m_paragraphs->IndexOf(*paragraph) < 0)
                strays.push_back({&list, &entry, paragraph});
        }
    }

    for (const Stray& stray : strays) {
        for (const PARAGRAPH& original : source.m_paragraphs->All()) {
            if (context.FindMappedInstance(&original) == stray.paragraph) {
                context.UnmapInstance(&original);
                break;
            }
        }
        // Nobody held the copy but its list. A list that loses its last entry leaves its container, and must live
        // until it has done so.
        const std::shared_ptr<QmkTxt::LEVELLIST> list = stray.list->shared_from_this();
        std::unique_ptr<PARAGRAPH> owned(stray.paragraph);
        if (owned->Level() == stray.entry)
            owned->RemoveFromLevelList();
        else
            list->Remove(stray.entry);
    }
}

std::unique_ptr<QmkTxt::Text> TextImp::SplitAfterFrame(const FrameID& frame)
{
    const int32_t next = m_frames.GetIndex(frame) + 1;
    if (next >= NumFrames())
        return nullptr;

    const std::optional<QmkTxt::LineRange> nextLines = m_lines->GetFirstAndLastLinesInFrame(next, QmkTxt::LineScope::Valid);
    for (int32_t line = nextLines ? nextLines->first : m_lines->Count(); line < m_lines->Count(); ++line)
        SetRebreak(line, REBREAKTYPE::Reposition);

    const PARAGRAPH& last = _Paragraph(NumParagraphs() - 1);
    NewTextOptions options;
    options.artistic = IsArtisticText();
    options.rightToLeft = last.IsDefaultRTL();
    FRAMEDATA record(m_frames[next]);
    auto split = std::make_unique<TextImp>(*m_info, record, last.GetStyleSheet(), &last.GetStyleset(), options);
    if (!split->SuccessfullyInitialized())
        return nullptr;

    DuplicationContext context = IncomingContext(*this, *this, *split, QmkTxt::EPreserveFittedTextInfo::Yes);
    split->TakeSharedDataOf(*this, context);

    HandOverTextFromFrame(*this, *split, next, context);

    split->m_frames.RemoveAndFree(0);
    for (int32_t moved = 0; next < NumFrames(); ++moved)
        split->m_frames.Insert(moved, m_frames.Remove(next));
    split->EndRestructuring();
    EndRestructuring();
    return split;
}

void TextImp::TakeSharedDataOf(const TextImp& source, QmkTxt::IDuplicationContext& context)
{
    // As a copy of the whole text does: the copy is not being edited, and holds attributes of its own where the
    // source does.
    m_shared->CopyFrom(*source.m_shared, context);
    m_shared->editMode = EditMode::None;
    TXT_StreamData options;
    source.GetStreamData(options);
    SetStreamData(options);
}

