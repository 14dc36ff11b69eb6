#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

#include <BvnPlatform/String.h>
#include <QmkTxt/FormattedLine.h>
#include <QmkTxt/Text.h>
#include <QmkTxt/TextGeometry.h>
#include <Windows/Menu.h>

#include "core/FrameArray.h"
#include "core/SharedData.h"
#include "core/StreamInfo.h"
#include "render/BackgroundHolder.h"

class CHARACTER;
class CHARINFO;
class WFillHandle;
class WTXTImpFormatData;
class EntryReuse;
class WOutlineHandle;
class TextStreamReader;
class TextStreamWriter;
class ClipBoardImp;
class FieldImp;
class FitToPathImp;
class ImportImp;
class LINEARRAY;
class PARAGRAPH;
class PARAGRAPHARRAY;
class RasterImp;
class UndoImp;
class WGlyphCluster;
class WLine;
class WPartialBackup;
struct FITTED_TEXT_PARAMETERS;
struct FORMATDATA;
struct __DVXDC;
struct FormatLineOptions;
struct TypeSizeRange;
struct DISPATTRIB;
struct PLM_CONTAINER;
struct PLM_LENS;
class CLR_COLORSPEC;
struct UDIPort;
struct STRETCHINFO;
struct PXRV_TE_PaletteDisplayData;
struct UDI_RIP_PORT_PARAM;
struct RIMAGE;
struct PLM_CALLBACK_DATA;
struct PLM_FILL;
struct PLM_TXT_Attributes;
struct PLM_TXT_CharInfo;
struct _IFormattedLineBackup;
struct _IParagraphBackup;
enum class TypeAssistMode : int32_t;
enum class SA_CHAR_FLAG_TYPE : int32_t;
enum class SA_MENU_TYPE : int32_t;
struct TYPEASSIST_CONTEXT;
class WGlyphRun;

namespace QmkTxt {
struct FormatPassMemo;
class IRenderDev;
class LEVELLISTARRAY;
class UnplacedLine;
class WFormatter;
} // namespace QmkTxt

namespace Transient {
class IObjectMgr;
}

namespace Bvn2D {
class IBitmapData;
}

/// A bound of a line's redraw that is not given.
inline constexpr int32_t kNoBound = 0x7FFFFFFF;

/// Which outlines of a text's lines are collected, and how.
struct OutlineRequest
{
    QmkTxt::LineRange lines;
    /// On the page, not in the frame.
    bool transformed = false;
    /// Only what is selected.
    bool selectedOnly = false;
    /// No paint handles for the receiver.
    bool noHandles = false;
};

/// A render of one frame into a host drawing port.
struct PortRender
{
    UDIPort* port = nullptr;
    QmkTxt::FrameID frame;
    const DISPATTRIB* attributes = nullptr;
    /// Everything is painted in the mask colour.
    bool mask = false;
    const CLR_COLORSPEC* maskColor = nullptr;
};

/// What of a frame is drawn on a device, and how.
struct DisplayRequest
{
    int32_t frame = 0;
    const DISPATTRIB* attributes = nullptr;
    /// -1 ends are the frame's.
    QmkTxt::LineRange lines{-1, -1};
    bool mask = false;
    const CLR_COLORSPEC* maskColor = nullptr;
    /// In place of the frame's bounding box.
    std::optional<RECT> frameBox;
    /// Only what edits have left to draw.
    bool partial = false;
    bool borderPoints = false;
};

/// How a frame is drawn on a device context while the text is edited.
struct EditingRender
{
    bool interruptible = false;
    /// A frame without lines still shows its borders.
    bool bordersForEmptyFrame = true;
    /// The frame's when unset.
    std::optional<int32_t> firstLine;
    std::optional<int32_t> lastLine;
    /// A frame without lines still shows its fill.
    bool fillEmptyFrame = false;
};

/// What a backup of a text before an edit holds of its lines and paragraphs.
enum class BackupType
{
    /// The text's own containers: nothing is copied.
    References = 0,
    /// Copies of the paragraphs without their characters, and of the lines without what they draw.
    StateCopies = 1,
    /// Whole copies.
    FullCopies = 2,
};

/// Which old lines a copied backup keeps.
enum class BackupScope
{
    /// Those of the frames that erasing reaches: the frames the host shows, and those fitted to a curve.
    ErasedFrames,
    /// Every line, for comparing the whole old layout with the new.
    AllLines,
};

/// What an edit's redraw of the first line may leave out above and below; kNoBound where nothing is left out.
struct EditBounds
{
    int32_t top = kNoBound;
    int32_t bottom = kNoBound;
};

/// What a character typed or inserted at the caret becomes.
enum class InsertCharType : int32_t
{
    Plain = 0,
    /// Never a style source for its neighbours, nor a breaking space.
    Special = 1,
    InlineGraphic = 2,
    FieldMarker = 3,
    FieldMember = 4,
};

/// How one character is inserted at the caret.
struct InsertCharOptions
{
    /// Null takes the insert attributes.
    const TXT_Attributes* attributes = nullptr;
    CGlbLang language;
    /// The language is that of the keyboard layout in use.
    bool useKeyboardLayout = false;
    /// An ASCII character typed in a language of another script becomes English.
    bool languageSwitch = true;
    /// The selection's attributes count also when nothing is selected, and the insert attributes stay.
    bool keepAttributes = false;
    /// Otherwise the line is only marked for breaking again.
    bool formatNow = true;
    /// When given, the characters of a run take over what the ones before them made of their style entries; it is
    /// forgotten wherever an insertion does more than put a character in.
    EntryReuse* entryReuse = nullptr;
};

/// How the caret moves for the moving worker.
struct CaretStep
{
    /// A selection is being extended, which leaves some rules of affinity out.
    bool extend = false;
    /// A character step ignores caret stops.
    bool singleStep = false;
    /// Line starts and ends are logical, also in right-to-left paragraphs.
    bool logical = false;
};

/// What the targeted FormatAndRender lays out: it stops once the last valid line reaches the target.
enum class FORMATOBJECT : int32_t
{
    /// A line at the target index or after it.
    Line = 0,
    /// A line in the target paragraph or after it.
    ParagraphReached = 1,
    PastParagraph = 2,
    FrameReached = 3,
    PastFrame = 4,
};

/// What a drawing loop does with the lines of frames after the last one that the host shows, which it never draws.
enum class HiddenFramesLines
{
    /// Laid out to the end of the text.
    LaidOut,
    /// Left as they were for a later pass, once one of them is reached: an edit's pass ends with the frames it shows.
    LeftForLater,
};

/// The frames that an operation is held to, by index, with -1 for an open end. Without any, it works on the selection
/// while the text is being edited and on the whole text otherwise.
using FrameScope = std::optional<QmkTxt::FrameRange>;

/// The characters that an operation works on. An end may lie one past its paragraph's last character.
struct OperatingRange : QmkTxt::CharRange
{
    bool fromSelection = false;
};

struct OperatingRangeOptions
{
    /// The last frame stands for the end of the text, also where the text overflows it.
    bool lastFrameIsEnd = true;
    /// Frames that show nothing stand for the last character before them.
    bool fallBack = false;
};

struct FormatFrameOptions
{
    /// A line that leaves a frame is not tried in the next at once. Frames are justified anew even if nothing is owed.
    bool stopAtFrameEnd = false;
    /// For fitting text to a curve: such a frame takes its paragraph unwrapped, and is left straight.
    bool fitToCurve = false;
    /// Right-to-left text is put on the frame's curve again even when no line has changed.
    bool refitFrame = false;
};

/// What preparing the fields of a paragraph for a save came to.
enum class SavePlaceholderResult : int32_t
{
    Done = 0,
    Failure = 1,
    /// The host's text for a field is a single character.
    SingleCharacter = 2,
    /// The host gave no text for a field.
    NoText = 3,
};

/// The fill and the outline that one frame of a loaded record stored; either may be null.
struct LoadedFramePaint
{
    std::shared_ptr<WFillHandle> fill;
    std::shared_ptr<WOutlineHandle> outline;
};

/// How a text with a frame starts out.
struct NewTextOptions : TXT_CreateOptions
{
    /// When unset, the paragraph style decides, and failing that the host.
    std::optional<bool> rightToLeft;
    /// Opens the input method for an East-Asian language.
    bool openIme = false;
    /// When unset, the text's default language.
    CGlbLang language;
};

/// The text object. Its members are grouped by the folder that defines them.
///
/// A name with a leading underscore gives the engine's own class where its twin gives the host's interface.
class TextImp final : public QmkTxt::Text
{
public:
    class CharacterNodes;
    struct NodeMoveRecord;

