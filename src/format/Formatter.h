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

namespace QmkTxt {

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

/// A line that is being tried out. Its characters get copies of their clusters, so that the lines which hold the
/// originals stay as they are should the trial be given up.
struct TrialLine
{
    std::shared_ptr<WGlyphClusterList> clusters;
    int32_t firstChar = 0;
    /// From `firstChar` on, the cluster that each character had before the trial; null where it still has it.
    std::vector<std::shared_ptr<WGlyphCluster>> replacedClusters;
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
    void ApplyClusterSpacing(PARAGRAPH& paragraph, CharSpan range) const;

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
    virtual bool CanShareRunWithFeatures(std::optional<FONTSTYLE> style, const CHARACTER& first,
                                         const CHARACTER& second) const;

    // ---- Drop caps

    /// How many of the characters 0 to `last` form the drop cap's cluster; 0 without a drop cap.
    virtual int32_t GetDropCapCharCount(const CHARACTERARRAY& chars, int32_t last) const;
    /// Sets the type size that gives the drop cap its height, and adds its offset, a length, to `shift`.
    bool GetDropCapMetrics(const CHARACTER& character, int32_t& size, POINT& shift) const;
    RECT GetParagraphDropCapRect(const PARAGRAPH& paragraph, bool toLineEdge) const;

    // ---- Positions and generated clusters

    // ---- Fitting a line

    // ---- Hyphens, the ellipsis and marks

    // ---- Alignment and justification

    // ---- Tabs

    // ---- Spacing

    // ---- Text on a path

protected:
    explicit WFormatter(TextImp& text) : m_text(text) {}

    /// The text that a duplicate belongs to. The context may be null.
    TextImp& OwnerOfDuplicate(const BvnUtl::IDuplicationContext* context) const;

private:
    TextImp& m_text;
};

} // namespace QmkTxt
