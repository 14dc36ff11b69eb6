#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BvnCharacter/GlbChar.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/OpenType.h>
#include <QmkTxt/Formatter.h>
#include <Windows/Types.h>

class CHARACTER;
class FitToPathAlgorithm;
class CHARACTERARRAY;
class CharacterStyle;
class FRAMEDATA;
class GCPHelper;
class PARAGRAPH;
class ParagraphStyle;
class TextImp;
class WGlyphCluster;
class WGlyphClusterFontInfo;
class WGlyphClusterList;
class WLine;
struct AscentDescent;
struct LINEFITDATA;
struct MATRIX;
struct TabStop;
enum class TXT_Justify : int32_t;

namespace QmkTxt {

// See LineFit.h.
struct AlignOffset;
struct CharPairClass;
struct ClusterPlace;
struct LineReach;
struct LineSegment;
struct LineWidths;
struct MeasuredLine;
struct SegmentPlace;
struct SpacingRules;

/// Characters of one paragraph, from `first` to `last` inclusive.
struct CharSpan
{
    int32_t first = 0;
    int32_t last = -1;

    constexpr int32_t Count() const { return last - first + 1; }
    /// Not empty, and all among that many characters.
    constexpr bool IsWithin(int32_t count) const { return first >= 0 && first <= last && last < count; }
    friend constexpr bool operator==(CharSpan, CharSpan) = default;
};

/// The room to the right and to the left of a cluster's glyphs.
struct CharSpacing
{
    int32_t trailing = 0;
    int32_t leading = 0;

    constexpr int64_t Sum() const { return int64_t{trailing} + leading; }
};

/// The spacing that a character's cluster was given, and what besides the character it was worked out from.
struct KnownSpacing
{
    const CHARACTER* next = nullptr;
    int32_t width = 0;
    CharSpacing spacing;

    /// Kept field by field: a record put together first and then copied in whole, at every character, is read back
    /// before its parts have been written.
    static void Keep(std::optional<KnownSpacing>& slot, const CHARACTER* next, int32_t width, CharSpacing spacing)
    {
        KnownSpacing& known = slot.emplace();
        known.next = next;
        known.width = width;
        known.spacing = spacing;
    }
};

/// A line that is being tried out. Characters whose clusters stand in other lines get copies of them, so that those
/// lines stay as they are should the trial be given up.
struct TrialLine
{
    std::shared_ptr<WGlyphClusterList> clusters;
    int32_t firstChar = 0;
    /// From `firstChar` on, the cluster that each character had before the trial; null where it still has it.
    std::vector<std::shared_ptr<WGlyphCluster>> replacedClusters;
    /// The range that the list was last filled and spaced with, while nothing else has touched its clusters.
    std::optional<CharSpan> filled;
    /// From `firstChar` on, the spacing that each character's cluster was given in logical order, before the line's
    /// end takes its share. The trials of one line ask for it again and again while the characters stay as they are.
    std::vector<std::optional<KnownSpacing>> spacings;
    /// The paragraph's spacing rules, worked out once for all the trials of the line.
    std::shared_ptr<const SpacingRules> spacingRules;
};

/// What the host says of the baseline grid.
struct BaselineGrid
{
    /// The first grid line, in the document's space.
    int32_t origin = 0;
    bool applies = false;
};

/// What a single-character cluster stands for.
enum class ClusterKind
{
    Plain,
    /// A character that is not in the text, such as an added hyphen: the cluster is a WOrphanGlyphCluster.
    Orphan,
};

struct CharPositionOptions
{
    /// Takes in the cluster's shifts and, at a character's end, its angle.
    bool rotate = false;
    /// The character's right side instead of its left.
    bool atEnd = false;
    const MATRIX* matrix = nullptr;
};

/// The mark that closes a line.
enum class LineMark
{
    ParagraphEnd,
    LineBreak,
};

/// Left and right, whatever the cluster's direction.
enum class ClusterSide
{
    Leading,
    Trailing,
};

/// The newest layout rules. Only what an older version replaces is virtual (see FormatterVersions.h).
///
/// A formatter has no state besides its text: every operation works on what it is handed.
class WFormatter : public IFormatter
{
public:
    /// An id that names no version gives the newest.
    static std::shared_ptr<WFormatter> Create(EFormatterID id, TextImp& text);

    // ---- The family

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override = 0;
    Text& GetText() const override;
    TextImp& _GetText() const { return m_text; }
    EFormatterID GetFormatterID() const override { return EFormatterID::Version18; }