    using CharIndex = QmkTxt::CharIndex;
    using CharRange = QmkTxt::CharRange;
    using FrameID = QmkTxt::FrameID;

    // ---- core/: making and copying

    static TEXTINFO* Initialize(TEXTINITDATA& data);
    static void Shutdown(TEXTINFO& info);

    TextImp(TEXTINFO& info, const FRAMEDATA& frame, BvnFOM::FOMStyleSheet* sheet, const Styles::Style* style,
            const NewTextOptions& options);
    TextImp(TEXTINFO& info, BvnFOM::FOMStyleSheet* sheet, bool artistic, std::optional<bool> rightToLeft = {});
    TextImp(const TextImp& source, QmkTxt::IDuplicationContext& context);
    TextImp(const TextImp&) = delete;
    ~TextImp() override;

    /// Every text is one of ours.
    static TextImp& From(Text& text) { return static_cast<TextImp&>(text); }
    static const TextImp& From(const Text& text) { return static_cast<const TextImp&>(text); }

    TextImp* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    QmkTxt::TextHome GetHome() const override;
    std::shared_ptr<SHAREDDATA> DuplicateSharedData(QmkTxt::IDuplicationContext& context) const override;
    bool SuccessfullyInitialized() const override { return m_initialized; }

    // ---- core/: what the text is made of

    TEXTINFO& GetThreadInfo() const { return *m_info; }
    SHAREDDATA& GetSharedData() const { return *m_shared; }
    STREAMINFO& GetStreamInfo() const { return *m_stream; }
    /// Points every paragraph, those of the undo records too, at this text's shared record.
    void BroadcastSharedData();

    const QmkTxt::IFormatter& Formatter() const override;
    QmkTxt::WFormatter& _Formatter() const { return *m_formatter; }

    int32_t NumFrames() const override { return m_frames.GetSize(); }
    const FRAMEARRAY& Frames() const override { return m_frames; }
    FRAMEARRAY& _Frames() { return m_frames; }
    const WFrame& Frame(int32_t index) const override { return m_frames[index]; }
    WFrame& _Frame(int32_t index) const { return m_frames[index]; }
    const WFrame* FrameFromID(FrameID id) const override { return m_frames.FrameFromID(id); }

    int32_t NumParagraphs() const override;
    PARAGRAPHARRAY& _Paragraphs() const { return *m_paragraphs; }
    const QmkTxt::IParagraph& Paragraph(int32_t index) const override;
    PARAGRAPH& _Paragraph(int32_t index) const;
    /// Of a paragraph that is not in the text: -1, or std::runtime_error when it must be.
    int32_t ParagraphIndex(const PARAGRAPH& paragraph, bool mustExist) const;
    QmkTxt::LEVELLISTARRAY& _LevelLists() const { return *m_levelLists; }

    int32_t NumCharacters(int32_t paragraph = QmkTxt::kNoIndex) const override;
    const QmkTxt::ICharacter& Character(CharIndex index) const override;
    CHARACTER& _Character(CharIndex index) const;

    int32_t NumLines() const override;
    const QmkTxt::IFormattedLineContainer& Lines() const override;
    LINEARRAY& _Lines() const { return *m_lines; }
    const QmkTxt::IFormattedLine& Line(int32_t index) const override;
    WLine& _Line(int32_t index) const;

    // A row of a shaped frame may be cut into several lines. These step by rows, and answer a row's first line.
    int32_t CurLine(int32_t line) const;
    int32_t PrevLine(int32_t line) const;
    /// The number of lines when no row follows.
    int32_t NextLine(int32_t line) const;

    // ---- core/: the facets

    ClipBoardAPI& APIClipBoard() override;
    FieldAPI& APIField() override;
    ImportAPI& APIImport() override;
    IFitToPath& APIFitToPath() override;
    RasterAPI& APIRaster() override;
    UndoAPI& APIUndo() override;
    const IFitToPath& FitToPathMgr() const override;
    ClipBoardImp& ImpClipBoard() const { return *m_clipBoard; }
    FieldImp& ImpField() const { return *m_field; }
    ImportImp& ImpImport() const { return *m_import; }
    FitToPathImp& ImpFitToPath() const { return *m_fitToPath; }
    RasterImp& ImpRaster() const { return *m_raster; }
    UndoImp& ImpUndo() const { return *m_undo; }

    // ---- core/: the text as a whole

    const IBavinCmn_Doc* GetDocument() const override;
    BvnFOM::FOMStyleSheet* GetStyleSheet() const override { return m_styleSheet; }
    ColorSystem::ColorContext GetColorContext() const override;
    /// Of the document's active view; may be null.
    std::shared_ptr<Transient::IObjectMgr> GetTransientObjectMgr() const;
    std::vector<std::shared_ptr<Transient::IObjectMgr>> GetAllTransientObjectManagers() const;

    bool IsArtisticText() const override { return m_shared->artistic; }
    EditMode GetEditMode() const override { return m_shared->editMode; }
    int FarEastSupportEnabled() const override;
    bool IsVerticalText() const override;
    bool HasBullets(int32_t paragraph = QmkTxt::kNoIndex) const override;
    int HasNonTrivialFontMapping() override;

    bool IsTextDirty() const { return GetEditMode() != EditMode::None && m_stream->changed; }
    void SetTextClean() { m_stream->changed = false; }
    int IsWTTextDirty() const override { return m_stream->changedForWritingTools ? kAllBitsTrue : 0; }
    void SetWTTextClean() override { m_stream->changedForWritingTools = false; }
    int AreTextAttributesStale() const { return m_stream->insertAttributesStale ? kAllBitsTrue : 0; }
    void SetTextAttributesStale(bool stale) override { m_stream->insertAttributesStale = stale; }
    bool GetTextEditAggregation() const override { return m_aggregateEdits; }
    void SetTextEditAggregation(bool aggregate) override { m_aggregateEdits = aggregate; }

    void Cleanup() override;
    /// Cuts an artistic text back to its one paragraph, after a paste or an import. True when there were more.
    bool Validate();
    void SimplifyCharacterStyles() override;
    void UpdateStyleCache() override;
    void SwapTextContents(Text& other, bool keepRecords) override;
    /// Does nothing: the engine keeps no log.
    void DebugDump() const {}

    // ---- core/: frames

    FrameScope ScopeOf(FrameID from, FrameID to) const;
    void SetFrameID(int32_t index, FrameID id) override
    {
        ForgetUnplacedLine();
        m_frames[index].SetID(id);
    }
    void InsertFrame(const FRAMEDATA& data, FrameID id, bool after) override;
    /// Takes the record over, and leaves it cleared.
    void InsertFrame(FRAMEDATA& data, int32_t index);
    void DeleteFrame(FrameID id) override;
    bool GetFrameData(FrameID id, FRAMEDATA& data) const override;
    bool SetFrameData(FrameID id, const FRAMEDATA& data, const QmkTxt::SetFrameOptions& options = {}) override;
    bool FrameBackgroundHasFill() const override;
    void SetFrameFountainFillLogicalBox(FrameID id, const std::optional<RECT>& box) override;
    bool FormatFrame(FrameID id, bool invalidate = false) override;
    /// The same for the frame of that index, which is one of its own although two frames may share an identity.
    bool FormatFrameAt(int32_t frame, bool invalidate);
    bool IsFrameVisible(int32_t frame) const;
    /// The last frame that the host shows, or -1 when it shows none.
    int32_t LastVisibleFrame() const;
    /// For a negative index, whether any frame is. `openPath` is as for WFrame::IsFittedToPath.
    bool IsFrameFittedToACurve(int32_t frame, bool* openPath = nullptr) const;

    // ---- core/: positions and ranges

    bool ValidateCharIndex(CharIndex& index, bool onePast, bool negativeIsEnd) const override;
    CharRange ValidateCharRange(const CharRange& range) const override;
    void IncrementCharIndex(CharIndex& index, bool skipEmptyParagraphs) const override;
    void DecrementCharIndex(CharIndex& index, bool skipEmptyParagraphs) const override;

    enum class EFindCharType
    {
        Any = 0,
        NodeSelected = 1,
    };

    bool ValidateCharPosition(int32_t& paragraph, int32_t& character, bool onePast, bool negativeIsEnd) const;
    bool IsValid(CharIndex index, bool onePast) const;
    bool IsOnePastParaEnd(CharIndex index) const;
    /// False, with the index invalid, for a negative count and on leaving the text.
    bool IncrementCharIndexBy(CharIndex& index, int32_t count) const;
    bool DecrementCharIndexBy(CharIndex& index, int32_t count) const;
    CharIndex AddToCharIndex(CharIndex index, int32_t count) const;
    CharIndex SubtractFromCharIndex(CharIndex index, int32_t count) const;
    /// Positive when `a` is the later, and one short for each paragraph boundary. Also -1 when either is invalid.
    int32_t Difference(CharIndex a, CharIndex b) const;
    CharIndex GetFirstValidChar(EFindCharType type) const;
    /// The position at the end of the text; invalid when it is one empty paragraph.
    CharIndex GetLastValidChar() const;

