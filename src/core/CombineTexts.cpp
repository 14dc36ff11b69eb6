// Joining texts, turning paragraph text into artistic text and back, and copying a range into a text of its own.

#include <algorithm>
#include <cstdlib>

#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/Columns.h>
#include <QmkTxt/ParagraphRecords.h>

#include "core/Restructuring.h"
#include "core/LevelList.h"
#include "core/Paragraph.h"
#include "core/ParagraphArray.h"
#include "core/TextImp.h"
#include "core/TextInfo.h"
#include "format/Line.h"
#include "format/LineArray.h"
#include "format/ThreadFormatFlag.h"

using QmkTxt::CharIndex;
using QmkTxt::CharRange;
using QmkTxt::DuplicationContext;
using ECombineTextFlags = QmkTxt::Text::ECombineTextFlags;

namespace {

/// A paragraph text's frame of one column, as wide as its text, with no bottom.
constexpr int32_t kUnboundedRectangleHeight = -0x20000000;

/// Ends a line of artistic text, taking the look of the character before it.
bool AppendLineBreak(PARAGRAPH& paragraph, CGlbLang language = {})
{
    return paragraph.InsertChar(paragraph.NumCharacters(), {.code = CRETURN, .language = language}) >= 0;
}

/// Merges the characters of a paragraph of another text onto the end of this one, and leaves that text alone: a
/// merge takes the bullet and the drop cap away from what it merges, so it merges a copy.
bool MergeCopyOf(PARAGRAPH& into, const PARAGRAPH& from)
{
    DuplicationContext scratch(into._GetText().GetHome());
    const std::unique_ptr<PARAGRAPH> copy(scratch.FindOrDuplicateMappedInstance(&from));
    return copy && into.AppendParagraph(*copy);
}

/// Whether artistic text separates what it joins from what it holds.
bool SeparatesArtistic(const TextImp& text, const TextImp& other, ECombineTextFlags mode)
{
    switch (mode) {
    case ECombineTextFlags::RunOn: return false;
    case ECombineTextFlags::BreakUnlessOneWord:
        return other.NumLines() >= 2 || other._Paragraph(0).HasSeveralWords();
    case ECombineTextFlags::BreakUnlessEmpty: return !text.IsEmptyText() && !other.IsEmptyText();
    default: return true;
    }
}

/// Everything goes into the first paragraph, each further paragraph after a line break.
bool CombineArtistic(TextImp& text, const TextImp& other, ECombineTextFlags mode)
{
    PARAGRAPH& first = text._Paragraph(0);
    if (SeparatesArtistic(text, other, mode) && !AppendLineBreak(first))
        return false;
    for (int32_t i = 0; i < other.NumParagraphs(); ++i) {
        if (i > 0 && !AppendLineBreak(first))
            return false;
        if (!MergeCopyOf(first, other._Paragraph(i)))
            return false;
    }
    return true;
}

/// Copies of the other text's paragraphs after the text's own, with their lists.
bool AppendCopiesOf(TextImp& text, const TextImp& other)
{
    DuplicationContext context = IncomingContext(text, other, text);
    const bool complete = text._Paragraphs().AppendDuplicates(other._Paragraphs(), context);
    text._LevelLists().AdoptAll(
        std::unique_ptr<QmkTxt::LEVELLISTARRAY>(context.FindOrDuplicateMappedInstance(&other._LevelLists())));
    return complete;
}

/// The other text's first paragraph goes on in the text's last one, and copies of its further paragraphs follow.
bool RunOnInto(TextImp& text, const TextImp& other)
{
    if (!MergeCopyOf(text._Paragraph(text.NumParagraphs() - 1), other._Paragraph(0)))
        return false;
    DuplicationContext context = IncomingContext(text, other, text);
    bool complete = true;
    for (int32_t i = 1; i < other.NumParagraphs() && complete; ++i) {
        PARAGRAPH* copy = context.FindOrDuplicateMappedInstance(&other._Paragraph(i));
        complete = copy != nullptr;
        if (copy)
            text._Paragraphs().InsertAt(text.NumParagraphs(), std::unique_ptr<PARAGRAPH>(copy), BulletUpdate::No);
    }
    text._LevelLists().AdoptAll(
        std::unique_ptr<QmkTxt::LEVELLISTARRAY>(context.FindOrDuplicateMappedInstance(&other._LevelLists())));
    TextImp::PerformLevelListHouseKeepingAfterInsertion(text, other, context);
    return complete;
}

bool CombineParagraphs(TextImp& text, const TextImp& other, ECombineTextFlags mode)
{
    const bool runsOn = mode == ECombineTextFlags::RunOn || mode == ECombineTextFlags::BreakUnlessEmpty;
    if (!runsOn)
        return AppendCopiesOf(text, other);
    if (other.IsEmptyText())
        return false;
    if (mode == ECombineTextFlags::BreakUnlessEmpty && !text.IsEmptyText())
        return AppendCopiesOf(text, other);
    if (text.IsEmptyText()) {
        text._Paragraphs().RemoveRange(0, text.NumParagraphs());
        return AppendCopiesOf(text, other);
    }
    return RunOnInto(text, other);
}

/// Where the origin of a text lies across its column, for its justification.
int32_t OriginAcross(TXT_Justify justify, int32_t width, bool rightToLeft)
{
    switch (justify) {
    case TXT_Justify::None:
    case TXT_Justify::Full:
    case TXT_Justify::ForcedFull: return rightToLeft ? width : 0;
    case TXT_Justify::Centre: return width / 2;
    case TXT_Justify::Right: return width;
    default: return 0;
    }
}

/// The justification that the first paragraph is laid out with: the shared one where that is in force.
TXT_Justify JustificationOf(const TextImp& text)
{
    const TXT_Attributes* shared = text.GetSharedData().SharedAttributes();
    if (shared && shared->UseJustify())
        return shared->GetJustify();
    return text._Paragraph(0).GetAttributes().GetJustify();
}

int32_t OriginY(const TextImp& text)
{
    POINT origin{};
    text.GetLinePosition(0, &origin, nullptr, nullptr);
    return origin.y;
}

/// The places after soft line ends, where a line break is wanted: each laid-out line but the very last that does not
/// end its paragraph, and is not ended by a line break already. Later places come first.
std::vector<CharIndex> SoftLineEnds(const TextImp& text)
{
    std::vector<CharIndex> ends;
    for (int32_t line = text.NumLines() - 2; line >= 0; --line) {
        const WLine& laidOut = text._Line(line);
        const PARAGRAPH& paragraph = text._Paragraph(laidOut.paragraphIndex);
        const int32_t after = laidOut.lastChar + 1;
        if (after < paragraph.NumCharacters() && !paragraph.IsCReturnAt(after))
            ends.emplace_back(laidOut.paragraphIndex, after);
    }
    return ends;
}

/// Whether one paragraph can hold all characters with the line breaks that join them.
bool FitsInOneParagraph(const TextImp& text, size_t lineBreaks)
{
    int64_t total = static_cast<int64_t>(lineBreaks) + text.NumParagraphs() - 1;
    for (int32_t i = 0; i < text.NumParagraphs(); ++i) {
        const PARAGRAPH& paragraph = text._Paragraph(i);
        // The merge leaves out the bullets of the paragraphs it joins on.
        total += paragraph.NumCharacters() - (i > 0 && paragraph.HasBullet() ? 1 : 0);
    }
    return total <= CHARACTERARRAY::kMaxCharacters;
}

/// Makes the text one paragraph, its lines kept apart where they ended: each soft line end gets a return, and each
/// paragraph a line break before the next joins it.
void JoinIntoOneParagraph(TextImp& text, const std::vector<CharIndex>& softEnds)
{
    for (const CharIndex end : softEnds)
        text._Paragraph(end.paragraph).InsertChar(end.character, {.code = CRETURN});
    for (int32_t i = 0; i + 1 < text.NumParagraphs(); ++i)
        AppendLineBreak(text._Paragraph(i));
    PARAGRAPH& first = text._Paragraph(0);
    for (int32_t i = 1; i < text.NumParagraphs(); ++i)
        first.AppendParagraph(text._Paragraph(i));
    if (text.NumParagraphs() > 1)
        text._Paragraphs().RemoveRange(1, text.NumParagraphs() - 1);
}

/// One frame of one column, a plain rectangle growing with nothing.
void MakeArtisticFrame(TextImp& text)
{
    const QmkTxt::FrameID id = text.GetFrameID(0);
    FRAMEDATA frame;
    text.GetFrameData(id, frame);
    frame.SetIsAutoFrameHeight(false);
    frame.SetVJustify(TXT_VJustify::Top);
    TXT_Columns columns = frame.GetColumns();
    columns.count = 1;
    frame.SetColumns(columns);
    frame.SetIsRectangular(true);
    frame.SetFittedTextParamters(nullptr);
    text.SetFrameData(id, frame, {.checkShape = true, .force = false, .keepVJustify = false});
}

int32_t WidthOf(const RECT& box)
{
    return BvnMath::HasArea(box) ? box.right - box.left : 0;
}

/// The width of what frame 0 shows.
int32_t LaidOutWidth(TextImp& text)
{
    if (!text.FormatFrame(0) && !GetThreadFormatFlag())
        return 0;
    RECT all = BvnMath::kEmptyRect;
    for (int32_t line = 0; line < text.NumLines(); ++line) {
        WLine& laidOut = text._Line(line);
        if (laidOut.frameIndex == 0)
            BvnMath::UnionRect(all, laidOut.GetExtents(Measure::IfNeeded));
    }
    return WidthOf(all);
}

/// The paragraph settings that artistic text has no use for, reset.
TXT_Attributes ParagraphTextSettings(const PARAGRAPH& paragraph)
{
    TXT_Attributes settings(paragraph.GetAttributes());
    settings.EnableAllAttrs(false);
    settings.ClearLevelListStyle();
    settings.SetLevelOn(false);
    settings.ClearDropCap();
    settings.SetDropCapOn(false);
    const int32_t spacing = settings.GetInterLineSpacing();
    settings.SetBeforeParaSpacing(spacing);
    settings.SetAfterParaSpacing(spacing);
    settings.SetLeftMargin(0);
    settings.SetRightMargin(0);
    settings.SetFirstLineIndent(0);
    settings.SetRestOfLinesIndent(0);
    settings.SetVJustify(TXT_VJustify::Top);
    for (const auto use :
         {&ParagraphStyle::SetUseLevelListStyle, &ParagraphStyle::SetUseLevelOn, &ParagraphStyle::SetUseDropCap,
          &ParagraphStyle::SetUseDropCapOn, &ParagraphStyle::SetUseBeforeParaSpacing,
          &ParagraphStyle::SetUseAfterParaSpacing, &ParagraphStyle::SetUseLeftMargin, &ParagraphStyle::SetUseRightMargin,
          &ParagraphStyle::SetUseFirstLineIndent, &ParagraphStyle::SetUseRestOfLinesIndent})
        (settings.*use)(true);
    settings.SetUseVJustify(true);
    return settings;
}

/// A frame as wide as the text was, or unbounded, that the text's lines start in.
void MakeParagraphFrame(TextImp& text, int32_t width)
{
    const bool rightToLeft = text.IsFrameRTL();
    FRAMEDATA& frame = text._Frame(0);
    frame.SetIsRectangular(true);
    TXT_Columns columns = frame.GetColumns();
    columns.count = 1;
    columns.column[0].width = rightToLeft ? width : kUnboundedColumnWidth;
    frame.SetColumns(columns);
    frame.RecalculateRectangleWidth();
    frame.SetColumnsEqualWidth(true);
    frame.SetRTLColumns(rightToLeft);
    frame.SetRectangleHeight(kUnboundedRectangleHeight);
    frame.SetRectangleSkew(0);
}

/// A copy of no range holds one empty paragraph, which looks like the source's first one.
void PutEmptyParagraph(TextImp& copy, const TextImp& source, QmkTxt::IDuplicationContext& context)
{
    const PARAGRAPH* model = source.NumParagraphs() > 0 ? &source._Paragraph(0) : nullptr;
    auto empty =
        std::make_unique<PARAGRAPH>(copy, model ? model->GetAttributes().GetGlbLang() : copy.DetermineDefaultLang(),
                                    NewParagraphOptions{.style = model ? &model->GetStyleset() : nullptr});
    if (model)
        empty->GetAttributes().CopyFrom(model->GetAttributes(), &context);
    copy._Paragraphs().InsertAt(0, std::move(empty));
}

/// A context that copies paragraphs without their entries still copies the lists, whose entries then name the
/// copies: those become list items again.
void RelinkListItems(const TextImp& source, const CharRange& wanted, QmkTxt::IDuplicationContext& context)
{
    for (int32_t i = wanted.start.paragraph; i <= wanted.end.paragraph; ++i) {
        const PARAGRAPH& original = source._Paragraph(i);
        PARAGRAPH* made = context.FindMappedInstance(&original);
        if (made && original.Level() && !made->Level())
            made->SetLevel(context.FindMappedPtrInstance(original.Level()));
    }
}

/// The copied paragraphs at both ends lose what lies outside the range; both ends are included.
void TrimToRange(TextImp& copy, const CharRange& wanted)
{
    if (copy.NumParagraphs() == 0)
        return;
    PARAGRAPH& last = copy._Paragraph(copy.NumParagraphs() - 1);
    const int32_t lastKept = wanted.end.character;
    if (lastKept + 1 < last.NumCharacters())
        last.DeleteChars(lastKept + 1, last.NumCharacters());
    if (wanted.start.character > 0)
        copy._Paragraph(0).DeleteChars(0, wanted.start.character);
}

} // namespace

