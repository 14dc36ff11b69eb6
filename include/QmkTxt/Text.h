#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>
#include <QmkCrv/Polycurve.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/CharOutlineInfo.h>
#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/EditMode.h>
#include <QmkTxt/EditingUnits.h>
#include <QmkTxt/FormatterID.h>
#include <QmkTxt/Frame.h>
#include <QmkTxt/InitData.h>
#include <QmkTxt/KernInfo.h>
#include <QmkTxt/NodeEditing.h>
#include <QmkTxt/Ranges.h>
#include <QmkTxt/Results.h>
#include <QmkTxt/SpellAssistMenu.h>
#include <QmkTxt/TextGeometry.h>
#include <QmkTxt/StyleCallbacks.h>
#include <QmkTxt/TextCallbacks.h>
#include <QmkTxt/TextQueries.h>
#include <QmkUtl/DocVersion.h>
#include <Styles/Style.h>
#include <Windows/Menu.h>

class AbstractFileStream;
class ClipBoardAPI;
class CLR_COLORSPEC;
class EmbeddedFontHandle;
class EmbeddedGraphic;
class FieldAPI;
class IFitToPath;
class ImportAPI;
class RasterAPI;
class SPELLASSIST_CONTEXT;
class TXT_Attributes;
class TXT_FarEastRules;
class UndoAPI;
class WStyle;
struct TXT_StreamData;
struct TYPEASSIST_CONTEXT;
struct TXT_CharColors;
struct TXT_CharOrigins;
struct DISPATTRIB;
struct PLM_CONTAINER;
struct PLM_LENS;
struct PXRV_TE_PaletteDisplayData;
struct UDIPort;
struct __DVXDC;

namespace ColorSystem {
struct ColorContext;
}

namespace QmkTxt {
class IRenderDev;
}

/// The piece that one call of BreakApart takes from the end of a text.
enum class TXT_BreakApartLevel : int32_t
{
    None = 0, ///< The text cannot be broken apart further.
    LastChar = 1, ///< Of a text that holds one word of two or more characters.
    LastWord = 2,
    LastLine = 3,
    Bullet = 4, ///< Of the only paragraph.
    LastParagraph = 5,
    LastColumn = 6, ///< The last that holds lines.
};

namespace QmkTxt {

class ICharacter;
class IFormattedLine;
class IFormattedLineContainer;
class IFormatter;
class IParagraph;

/// Gives a field's text, zero-terminated, the text that stands for it in a saved document.
using PlaceholderTextFunction = std::vector<CGlbChar> (*)(void* context, const std::vector<CGlbChar>& text);

/// How a frame is drawn into a drawing port.
struct PortRenderOptions
{
    /// Write the frame's logical text stream into the port first.
    bool logical = false;
    /// The host is asked between items whether to stop.
    bool interruptible = false;
    bool wireframe = false;
    /// In place of the frame's bounding box.
    std::optional<RECT> frameBox;
};

/// What a text is made of. References hold until the text is next changed, and indexes are not checked.
class QMKTXT_API IText : public IDuplicationSource
{
public:
    virtual bool IsArtisticText() const = 0;
    virtual const IFormatter& Formatter() const = 0;

    virtual int32_t NumFrames() const = 0;
    virtual const IFrameContainer& Frames() const = 0;
    virtual const IFrame& Frame(int32_t index) const = 0;
    /// Null only when the text has no frames.
    virtual const IFrame* FrameFromID(FrameID id) const = 0;

    virtual int32_t NumParagraphs() const = 0;
    virtual const IParagraph& Paragraph(int32_t index) const = 0;
    /// Of one paragraph; of all for a negative index; -1 for an index past the last.
    virtual int32_t NumCharacters(int32_t paragraph = kNoIndex) const = 0;
    /// Throws std::runtime_error when there is no such character.
    virtual const ICharacter& Character(CharIndex index) const = 0;

    /// The lines whose layout is up to date.
    virtual int32_t NumLines() const = 0;
    virtual const IFormattedLineContainer& Lines() const = 0;
    virtual const IFormattedLine& Line(int32_t index) const = 0;
};

/// An artistic or a paragraph text. The host makes one with CreateTEXT and deletes it before it shuts its state down.
///
/// Lengths are in 254000ths of an inch, and y points up. A text has no locks: one thread works on it at a time.
class QMKTXT_API Text : public IText
{
public:
    using CharacterVisitor = std::function<bool(const ICharacter& character, CharIndex index)>;

    // The engine's state for one host. States may be alive side by side, and each is shut down once.

    /// Null when something could not be started, and then nothing is left running.
    static TEXTINFO* Initialize(TEXTINITDATA* data);
    /// Takes new start-up data. The style list in use stays.
    static void ReInitialize(TEXTINFO* info, const TEXTINITDATA* data);
    static void Shutdown(TEXTINFO* info);
    static WStyleList* GetStyleList(TEXTINFO* info);
    static TXT_FarEastRules* GetFarEastSupport(TEXTINFO* info);
    static SPELLASSIST_CONTEXT* GetSpellAssistContext(TEXTINFO* info);
    /// Spell assist is on, or off only while a text suspends it.
    static bool SpellAssistActive(TEXTINFO* info);
    /// Whether marks show in every frame, not only in the one being edited. False while spell assist is off.
    static bool IsSpellAssistMarkupInAllFrames(TEXTINFO* info);

    // The text as a whole

    virtual bool SuccessfullyInitialized() const = 0;
    /// May be null.
    virtual const IBavinCmn_Doc* GetDocument() const = 0;
    /// May be null.
    virtual BvnFOM::FOMStyleSheet* GetStyleSheet() const = 0;
    /// The document's, or else the active one.
    virtual ColorSystem::ColorContext GetColorContext() const = 0;
    virtual int FarEastSupportEnabled() const = 0;
    virtual bool IsVerticalText() const = 0;
    /// Whether the text, the keyboard or the window calls for the controls of right-to-left writing.
    virtual bool IsRTLControlsEnabled() const = 0;
    /// Whether a paragraph (the last, for an index past it) has a bullet; for a negative index, whether any has.
    virtual bool HasBullets(int32_t paragraph = kNoIndex) const = 0;
    /// Whether a font was replaced by another on loading. Once true it stays so.
    virtual int HasNonTrivialFontMapping() = 0;

    /// The record's fills are the text's own, and must not be changed.
    virtual void GetStreamData(TXT_StreamData& data) const = 0;
    virtual void SetStreamData(const TXT_StreamData& data) = 0;

    /// Whether the text has changed since the writing tools last saw it.
    virtual int IsWTTextDirty() const = 0;
    virtual void SetWTTextClean() = 0;
    virtual void SetTextAttributesStale(bool stale) = 0;
    /// Whether consecutive typing is undone as one edit.
    virtual bool GetTextEditAggregation() const = 0;
    virtual void SetTextEditAggregation(bool aggregate) = 0;