    /// The line that holds a caret position, or -1. A caret before a line break is still on the line that it ends.
    int32_t CurrentLine(CharIndex position, QmkTxt::LineScope scope) const;
    QmkTxt::SimpleCharRange CurrentLine(int32_t line) const;

    // ---- core/: reading the characters

    int32_t GetText(CGlbChar*& text) const override;
    int32_t GetParagraphText(CGlbChar*& text, int32_t paragraph) const override;
    std::optional<CGlbChar> GetGlbChar(int32_t paragraph, int32_t position) const override;
    TXT_CopyResult GetTextSegment(std::span<CGlbChar> buffer, const TXT_SegmentRequest& request) const override;
    TXT_CopyResult GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleRequest& request) override;
    int32_t GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleOptions& options) override;
    int32_t GetTextSample(std::span<CGlbChar> buffer, FrameID frame, const TXT_SampleOptions& options) override;
    std::optional<QmkTxt::SimpleCharRange> GetThisWord(CharIndex position, bool trim) const override;
    QmkTxt::SimpleCharRange GetThisSentence(CharIndex position) const override;
    TXT_RESULT GetRangeStart(CharIndex& position, TEXT_RANGE unit) const override;
    std::optional<QmkTxt::FrameContent> GetFirstAndLastInFrame(FrameID frame, int32_t column) const override;
    TXT_CopyResult GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleRequest& request,
                                 const FrameScope& frames);
    int32_t GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleOptions& options, const FrameScope& frames);

    // ---- core/: walking and counting

    bool ForEachParagraph(const std::function<bool(QmkTxt::IParagraph&)>& visit, bool rebuildPaint) const override;
    bool ForEachFrame(const std::function<bool(QmkTxt::IFrame&)>& visit) override;
    bool ForEachCharacter(const CharRange& range, const CharacterVisitor& visit) const override;
    bool Enumerate(void* context, StyleFontCallback callback, FontEnumeration mode) const override;
    bool Enumerate(void* context, TypeSizeCallback callback) override;
    bool Enumerate(void* context, TypeSizeCallback callback, FrameID from, FrameID to) override;
    bool ChangeCharsSize(double factor, FrameID from, FrameID to) override;
    bool GatherStatistics(TXT_Statistics& statistics) override;
    TXT_StatusInfo GatherStatusInfo(FrameID frame) override;
    bool TextIsFullyContained(bool formatFirst) override;
    bool Enumerate(void* context, TypeSizeCallback callback, const FrameScope& frames);
    TXT_StatusInfo GatherStatusInfo(int32_t frame);
    TypeSizeRange GetLargestAndSmallestTypeSizes() const;

    // ---- core/: geometry

    /// Of the laid-out lines, all zeros when there are none. False when the frame cannot be formatted.
    bool GetTextBBox(int32_t frame, RECT& box, const QmkTxt::TextBoxOptions& options);
    bool GetTextBBox(FrameID frame, RECT& box, const QmkTxt::TextBoxOptions& options) override;
    bool GetLinePosData(const QmkTxt::LineRange& lines, std::vector<TXT_LinePosData>& out) const override;
    bool GetLinePosData(FrameID frame, std::vector<TXT_LinePosData>& out) override;
    /// False for an index that names no line.
    bool GetLinePosData(int32_t line, TXT_LinePosData& data) const;
    /// From the line's position record, without formatting.
    RECT GetQuickLineBBox(int32_t line) const;
    bool IsPointOverText(FrameID frame, const POINT* point) override;
    bool IsPointOverText(int32_t frame, const POINT* point);
    TXT_RESULT StretchTextFrame(const STRETCHINFO& request) override;
    bool IsLinked() const override;
    void InitFrameForTemporaryDuplication(FrameID frame) override;

    // ---- core/: joining and splitting texts

    int Combine(Text* other, ECombineTextFlags mode) override;
    int CopyTextStreamFrom(Text* other) override;
    bool AppendText(const CGlbChar* characters, CGlbLang language, bool newParagraph, int32_t paragraph) override;
    int ConvertToArtisticText(POINT* offset) override;
    int ConvertToParagraphText(POINT* offset) override;
    std::unique_ptr<Text> DuplicateTextRange(const CharRange& range,
                                             QmkTxt::IDuplicationContext& context) const override;
    int AppendText(const Text& other) override;
    int InsertText(const Text& other) override;
    bool InsertAtCaret(const Text& source, const CharRange& range, bool oneUndoGroup) override;
    std::unique_ptr<Text> SplitAfterFrame(const FrameID& frame) override;
    /// One paragraph and no characters.
    bool IsEmptyText() const;
    /// What every change of a text's make-up ends with: the insert attributes are stale, all lines are broken anew,
    /// and every paragraph refers to the text's shared record.
    void EndRestructuring();
    /// A copy of the source's shared record and text options, outside any edit.
    void TakeSharedDataOf(const TextImp& source, QmkTxt::IDuplicationContext& context);
    /// Destroys the paragraphs that the copied lists of the target brought along from the source without their
    /// being copied themselves, and makes the context forget them.
    static void PerformLevelListHouseKeepingAfterInsertion(TextImp& target, const TextImp& source,
                                                           QmkTxt::IDuplicationContext& context);
    TXT_BreakApartLevel CanBeBrokenApart() override;
    bool BreakApart(TXT_BreakApartLevel level, std::unique_ptr<Text>* out, POINT* offset, POINT* sourceShift,
                    int keepInPlace) override;

    // ---- attributes/

    /// Nothing when the frames show nothing, unless the options fall back, and in a text without paragraphs.
    std::optional<OperatingRange> GetOperatingCharacterRange(const FrameScope& frames,
                                                             OperatingRangeOptions options = {});
    /// The last character shown before the frame, and the position after it.
    CharRange InvalidRangeUseLastCharacter(int32_t frame) const;
    /// Marks the characters that a paragraph has in the range, and no others.
    void SelectAppropriateChars(int32_t paragraph, const CharRange& range, EditMode mode) const;

    bool GetTextAttributes(TXT_Attributes& result, const CharRange& range) override;
    bool GetTextAttributesAtChar(TXT_Attributes& result, CharIndex index) override;
    bool GetTextAttributes(FrameID frame, TXT_Attributes& result) override;
    bool GetTextAttributes(TXT_Attributes& result, bool markFresh) override;
    /// Of the operating range, with the frames' and the text's options. False, with the record untouched, when there
    /// is no range. At a caret, what is about to be typed counts.
    bool GetTextAttributes(TXT_Attributes& result, const FrameScope& frames, bool markFresh);
    /// A copy of the first paragraph's own attributes; an empty record without paragraphs.
    TXT_Attributes GetStyleAttributes() const;
    /// The formatter, the direction and the rules that hold for the whole text.
    void ReadTextOptions(TXT_Attributes& result) const;

    bool Enumerate(void* context, StyleCallback onStyle, AttributesCallback onAttributes, bool cleanUp) override;
    bool EnumerateStyles(StyleCallback callback, void* context) override;
    bool EnumerateStyles(StyleCallback callback, void* context, FrameID from, FrameID to) override;
    bool EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes) override;
    bool EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes, FrameID from,
                             FrameID to) override;
    bool EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle,
                                      ModifyAttributesCallback onModify) override;
    bool EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle, ModifyAttributesCallback onModify,
                                      FrameID from, FrameID to) override;
    bool EnumerateCharacters(void* context, ParagraphCallback onParagraph, AfterParagraphCallback onAfter,
                             CharacterCallback onCharacter, AttributesCallback onAttributes,
                             bool withParagraph) override;
    /// The last answer of the callback; true when there was nothing to visit.
    bool EnumerateStyles(StyleCallback callback, void* context, const FrameScope& frames);
    bool EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes,
                             const FrameScope& frames);
    /// Has the lines of the range broken again.
    bool EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle, ModifyAttributesCallback onModify,
                                      const FrameScope& frames);
    /// From the line of the first paragraph's start to that of the last one's end.
    void SetRebreakForParagraphs(int32_t first, int32_t last);
    bool DoSpecialFillOutlFn(const TXT_PaintChange& change) override;
    bool DoSpecialFillOutlFn(FrameID from, FrameID to, bool recordUndo, FillOutlineCallback onPaint, void* context,
                             __DVXDC* dc) override;
    bool DoSpecialFillOutlFn(const FrameScope& frames, const TXT_PaintChange& change);

    /// Gives the record the language and, where its font cannot write that, a font that can. True when it changed.
    bool ModifyAttributesForLanguage(TXT_Attributes& record, CGlbLang language) const;
    /// Takes the source's fonts, but where the target has a font of another script, finds one for that script
    /// instead. True when a font was set.
    bool OverWriteTxtFontInfos(TXT_Attributes& target, const TXT_Attributes& source);
    bool SetTextAttributes(const TXT_Attributes& record, FrameID from, FrameID to) override;
    bool SetTextAttributes(const TXT_Attributes& record, bool switchInputLanguage = true) override;
    bool SetTextDirection(bool rightToLeft) override;
    bool SetTextAttributes(const TXT_Attributes& record, const CharRange& range) override;
    /// Every change of attributes comes here. `switchInputLanguage` lets a new language of an empty paragraph become
    /// the keyboard's.
    bool SetTextAttributesEx(const TXT_Attributes& record, const FrameScope& frames, bool switchInputLanguage);
    /// Keeps the selection on the same text when the bullet of a paragraph at its ends came or went. Each paragraph
    /// comes with whether it had a bullet before.
    void FixTextSelection(int32_t first, bool firstHadBullet, int32_t last, bool lastHadBullet,
                          int32_t selectionStart, bool startHadBullet, int32_t selectionEnd, bool endHadBullet);
    void FixTextSelection_I(int32_t start, bool startHadBullet, int32_t end, bool endHadBullet);
    /// A bottom-aligned text keeps only spacing in percent of its characters.
    void EnforceBottomAlignUsesPercentOfCharsSpacingOnly();
    /// Text on an open path keeps running from the same end when the record turns the paragraph's direction.
    void ChangePathAlignmentForSetRTLDirection(const TXT_Attributes& record, int32_t paragraph);

    bool HasStyleDependency(Styles::StyleSpan styles) const override;
    bool HasStyleParentalDependency() const override;
    bool UpdateStyles(Styles::StyleSpan styles) override;
    bool UpdateFrameStyles(Styles::StyleSpan styles, FrameID id) override;
    bool ChangeTextStyle(WStyle* from, WStyle* to, bool merge) override;

    // ---- format/: the formatter

    void UseFormatter(QmkTxt::EFormatterID id) override;
    void UpgradeFormatterIfPossible() override;
    bool IsFormatterResultDifferent(QmkTxt::EFormatterID id) override;
    int ReApplyCustomOptionalHyphens() override;
    int FitTextToFrame(double* scale) override;

    // ---- format/: the format loop

    /// In the first line of the paragraph that `line` belongs to.
    int32_t GetDropcapBaseline(int32_t line) const;
    void SetRebreak(int32_t line, REBREAKTYPE type);
    /// Each line of the range; a range that reaches before the first line starts there.
    void SetRebreak(QmkTxt::LineRange lines, REBREAKTYPE type);
    /// Shapes every paragraph again, and has all lines broken again.
    void ReformatAllText();
    /// Lays out what is owed up to the end of the frame.
    bool FormatFrame(int32_t frame, const FormatFrameOptions& options = {});
    /// Whether text was left out of the frames when FormatFrame last finished.
    bool Overflows() const { return m_overflows; }
    bool CanFormatOnBackgroundThread() const override;

    // A pass; see "format/FormatCursor.h". These fail when a paragraph cannot be shaped or a frame has no outline.

    /// After the last valid line.
    std::optional<FORMATDATA> StartFormat();
    /// At that line at the latest, which is broken again.
    std::optional<FORMATDATA> StartFormat(int32_t line);
    bool FormatRecalc(FORMATDATA& cursor);
    /// Lays out the next row, or steps over it when it is valid.
    bool FormatLine(FORMATDATA& cursor, const FormatLineOptions& options);
    /// FormatLine, to the end of the frame.
    bool FormatUpTo(FORMATDATA& cursor, int32_t frame, const FormatLineOptions& options);
    /// The owed line fits in no frame that is left, as the text and its frames now are. Whatever could give it a
    /// place (an edit, a style, a mark, a frame added, removed, reordered or changed) forgets that.
    void ForgetUnplacedLine() { m_unplacedLine.reset(); }
    const QmkTxt::UnplacedLine* KnownUnplacedLine() const { return m_unplacedLine.get(); }
    void RememberUnplacedLine(std::shared_ptr<const QmkTxt::UnplacedLine> walk) { m_unplacedLine = std::move(walk); }
    /// What shaping keeps while a pass lasts; null outside one.
    QmkTxt::FormatPassMemo* GetPassMemo() const { return m_passMemo; }
    void SetPassMemo(QmkTxt::FormatPassMemo* memo) { m_passMemo = memo; }

    /// The line's request, which becomes Rebreak when it was broken for another width.
    REBREAKTYPE GetAndUpdateLineDoWhat(int32_t line, int32_t width);
    /// Of the lines of one frame.
    std::optional<QmkTxt::LineRange> GetFirstAndLastLinesInColumn(int32_t column, QmkTxt::LineRange lines) const;
    /// How far the line's baseline lies below that of the valid line before it, if any, or below its column's top.
    int32_t GetLineHeight(const WLine* previous, const WLine& line, bool legacyFirstLine) const;
    /// Of the paragraph that `line` belongs to; all 0 when there is no such line.
    RECT GetDropcapRect(int32_t line, bool toLineEdge) const;

    // ---- format/: lazy formatting

    /// A key press is waiting that a lazy pass gives way to.
    bool InterruptConditionsMet() const;
    /// Breaks again from `line`, and `rowsBack` rows before it, and draws what changed. `all` draws every following
    /// line too. The bounds go to EraseAndRenderLine.
    TXT_RESULT LazyBreakFormat(__DVXDC* dc, int32_t line, int32_t rowsBack, const WPartialBackup& backup, bool all,
                               int32_t x, int32_t y);
    /// `autoHeight` lays an automatic-height frame with equal columns out again after each line drawn.
    TXT_RESULT LazyBreakFormatCore(__DVXDC* dc, int32_t line, int32_t rowsBack, const WPartialBackup& backup, bool all,
                                   int32_t x, int32_t y, bool autoHeight);
    /// The drawing loop of a pass.
    TXT_RESULT FormatAndRender(__DVXDC* dc, FORMATDATA& cursor, const WPartialBackup& backup, bool all,
                               bool interruptible, bool autoHeight,
                               HiddenFramesLines hidden = HiddenFramesLines::LaidOut);
    /// Lays out, drawing where a device context is given, until the target is covered.
    TXT_RESULT FormatAndRender(__DVXDC* dc, int32_t target, FORMATOBJECT kind);
    /// Lays out and draws all that remains.
    TXT_RESULT FormatAndRender(__DVXDC* dc, bool interruptible) override;
    /// True when the caller stops: the frame was laid out and drawn here, or formatting is not allowed now.
    bool ReformatRenderAutoHeightFrame_AfterLazyLineDraw(__DVXDC* dc);

    // ---- format/fitpath/

    /// Lays out the line of a frame fitted to a curve while it is edited, and draws it. The old paragraph and line,
    /// when known, tell what to erase.
    TXT_RESULT EditFittedText(__DVXDC* dc, const _IParagraphBackup* oldParagraph, const _IFormattedLineBackup* oldLine,
                              int32_t frame, FORMATDATA* cursor);
    /// The same, redrawing from character `from` of the frame's first paragraph on. It keeps the frame's path geometry.
    TXT_RESULT EditFittedText(__DVXDC* dc, int32_t from, const _IParagraphBackup* oldParagraph,
                              const _IFormattedLineBackup* oldLine, int32_t frame, FORMATDATA* cursor);
    /// Forgets the path geometry that editing the frame kept.
    void EndEditFittedText(__DVXDC* dc, int32_t frame);

    // ---- render/

    /// Writes the frame's text into the port as a logical stream; 1 when the port took all of it.
    int RenderFrameLogicalContent(UDIPort* port, int32_t frameIndex);
    /// Writes the whole text, or the selection, into the port as a logical stream; 1 on success.
    int RenderAsEditableText(UDIPort* port, bool selectionOnly);

    /// A device for drawing while the text is edited on screen; what it draws is added to the rendered-rectangle
    /// cache. Empty when none can be made.
    std::shared_ptr<QmkTxt::IRenderDev> CreateRenderDevForEditing(__DVXDC* dc, bool interruptible);
    /// How the host's screen shows colours, as the host tells; cleared when it does not.
    PXRV_TE_PaletteDisplayData GetPalDispData() const override;
    RECT& GetRenderedRectCache() { return m_renderedRect; }
    void ClearRenderedRectCache();
    /// Whether the host asks to stop drawing. Never without a callback.
    bool UserInterruptedDisplay() const;
    bool CanTextEngineRender() const override;

    TXT_RESULT Render(UDIPort* port, FrameID frame, const PLM_LENS* lens, const PLM_CONTAINER* container,
                      const QmkTxt::PortRenderOptions& options = {}) override;
    TXT_RESULT RenderToUdiPort(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                               const QmkTxt::PortRenderOptions& options = {}) override;
    TXT_RESULT RenderAsMask(UDIPort* port, FrameID frame, const DISPATTRIB* attributes, const CLR_COLORSPEC* mask,
                            const QmkTxt::PortRenderOptions& options = {}) override;
    TXT_RESULT RenderInBlack(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                             const QmkTxt::PortRenderOptions& options = {}) override;
    TXT_RESULT RenderInBlack(UDIPort* port, FrameID frame, const PLM_LENS* lens, const PLM_CONTAINER* container,
                             const QmkTxt::PortRenderOptions& options = {}) override;
    /// What all the renders into a port share.
    TXT_RESULT RenderOnPort(const PortRender& render, const QmkTxt::PortRenderOptions& options);
    /// Draws the visible content of one frame, or of some of its lines, on any device.
    TXT_RESULT RenderFrameDisplayContent(const std::shared_ptr<QmkTxt::IRenderDev>& device,
                                         const DisplayRequest& request);
    /// Draws the lines frame by frame, each frame only when the host shows it. -1 ends are the text's valid lines.
    TXT_RESULT RenderTextLines(const std::shared_ptr<QmkTxt::IRenderDev>& device, QmkTxt::LineRange lines,
                               bool partial, bool borderPoints);
    /// The same on an editing device of the device context; nothing without one.
    TXT_RESULT RenderTextLines(__DVXDC* dc, QmkTxt::LineRange lines, bool interruptible, bool partial,
                               bool borderPoints);
    /// What the raster path of an editing device draws into.
    std::shared_ptr<UDI_RIP_PORT_PARAM> CreateRipParameters(__DVXDC* dc, int32_t width, int32_t height,
                                                            const RECT& mapping, RIMAGE* workingImage,
                                                            bool transparency);
    /// Asks the host for the drawing port of the device context. 1 when it gave one.
    int GetUdiForEditingText(__DVXDC* dc, UDIPort** port, std::shared_ptr<UDI_RIP_PORT_PARAM> raster);

    TXT_RESULT RenderForEditing(__DVXDC* dc, FrameID frame, bool interruptible, std::optional<int32_t> firstLine,
                                std::optional<int32_t> lastLine, bool fillEmptyFrame) override;
    TXT_RESULT RenderInBlack(__DVXDC* dc, FrameID frame) override;
    int RenderGlyphClusterNodes(__DVXDC* dc, FrameID frame, bool selectAll, bool createMarkers) override;
    TXT_RESULT RenderForEditing(__DVXDC* dc, int32_t frame, const EditingRender& render);
    void HideFrameBorders() override;
    /// The background record that erasing draws through.
    LazyBkGrndDC& GetBackgroundDC() { return m_background; }
    int RenderFrameBorders(__DVXDC* dc, FrameID frame, bool stretching, const STRETCHINFO* stretch,
                           bool borderPoints) override;

    /// Shows on the device context whether the text now overflows its frames, when that has changed: the borders of
    /// its frames tell, and once all fits again the text is drawn anew.
    void CheckFrameOverflowRendering(__DVXDC* dc);
    /// The text did not fit into its frames when that was last checked, and its frames show it.
    bool IsOverflowShown() const { return m_overflowShown; }

    bool GetOutlines(QmkCrv::Polycurve& outline, TXT_CharColors** colours, TXT_CharOrigins** origins, bool transformed,
                     FrameID frame, int32_t** graphicStarts) override;
    /// Of lines of one frame, from the first to the last, or of the frame's first valid lines when the first is
    /// negative. False only for lines that are not there; a render that draws nothing leaves the outputs null.
    bool GetOutlines(QmkCrv::Polycurve& outline, TXT_CharColors** colours, TXT_CharOrigins** origins,
                     const OutlineRequest& request, int32_t** graphicStarts);
    std::vector<QmkTxt::CharOutlineInfo> GetOutlineInfo(bool transformed, bool selectedOnly,
                                                        const QmkTxt::LineRange& lines) override;

    // ---- edit/: beginning and ending an edit

    /// False when the edit cannot begin, or the text is already edited in another mode. A null frame is the first.
    bool BeginEdit(EditMode mode, FrameID frame, __DVXDC* dc, bool keepCaret) override;
    bool BeginEdit(EditMode mode, __DVXDC* dc, bool keepCaret) override;
    /// `dc` and `redrawArea` may be null. `finishWord` has type and spell assist look at the word at the caret.
    void EndEdit(__DVXDC* dc, RECT* redrawArea, bool finishWord) override;
    bool GetWireFrameMode() const override;
    void SetWireFrameMode(bool wireFrame) override;
    /// Puts the attributes that the mode shows the text in into force, or out of it.
    void OverrideAttributesForEditing(EditMode mode);

    // ---- edit/: typing, deleting and paragraph breaks

    TXT_RESULT InsertChar(CGlbChar ch, __DVXDC* dc, const TXT_Attributes* attributes, bool special, CGlbLang language,
                          bool keepAttributes, bool languageSwitch) override;
    /// `dc` may be null, and then nothing is drawn.
    TXT_RESULT InsertChar(InsertCharType type, CGlbChar ch, __DVXDC* dc, const InsertCharOptions& options);
    TXT_RESULT DeleteChars(__DVXDC* dc, DELETIONTYPE type) override;
    /// Enter: `continueList` lets a new paragraph after the end of a list item be an item too.
    TXT_RESULT BreakParagraphAtCaret(__DVXDC* dc, bool continueList) override;
    /// `asItStands` keeps line breaks at the split and empty list items as they are, unlike the Enter key.
    TXT_RESULT BreakParagraphAtCaretEx(__DVXDC* dc, bool asItStands, bool continueList);
    /// Lays the text out again from the line where an edit happened, and draws what changed when `dc` is given. Without
    /// `formatNow` the lines are only marked.
    TXT_RESULT ReformatAfterEdit(__DVXDC* dc, const PARAGRAPH& paragraph, int32_t line, const WPartialBackup& backup,
                                 bool linesChanged, const EditBounds& bounds, bool formatNow = true);

    // ---- edit/: characters edited by their nodes

    int SelectChar(__DVXDC* dc, RECT rect, EnableType how, int* isBullet, int* isSelected, int* isDropCap) override;
    int HitChar(RECT rect, int* isBullet, int* isSelected, int* isDropCap) override;
    int MarqueeSelectRect(__DVXDC* dc, RECT rect, EnableType how) override;
    int MarqueeSelectRgn(__DVXDC* dc, const POINT* points, int32_t count, EnableType how) override;
    /// Draws the nodes again.
    int DeselectChars(__DVXDC* dc, bool characters, bool bullets, bool dropCaps) override;
    int CountChars(bool selectedOnly, int32_t* printable, int32_t* others, int32_t* bullets,
                   int32_t* dropCaps) override;
    int StartMove(POINT start, POINT& mapped) override;
    int Move(__DVXDC* dc, POINT point, bool horizontalOnly, bool moved, TXT_KernInfo* kern,
             QmkCrv::Polycurve& outlines, TXT_CharColors** colours, TXT_CharOrigins** origins) override;
    int EndMove(__DVXDC* dc, bool commit) override;
    int IsSingleCharSelGraphic() const override;
    EmbeddedGraphic GetSingleCharSelEG_Data() const override;
    int IsSingleCharSelBullet() const override;

    /// The record of a drag of nodes exists while the text is edited by its nodes.
    void CreateNodeMoveRecord();
    void DestroyNodeMoveRecord();
    /// The marker of each node: a square of the host's marker size, centred on the origin, in the logical units of
    /// the device context.
    RECT FormatNodeMarker(__DVXDC* dc) const;
    /// Where a cluster's node lies in the document.
    POINT GetNodePoint(const WLine& line, const WGlyphCluster& cluster, POINT pen) const;
    /// Applies `how` to the nodes inside a rectangle, or inside a polygon when there is one.
    int MarqueeSelect(__DVXDC* dc, const RECT& rect, std::span<const POINT> polygon, EnableType how) override;
    /// Ends the drag in the text: false when some paragraph could not take it.
    bool ApplyNodeMove(int32_t editFrame, bool commit);

    // ---- edit/: the caret and the selection

    TXT_RESULT MoveCaret(__DVXDC* dc, MOVEMENTTYPE type) override;
    /// Always 1.
    int MoveCaret(__DVXDC* dc, int32_t paragraph, int32_t character) override;
    /// Moves `position`, not the selection. `affinity` may be null.
    TXT_RESULT MoveCaret(__DVXDC* dc, MOVEMENTTYPE type, CharIndex& position, bool* affinity, CaretStep step);
    /// To the character nearest the point of the frame; no point keeps the frame's start. Always 1.
    int MoveCaret(__DVXDC* dc, int32_t frame, const POINT* point);
    int MoveCaret(__DVXDC* dc, FrameID frame, const POINT* point) override;
    int MoveCaret(__DVXDC* dc, CharIndex index) override;
    /// The movable point; `character` may be null.
    void GetCaretPosition(int32_t* paragraph, int32_t* character) const override;
    /// Any output may be null. `formatIfNeeded` lays the text out until the caret has a line.
    void GetCaretPosition(FrameID* frame, int32_t* column, POINT* point, bool formatIfNeeded) override;
    /// Writes the caret's line, -1 when it has none, and answers the number of lines.
    int32_t GetCurrentLine(int32_t* line) const override;
    /// 0 for a line past the last valid one. Any output may be null.
    int GetLinePosition(int32_t line, POINT* origin, int32_t* ascent, int32_t* descent) const override;
    /// A caret that goes with the character before it is on that character's line.
    void CheckLineIndex(int32_t& line, int32_t paragraph, int32_t character) const;

    /// Extends by a keyboard unit, or selects a unit of a click.
    TXT_RESULT UpdateSelection(__DVXDC* dc, MOVEMENTTYPE type, bool singleStep) override;
    /// Extends to a point of the frame, or drags by a unit.
    int UpdateSelection(__DVXDC* dc, int32_t frame, POINT point, MOVEMENTTYPE type);
    int UpdateSelection(__DVXDC* dc, FrameID frame, POINT point, MOVEMENTTYPE type) override;
    /// Moves the movable point. Always 1.
    int UpdateSelection(__DVXDC* dc, CharIndex index);
    int UpdateSelection(__DVXDC* dc, int32_t paragraph, int32_t character) override;
    /// Drags by word or paragraph; 0 for other units and where the point hits nothing.
    int DragSelect(__DVXDC* dc, int32_t frame, POINT point, MOVEMENTTYPE type) override;
    void Select(__DVXDC* dc, const CharRange& range) override;
    TXT_RESULT ClearSelection(__DVXDC* dc, bool toStart) override;
    /// Pushes the selection and the pending insert attributes, or pops them back. 0 when there is nothing to pop, and
    /// outside the text tool and uniform editing.
    int SaveOrRestoreSelection(bool save, __DVXDC* dc) override;
    void DiscardInsertAttributes();
    /// Takes every character-node marker away from the view that shows them.
    void ClearCharacterNodes() override;
    /// The node markers of the characters being edited, made when first asked for.
    CharacterNodes& GetCharacterNodes();

    /// Any output may be null.
    void GetSelectionRange(int32_t* startParagraph, int32_t* startChar, int32_t* endParagraph,
                           int32_t* endChar) const override;
    CharRange GetSelectionRange() const override;
    /// From the start to the end of the last paragraph.
    CharRange GetTextRange() const override;
    /// The selected characters, where the selection itself is a pair of caret positions.
    CharRange GetInclusiveSelection() const;
    /// 1 when at least one character is selected.
    int GetInclusiveSelection(CharRange& range) const override;
    int AreCharactersSelected() const override;

    /// The hit test. `side`, when given, learns whether the point lies on the trailing side of the character.
    int GetClosestParaAndChar(int32_t frame, POINT point, int32_t& paragraph, int32_t& character, bool exact,
                              bool* side) const;
    /// `inner` leaves the selection's ends out.
    int IsPointOverSelection(int32_t frame, POINT point, bool inner) const;
    int IsPointOverSelection(FrameID frame, POINT point, bool inner) const override;

    void BeginDragAndDrop(__DVXDC* dc) override;
    /// `effect` is the host's drop effect: 2 moves the selection, anything else copies it.
    TXT_RESULT EndDragAndDrop(__DVXDC* dc, uint32_t effect) override;
    void BeginPasteOperation(__DVXDC* dc);
    void EndPasteOperation();
    /// Bit 0 of the value: the keyboard was changed by the user since the insert attributes were set.
    void SetKeyboardChange(int value) override;
    /// Of the column's left edge in the frame.
    int32_t GetColumnOrigin(FrameID frame, int32_t column) const override;
    /// Switches the keyboard to the language at the selection, where the text asks for that.
    int UpdateInputLanguageOnSelChange();

    // ---- edit/: where the caret is drawn

    /// The caret's outline at a position, in document coordinates, around `origin`.
    bool GetCaretCurve(int32_t frame, int32_t paragraph, int32_t character, QmkTxt::IRenderDev& device,
                       std::vector<POINT>& points, std::vector<QmkCrv::NodeType>& types, POINT& origin);
    /// At the character nearest a point in document coordinates; false where the point hits nothing.
    bool GetCaretCurve(int32_t frame, const POINT& point, QmkTxt::IRenderDev& device, std::vector<POINT>& points,
                       std::vector<QmkCrv::NodeType>& types, POINT& origin);
    bool GetCaretCurve(FrameID frame, const POINT& point, QmkTxt::IRenderDev& device, std::vector<POINT>& points,
                       std::vector<QmkCrv::NodeType>& types, POINT& origin) override;
    int IsCaretVisible(__DVXDC* dc) override;
    int IsCharacterVisible(__DVXDC* dc, const CharIndex& index);
    int NeedsToPan(__DVXDC* dc) override;
    /// Puts the input method's composition window at the caret, in a font that matches it.
    int SetIMECompositionWindowPos(__DVXDC* dc) override;
    /// Tells the text which device context the editing event in progress draws on; `beginning` false ends it.
    void UpdateDvxDCForTextEditingEvent(__DVXDC* dc, bool beginning) override;
    /// Redraws the lines whose highlight differs between the two ranges.
    void UpdateSelectionHilighting(__DVXDC* dc, CharRange& oldRange, CharRange& newRange) override;
    void UpdateFieldSelectionHilighting(const CharIndex& oldIndex, const CharIndex& newIndex);

    // ---- edit/: updating the screen

    /// Of the lines and paragraphs before an edit, so that the area they covered can be erased afterwards. Empty only
    /// when memory runs out.
    std::unique_ptr<WPartialBackup> BackupData(BackupType type, BackupScope scope = BackupScope::ErasedFrames);
    /// Erases the area of a laid-out line and draws it again. `dc` may be null, for the bookkeeping alone. A bound of
    /// kNoBound is not given.
    void EraseAndRenderLine(__DVXDC* dc, int32_t line, const WPartialBackup& backup, bool draw, int32_t yTop,
                            int32_t yBottom, bool clearToColumnEnd);
    /// The one line of a frame whose text is fitted to a path. The old paragraph and line may be null.
    void EraseAndRenderFittedLine(__DVXDC* dc, int32_t frame, const _IParagraphBackup* oldParagraph,
                                  const _IFormattedLineBackup* oldLine);
    /// ClearColumn for the frame and column of the line, from that line, when the frame is shown.
    void ClearCurrentColumn(__DVXDC* dc, const WPartialBackup& backup, int32_t line, bool checkVJustify,
                            bool updateAutoHeight, int32_t bottom);
    /// Erases all after `lastLine`: the rest of its column, the later columns of its frame and all later frames.
    void ClearRemainingColumns(__DVXDC* dc, const WPartialBackup& backup, bool checkVJustify, int32_t lastLine,
                               bool updateAutoHeight, int32_t bottom, bool drawBorders);
    /// Draws the borders of the frames that the selection has visited.
    TXT_RESULT UpdateFrame(__DVXDC* dc) override;
    /// Asks the host; a rectangle counts as visible without an answer.
    bool IsRectVisibleInApp(const RECT& rect, const FRAMEDATA& frame) const;
    /// Erases a rectangle of the frame on the device context. Nothing happens without one.
    void DisplayBackgroundRect(__DVXDC* dc, const RECT& rect, const WFrame& frame, bool keepAxis, int32_t skewNum,
                               int32_t skewDen);
    /// Erases a column of a frame from below `fromLine`, or whole for -1, down to its bottom or to `bottom` when that
    /// is not -1.
    void ClearColumn(__DVXDC* dc, const WPartialBackup& backup, int32_t frame, int32_t column, int32_t fromLine,
                     bool checkVJustify, bool updateAutoHeight, int32_t bottom);
    /// Draws every laid-out line again.
    TXT_RESULT EraseAndRenderScreenLines(__DVXDC* dc) override;
    /// Shows the nodes of a frame's characters in character-node editing; -1 is the frame being edited.
    int RenderGlyphClusterNodes(__DVXDC* dc, int32_t frame, bool selectAll, bool createMarkers);

    /// The lines to draw again after a change of the frames: those of the selection while the text is edited.
    TXT_RESULT GetLinesToRender(QmkTxt::FrameRange frames, QmkTxt::LineRange& lines);
    TXT_RESULT EraseAndRenderChangedScreenLines(__DVXDC* dc, bool all) override;
    /// The device context of the editing event being handled, or null.
    __DVXDC* GetTextEditingEventDvxDC() const;

    // ---- edit/: finding and changing

    /// One step of kerning at the caret, or over the selection, up or down.
    TXT_RESULT AdjustUserKern(bool increase, __DVXDC* dc);
    void ChangeSpacing(int32_t frame, SPACINGTYPE type, double factor) override;
    void ChangeSpacing(FrameID frame, SPACINGTYPE type, double factor) override;
    void ChangeKerningandLeading(FrameID frame, SPACINGTYPE type, double factor) override;
    void ChangeKerningandLeading(int32_t frame, SPACINGTYPE type, double factor);

    bool Find(__DVXDC* dc, const CGlbChar* text, const TXT_FindOptions& options) override;
    CharRange Find(const TXT_Attributes* attributes, const CGlbChar* text, bool matchCase, CharIndex start) override;
    bool FindParagraphWithStyle(__DVXDC* dc, const WStyle* style, bool fromStart) override;
    bool Replace(__DVXDC* dc, const CGlbChar* text, bool keepCase, CGlbLang language) override;
    bool Replace(const CGlbChar* text, bool keepStyle) override;
    bool DeleteCharacters(const CharRange& range) override;

    bool SetTextCase(TEXTCASE mode) override;
    bool SetTextCase(TEXTCASE mode, FrameID from, FrameID to) override;
    bool SetTextCase(TEXTCASE mode, const FrameScope& frames);
    /// False when the last size met had to be limited, or there was none.
    bool ChangeCharsSize(double factor, const FrameScope& frames);
    bool ChangeFontSize(CHARFONTDATA* data, FrameID from, FrameID to) override;

    // ---- language/

    bool IsRTLControlsEnabled() const override;
    /// To be called once a paragraph's right-to-left setting has changed, or paragraphs have joined or left the text:
    /// until then IsRTLControlsEnabled answers for the paragraphs as it did last.
    void ForgetParagraphDirections() { m_directionChanges.fetch_add(1, std::memory_order_acq_rel); }
    CGlbLang DetermineDefaultLang() const override;
    bool SetLanguageOfInsertAttributes(CGlbLang language) override;
    /// Answers whether type assist was on.
    bool EnableTypeAssist(bool enable) override;
    /// Corrects the last word of every paragraph, as after a paste.
    bool DoTypeAssist(int unused, TypeAssistMode mode);
    /// The character under the point becomes the one that spell assist offers its menu for; the selection stays.
    /// Answers the hit test.
    int SetSpellAssistPosition(FrameID frame, const POINT* point);
    /// The caret position plus the offset, kept inside the caret's paragraph.
    void SetSpellAssistPosition(int32_t offset);

    // Spell assist of this text.

    /// Not off, or off only while suspended.
    bool SpellAssistActive() const;
    /// A resume does not switch on what the settings switched off.
    void SuspendSpellAssist(bool suspend) override;
    TYPEASSIST_CONTEXT* GetTypeAssistContext() const override;
    /// Whether any character is ignored or marked.
    bool HasSpellAssistMarkup() const override;
    /// 0 for a negative position or paragraph index; otherwise the paragraph's ApplyTypeAssist with this text's undo.
    int32_t DoTypeAssist(PARAGRAPH& paragraph, int32_t position, int32_t paragraphIndex, bool force, bool* changed,
                         TypeAssistMode mode);
    /// One step of checking while the host idles. False when nothing is left to check.
    bool DoSpellAssistOnIdle(__DVXDC* dc, bool recheckAll) override;
    /// Draws the frame for editing, unless spell assist is suspended.
    TXT_RESULT RenderSpellAssistMarkup(__DVXDC* dc, const FrameID& frame, int flags) override;
    SA_CHAR_FLAG_TYPE GetSpellAssistFlagType() const;

    // The spell-assist menu, about the character at the spell-assist position.

    SA_MENU_TYPE GetSpellAssistMenuType() const override;
    /// Sets the position as SetSpellAssistPosition(offset) does first.
    SA_MENU_TYPE GetRMBSpellAssistMenuType(int32_t offset);
    /// The alternatives back to back, each 0-terminated; they live until the next question.
    bool GetSpellAssistAlternates(const CGlbChar** list, int32_t* count, int32_t* maxLength) override;
    std::vector<BvnPlatform::BvnStringT> GetSpellAssistAlternates() override;
    /// The alternative that menu command `id` stands for, counted from `firstId`; null when there is none.
    const CGlbChar* RMBGetSpellAssistAlternateSpelling(uint32_t firstId, uint32_t id) const override;
    /// Puts the alternatives on top of the host's menu, the first with identifier `firstId`; one greyed item when
    /// there are none. 0 when none could be asked for.
    int RMBAddSpellAssistAlternatesToMenu(HMENU menu, uint32_t firstId) override;
    /// Lists no dictionary; always 1.
    int RMBAddSpellAssistPDictionariesToMenu(HMENU menu, uint32_t position, uint32_t firstId, bool show) override;
    /// No personal dictionary is ever listed.
    std::vector<BvnPlatform::BvnStringT> GetSpellAssistPDictionariesItems() const override;
    /// True when there is a speller session.
    bool DoSpellAssistGetPDictionaryNames(std::vector<BvnPlatform::BvnStringT>& names, std::vector<uint8_t>& flags);
    bool DoSpellAssistReplace(__DVXDC* dc, const CGlbChar* replacement) override;
    /// Ignores the word everywhere, or with `ignore` false marks it again.
    bool DoSpellAssistIgnore(__DVXDC* dc, bool ignore) override;
    bool DoSpellAssistAddWordToPDictionary(__DVXDC* dc, uint32_t unused) override;
    /// Deletes the repeated word with the spaces before it.
    bool DoSpellAssistDelete() override;
    bool DoSpellAssistAddTypeAssistRule(const CGlbChar* replacement);

    // OpenType suggestions.

    /// Whether the text offers other forms of selected characters now.
    bool CanShowOpenTypeFeatureSuggestions() const override;
    bool HitTestDropDownArrow(__DVXDC* dc, const POINT& point) override;
    /// Also hands back the run of the prompt that was hit, its characters and its arrow.
    bool HitTestDropDownArrow(__DVXDC* dc, const POINT& point, std::shared_ptr<WGlyphRun>& run,
                              QmkTxt::CharRange& range, RECT* rect);
    /// True when the keyboard already writes the language, or was switched to it.
    bool ChangeInputLanguage(CGlbLang language);
    /// The language of the active keyboard layout, left as it is when the layout cannot be told; a fallback of no
    /// language becomes the keyboard language that the text keeps.
    void KeyboardLayoutHelper(CGlbLang& layoutLanguage, CGlbLang& fallback) const;
    /// Where nothing is typed yet, whether the East-Asian input method is open.
    bool IsFarEastChar(int32_t paragraph, int32_t character) const;

    void EnableRTLText(int32_t paragraph);
    bool IsRTLEnabled(int32_t paragraph) const;
    static bool IsRTLEnabled(const PARAGRAPH& paragraph);
    bool HasRTLCharInfo(int32_t paragraph, int32_t character) const;
    /// The direction of the caret's paragraph, where it may have one.
    bool IsParaRTL() const;
    bool IsSelNext() const;
    bool IsFrameRTL(bool* rightToLeftEnabled = nullptr) const override;
    /// The caret position between two characters shown in different directions.
    bool IsAmbiguous(int32_t paragraph, int32_t position) const;
    /// Each stretch of text before a token, with that token's index, then what follows the last token with -1. A
    /// stretch that holds nothing has an invalid range.
    void Tokenize(const CharRange& range, const std::vector<std::u16string>& tokens,
                  std::vector<QmkTxt::TokenPos>& out) const override;

    // ---- clipboard/

    /// Fills in the host's graphics-engine functions, when the host has them to give; the record is left as it is
    /// otherwise.
    void GetPLMCallbackFunctions(PLM_CALLBACK_DATA* callbacks) const;
    /// The attributes of an imported paragraph, over `base`, keeping as much of the source's formatting as the options
    /// say. `portContext` is handed to the host when it converts a fill. Always 1.
    int ConvertPLMAttributesToTXTAttributes(TXT_Attributes* out, const PLM_TXT_Attributes* in, void* portContext,
                                            WTXTImpFormatData& options, const TXT_Attributes& base);
    /// An imported character style, in the same way. A graphic that cannot be read is left out. Always 1.
    int ConvertPLMCharInfoToCharInfo(CHARINFO* out, const PLM_TXT_CharInfo* in, void* portContext,
                                     WTXTImpFormatData& options, const TXT_Attributes& base);
    /// A handle over an imported fill, through the host where only it can convert the fill; an empty handle for none.
    std::shared_ptr<WFillHandle> ImportFillResource(const PLM_FILL* fill, void* portContext);

    // ---- persist/

    void GetStreamData(TXT_StreamData& data) const override;
    void SetStreamData(const TXT_StreamData& data) override;

    int Save(void* context, TEXTIO_Writer writer, int* count, QmkTxt::PlaceholderTextFunction placeholder, int shapeFlag,
             const Styles::StyleSheet& sheet) override;
    int Save(AbstractFileStream& stream, int shapeFlag) override;
    /// The records of the 32-bit and the 16-bit form; each raises the stream's count by what it moved.
    int Save32(TextStreamWriter& out, QmkTxt::PlaceholderTextFunction placeholder, int shapeFlag,
               const Styles::StyleSheet& sheet);
    int Save16(TextStreamWriter& out);
    int ReadStreamInfo32(TextStreamReader& in, const QmkTxt::TextReadMetaData& meta, unsigned loaderOption,
                         const Styles::StyleSheet& sheet);
    int ReadStreamInfo16(TEXTINFO& info, TextStreamReader& in, unsigned loaderOption);

    /// The frame block. On reading, `fitted` and `fittedParameters` carry the text-wide fit of records before
    /// per-frame fitting, in both directions.
    int SaveFrames32(int streamVersion, TextStreamWriter& out, int shapeFlag, const Styles::StyleSheet& sheet);
    int ReadFrames32(int streamVersion, TextStreamReader& in, bool hasHeader, bool& fitted,
                     std::unique_ptr<FITTED_TEXT_PARAMETERS>& fittedParameters, const Styles::StyleSheet& sheet);
    /// What the frames of a loaded record brought, in frame order, for a remap with paint callbacks to bind.
    std::vector<LoadedFramePaint>& LoadedFramePaints() { return m_loadedFramePaints; }

    /// Asks the host for the text of the copy's placeholder fields.
    SavePlaceholderResult SavePlaceholderText(PARAGRAPH& copy, void* context,
                                              QmkTxt::PlaceholderTextFunction placeholder) const;

    int RemapAfterRead(void* context, const IBavinCmn_Doc* document, FontRemapCallback remapFont,
                       HandleRemapCallback remapFill, HandleRemapCallback remapOutline, int remapLegacyStyles) override;
    void OnLoadedAndRemapped(const WDocVersion& version) override;
    void OnLoadedAndRemappedInternal(int streamVersion);

    std::vector<std::shared_ptr<EmbeddedFontHandle>>
    GetEmbeddedFonts(uint32_t limit = kAnyEmbeddingPermission) const override;
    std::vector<std::shared_ptr<EmbeddedFontHandle>> GetEmbeddedFonts(FrameID frame, uint32_t limit) const override;

    // Loading the character-wise records of the oldest streams

    /// With the paragraph's style, which may be null.
    bool AppendNewParaForV1234FileIO(const Styles::Style* style) override;
    /// 1 when the character was taken or passed over, 0 when its style could not be stored.
    int LoadCharacter(CGlbChar character, int baseStyle, const TXT_Attributes* attributes, int insertFlag) override;
    /// 1 when done or when there is nothing to do.
    int ConvertFromQuill5Spacing() override;

    // What older versions cannot hold, made into what they can before a save

    int DoesContainColumnBreakCharacter() const override;
    /// Bit 0 when done, further bits when breaks were converted; 0 on failure.
    int ConvertColumnBreakInfo() override;
    int ConvertColumnBreakInfoInFrame(int32_t frameIndex, int& converted);
    int ConvertColumnBreakInfoforAllColumn(int32_t frameIndex, int& converted);
    int RemoveColumnBreakfromCurrentFrameColumn(int32_t frameIndex, int32_t columnIndex);
    int BreakLineatColumnBreakPositionInColumn(int32_t frameIndex, int32_t paragraph, int32_t character);
    int PadColumnBreakWithSoftReturn(int32_t columnIndex, int32_t frameIndex);
    int RemoveInvisibleColumnBreak();
    int DoesContainOptionalHyphen() const override;
    int ConvertOptionalHyphen() override;
    /// These lay the frame out first.
    bool CanSaveFirstLinePosToV8(FrameID frame) override;
    bool ConvertFirstLinePosSpacingForV8(FrameID frame) override;
    void ForceParaBreaksForV8Columns(WFrame& frame);
    void ConvertFirstParaSpacingInV8Columns(WFrame& frame);
    bool CanSaveParaBidiFormattingForV8(FrameID frame) override;
    int IOGetV9FrameBackgrounds(FrameID frame, std::vector<QmkTxt::CharOutlineInfo>& backgrounds) override;