int TextImp::Combine(Text* otherText, ECombineTextFlags mode)
{
    if (!otherText || NumParagraphs() == 0)
        return 0;
    std::unique_ptr<Text> holder;
    TextImp& other = ApartFrom(*this, From(*otherText), holder);

    bool joined = false;
    if (other.NumParagraphs() > 0 && other.FormatFrame(0))
        joined = IsArtisticText() ? CombineArtistic(*this, other, mode) : CombineParagraphs(*this, other, mode);

    if (m_info->initialised && other.IsVerticalText() != m_shared->IsVerticalText()) {
        for (PARAGRAPH& paragraph : m_paragraphs->All())
            paragraph.SetFarEastFontsVertical(m_shared->IsVerticalText());
    }
    EndRestructuring();
    return joined ? 1 : 0;
}

int TextImp::CopyTextStreamFrom(Text* other)
{
    if (IsArtisticText()) {
        // Run on, so that no line break stands between the old content and the new.
        const int32_t old = NumCharacters(0);
        if (!Combine(other, ECombineTextFlags::RunOn))
            return 0;
        _Paragraph(0).DeleteChars(0, old);
    } else {
        const int32_t old = NumParagraphs();
        if (!Combine(other, ECombineTextFlags::BreakUnlessOneWord))
            return 0;
        m_paragraphs->RemoveRange(0, old);
    }
    KeepSelectionInText(*this);
    EndRestructuring();
    return 1;
}

