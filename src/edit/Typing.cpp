// Putting one character in at the caret, as typing, pasting and importing do.

#include <algorithm>
#include <memory>

#include <BvnCharacter/Character.h>
#include <QmkFnt/OpenType.h>
#include <QmkTxt/CharacterStyle.h>

#include "clipboard/FieldImp.h"
#include "core/CharConstants.h"
#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "edit/PartialBackup.h"
#include "edit/UndoImp.h"
#include "format/LineArray.h"

namespace {

using QmkTxt::CharIndex;
using UNDOOPERATION = UndoAPI::UNDOOPERATION;

CharKind KindOf(InsertCharType type)
{
    switch (type) {
    case InsertCharType::Special: return CharKind::Symbol;
    case InsertCharType::InlineGraphic: return CharKind::EmbeddedGraphic;
    case InsertCharType::FieldMarker: return CharKind::FieldMarker;
    case InsertCharType::FieldMember: return CharKind::FieldMember;
    default: return CharKind::Plain;
    }
}

bool HasFrameFittedToPath(const TextImp& text)
{
    for (int32_t i = 0; i < text.NumFrames(); ++i) {
        if (text.Frame(i).IsFittedToPath())
            return true;
    }
    return false;
}

bool IsLineBreak(CGlbChar ch)
{
    return ch == CRETURN || ch == LINEFEED;
}

/// A full paragraph takes no more, and no paragraph begins with a line break.
bool RefusesChar(const PARAGRAPH& paragraph, int32_t index, CGlbChar ch)
{
    return paragraph.NumCharacters() >= CHARACTERARRAY::kMaxCharacters || (index == 0 && IsLineBreak(ch));
}

/// Characters of right-to-left text are neither shifted nor turned.
void Straighten(TXT_Attributes& attributes)
{
    attributes.SetCharVShift(0);
    attributes.SetCharHShift(0);
    attributes.SetCharAngle(0);
}

/// Artistic text whose lines are spread over the width is laid out whole, since every line depends on the longest.
bool LaysOutWhole(const TextImp& text, const PARAGRAPH& paragraph)
{
    const TXT_Justify justify = paragraph.GetAttributes().GetJustify();
    return text.GetSharedData().IsUnwrappedArtistic() &&
           (justify == TXT_Justify::Full || justify == TXT_Justify::ForcedFull);
}

/// The override that uniform editing may put in force says how characters are shifted and turned, if it says all three.
bool OverrideSetsShiftsAndAngle(const SHAREDDATA& shared)
{
    const TXT_Attributes* shared_ = shared.SharedAttributes();
    return shared_ && shared_->UseCharAngle() && shared_->UseCharHShift() && shared_->UseCharVShift();
}

/// What a typed character takes from the selection it replaces: its look, but nothing that belongs to the paragraph,
/// the frame or the whole text, and no graphic or field.
TXT_Attributes SelectionAttributes(TextImp& text)
{
    TXT_Attributes record;
    text.GetTextAttributes(record, FrameScope(), /*markFresh=*/false);
    record.EnableAllParaAttrs(false, /*skipArtistic=*/false);
    record.EnableAllFrameAttrs(false);
    record.EnableAllStreamAttrs(false);
    record.SetUseEmbeddedGraphic(false);
    record.SetUseFieldData(false);
    return record;
}

/// The look of what is selected, with the attributes that were to be typed next laid over it; these are used up.
TXT_Attributes TakeSelectionAttributes(TextImp& text)
{
    STREAMINFO& stream = text.GetStreamInfo();
    stream.MarkChanged();
    TXT_Attributes record = SelectionAttributes(text);
    if (stream.insertAttributesPending) {
        record.MergeSet(stream.insertAttributes, text.GetStyleSheet(), true);
        stream.insertAttributesPending = false;
    }
    return record;
}

void KeepInsertAttributes(STREAMINFO& stream, const TXT_Attributes& record)
{
    stream.insertAttributes = record;
    stream.insertAttributesPending = true;
}

/// The font that lacked the character stays the one that typing goes on in.
void GoOnInReplacedFont(TextImp& text, int replaced)
{
    TXT_Attributes font;
    font.SetTypeNum(CharacterStyle::Latin, replaced);
    font.SetUseTypeNum(CharacterStyle::Latin, true);
    text.SetTextAttributesEx(font, FrameScope(), false);
}

/// Text on a path, or shifted and turned characters, are drawn from what the backup keeps of them.
bool NeedsFullBackup(const TextImp& text, int32_t line, int32_t paragraph)
{
    if (text.GetEditMode() != EditMode::TextTool || OverrideSetsShiftsAndAngle(text.GetSharedData()))
        return false;
    const bool curved =
        line >= 0 && line < text._Lines().Count() && text.IsFrameFittedToACurve(text._Line(line).frameIndex);
    // The line and the paragraph are asked first: a story may run through many frames, and so this is asked of
    // every character that goes in.
    return (curved || text._Paragraph(paragraph).HasShiftedOrRotatedChars()) && HasFrameFittedToPath(text);
}

/// What one insertion needs besides the character, and what it tells back.
struct Placement
{
    InsertCharType type = InsertCharType::Plain;
    CGlbLang language;
    CGlbLang layoutLanguage;
    /// Learns the font that had to give way, for lack of the character, to one that has it.
    std::optional<int> replacedFont;
    /// What the characters before this one made of their entries, where this one may take it over.
    EntryReuse* reuse = nullptr;
};

/// What a run of characters made of their style entries holds for the next one only after a plain insertion: a
/// deleted selection, a bullet or drop cap brought in step at the paragraph's start, shaping, layout, corrections,
/// random alternates and a replaced font all touch the entries. Anything else forgets it on the way out.
class ReuseOfEntries
{
public:
    explicit ReuseOfEntries(const InsertCharOptions& options)
        : m_reuse(options.formatNow || options.useKeyboardLayout ? nullptr : options.entryReuse),
          m_given(options.entryReuse)
    {}
    ReuseOfEntries(const ReuseOfEntries&) = delete;
    ReuseOfEntries& operator=(const ReuseOfEntries&) = delete;
    ~ReuseOfEntries()
    {
        if (m_given && !m_kept)
            m_given->Forget();
    }