    /// Tidies the paragraphs' character styles, and fills fields that show nothing.
    virtual void Cleanup() = 0;
    /// Removes from the characters what their paragraph says anyway.
    virtual void SimplifyCharacterStyles() = 0;
    /// To be called after the host has changed stylesets of the text directly.
    virtual void UpdateStyleCache() = 0;
    /// Exchanges paragraphs and lists with another text and, unless `keepRecords`, its options and selection too.
    virtual void SwapTextContents(Text& other, bool keepRecords) = 0;

    // Frames

    /// Each is FrameID::Null when there is no such frame.
    FrameID GetFrameID(int32_t index) const { return Frames().GetID(index); }
    FrameID GetFirstFrameID() const { return Frames().GetFirstID(); }
    FrameID GetLastFrameID() const { return Frames().GetLastID(); }
    FrameID GetNextFrameID(FrameID id) const { return Frames().GetNextID(id); }
    FrameID GetPrevFrameID(FrameID id) const { return Frames().GetPrevID(id); }
    virtual void SetFrameID(int32_t index, FrameID id) = 0;

    /// Inserts a copy of the record before or after a frame; at the end for FrameID::Null.
    virtual void InsertFrame(const FRAMEDATA& data, FrameID id, bool after) = 0;
    virtual void DeleteFrame(FrameID id) = 0;
    /// Leaves out the path that the text may be fitted to. False when the text has no frames.
    virtual bool GetFrameData(FrameID id, FRAMEDATA& data) const = 0;
    /// The frame keeps its path. False when the text has no frames.
    virtual bool SetFrameData(FrameID id, const FRAMEDATA& data, const SetFrameOptions& options = {}) = 0;
    virtual bool FrameBackgroundHasFill() const = 0;
    virtual void SetFrameFountainFillLogicalBox(FrameID id, const std::optional<RECT>& box) = 0;

    // Positions and ranges

    /// Moves the index to the nearest character, and tells whether it was one already. With `onePast` the position at
    /// the end of a paragraph counts as one; with `negativeIsEnd` a negative part means the last. An empty paragraph
    /// without `onePast` gives character -1, and a text without paragraphs an invalid index.
    virtual bool ValidateCharIndex(CharIndex& index, bool onePast, bool negativeIsEnd) const = 0;
    /// Both ends on characters, and in order. A negative end is the end of the text.
    virtual CharRange ValidateCharRange(const CharRange& range) const = 0;
    /// Steps across paragraphs. Leaving the text makes the index invalid.
    virtual void IncrementCharIndex(CharIndex& index, bool skipEmptyParagraphs) const = 0;
    virtual void DecrementCharIndex(CharIndex& index, bool skipEmptyParagraphs) const = 0;

    // Reading the characters

    /// These three leave out bullets, symbols, fields and graphics, so their positions are no character indexes.
    /// Copies end in a null character, which is not counted.
    ///
    /// With NEWPARAG between paragraphs. The caller frees the copy with delete[].
    virtual int32_t GetText(CGlbChar*& text) const = 0;
    /// The caller frees the copy with free. -1 and null when there is no such paragraph, or no memory.
    virtual int32_t GetParagraphText(CGlbChar*& text, int32_t paragraph) const = 0;
    virtual std::optional<CGlbChar> GetGlbChar(int32_t paragraph, int32_t position) const = 0;

    /// Part of one paragraph, without bullets and graphics. Every buffer but an empty one gets a terminator.
    virtual TXT_CopyResult GetTextSegment(std::span<CGlbChar> buffer, const TXT_SegmentRequest& request) const = 0;
    /// A unit from each paragraph of the selection or, outside editing, of the text.
    virtual TXT_CopyResult GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleRequest& request) = 0;
    /// The start of the selection or of the text, or of what a frame shows. Answers the number written.
    virtual int32_t GetTextSample(std::span<CGlbChar> buffer, const TXT_SampleOptions& options) = 0;
    virtual int32_t GetTextSample(std::span<CGlbChar> buffer, FrameID frame, const TXT_SampleOptions& options) = 0;

    /// With the spaces that follow it or, when trimmed, as spell checking sees it. Nothing when there is none.
    virtual std::optional<SimpleCharRange> GetThisWord(CharIndex position, bool trim) const = 0;
    /// Its `last` is the index after the sentence and its trailing spaces.
    virtual SimpleCharRange GetThisSentence(CharIndex position) const = 0;
    /// Moves the position to the start of its unit. Fails, with (0, 0), for an unknown unit or paragraph.
    virtual TXT_RESULT GetRangeStart(CharIndex& position, TEXT_RANGE unit) const = 0;
    /// Of a column, or of the whole frame for -1. Nothing when there is no such frame or column, or it has no lines.
    virtual std::optional<FrameContent> GetFirstAndLastInFrame(FrameID frame, int32_t column) const = 0;

    // Walking and counting

    /// A visitor ends its walk with false, which is then the result. `rebuildPaint` is for one that changes stylesets.
    virtual bool ForEachParagraph(const std::function<bool(IParagraph&)>& visit, bool rebuildPaint) const = 0;
    virtual bool ForEachFrame(const std::function<bool(IFrame&)>& visit) = 0;
    /// Stops before the range's end, but not before it has visited one character.
    virtual bool ForEachCharacter(const CharRange& range, const CharacterVisitor& visit) const = 0;

    /// Reports the fonts in use, some more than once. False when the callback stopped it.
    virtual bool Enumerate(void* context, StyleFontCallback callback, FontEnumeration mode) const = 0;
    /// Offers the type sizes of the selection or the text, or of some frames, for changing.
    virtual bool Enumerate(void* context, TypeSizeCallback callback) = 0;
    virtual bool Enumerate(void* context, TypeSizeCallback callback, FrameID from, FrameID to) = 0;
    /// Multiplies them. False when the last one met had to be limited, or there was none.
    virtual bool ChangeCharsSize(double factor, FrameID from, FrameID to) = 0;

    /// Formats the text first. When that fails the record is cleared.
    virtual bool GatherStatistics(TXT_Statistics& statistics) = 0;
    virtual TXT_StatusInfo GatherStatusInfo(FrameID frame) = 0;
    /// Whether the layout has reached the last character. Also true when formatting was asked for and failed.
    virtual bool TextIsFullyContained(bool formatFirst) = 0;

    // Attributes and styles

    // Reading attributes. A value is in use in the answer only when it is the same throughout; these mark the
    // characters that they read.