bool TextImp::AppendText(const CGlbChar* characters, CGlbLang language, bool newParagraph, int32_t paragraph)
{
    if (NumParagraphs() == 0)
        return false;
    if (IsArtisticText() || paragraph < 0 || paragraph >= NumParagraphs())
        paragraph = NumParagraphs() - 1;

    bool done = true;
    if (newParagraph) {
        if (IsArtisticText()) {
            done = AppendLineBreak(_Paragraph(paragraph));
        } else {
            std::unique_ptr<PARAGRAPH> next = _Paragraph(paragraph).Split(_Paragraph(paragraph).NumCharacters(),
                                                                           {.asItStands = true});
            done = next != nullptr;
            if (next)
                m_paragraphs->InsertAt(++paragraph, std::move(next));
        }
    }

    PARAGRAPH& target = _Paragraph(paragraph);
    for (const CGlbChar* ch = characters; done && ch && ch->Code() != 0; ++ch)
        done = target.InsertChar(target.NumCharacters(), {.code = *ch, .language = language}, Reshape::Later) >= 0;
    if (!done && target.NumCharacters() >= CHARACTERARRAY::kMaxCharacters)
        CHARACTERARRAY::ShowParagraphFullWarning();
    // Without a language each character takes its neighbour's, and the paragraph is shaped once for all of them.
    if (language.IsNULL())
        target.ShapeAllRuns();
    EndRestructuring();
    return done;
}