    /// What the character may take over, when it goes into the midst of a paragraph without deleting anything.
    EntryReuse* Offer(bool plain) const { return plain ? m_reuse : nullptr; }
    void KeepIf(bool plain) { m_kept = plain; }

private:
    EntryReuse* m_reuse;
    EntryReuse* m_given;
    bool m_kept = false;
};

/// Whether the two characters are in different fonts. Characters of one style entry share their font, unless one of
/// them is a bullet; that is told without resolving the font, which every character that goes in asks.
bool FontsMayDiffer(const PARAGRAPH& paragraph, int32_t first, int32_t second)
{
    const CHARACTER& a = paragraph.GetCharacter(first);
    const CHARACTER& b = paragraph.GetCharacter(second);
    if (a.HasSameStyle(b) && a.IsBullet() == b.IsBullet())
        return false;
    return paragraph.GetTypeNumAt(first) != paragraph.GetTypeNumAt(second);
}

/// Puts the character into the paragraph with the attributes it is to have. Answers where it stands, or -1.
int32_t PlaceChar(TextImp& text, PARAGRAPH& paragraph, int32_t index, CGlbChar ch, const InsertCharOptions& options,
                  Placement& placement)
{
    STREAMINFO& stream = text.GetStreamInfo();
    CharInsertion insertion{.code = ch,
                            .kind = KindOf(placement.type),
                            .language = placement.language,
                            .languageSwitch = options.languageSwitch,
                            .conversionLanguage = placement.layoutLanguage,
                            .replacedFont = &placement.replacedFont,
                            .reuse = placement.reuse};

    const bool takesInsertAttributes =
        stream.insertAttributesPending && placement.type != InsertCharType::InlineGraphic;
    // Made only for a character that takes the pending attributes: an empty optional of so large a record would still
    // be cleared whole for every character.
    std::unique_ptr<TXT_Attributes> merged;
    if (takesInsertAttributes) {
        merged = std::make_unique<TXT_Attributes>(stream.insertAttributes);
        if (options.attributes)
            merged->MergeSet(*options.attributes, text.GetStyleSheet(), false);
        merged->BuildCharacterFillAndOutlinesFromStyle(text.GetStyleSheet(), true, false);
        insertion.attributes = merged.get();
        stream.insertAttributesStale = true;
    } else {
        insertion.attributes = options.attributes;
        const std::optional<CGlbLang> here = paragraph.GetLanguageAt(index);
        if (options.attributes || !here || *here != placement.language)
            stream.insertAttributesStale = true;
    }

    const int32_t at = paragraph.InsertChar(index, insertion);
    if (at < 0)
        return at;
    if (takesInsertAttributes) {
        if (!options.keepAttributes)
            text.DiscardInsertAttributes();
    } else if (!options.attributes && at > 0 && FontsMayDiffer(paragraph, at - 1, at)) {
        stream.insertAttributesStale = true;
    }
    return at;
}

/// Where the host asks for it, a typed character shows one of its font's alternates, chosen at random.
void GiveRandomAlternate(PARAGRAPH& paragraph, int32_t index)
{
    if (!QMKFNTGetEnableRandomizePref() || !paragraph.HasCharacter(index))
        return;
    TXT_Attributes look;
    paragraph.GetAttributesAtChar(look, index, /*withParagraph=*/false, /*withKernOffsets=*/false);
    if (!look.GetOpenTypeFeature(Styles::OpenType::rand))
        return;
    if (!paragraph.IsShaped() && !paragraph.ShapeAllRuns())
        return;
    paragraph.SetRandomAlternate(index);
}

/// The later lines of the paragraph keep their characters, so that a new layout can tell where it joins the old.
/// True when the paragraph's drop cap had its lines marked.
bool FollowInsertion(TextImp& text, int32_t line, int32_t paragraph, int32_t added, bool atStartOrAssisted)
{
    LINEARRAY& lines = text._Lines();
    if (line < 0 || line >= lines.Count())
        return false;
    for (int32_t i = line + 1; i < lines.Count() && lines.GetLine(i).paragraphIndex == paragraph; ++i)
        lines.GetLine(i).lastChar += added;

    if (line > text.GetStreamInfo().lastValidLine || !text._Paragraph(paragraph).HasDropCap())
        return false;
    const std::optional<QmkTxt::LineRange> range = lines.GetLineRangeOfParagraph(paragraph);
    const int32_t first = range ? range->first : line;
    if (!atStartOrAssisted && first != line)
        return false;
    // A drop cap reaches down over several lines, which all move when its first line does.
    text.SetRebreak(first, REBREAKTYPE::RebreakAll);
    return true;
}

/// A tab typed before a drop cap indents the first line instead.
void IndentFirstLine(TextImp& text, const PARAGRAPH& paragraph)
{
    const TXT_Attributes& own = paragraph.GetAttributes();
    TXT_Attributes indent;
    indent.SetFirstLineIndent(own.GetFirstLineIndent() + own.ParagraphStyle::GetTab(0).position);
    indent.SetUseFirstLineIndent(true);
    text.SetTextAttributes(indent, true);
}

/// Where a character goes in, and what is kept of the lines for drawing them again afterwards.
struct InsertionSite
{
    std::unique_ptr<WPartialBackup> backup;
    CharIndex point;
    int32_t line = QmkTxt::kNoIndex;
    /// Lines came or went on the way, so that those after the insertion cannot be kept as they stand.
    bool linesChanged = false;