    /// Of the characters from the start to the end, both included, with their paragraphs' values.
    virtual bool GetTextAttributes(TXT_Attributes& result, const CharRange& range) = 0;
    /// Of one character, without its paragraph's values.
    virtual bool GetTextAttributesAtChar(TXT_Attributes& result, CharIndex index) = 0;
    /// Of what a frame shows, with its own and the text's options; of the whole text for an unknown frame.
    virtual bool GetTextAttributes(FrameID frame, TXT_Attributes& result) = 0;
    /// Of the selection while the text is edited, else of the whole text. `markFresh` says that the host now knows
    /// the attributes at the caret. False when there is nothing to read.
    virtual bool GetTextAttributes(TXT_Attributes& result, bool markFresh) = 0;

    // Walking the formatting, paragraph by paragraph. Callbacks end a walk by answering 0.

    /// Each paragraph's style, then the attributes of each of its character styles in use; a 0 for these ends only
    /// that paragraph's. `cleanUp` tidies the character styles first. False when the style callback stopped.
    virtual bool Enumerate(void* context, StyleCallback onStyle, AttributesCallback onAttributes, bool cleanUp) = 0;
    /// The style of each paragraph of the selection or the text, or of what some frames show.
    virtual bool EnumerateStyles(StyleCallback callback, void* context) = 0;
    virtual bool EnumerateStyles(StyleCallback callback, void* context, FrameID from, FrameID to) = 0;
    /// The same, and after each style the attributes of the character styles of what is read.
    virtual bool EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes) = 0;
    virtual bool EnumerateAttributes(void* context, StyleCallback onStyle, AttributesCallback onAttributes,
                                     FrameID from, FrameID to) = 0;
    /// Takes changes for each paragraph and for each character style, and applies them. Either callback may be null.
    virtual bool EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle,
                                              ModifyAttributesCallback onModify) = 0;
    virtual bool EnumerateAndModifyAttributes(void* context, StyleAttributesCallback onStyle,
                                              ModifyAttributesCallback onModify, FrameID from, FrameID to) = 0;
    /// Every character, with the attributes wherever they or the direction change; none of the callbacks may be null.
    /// `withParagraph` shows all that a character has, its paragraph's values included.
    virtual bool EnumerateCharacters(void* context, ParagraphCallback onParagraph, AfterParagraphCallback onAfter,
                                     CharacterCallback onCharacter, AttributesCallback onAttributes,
                                     bool withParagraph) = 0;
    /// Offers the fills and outlines of the selection or the text, and takes the replacements. At a caret only what
    /// is typed next changes. False when the host stopped, or the selection is read outside text editing.
    virtual bool DoSpecialFillOutlFn(const TXT_PaintChange& change) = 0;
    /// The same over some frames, with their lines drawn again.
    virtual bool DoSpecialFillOutlFn(FrameID from, FrameID to, bool recordUndo, FillOutlineCallback onPaint,
                                     void* context, __DVXDC* dc) = 0;

    // Applying attributes

    /// Changes what the record uses, for the text of the frames. False when a paragraph could not take it.
    virtual bool SetTextAttributes(const TXT_Attributes& record, FrameID from, FrameID to) = 0;
    /// For the selection while the text is edited, else for the whole text. A caret's change goes to what is typed
    /// next. `switchInputLanguage` has the keyboard follow a language given to an empty paragraph.
    virtual bool SetTextAttributes(const TXT_Attributes& record, bool switchInputLanguage = true) = 0;
    /// Makes every paragraph run right to left or left to right, through the form above; its answer.
    virtual bool SetTextDirection(bool rightToLeft) = 0;
    /// For the characters of the range, both ends included, paragraph by paragraph. Nothing is recorded for undo.
    virtual bool SetTextAttributes(const TXT_Attributes& record, const CharRange& range) = 0;

    /// Whether a paragraph or a character depends on one of the styles. Frames are not asked.
    virtual bool HasStyleDependency(Styles::StyleSpan styles) const = 0;
    /// Whether a paragraph or a character has any style applied.
    virtual bool HasStyleParentalDependency() const = 0;
    /// To be called after the styles were edited. True when the text depends on one, and so must be laid out again.
    virtual bool UpdateStyles(Styles::StyleSpan styles) = 0;
    /// The same for the fills and outline of one frame. False also when there is no such frame.
    virtual bool UpdateFrameStyles(Styles::StyleSpan styles, FrameID id) = 0;
    /// Merges a style of the style list into the paragraphs that derive from `from` and, with `merge`, into those that
    /// have that very style. False when either is null.
    virtual bool ChangeTextStyle(WStyle* from, WStyle* to, bool merge) = 0;

    // Layout

    /// Changes to the layout rules of a version, and leaves every line to be laid out anew.
    virtual void UseFormatter(EFormatterID id) = 0;
    /// Moves to the newest rules when the text's layout stays as it is under them.
    virtual void UpgradeFormatterIfPossible() = 0;
    /// Whether the text would be laid out otherwise under the rules of an older version. False for a version that
    /// is not older than the text's.
    virtual bool IsFormatterResultDifferent(EFormatterID id) = 0;
    /// Puts the hyphens that were typed into words again where they belong. 1 done, 0 failed.
    virtual int ReApplyCustomOptionalHyphens() = 0;
    /// Scales the type so that the text just fills its frames. 1 when it does (or has no characters), 0 when it
    /// cannot be fitted; `scale`, when given, gets the old size over the new one.
    virtual int FitTextToFrame(double* scale) = 0;

    /// Lays the text out up to the end of a frame; with `invalidate`, anew from that frame's first line.
    virtual bool FormatFrame(FrameID id, bool invalidate = false) = 0;
    /// False when a paragraph is hyphenated automatically: the writing tools serve one thread only.
    virtual bool CanFormatOnBackgroundThread() const = 0;

    // Geometry

    /// Of lines in order. False, with the vector as it was, for a range that is empty or invalid; false also when a
    /// line fails, with those before it in the vector.
    virtual bool GetLinePosData(const LineRange& lines, std::vector<TXT_LinePosData>& out) const = 0;
    /// Of a frame's lines, once it is formatted; an empty vector when it has none. False when it cannot be formatted.
    virtual bool GetLinePosData(FrameID frame, std::vector<TXT_LinePosData>& out) = 0;
    /// Whether the point, in the document's space, lies over a line of the frame.
    virtual bool IsPointOverText(FrameID frame, const POINT* point) = 0;
    /// Of the frame's laid-out lines, in the document's space; all zeros when it has none. False when the frame cannot
    /// be laid out.
    virtual bool GetTextBBox(FrameID frame, RECT& box, const TextBoxOptions& options) = 0;
    /// Moves an edge, a column side or a gutter of a frame as far as the drag goes, and lays the text out again. A
    /// drag of a column or gutter that the frame does not have changes nothing.
    virtual TXT_RESULT StretchTextFrame(const STRETCHINFO& request) = 0;
    /// Changes the spacing of every paragraph of the frame, so that its text grows by `factor` across or down.
    virtual void ChangeSpacing(int32_t frame, SPACINGTYPE type, double factor) = 0;
    virtual void ChangeSpacing(FrameID frame, SPACINGTYPE type, double factor) = 0;
    /// The same, but across the frame by kerning its characters.
    virtual void ChangeKerningandLeading(FrameID frame, SPACINGTYPE type, double factor) = 0;
    /// The text flows through more than one frame.
    virtual bool IsLinked() const = 0;
    /// Puts the caret at the first character that the frame shows, so that a copy of the frame starts there.
    virtual void InitFrameForTemporaryDuplication(FrameID frame) = 0;

    // Rendering

    /// Draws one frame into a host drawing port, with display attributes given or made of a lens and a container.
    /// Failed without attributes, in mask mode without a colour, when the frame cannot be laid out, when the port
    /// refused what was drawn, or when the logical stream asked for could not be written.
    virtual TXT_RESULT Render(UDIPort* port, FrameID frame, const PLM_LENS* lens, const PLM_CONTAINER* container,
                              const PortRenderOptions& options = {}) = 0;
    virtual TXT_RESULT RenderToUdiPort(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                                       const PortRenderOptions& options = {}) = 0;
    /// Paints all that the frame draws in the one colour.
    virtual TXT_RESULT RenderAsMask(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                                    const CLR_COLORSPEC* mask, const PortRenderOptions& options = {}) = 0;
    /// A mask of CMYK black.
    virtual TXT_RESULT RenderInBlack(UDIPort* port, FrameID frame, const DISPATTRIB* attributes,
                                     const PortRenderOptions& options = {}) = 0;
    virtual TXT_RESULT RenderInBlack(UDIPort* port, FrameID frame, const PLM_LENS* lens,
                                     const PLM_CONTAINER* container, const PortRenderOptions& options = {}) = 0;
    /// False when the text is fitted or distorted in a way that the host must draw itself.
    virtual bool CanTextEngineRender() const = 0;

    /// Draws a frame on the device context while the text is edited: from the first line to the last, each of which
    /// defaults to the frame's. An empty frame still shows its borders and, with `fillEmptyFrame`, its fill.
    virtual TXT_RESULT RenderForEditing(__DVXDC* dc, FrameID frame, bool interruptible,
                                        std::optional<int32_t> firstLine, std::optional<int32_t> lastLine,
                                        bool fillEmptyFrame) = 0;
    /// The same for the whole frame, uninterrupted. It draws in the text's own colours, not in black.
    virtual TXT_RESULT RenderInBlack(__DVXDC* dc, FrameID frame) = 0;
    /// Shows the nodes of the frame's characters while they are edited by their nodes. `selectAll` selects every
    /// node, `createMarkers` gives each one its marker.
    virtual int RenderGlyphClusterNodes(__DVXDC* dc, FrameID frame, bool selectAll, bool createMarkers) = 0;
    /// Shows the frame's outline and the guides at its gutters over the view of the host's document, as transient
    /// curves that the frame keeps until they are shown again or hidden. Only while paragraph text that is not fitted
    /// to a path is edited with the text tool, with the frame-border option of its stream data on, on a screen device
    /// context. While `stretching`, the outline and guides follow the drag that `stretch` describes (it may be null),
    /// keeping columns and gutters of a least width. `borderPoints` also draws each corner and guide end as a point.
    /// Always 1.
    virtual int RenderFrameBorders(__DVXDC* dc, FrameID frame, bool stretching, const STRETCHINFO* stretch,
                                   bool borderPoints) = 0;
    /// Takes the borders and guides of every frame off the view.
    virtual void HideFrameBorders() = 0;
    /// Draws the frame for editing again, with the marks of spell assist, unless spell assist is suspended.
    virtual TXT_RESULT RenderSpellAssistMarkup(__DVXDC* dc, const FrameID& frame, int flags) = 0;
    /// How the host's screen shows colours, as its callback tells (QmkRip/Display.h); all zeros without one. A host
    /// that makes a WRenderDevDVX for the text's device context hands it this.
    virtual PXRV_TE_PaletteDisplayData GetPalDispData() const = 0;

    /// The outlines of what a frame draws, as one curve. Each array the caller asks for is a `malloc` block for it:
    /// how each outline is painted, where it stands, and where each inline graphic's outlines begin (ending with -1,
    /// and made only when there is a graphic). False when the frame cannot be laid out or has no lines. A frame that
    /// draws nothing leaves the curve as it was and the arrays null.
    virtual bool GetOutlines(QmkCrv::Polycurve& outline, TXT_CharColors** colours, TXT_CharOrigins** origins,
                             bool transformed, FrameID frame, int32_t** graphicStarts) = 0;
    /// Of the lines, which lie in the frame of the first; -1 ends are the text's. Empty when they cannot be drawn.
    virtual std::vector<CharOutlineInfo> GetOutlineInfo(bool transformed, bool selectedOnly,
                                                        const LineRange& lines) = 0;

    // Editing. Where a device context is asked for it may be null, and then nothing is drawn.

    /// EditMode::None while the text is not edited.
    virtual EditMode GetEditMode() const = 0;
    /// Starts editing in the mode, in the frame given or the first. With `keepCaret` the caret stays where it was when
    /// it still lies in the text; otherwise it starts at the text's start. True also when the text is edited in that
    /// mode already; false for another mode in progress, for EditMode::None, or when editing could not be set up, and
    /// then the text is not edited.
    virtual bool BeginEdit(EditMode mode, FrameID frame, __DVXDC* dc, bool keepCaret) = 0;
    virtual bool BeginEdit(EditMode mode, __DVXDC* dc, bool keepCaret) = 0;
    /// Ends any editing. `redrawArea`, when given, gets the area that the edited text took up, in the document's space;
    /// `finishWord` has type assist and spell assist finish the word that ends at a bare caret. Without host
    /// undo, the undo records of the edit are dropped.
    virtual void EndEdit(__DVXDC* dc, RECT* redrawArea, bool finishWord) = 0;
    virtual bool GetWireFrameMode() const = 0;
    virtual void SetWireFrameMode(bool wireFrame) = 0;

    // Characters edited by their nodes. Rectangles and points are in document units; a rectangle's top lies above
    // its bottom.

    /// Applies `how` to the node under the rectangle's centre. 1 when a node was hit, else 0. The outputs, each of
    /// which may be null, tell whether the hit cluster holds a bullet, a node-selected character and a drop cap.
    virtual int SelectChar(__DVXDC* dc, RECT rect, EnableType how, int* isBullet, int* isSelected,
                           int* isDropCap) = 0;
    /// The same test, which leaves the nodes as they are.
    virtual int HitChar(RECT rect, int* isBullet, int* isSelected, int* isDropCap) = 0;
    /// Apply `how` to every node inside the rectangle or the polygon. 0 for a polygon without points.
    virtual int MarqueeSelectRect(__DVXDC* dc, RECT rect, EnableType how) = 0;
    virtual int MarqueeSelectRgn(__DVXDC* dc, const POINT* points, int32_t count, EnableType how) = 0;
    /// Inside the polygon when it has points, else inside the rectangle. Always 1.
    virtual int MarqueeSelect(__DVXDC* dc, const RECT& rect, std::span<const POINT> polygon, EnableType how) = 0;
    /// Takes the node markers of every character off the view that shows them.
    virtual void ClearCharacterNodes() = 0;
    /// Clears the node selection of the edit frame's ordinary characters, bullets and drop caps, as asked. 0 when
    /// the frame shows no characters.
    virtual int DeselectChars(__DVXDC* dc, bool characters, bool bullets, bool dropCaps) = 0;
    /// Counts the characters on the edit frame's lines, or only the node-selected ones. Any output may be null;
    /// without `dropCaps` a drop cap counts as an ordinary character. 0 when the frame has no lines.
    virtual int CountChars(bool selectedOnly, int32_t* printable, int32_t* others, int32_t* bullets,
                           int32_t* dropCaps) = 0;

    // A drag of the node-selected characters: StartMove, any number of Move, then EndMove. Each answers 0 outside
    // node editing.

    /// `mapped` is the start in the frame's own space. 0 when the edit frame shows no characters, or when the move
    /// along the path of a fitted frame cannot be set up.
    virtual int StartMove(POINT start, POINT& mapped) = 0;
    /// Shows the characters at the point. `kern`, when given, is the first selected character's shift as it would
    /// become; the outlines, colours and origins are those of the frame for the host's drag feedback.
    virtual int Move(__DVXDC* dc, POINT point, bool horizontalOnly, bool moved, TXT_KernInfo* kern,
                     QmkCrv::Polycurve& outlines, TXT_CharColors** colours, TXT_CharOrigins** origins) = 0;
    /// With `commit` the moved characters keep their new shifts; without, they go back to where they were. 0 when
    /// the move could not be applied to some paragraph.
    virtual int EndMove(__DVXDC* dc, bool commit) = 0;

    // Tests on a selection of exactly one character in one paragraph.

    virtual int IsSingleCharSelGraphic() const = 0;
    /// The selected inline graphic, with a reference of the caller's own; empty otherwise.
    virtual EmbeddedGraphic GetSingleCharSelEG_Data() const = 0;
    /// The one character is the paragraph's bullet.
    virtual int IsSingleCharSelBullet() const = 0;

    /// `special` inserts a character that is never a style source for its neighbours. `languageSwitch` makes an
    /// ASCII character typed in a language of another script English.
    virtual TXT_RESULT InsertChar(CGlbChar ch, __DVXDC* dc, const TXT_Attributes* attributes, bool special,
                                  CGlbLang language, bool keepAttributes, bool languageSwitch) = 0;
    virtual TXT_RESULT DeleteChars(__DVXDC* dc, DELETIONTYPE type) = 0;
    virtual TXT_RESULT BreakParagraphAtCaret(__DVXDC* dc, bool continueList) = 0;

    /// Lays out and draws all that remains.
    virtual TXT_RESULT FormatAndRender(__DVXDC* dc, bool interruptible) = 0;
    virtual TXT_RESULT EraseAndRenderScreenLines(__DVXDC* dc) = 0;
    virtual TXT_RESULT EraseAndRenderChangedScreenLines(__DVXDC* dc, bool all) = 0;
    virtual TXT_RESULT UpdateFrame(__DVXDC* dc) = 0;

    // The caret and the selection. A selection ends before its end point.

    /// CaretOutOfView when the caret has moved where the device context does not show it.
    virtual TXT_RESULT MoveCaret(__DVXDC* dc, MOVEMENTTYPE type) = 0;
    /// To a position, which is first moved into the text. Nothing is drawn. Always 1.
    virtual int MoveCaret(__DVXDC* dc, int32_t paragraph, int32_t character) = 0;
    virtual int MoveCaret(__DVXDC* dc, CharIndex index) = 0;
    /// To the character nearest a point of the frame, in the document's space. Without a point, or where it hits
    /// nothing, to before the last character of the last line of the first frame from this one on that has lines.
    /// Always 1.
    virtual int MoveCaret(__DVXDC* dc, FrameID frame, const POINT* point) = 0;
    /// The selection's movable end. Any output may be null.
    virtual void GetCaretPosition(int32_t* paragraph, int32_t* character) const = 0;
    /// The frame, column and point of the caret, in the frame's own space. When its line is not laid out (and
    /// `formatIfNeeded` does not lay it out), the bottom of the frame of the last laid-out line.
    virtual void GetCaretPosition(FrameID* frame, int32_t* column, POINT* point, bool formatIfNeeded) = 0;
    /// The number of lines; `line`, when given, gets the caret's, or -1 when it is not laid out.
    virtual int32_t GetCurrentLine(int32_t* line) const = 0;
    /// The baseline origin of a laid-out line, in its frame's space, and its ascent and descent. 0, with the outputs
    /// left alone, for a line that is not laid out.
    virtual int GetLinePosition(int32_t line, POINT* origin, int32_t* ascent, int32_t* descent) const = 0;

    virtual TXT_RESULT UpdateSelection(__DVXDC* dc, MOVEMENTTYPE type, bool singleStep) = 0;
    /// Moves the selection's movable end. Always 1.
    virtual int UpdateSelection(__DVXDC* dc, int32_t paragraph, int32_t character) = 0;
    /// Extends the selection to a point of the frame, or by the word or paragraph there; 0 where the point hits no
    /// character.
    virtual int UpdateSelection(__DVXDC* dc, FrameID frame, POINT point, MOVEMENTTYPE type) = 0;
    /// 1 when the point of the frame lies over the selection, or over the caret; `inner` leaves the selection's ends
    /// out.
    virtual int IsPointOverSelection(FrameID frame, POINT point, bool inner) const = 0;
    /// The outline of the caret at the character nearest a point of the frame, in the document's space, drawn as the
    /// device would; false where the point hits no character.
    virtual bool GetCaretCurve(FrameID frame, const POINT& point, QmkTxt::IRenderDev& device,
                               std::vector<POINT>& points, std::vector<QmkCrv::NodeType>& types, POINT& origin) = 0;
    /// Extends the selection by whole words or paragraphs to the point of the frame given by its index. 0 for other
    /// units and where the point hits no character.
    virtual int DragSelect(__DVXDC* dc, int32_t frame, POINT point, MOVEMENTTYPE type) = 0;
    /// From the range's start up to its end, which becomes the movable end.
    virtual void Select(__DVXDC* dc, const CharRange& range) = 0;
    /// Leaves a caret at the selection's start, or with `toStart` false at its end.
    virtual TXT_RESULT ClearSelection(__DVXDC* dc, bool toStart) = 0;
    /// Pushes the selection, with what is to be typed next, or pops and restores the latest one. 0 outside the text
    /// tool and uniform editing, and for a pop with nothing saved; EndEdit drops whatever is left.
    virtual int SaveOrRestoreSelection(bool save, __DVXDC* dc) = 0;
    virtual void GetSelectionRange(int32_t* startParagraph, int32_t* startChar, int32_t* endParagraph,
                                   int32_t* endChar) const = 0;
    virtual CharRange GetSelectionRange() const = 0;
    /// From the first character to the position at the end of the last paragraph.
    virtual CharRange GetTextRange() const = 0;
    /// The selection with its end on its last character. 0 for a bare caret, whose range is then not one.
    virtual int GetInclusiveSelection(CharRange& range) const = 0;
    /// 1 while the selection holds a character, and always while characters are edited by their nodes.
    virtual int AreCharactersSelected() const = 0;
    /// The selection may now be dragged; EndDragAndDrop finishes the drag with the drop effect the host's drag gave.
    virtual void BeginDragAndDrop(__DVXDC* dc) = 0;
    /// Copies or moves the selection to the drop caret, as one step of undo. NothingDone for any other effect, for a
    /// bare caret, or for a drop inside the selection.
    virtual TXT_RESULT EndDragAndDrop(__DVXDC* dc, uint32_t effect) = 0;
    /// Bit 0 records that the user has just switched the keyboard. It is forgotten when the caret or selection moves.
    virtual void SetKeyboardChange(int value) = 0;
    /// The left edge of a column of the frame, from that of its leftmost one; 0 for an unknown frame.
    virtual int32_t GetColumnOrigin(FrameID frame, int32_t column) const = 0;

    /// 1 when the caret's line is laid out in a visible frame and the caret lies inside the device context's clip
    /// box; always 1 while characters are edited by their nodes.
    virtual int IsCaretVisible(__DVXDC* dc) = 0;
    /// 1 when the text has lines and the caret is not visible.
    virtual int NeedsToPan(__DVXDC* dc) = 0;
    /// Places the input method's composition window, in the caret's font, at the caret. 0, doing nothing, without
    /// East-Asian support or a device context; else 1.
    virtual int SetIMECompositionWindowPos(__DVXDC* dc) = 0;
    /// Brackets one event of the host's: the selection at its beginning is remembered, and at its end the highlight
    /// is drawn again where the selection changed, on the device context given at the beginning.
    virtual void UpdateDvxDCForTextEditingEvent(__DVXDC* dc, bool beginning) = 0;
    /// Draws the lines whose highlight differs between the ranges, which are first moved into the text. Nothing
    /// outside editing or without a device context.
    virtual void UpdateSelectionHilighting(__DVXDC* dc, CharRange& oldRange, CharRange& newRange) = 0;

    // Finding and changing

    /// Selects the next occurrence of the string. True when one was found; an empty string is never found.
    virtual bool Find(__DVXDC* dc, const CGlbChar* text, const TXT_FindOptions& options) = 0;
    /// The first occurrence at or after the start of the string, of characters with the attributes, or of both; the
    /// end is one past its last character. The invalid range when there is none. The selection stays.
    virtual CharRange Find(const TXT_Attributes* attributes, const CGlbChar* text, bool matchCase, CharIndex start) = 0;
    /// Selects the next whole paragraph in the style. True when there was one.
    virtual bool FindParagraphWithStyle(__DVXDC* dc, const WStyle* style, bool fromStart) = 0;
    /// Replaces the selection, keeping the look of what it replaces and, with `keepCase`, its case. Without a language
    /// the replaced characters keep theirs. False when a character could not be inserted.
    virtual bool Replace(__DVXDC* dc, const CGlbChar* text, bool keepCase, CGlbLang language) = 0;
    /// Replaces all the text by the string; `keepStyle` keeps the first paragraph's style and fonts.
    virtual bool Replace(const CGlbChar* text, bool keepStyle) = 0;
    /// From the range's start up to its end. True when that was done.
    virtual bool DeleteCharacters(const CharRange& range) = 0;
    /// Of the selection while the text is edited, else of the whole text; at a bare caret, of its word.
    virtual bool SetTextCase(TEXTCASE mode) = 0;
    virtual bool SetTextCase(TEXTCASE mode, FrameID from, FrameID to) = 0;
    /// Has the host's font-size function change the type sizes of the selection, or of the text outside editing. The
    /// frames do not narrow that. False without such a function.
    virtual bool ChangeFontSize(CHARFONTDATA* data, FrameID from, FrameID to) = 0;

    // Joining and splitting texts. The other text is always one of this engine's.

    /// How Combine separates what it joins from what the text holds. In artistic text the separator is a line break;
    /// in paragraph text a separated text keeps its paragraphs apart from the receiving text's.
    enum class ECombineTextFlags : int32_t
    {
        /// Separated unless the other text is a single word on a single line.
        BreakUnlessOneWord = 0,
        Break = 1,
        /// Runs on: the other text's first paragraph joins the receiving text's last one.
        RunOn = 2,
        /// Separated unless either text is empty.
        BreakUnlessEmpty = 3,
    };

    /// Joins a copy of the other text on at the end. 1 when all of it was joined; the other text stays as it was.
    virtual int Combine(Text* other, ECombineTextFlags mode) = 0;
    /// Replaces the content by a copy of the other text's. 0, with the old content still there, when that failed.
    virtual int CopyTextStreamFrom(Text* other) = 0;
    /// Adds the characters, up to a null one, at the end of a paragraph (the last for an index out of range, and
    /// always in artistic text), in a new one when asked. True when every character went in.
    virtual bool AppendText(const CGlbChar* characters, CGlbLang language, bool newParagraph, int32_t paragraph) = 0;
    /// Adds copies of the other text's frames and paragraphs after this one's. 1 when every paragraph was copied.
    virtual int AppendText(const Text& other) = 0;
    /// The same, with the other text's frames and paragraphs going in front.
    virtual int InsertText(const Text& other) = 0;
    /// Copies the characters of another text from the range's start up to its end in at the caret, as an edit. True
    /// when all went in; false, with nothing changed, for a range that is backwards or has an invalid end.
    virtual bool InsertAtCaret(const Text& source, const CharRange& range, bool oneUndoGroup) = 0;
    /// Moves the frames after the given one, with the text they show and all that follows it, to a new text. Null,
    /// with nothing changed, when no frame follows.
    virtual std::unique_ptr<Text> SplitAfterFrame(const FrameID& frame) = 0;
    /// Makes a text of one frame and column into artistic text, its lines and paragraphs becoming lines of one
    /// paragraph. The offset, when given, learns how far the text's origin moves. 0 when refused: while the text is
    /// edited, for several frames, or when it cannot be laid out.
    virtual int ConvertToArtisticText(POINT* offset) = 0;
    /// Makes artistic text into paragraph text; its line breaks stay. 0 when refused, while it is edited.
    virtual int ConvertToParagraphText(POINT* offset) = 0;
    /// A new text of these characters, both ends included; null on failure.
    virtual std::unique_ptr<Text> DuplicateTextRange(const CharRange& range, IDuplicationContext& context) const = 0;
    /// What the next BreakApart can take from the text, formatting it first.
    virtual TXT_BreakApartLevel CanBeBrokenApart() = 0;
    /// Takes the last piece of the text, of the kind that CanBeBrokenApart names, into a new text that `out` receives.
    /// `offset` is how far the new text's origin is to move to stand where the piece stood, and `sourceShift`, which
    /// may be null, how far the text's own origin moved. False, with `out` left alone, when the level is not the one
    /// that the text can give or an output is missing; false with `out` emptied when the cut failed.
    virtual bool BreakApart(TXT_BreakApartLevel level, std::unique_ptr<Text>* out, POINT* offset, POINT* sourceShift,
                            int keepInPlace) = 0;

    // Language services

    /// That of the keyboard or, for an East-Asian one, of its input method's current mode.
    virtual CGlbLang DetermineDefaultLang() const = 0;
    /// Has what is typed next be in this language. False for no language.
    virtual bool SetLanguageOfInsertAttributes(CGlbLang language) = 0;
    /// The type-assist rules of the text's engine state, which the host may change and have saved
    /// (QmkTxt/TypeAssistRules.h).
    virtual TYPEASSIST_CONTEXT* GetTypeAssistContext() const = 0;
    /// Whether the text runs from right to left, which its first paragraph says. The output, when given, tells whether
    /// that paragraph can hold right-to-left text at all.
    virtual bool IsFrameRTL(bool* rightToLeftEnabled = nullptr) const = 0;
    /// What the host's automatic switching of keyboards starts as: on for users who write from right to left or in an
    /// East-Asian language.
    static bool GetAutoKeyBoardSwitchingDefaultSetting();
    /// Each stretch of the range before a token, with that token's index, then what follows the last token with -1.
    /// A range whose end paragraph is -1 runs to the end of the text; a stretch that holds nothing has an invalid
    /// range.
    virtual void Tokenize(const CharRange& range, const std::vector<std::u16string>& tokens,
                          std::vector<TokenPos>& out) const = 0;

    /// Whether words that are typed are corrected; answers whether they were before.
    virtual bool EnableTypeAssist(bool enable) = 0;

    // Spell assist of this text. Its menu is about the word at the spell-assist position, which a right click of the
    // on-screen editor sets.

    /// A resume does not switch on what the settings switched off.
    virtual void SuspendSpellAssist(bool suspend) = 0;
    /// Whether any character is marked or ignored.
    virtual bool HasSpellAssistMarkup() const = 0;
    /// One step of checking, for the host's idle loop, drawing the lines whose marks changed when `dc` is given. The
    /// host calls it until it answers false: nothing is left to check.
    virtual bool DoSpellAssistOnIdle(__DVXDC* dc, bool recheckAll) = 0;
    virtual SA_MENU_TYPE GetSpellAssistMenuType() const = 0;
    /// The alternatives to the word, back to back, each ending in a null character. They are the text's, and live
    /// until it is next asked. False when none could be asked for.
    virtual bool GetSpellAssistAlternates(const CGlbChar** list, int32_t* count, int32_t* maxLength) = 0;
    virtual std::vector<BvnPlatform::BvnStringT> GetSpellAssistAlternates() = 0;
    /// Puts the alternatives on top of the host's menu, the first with command `firstId`; one greyed item when there
    /// are none. 0 when none could be asked for.
    virtual int RMBAddSpellAssistAlternatesToMenu(HMENU menu, uint32_t firstId) = 0;
    /// The alternative that command `id` of that menu stands for; null when there is none. It lives as the list does.
    virtual const CGlbChar* RMBGetSpellAssistAlternateSpelling(uint32_t firstId, uint32_t id) const = 0;
    /// Personal dictionaries are not kept: nothing is added to the menu, and this answers 1.
    virtual int RMBAddSpellAssistPDictionariesToMenu(HMENU menu, uint32_t position, uint32_t firstId, bool show) = 0;
    /// Always empty.
    virtual std::vector<BvnPlatform::BvnStringT> GetSpellAssistPDictionariesItems() const = 0;
    /// Replaces the word, as an edit. True when done.
    virtual bool DoSpellAssistReplace(__DVXDC* dc, const CGlbChar* replacement) = 0;
    /// Ignores the word everywhere or, with `ignore` false, marks it again.
    virtual bool DoSpellAssistIgnore(__DVXDC* dc, bool ignore) = 0;
    /// The second argument is not read.
    virtual bool DoSpellAssistAddWordToPDictionary(__DVXDC* dc, uint32_t unused) = 0;
    /// Deletes the repeated word with the spaces before it.
    virtual bool DoSpellAssistDelete() = 0;

    // Other forms of the selected characters that the fonts offer, shown beside the selection while it is edited.

    virtual bool CanShowOpenTypeFeatureSuggestions() const = 0;
    /// Whether the point, in the device context's logical units, hits the arrow that opens the list of forms.
    virtual bool HitTestDropDownArrow(__DVXDC* dc, const POINT& point) = 0;

    // Saving and loading. A document is saved by BeginSave, Save of each text and EndSave, and loaded by BeginLoad,
    // CreateTEXT of each text, EndLoad and OnLoadedAndRemapped of each text. All answer 1 for success.

    static int BeginSave(TEXTINFO* info, void* context, TEXTIO_Writer writer, int* count, const WDocVersion& version);
    static int BeginSave(TEXTINFO* info, AbstractFileStream& stream, const WDocVersion& version);
    /// In the version registered for the stream.
    static int BeginSave(TEXTINFO* info, AbstractFileStream& stream);
    static int EndSave(TEXTINFO* info, void* context, TEXTIO_Writer writer, int* count);
    static int EndSave(TEXTINFO* info, AbstractFileStream& stream);
    static int BeginLoad(TEXTINFO* info, void* context, TEXTIO_Reader reader, int* count);
    static int BeginLoad(TEXTINFO* info, AbstractFileStream& stream);
    /// Maps the stored fonts and remaps every text that was loaded; `mapWithDocument` hands the host's document on.
    static int EndLoad(TEXTINFO* info, void* context, TEXTIO_Reader reader, int* count, int mapWithDocument,
                       unsigned codePage);
    static int EndLoad(TEXTINFO* info, AbstractFileStream& stream, int mapWithDocument, unsigned codePage);

    /// Writes the text as one record of the open save. A shape flag of 0 writes every frame as a rectangle.
    virtual int Save(void* context, TEXTIO_Writer writer, int* count, PlaceholderTextFunction placeholder,
                     int shapeFlag, const Styles::StyleSheet& sheet) = 0;
    /// Without a placeholder function, so a text with fields cannot be saved this way.
    virtual int Save(AbstractFileStream& stream, int shapeFlag) = 0;
    /// Has the host's callbacks replace the stored fonts, fills and outlines; any callback may be null.
    virtual int RemapAfterRead(void* context, const IBavinCmn_Doc* document, FontRemapCallback remapFont,
                               HandleRemapCallback remapFill, HandleRemapCallback remapOutline,
                               int remapLegacyStyles) = 0;
    virtual void OnLoadedAndRemapped(const WDocVersion& version) = 0;

    // Building a text from a document of the oldest versions, which the host reads itself: a paragraph at a time,
    // then its characters.

    /// With the paragraph's style, which may be null. True when a paragraph was added at the end.
    virtual bool AppendNewParaForV1234FileIO(const Styles::Style* style) = 0;
    /// Adds the character at the end of the last paragraph, in the attributes given (null for none), over the
    /// paragraph's style when `baseStyle` is nonzero. Control characters but tab and carriage return are passed over,
    /// and so is a carriage return at a paragraph's start. 1 when the character was taken or passed over, 0 when the
    /// text has no paragraph yet or the character's style could not be stored.
    virtual int LoadCharacter(CGlbChar character, int baseStyle, const TXT_Attributes* attributes, int insertFlag) = 0;
    /// Moves the space after each paragraph that documents of version 5 stored with the paragraph after it. 0 when a
    /// paragraph could not take it.
    virtual int ConvertFromQuill5Spacing() = 0;

    // What an older version cannot hold. Before a save in such a version the host asks, and has the text converted
    // into what the version can hold. The conversions change the text itself, so the host runs them on a copy.

    /// 1 when a paragraph holds a column break.
    virtual int DoesContainColumnBreakCharacter() const = 0;
    /// Replaces the column breaks by paragraph breaks, and pads the columns, so that each column starts where it did.
    /// 0 on failure; otherwise bit 0 is set, and further bits when breaks were converted.
    virtual int ConvertColumnBreakInfo() = 0;
    /// 1 when a paragraph holds an optional hyphen.
    virtual int DoesContainOptionalHyphen() const = 0;
    /// Makes the optional hyphens into plain ones where they break a line, and takes the others out. 1 when something
    /// changed.
    virtual int ConvertOptionalHyphen() = 0;
    /// Whether the way the frame places its first line can be stored in version 8. These three lay the frame out.
    virtual bool CanSaveFirstLinePosToV8(FrameID frame) = 0;
    /// Places the first line as version 8 does, and spaces the paragraphs so that the lines stay where they were. True
    /// when every line did.
    virtual bool ConvertFirstLinePosSpacingForV8(FrameID frame) = 0;
    /// Whether version 8 keeps all of the frame's right-to-left paragraph formatting.
    virtual bool CanSaveParaBidiFormattingForV8(FrameID frame) = 0;
    /// The backgrounds of the frame's characters as outlines with their fills, for version 9, added to the vector. 1
    /// when the frame was drawn into it.
    virtual int IOGetV9FrameBackgrounds(FrameID frame, std::vector<CharOutlineInfo>& backgrounds) = 0;

    /// Any permission level will do.
    static constexpr uint32_t kAnyEmbeddingPermission = 0xFFFFFFFF;

    /// The fonts of the text that its document carries embedded, at a permission level of at most `limit`.
    virtual std::vector<std::shared_ptr<EmbeddedFontHandle>>
    GetEmbeddedFonts(uint32_t limit = kAnyEmbeddingPermission) const = 0;
    /// The same for the text that has the frame, which is this one whatever the frame.
    virtual std::vector<std::shared_ptr<EmbeddedFontHandle>> GetEmbeddedFonts(FrameID frame,
                                                                              uint32_t limit) const = 0;

    // Facets, which live as long as the text

    virtual ClipBoardAPI& APIClipBoard() = 0;
    virtual FieldAPI& APIField() = 0;
    virtual ImportAPI& APIImport() = 0;
    virtual IFitToPath& APIFitToPath() = 0;
    virtual RasterAPI& APIRaster() = 0;
    virtual UndoAPI& APIUndo() = 0;
    virtual const IFitToPath& FitToPathMgr() const = 0;
};

} // namespace QmkTxt