    /// Whether a character without a back fill of its own shows its paragraph's.
    virtual bool UsesParagraphBackFill() const { return true; }
    virtual int32_t GetLevelIndent(const PARAGRAPH& paragraph) const;
    virtual bool BulletFirstCharIndentIncludesBullet(const ParagraphStyle& style, int32_t level) const;
    virtual const VariableAxisMap& GetVariableAxes(const CharacterStyle& style, CGlbLang language) const;
    virtual bool IsOpenTypeFeatureAvailable(FontHandle font, CGlbLang language, OPENTYPE_TAG feature) const;
    /// The same for the face and weight of `font`, whose font is made only the first time that this is asked. Empty
    /// when the font cannot be made.
    std::optional<bool> IsOpenTypeFeatureAvailable(const FontRequest& font, CGlbLang language,
                                                   OPENTYPE_TAG feature) const;
    virtual std::shared_ptr<WGlyphClusterFontInfo> CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                              const VariableAxisMap& axes) const;

    // ---- Shaping

    /// A helper without a font serves for feature ranges and for the visual order.
    virtual std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font = nullptr) const;
    /// Whether the run that starts at `index` is shaped as right-to-left text.
    virtual bool IsCharacterArrayRTL(const CHARACTERARRAY& chars, int32_t index) const;

    /// Gives clusters to the characters of `range` and to as much of their run as they may bear on. `fallbackAxes`,
    /// which may be null, supplies the axes of a variable font where the run has none. False for an empty range, and
    /// when the characters could not be placed.
    bool ShapeRange(CHARACTERARRAY& chars, CharSpan run, CharSpan range, const CharacterStyle* fallbackAxes) const;

    /// Fills a line's list with the clusters of `range` in visual order, and spaces them. The list is the trial's, or
    /// without one that of the first character's cluster. With `rebreak`, a stored line that owns the list is marked
    /// for breaking again. False when there is no list or no such range, and when the visual order could not be found.
    bool ShapeParagraphRange(PARAGRAPH& paragraph, CharSpan range, TrialLine* trial, bool rebreak) const;
    /// With a trial, the spacing of clusters in logical order is taken from and kept in its record.
    void ApplyClusterSpacing(PARAGRAPH& paragraph, CharSpan range, TrialLine* trial = nullptr) const;

    /// A new cluster, without characters or font information, that shows one character. The font may be null.
    std::shared_ptr<WGlyphCluster> GetSingleCharCluster(CGlbChar ch, FontHandle font, CGlbLang language,
                                                        ClusterKind kind) const;

    // ---- Small capitals, capitals, subscript and superscript

    /// The codes of `range` as they are shown. True when any differs from the character's own.
    bool BuildShapingText(const CHARACTERARRAY& chars, CharSpan range, GlbString& text) const;
    /// Sets `size` to the size the character is drawn at. True when that is not its type size.
    bool GetEffectFontSize(const CHARACTER& character, FONTSTYLE style, int32_t& size) const;
    /// Moves the glyphs of a drop cap, a subscript or a superscript. False when the cluster is none of these.
    bool ApplyClusterEffectShift(WGlyphCluster& cluster, int32_t size, FONTSTYLE style) const;
    /// Whether the character's style turns the feature on and its font offers it.
    virtual bool IsOpenTypeFeatureApplied(const CHARACTER& character, FONTSTYLE style, int32_t size,
                                          OPENTYPE_TAG feature) const;
    virtual bool NeedsSyntheticSmallCaps(const CHARACTER& character, FONTSTYLE style, int32_t size) const;
    virtual bool NeedsSyntheticSubSuperscript(const CHARACTER& character, FONTSTYLE style, int32_t size) const;

    // ---- The baseline grid

    virtual int32_t GetBaselineGridSpacing(const FRAMEDATA& frame) const;
    /// The first grid line below `y`. `moved`, when given, is written only where the grid is in force.
    virtual int32_t SnapToBaselineGrid(const FRAMEDATA& frame, int32_t y, BaselineGrid grid,
                                       bool* moved = nullptr) const;

    // ---- Runs

    std::vector<int32_t> BuildRunEnds(const CHARACTERARRAY& chars) const;
    void UpdateRunEndsAfterInsert(const CHARACTERARRAY& chars, int32_t index, std::vector<int32_t>& runEnds) const;
    void UpdateRunEndsAfterDelete(const CHARACTERARRAY& chars, int32_t index, std::vector<int32_t>& runEnds) const;
    /// Makes the characters of the drop cap a run of their own.
    void NormalizeRunEnds(const CHARACTERARRAY& chars, std::vector<int32_t>& runEnds) const;

    // Each of these asks more than the one before. `style` is that of the first character, for a caller that has it.

    /// Whether both can be placed in one call of the font engine.
    bool SameFontForRun(std::optional<FONTSTYLE> style, const CHARACTER& first, const CHARACTER& second) const;
    bool CanShareRun(std::optional<FONTSTYLE> style, const CHARACTER& first, const CHARACTER& second) const
    {
        return SameFontForRun(style, first, second);
    }
    /// Whether they can also be drawn in one go.
    bool SameRunAttributes(std::optional<FONTSTYLE> style, const CHARACTER& first, const CHARACTER& second) const;
    /// Adds to SameRunAttributes only what the characters' style entries decide, so two characters on one entry answer
    /// alike against any first character.
    virtual bool CanShareRunWithFeatures(std::optional<FONTSTYLE> style, const CHARACTER& first,
                                         const CHARACTER& second) const;

    // ---- Drop caps

    /// How many of the characters 0 to `last` form the drop cap's cluster; 0 without a drop cap.
    virtual int32_t GetDropCapCharCount(const CHARACTERARRAY& chars, int32_t last) const;
    /// Sets the type size that gives the drop cap its height, and adds its offset, a length, to `shift`.
    bool GetDropCapMetrics(const CHARACTER& character, int32_t& size, POINT& shift) const;
    /// With the gap between cap and text. `toLineEdge` stretches it back to where the line's segment starts.
    virtual RECT GetDropCapRect(const PARAGRAPH& paragraph, const WLine& line, bool toLineEdge) const;
    RECT GetParagraphDropCapRect(const PARAGRAPH& paragraph, bool toLineEdge) const;
    bool IsDropCapOn(const PARAGRAPH& paragraph) const;
    /// Sets the record's offsets for a later line of a paragraph with a drop cap, and answers the width left for it.
    int32_t GetLineIndents(const WLine& capLine, const SegmentPlace& segment, LINEFITDATA& fit) const;

    // ---- Positions and generated clusters

    /// The pen position in the frame. An index past the line gives the end of its last character.
    POINT GetCharPosition(const PARAGRAPH& paragraph, const WLine& line, int32_t index,
                          CharPositionOptions options = {}) const;
    /// The pen position in the cluster's list, which starts at `x0`. The cluster may be null.
    POINT GetClusterPosition(const WGlyphCluster* cluster, int32_t x0, bool withOffsets) const;
    /// For a bullet, those of the nearest text in its line.
    std::optional<AscentDescent> GetBulletFontMetrics(const WGlyphCluster* cluster) const;
    /// How far the clusters, with their shifts, reach to the right of the list's start (0 or more) or to the left.
    int32_t GetClusterListExtent(const WGlyphClusterList& clusters, bool rightEdge) const;
    /// Shows a character that is not in the text after the one at `index`, and answers its advance.
    int32_t InsertGeneratedCluster(PARAGRAPH& paragraph, int32_t index, CGlbChar ch) const;

    // ---- Fitting a line

    /// Fills the record's list with the line of a shaped paragraph that starts at `first`, and aligns it. False when
    /// too little fits; the characters then keep the clusters they had.
    bool BreakLine(PARAGRAPH& paragraph, int32_t first, const LineSegment& segment, LINEFITDATA& fit) const;
    /// From the clusters as they are. The spacing worked out on the way is kept in `trial`, when given, for the first
    /// filling of the line to take up.
    LineReach EstimateLineEnd(const PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                              TrialLine* trial = nullptr) const;
    /// Corrects that estimate by trying the line out.
    virtual LineReach FitLineEnd(PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                                 TrialLine& trial) const;
    /// With the indents of the list levels above the paragraph's.
    int32_t GetFirstLineIndent(const PARAGRAPH& paragraph) const;

    // ---- Hyphens, the ellipsis and marks

    // `fitting` is what fits into `available`, and takes up `width`. Both answer the line's new last character.

    /// Splits the word that follows the break opportunity.
    std::optional<int32_t> TryHyphenate(const PARAGRAPH& paragraph, CharSpan fitting, int32_t opportunity,
                                        int32_t available, int32_t width) const;
    std::optional<int32_t> ApplyEllipsis(const PARAGRAPH& paragraph, CharSpan fitting, int32_t available,
                                         int32_t width) const;

    virtual int32_t MakeHyphenCluster(PARAGRAPH& paragraph, int32_t index) const;
    int32_t MakeEllipsisCluster(PARAGRAPH& paragraph, int32_t index) const;
    void MakeMarkClusters(PARAGRAPH& paragraph, LINEFITDATA& fit, LineMark mark) const;

    // ---- Alignment and justification

    virtual LineWidths MeasureLineClusters(const WGlyphClusterList& clusters, int32_t last, int32_t lastVisible) const;
    virtual TXT_Justify GetJustify(const PARAGRAPH& paragraph, bool lastLine) const;
    int32_t GetRTLOffset(const PARAGRAPH& paragraph, const MeasuredLine& line) const;
    virtual AlignOffset GetLeftOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                      const MeasuredLine& line) const;
    virtual int32_t GetCentreOffset(const PARAGRAPH& paragraph, const MeasuredLine& line) const;
    virtual AlignOffset GetRightOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                                       const MeasuredLine& line) const;
    /// Both add to `base` what keeps shifted clusters from reaching out of the line.
    AlignOffset CorrectLeftOverhang(const PARAGRAPH& paragraph, const LINEFITDATA& fit, const MeasuredLine& line,
                                    int32_t base) const;
    AlignOffset CorrectRightOverhang(const PARAGRAPH& paragraph, const LINEFITDATA& fit, const MeasuredLine& line,
                                     int32_t base) const;

    /// Spreads the free width over the clusters after the last tab, and renews the record's widths and offset.
    virtual void JustifyLine(PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                             TXT_Justify justify) const;
    /// Moves a line that has been justified.
    virtual void AdjustAlignment(const PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                                 TXT_Justify justify) const;
    /// The index before the range when it holds neither.
    static int32_t FindLastTabOrCReturn(const CHARACTERARRAY& chars, CharSpan range);

    // ---- Tabs

    /// Sets the width of every tab in the record's list: up to its stop, or with `fixedWidth` that of a space.
    virtual void PositionTabs(PARAGRAPH& paragraph, CharSpan range, LINEFITDATA& fit, int32_t tabOrigin,
                              bool fixedWidth) const;
    void PlaceCluster(PARAGRAPH& paragraph, WGlyphCluster& cluster, const ClusterPlace& place) const;
    /// A right-to-left paragraph counts its stops leftwards from `mirrorWidth`.
    virtual TabStop GetNextTabStop(const PARAGRAPH& paragraph, int32_t x, int32_t mirrorWidth) const;
    virtual bool IsParagraphRTL(const PARAGRAPH& paragraph) const;
    /// Leaves the tab one blank glyph of that width.
    void ResetTabCluster(WGlyphCluster& tab, int32_t width) const;
    /// As that; with `leader` the width is filled with the paragraph's leader character instead.
    void SetTabLeader(const PARAGRAPH& paragraph, WGlyphCluster& tab, int32_t width, bool leader) const;

    // ---- Spacing

    // `next` is null at the end of the paragraph, and `width` is that of the character's glyphs.

    /// All the room beside the cluster that the character starts.
    CharSpacing ComputeCharSpacing(const SpacingRules& rules, const CHARACTER& character, const CHARACTER* next,
                                   int32_t width) const;
    /// The same, as the estimate of a line's end counts it.
    virtual CharSpacing GetCharSpacing(const SpacingRules& rules, const CHARACTER& character, const CHARACTER* next,
                                       int32_t width) const;
    /// Whether that is always the spacing computed above.
    virtual bool EstimatesSpacingAsComputed() const { return true; }
    /// The part of it that comes from the paragraph's word, letter and language spacings.
    virtual int32_t GetInterCharSpacing(const SpacingRules& rules, const CHARACTER& character,
                                        const CHARACTER* next) const;
    virtual CharPairClass ClassifyCharPair(const SpacingRules& rules, const CHARACTER& character,
                                           const CHARACTER& next) const;
    /// Drops what would follow the last glyph of the character's line.
    static CharSpacing TrimLineEndSpacing(const SpacingRules& rules, const CHARACTER& character, CharSpacing spacing);

    virtual void SetClusterSpacing(WGlyphCluster& cluster, ClusterSide side, int32_t amount) const;
    virtual bool IsLeftToRightCluster(const WGlyphCluster& cluster) const;
    /// `width` for a character that holds no graphic.
    virtual int32_t GetGraphicCharWidth(const CHARACTER& character, int32_t width) const;
    /// In vertical text, moves an East-Asian cluster to the middle of its line.
    virtual void CentreVerticalCluster(PARAGRAPH& paragraph, WGlyphCluster& cluster, AscentDescent lineExtent) const;

    // ---- Text on a path

    /// A new placement of characters along a path, in the rules of this version; null when none can be made.
    virtual std::unique_ptr<FitToPathAlgorithm> CreateFitToPathAlgorithm() const;

protected:
    explicit WFormatter(TextImp& text) : m_text(text) {}

    /// The text that a duplicate belongs to. The context may be null.
    TextImp& OwnerOfDuplicate(const BvnUtl::IDuplicationContext* context) const;

private:
    TextImp& m_text;
};

} // namespace QmkTxt