    /// A character that is not laid out at once only marks its line for breaking again, and nothing reads what
    /// was kept: then nothing is.
    const WPartialBackup& Kept() const
    {
        static const WPartialBackup kNothingKept;
        return backup ? *backup : kNothingKept;
    }
};

/// The start of the selection, with its line, and what layout at once will draw again from. What is typed in an
/// edit field becomes part of the field, and a right-to-left language marks its paragraph as holding such text.
InsertionSite LocateInsertion(TextImp& text, Placement& placement, bool formatNow)
{
    InsertionSite site{.point = text.GetStreamInfo().selection.GetSelectionStart()};
    if (formatNow)
        site.backup = text.BackupData(BackupType::References);
    site.line = text.CurrentLine(site.point, QmkTxt::LineScope::All);

    bool inEditField = false;
    if (text.ImpField().IsEditFieldIndex(site.point, inEditField) && inEditField)
        placement.type = InsertCharType::FieldMember;
    if (placement.language.IsRTL())
        text.EnableRTLText(site.point.paragraph);
    if (formatNow && NeedsFullBackup(text, site.line, site.point.paragraph))
        site.backup = text.BackupData(BackupType::FullCopies);
    return site;
}

/// Type assist sees the caret after the new character and may change the word that it ends. Answers where the
/// character stands then, or -1 with the selection as it was.
int32_t AssistTypedChar(TextImp& text, CharIndex placed, bool& changed)
{
    SELECTION& selection = text.GetStreamInfo().selection;
    const SELECTION before = selection;
    selection.SetSelection(CharIndex(placed.paragraph, placed.character + 1));
    const int32_t assisted = text._Paragraph(placed.paragraph)
                                 .ApplyTypeAssist(placed.character, &text.ImpUndo(), placed.paragraph, false, &changed,
                                                  TypeAssistMode::WordJustTyped);
    if (assisted < 0)
        selection = before;
    return assisted;
}

/// What type assist made of a placed character.
struct AssistedChar
{
    /// Where the typed character stands now, or -1 when assist failed.
    int32_t at = QmkTxt::kNoIndex;
    /// Assist changed the word, or moved the character.
    bool moved = false;
    /// Either of those, or the paragraph's length changed.
    bool touched = false;
};

AssistedChar AssistPlacedChar(TextImp& text, const PARAGRAPH& paragraph, CharIndex placed)
{
    bool changed = false;
    const int32_t charsBefore = paragraph.NumCharacters();
    const int32_t at = AssistTypedChar(text, placed, changed);
    const bool moved = changed || at != placed.character;
    return {.at = at, .moved = moved, .touched = moved || paragraph.NumCharacters() != charsBefore};
}

/// Formatting codes start an undo record of their own; other typing joins the one before.
void RecordTyping(UndoImp& undo, bool aggregate, CGlbChar ch)
{
    const bool noCombine = !aggregate || ch.IsFormattingCodeChar(true);
    undo.RecordLocalUndo(static_cast<int32_t>(UNDOOPERATION::Typing),
                         static_cast<int32_t>(LocalUndoKind::ParagraphsChanged), UndoImp::kSelectionBound,
                         UndoImp::kSelectionBound, QmkTxt::kNoIndex, QmkTxt::kNoIndex, noCombine);
}

/// What one typed character carries from being placed to being laid out.
struct TypedChar
{
    const InsertCharOptions& options;
    const Placement& placement;
    ReuseOfEntries& reuse;
    /// What the selection that was typed over looked like, for an insertion that goes on in that look.
    const std::optional<TXT_Attributes>& look;
};

/// Type assist may change the word that the placed character ends. The lines then follow the insertion, and the
/// caret goes after the character.
TXT_RESULT FinishTyping(TextImp& text, __DVXDC* dc, PARAGRAPH& paragraph, int32_t at, InsertionSite& site,
                        TypedChar& typed)
{
    const CharIndex point = site.point;
    const Placement& placement = typed.placement;
    const AssistedChar assisted = AssistPlacedChar(text, paragraph, {point.paragraph, at});
    typed.reuse.KeepIf(placement.reuse && !paragraph.IsShaped() && !assisted.touched && !placement.replacedFont);
    if (assisted.at < 0)
        return TXT_RESULT::Failed;
    if (typed.options.useKeyboardLayout)
        GiveRandomAlternate(paragraph, assisted.at);

    const bool atStartOrAssisted = point.character == 0 || assisted.moved;
    if (FollowInsertion(text, site.line, point.paragraph, 1 + (assisted.at - at), atStartOrAssisted))
        site.linesChanged = true;

    SELECTION caret(CharIndex(point.paragraph, assisted.at + 1));
    caret.SetSelectedNext(true);
    text.GetStreamInfo().selection = caret;

    const TXT_RESULT result =
        text.ReformatAfterEdit(dc, paragraph, site.line, site.Kept(), site.linesChanged, {}, typed.options.formatNow);
    if (typed.options.keepAttributes)
        KeepInsertAttributes(text.GetStreamInfo(), *typed.look);
    else if (placement.replacedFont)
        GoOnInReplacedFont(text, *placement.replacedFont);
    return result;
}

} // namespace