struct TXT_CreateOptions
{
    bool artistic = false;
    /// Artistic text that is laid out by the rules of paragraph text.
    bool wraps = false;
    /// One set of character properties serves all language categories.
    bool sameLanguageCategories = false;
};

// Each of these makes a text that the caller owns, or answers null. The style sheet may be null.

/// With a copy of the frame, and one empty paragraph in the style; null means the default style.
QMKTXT_API QmkTxt::Text* CreateTEXT(TEXTINFO* info, const FRAMEDATA* frame, BvnFOM::FOMStyleSheet* sheet,
                                    const Styles::Style* style, const TXT_CreateOptions& options);
/// Without frames or paragraphs.
QMKTXT_API QmkTxt::Text* CreateTEXT(TEXTINFO* info, BvnFOM::FOMStyleSheet* sheet, bool artistic);
/// A copy, which is not being edited whatever its source is.
QMKTXT_API QmkTxt::Text* CreateTEXT(const QmkTxt::Text& source, QmkTxt::IDuplicationContext& context);
QMKTXT_API QmkTxt::Text* CreateTEXT(const QmkTxt::Text& source, bool preserveFittedTextInfo);
/// From the next record of the open load, in the 16-bit form when `sixteenBit` is nonzero. The loader option is the code
/// page that older records are taken to be in.
QMKTXT_API QmkTxt::Text* CreateTEXT(TEXTINFO* info, void* context, TEXTIO_Reader reader, QmkTxt::TextReadMetaData meta,
                                    int* count, BvnFOM::FOMStyleSheet* sheet, unsigned loaderOption, int sixteenBit);
QMKTXT_API QmkTxt::Text* CreateTEXT(TEXTINFO* info, AbstractFileStream& stream, unsigned loaderOption);