int TextImp::ConvertToArtisticText(POINT* offset)
{
    if (offset) {
        *offset = {};
        if (NumCharacters() > 0 && m_stream->originOnBaseline && FormatFrame(0))
            offset->y = OriginY(*this);
    }
    if (IsArtisticText())
        return 1;
    if (GetEditMode() != EditMode::None || NumFrames() != 1 || NumParagraphs() == 0 || !FormatFrame(0))
        return 0;

    // Nothing changes unless everything fits.
    const std::vector<CharIndex> softEnds = SoftLineEnds(*this);
    if (!FitsInOneParagraph(*this, softEnds.size())) {
        CHARACTERARRAY::ShowParagraphFullWarning();
        return 0;
    }
    JoinIntoOneParagraph(*this, softEnds);
    PARAGRAPH& first = _Paragraph(0);
    m_stream->selection = SELECTION(CharIndex(0, 0));
    first.PrepareForArtisticText();

    MakeArtisticFrame(*this);
    if (offset) {
        const bool rightToLeft = IsRTLControlsEnabled() && IsFrameRTL();
        offset->x = OriginAcross(JustificationOf(*this), m_frames[0].GetColumnWidth(0), rightToLeft);
    }

    TXT_Attributes settled(first.GetAttributes());
    settled.EnableFontInfoAttrs(true);
    settled.EnableAllParaAttrs(true, /*skipArtistic=*/false);
    first.MergeAttributes(settled);
    m_shared->artistic = true;
    EndRestructuring();
    return 1;
}