TXT_RESULT TextImp::InsertChar(CGlbChar ch, __DVXDC* dc, const TXT_Attributes* attributes, bool special,
                               CGlbLang language, bool keepAttributes, bool languageSwitch)
{
    return InsertChar(special ? InsertCharType::Special : InsertCharType::Plain, ch, dc,
                      {.attributes = attributes,
                       .language = language,
                       .useKeyboardLayout = false,
                       .languageSwitch = languageSwitch,
                       .keepAttributes = keepAttributes,
                       .formatNow = true});
}

TXT_RESULT TextImp::InsertChar(InsertCharType type, CGlbChar ch, __DVXDC* dc, const InsertCharOptions& options)
{
    if (NumParagraphs() == 0)
        return TXT_RESULT::NothingDone;
    if (IsArtisticText() && ch == CRETURN && HasFrameFittedToPath(*this))
        return TXT_RESULT::Failed;

    Placement placement{.type = type, .language = options.language};
    if (options.useKeyboardLayout)
        KeyboardLayoutHelper(placement.layoutLanguage, placement.language);

    ReuseOfEntries reuse(options);
    InsertionSite site = LocateInsertion(*this, placement, options.formatNow);
    CharIndex& point = site.point;

    // What is typed over a selection looks like what it replaces.
    const bool selected = AreCharactersSelected() != 0;
    const std::optional<TXT_Attributes> selectionAttributes =
        options.keepAttributes || selected ? std::optional(TakeSelectionAttributes(*this)) : std::nullopt;
    if (selected) {
        const int32_t linesBefore = m_lines->Count();
        const int32_t deleted = DeleteSelection();
        site.linesChanged = m_lines->Count() != linesBefore;
        if (deleted == kJoinRefused)
            return TXT_RESULT::NothingDone;
        site.line = std::min(deleted, m_lines->Count() - 1);
        point = m_stream->selection.GetSelectionStart();
        KeepInsertAttributes(*m_stream, *selectionAttributes);
    }
    RecordTyping(*m_undo, GetTextEditAggregation(), ch);

    PARAGRAPH& paragraph = _Paragraph(point.paragraph);
    // A refused character still leaves the selection deleted, and the lines must follow that.
    const auto refuse = [&] {
        if (selected)
            ReformatAfterEdit(dc, paragraph, site.line, site.Kept(), site.linesChanged, {}, options.formatNow);
        return TXT_RESULT::NothingDone;
    };
    if (RefusesChar(paragraph, point.character, ch))
        return refuse();

    m_stream->changed = m_stream->changedForWritingTools = true;
    if (paragraph.IsDefaultRTL())
        Straighten(m_stream->insertAttributes);
    if (ch == HTABCHAR && point.character == 0 && paragraph.HasDropCap()) {
        IndentFirstLine(*this, paragraph);
        return ReformatAfterEdit(dc, paragraph, site.line, site.Kept(), true, {}, options.formatNow);
    }

    placement.reuse = reuse.Offer(!selected && point.character > 0);
    const int32_t at = PlaceChar(*this, paragraph, point.character, ch, options, placement);
    if (at < 0)
        return refuse();
    TypedChar typed{.options = options, .placement = placement, .reuse = reuse, .look = selectionAttributes};
    return FinishTyping(*this, dc, paragraph, at, site, typed);
}

TXT_RESULT TextImp::ReformatAfterEdit(__DVXDC* dc, const PARAGRAPH& paragraph, int32_t line,
                                      const WPartialBackup& backup, bool linesChanged, const EditBounds& bounds,
                                      bool formatNow)
{
    TXT_RESULT result = TXT_RESULT::Done;
    if (!formatNow) {
        SetRebreak(line, REBREAKTYPE::RebreakAll);
        return result;
    }
    if (LaysOutWhole(*this, paragraph)) {
        SetRebreak(0, REBREAKTYPE::RebreakAll);
        m_frames[0].SetColumnWidth(0, 0);
        FormatFrame(0);
        for (int32_t i = 0; i < m_lines->Count(); ++i)
            result = LazyBreakFormat(dc, i, 1, backup, linesChanged, bounds.top, bounds.bottom);
    } else {
        result = LazyBreakFormat(dc, line, 1, backup, linesChanged, bounds.top, bounds.bottom);
    }
    if (result != TXT_RESULT::Failed && dc && line >= 0 && !IsCaretVisible(dc))
        result = TXT_RESULT::CaretOutOfView;
    return result;
}