private:
    /// What every text starts with.
    TextImp(TEXTINFO& info, BvnFOM::FOMStyleSheet* sheet);

    // core/
    TEXTINFO* m_info;
    BvnFOM::FOMStyleSheet* m_styleSheet;
    std::shared_ptr<SHAREDDATA> m_shared;
    std::unique_ptr<STREAMINFO> m_stream;
    std::shared_ptr<QmkTxt::WFormatter> m_formatter;
    FRAMEARRAY m_frames{*this};
    std::unique_ptr<QmkTxt::LEVELLISTARRAY> m_levelLists;
    std::unique_ptr<PARAGRAPHARRAY> m_paragraphs;
    std::unique_ptr<LINEARRAY> m_lines;
    bool m_initialized = true;
    bool m_rightToLeft = false;
    bool m_aggregateEdits = true;

    // format/
    bool m_overflows = false;
    QmkTxt::FormatPassMemo* m_passMemo = nullptr;
    /// Kept by the thread that formats the text, like its lines.
    std::shared_ptr<const QmkTxt::UnplacedLine> m_unplacedLine;
    /// A lazy pass that was to clear the columns after the text gave way to a key press first.
    bool m_owedClear = false;
    /// A lazy pass was interrupted before it erased what lies below the last line.
    bool m_clearOwed = false;

    // render/
    RECT m_renderedRect;
    bool m_overflowShown = false;
    LazyBkGrndDC m_background;

    // persist/
    std::vector<LoadedFramePaint> m_loadedFramePaints;

    // language/
    /// Whether a paragraph is right-to-left enabled, looked for once between changes: the caret asks at every key.
    bool AnyParagraphRTLEnabled() const;
    std::atomic<uint64_t> m_directionChanges{0};
    /// The last answer in the lowest bit, and above it the count of changes it holds for, plus one; 0 for none yet.
    mutable std::atomic<uint64_t> m_paragraphDirections{0};

    // edit/

    /// `frameIndex` -1 is none.
    bool BeginEdit(EditMode mode, int32_t frameIndex, __DVXDC* dc, bool keepCaret);
    /// Deletes the selected characters and joins what is left of their paragraphs, and leaves a caret at the start.
    /// Answers the line from which to lay out again, -1 when none is known, or kJoinRefused when the joined paragraph
    /// would hold too many characters, and then nothing changes.
    int32_t DeleteSelection();
    static constexpr int32_t kJoinRefused = -2;

    std::unique_ptr<CharacterNodes> m_characterNodes;
    std::unique_ptr<NodeMoveRecord> m_nodeMove;

    // The facets come last, so that they go first, while the text is still whole.
    std::unique_ptr<ClipBoardImp> m_clipBoard;
    std::unique_ptr<FieldImp> m_field;
    std::unique_ptr<ImportImp> m_import;
    std::unique_ptr<FitToPathImp> m_fitToPath;
    std::unique_ptr<RasterImp> m_raster;
    std::unique_ptr<UndoImp> m_undo;
};