int TextImp::ConvertToParagraphText(POINT* offset)
{
    if (offset)
        *offset = {};
    const int32_t width = NumParagraphs() > 0 ? LaidOutWidth(*this) : 0;
    if (!IsArtisticText())
        return 1;
    if (GetEditMode() != EditMode::None || NumParagraphs() == 0)
        return 0;

    PARAGRAPH& first = _Paragraph(0);
    const TXT_Attributes settings = ParagraphTextSettings(first);
    m_shared->artistic = false;
    m_stream->outlineBoxValid = false;
    SetRebreak(0, REBREAKTYPE::RebreakAll);
    first.MergeAttributes(settings);

    if (offset && m_stream->originOnBaseline && NumCharacters() > 0) {
        const bool rightToLeft = first.IsDefaultRTL() && first.GetAttributes().GetRTL();
        offset->x = -OriginAcross(JustificationOf(*this), width, rightToLeft);
        const int32_t firstLineWidth = NumLines() > 0 ? WidthOf(_Line(0).GetExtents(Measure::IfNeeded)) : width;
        MakeParagraphFrame(*this, firstLineWidth);
        FormatFrame(0);
        offset->y = -OriginY(*this);
    }
    EndRestructuring();
    return 1;
}

bool PARAGRAPH::PrepareForArtisticText()
{
    if (UpdateDropCapChar(DropCapMode::Off))
        SetShaped(ShapeAllRuns());
    UpdateBulletCharacter(/*suppress=*/true);

    ClearCharMarks();
    bool anyTab = false;
    for (int32_t i = 0; i < NumCharacters(); ++i) {
        if (GetCharacter(i).GetGlbChar() == HTABCHAR) {
            GetCharacter(i).SetMarked(true);
            anyTab = true;
        }
    }
    if (anyTab)
        DeleteMarkedChars(Reshape::Now);
    return true;
}

std::unique_ptr<QmkTxt::Text> TextImp::DuplicateTextRange(const CharRange& range,
                                                          QmkTxt::IDuplicationContext& context) const
{
    auto copy = std::make_unique<TextImp>(*m_info, context.GetDestinationStyleSheet(), IsArtisticText(), m_rightToLeft);
    context.MapInstance(this, copy.get());
    FRAMEDATA frame(/*rectangular=*/true);
    copy->m_frames.BasicInsert(0, frame);
    copy->TakeSharedDataOf(*this, context);

    const CharRange wanted = ValidateCharRange(range);
    const bool laidOut = NumFrames() > 0 && m_frames[NumFrames() - 1].Format();
    // A range given backwards is copied as validation turns it round; one without a start is no range. A start in an
    // empty paragraph is validated to character -1, and that paragraph is copied whole.
    if (!laidOut || range.start.IsInvalid() || wanted.IsEmpty()) {
        PutEmptyParagraph(*copy, *this, context);
        copy->BroadcastSharedData();
        return copy;
    }

    for (int32_t i = wanted.start.paragraph; i <= wanted.end.paragraph; ++i) {
        PARAGRAPH* paragraph = context.FindOrDuplicateMappedInstance(&_Paragraph(i));
        if (paragraph)
            copy->m_paragraphs->InsertAt(copy->NumParagraphs(), std::unique_ptr<PARAGRAPH>(paragraph),
                                         BulletUpdate::No);
    }
    copy->m_levelLists->AdoptAll(
        std::unique_ptr<QmkTxt::LEVELLISTARRAY>(context.FindOrDuplicateMappedInstance(m_levelLists.get())));
    RelinkListItems(*this, wanted, context);
    // Only now that the copies hold their entries: trimming a list item renews its bullet, and one without an entry
    // would start a list of its own beside the copied one.
    TrimToRange(*copy, wanted);
    PerformLevelListHouseKeepingAfterInsertion(*copy, *this, context);
    copy->BroadcastSharedData();
    return copy;
}
