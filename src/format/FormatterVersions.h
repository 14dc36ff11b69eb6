#pragma once

#include "format/Formatter.h"

struct LineJustification;

// Each version is the next newer one, less what that release changed.

namespace QmkTxt {

class WFormatter18 : public WFormatter
{
public:
    explicit WFormatter18(TextImp& text) : WFormatter(text) {}

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
};

/// Before list levels and variable fonts.
class WFormatter17 : public WFormatter18
{
public:
    using WFormatter18::WFormatter18;

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    EFormatterID GetFormatterID() const override { return EFormatterID::Version17; }
    std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font) const override;
    int32_t GetLevelIndent(const PARAGRAPH&) const override { return 0; }
    bool BulletFirstCharIndentIncludesBullet(const ParagraphStyle& style, int32_t level) const override;
    const VariableAxisMap& GetVariableAxes(const CharacterStyle& style, CGlbLang language) const override;
    std::shared_ptr<WGlyphClusterFontInfo> CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                      const VariableAxisMap& axes) const override;
};

/// Capitals are spaced unasked, and a bullet needs a symbol font.
class WFormatter16 : public WFormatter17
{
public:
    using WFormatter17::WFormatter17;

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    EFormatterID GetFormatterID() const override { return EFormatterID::Version16; }
    std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font) const override;
    std::shared_ptr<WGlyphClusterFontInfo> CreateGlyphClusterFontInfo(const CHARACTER& character,
                                                                      const VariableAxisMap& axes) const override;
};

/// Before OpenType features, the baseline grid and paragraph back fills.
class WFormatter15 final : public WFormatter16
{
public:
    using WFormatter16::WFormatter16;

    // ---- The family, shaping, effects and the grid

    WFormatter* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    EFormatterID GetFormatterID() const override { return EFormatterID::Version15; }
    std::unique_ptr<GCPHelper> CreateGCPHelper(FontHandle font) const override;
    bool UsesParagraphBackFill() const override { return false; }
    bool IsCharacterArrayRTL(const CHARACTERARRAY& chars, int32_t index) const override;
    bool IsOpenTypeFeatureAvailable(FontHandle, CGlbLang, OPENTYPE_TAG) const override { return false; }
    bool IsOpenTypeFeatureApplied(const CHARACTER&, FONTSTYLE, int32_t, OPENTYPE_TAG) const override { return false; }
    bool NeedsSyntheticSmallCaps(const CHARACTER&, FONTSTYLE, int32_t) const override { return true; }
    bool NeedsSyntheticSubSuperscript(const CHARACTER&, FONTSTYLE, int32_t) const override { return true; }
    int32_t GetBaselineGridSpacing(const FRAMEDATA&) const override { return 0; }
    int32_t SnapToBaselineGrid(const FRAMEDATA& frame, int32_t y, BaselineGrid grid, bool* moved) const override;

    // ---- Runs, drop caps and lines

    bool CanShareRunWithFeatures(std::optional<FONTSTYLE> style, const CHARACTER& first,
                                 const CHARACTER& second) const override
    {
        return SameRunAttributes(style, first, second);
    }
    int32_t GetDropCapCharCount(const CHARACTERARRAY& chars, int32_t last) const override;
    RECT GetDropCapRect(const PARAGRAPH& paragraph, const WLine& line, bool toLineEdge) const override;

    // ---- Fitting a line: the estimate stands unmeasured

    LineReach FitLineEnd(PARAGRAPH& paragraph, int32_t first, int32_t available, bool fitted,
                         TrialLine& trial) const override;
    /// Fits and aligns a line as BreakLine does, in this version's way of finishing it.
    bool BreakLine15(PARAGRAPH& paragraph, int32_t first, const LineSegment& segment, LINEFITDATA& fit) const;
    int32_t MakeHyphenCluster(PARAGRAPH& paragraph, int32_t index) const override;

    // ---- Alignment and justification

    LineWidths MeasureLineClusters(const WGlyphClusterList& clusters, int32_t last, int32_t lastVisible) const override;
    TXT_Justify GetJustify(const PARAGRAPH& paragraph, bool lastLine) const override;
    AlignOffset GetLeftOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                              const MeasuredLine& line) const override;
    int32_t GetCentreOffset(const PARAGRAPH& paragraph, const MeasuredLine& line) const override;
    AlignOffset GetRightOffset(const PARAGRAPH& paragraph, const LINEFITDATA& fit,
                               const MeasuredLine& line) const override;
    /// Widens word spaces up to their limit before letters, and puts kashidas into Arabic words.
    void JustifyLine(PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                     TXT_Justify justify) const override;
    void AdjustAlignment(const PARAGRAPH& paragraph, LINEFITDATA& fit, const MeasuredLine& line,
                         TXT_Justify justify) const override;

    // ---- Tabs

    void PositionTabs(PARAGRAPH& paragraph, CharSpan range, LINEFITDATA& fit, int32_t tabOrigin,
                      bool fixedWidth) const override;
    TabStop GetNextTabStop(const PARAGRAPH& paragraph, int32_t x, int32_t mirrorWidth) const override;
    bool IsParagraphRTL(const PARAGRAPH& paragraph) const override;

    // ---- Spacing

    CharSpacing GetCharSpacing(const SpacingRules& rules, const CHARACTER& character, const CHARACTER* next,
                               int32_t width) const override;
    bool EstimatesSpacingAsComputed() const override { return false; }
    int32_t GetInterCharSpacing(const SpacingRules& rules, const CHARACTER& character,
                                const CHARACTER* next) const override;
    CharPairClass ClassifyCharPair(const SpacingRules& rules, const CHARACTER& character,
                                   const CHARACTER& next) const override;
    void SetClusterSpacing(WGlyphCluster& cluster, ClusterSide side, int32_t amount) const override;
    bool IsLeftToRightCluster(const WGlyphCluster& cluster) const override;
    int32_t GetGraphicCharWidth(const CHARACTER& character, int32_t width) const override;
    void CentreVerticalCluster(PARAGRAPH& paragraph, WGlyphCluster& cluster, AscentDescent lineExtent) const override;

    // ---- Text on a path

    std::unique_ptr<FitToPathAlgorithm> CreateFitToPathAlgorithm() const override;

private:
    // ---- Justification: see Justification15.cpp

    /// The characters of a line that justification stretches.
    struct Stretch;
    /// What those characters have to take the free width with.
    struct JustificationCounts;

    void Count(const PARAGRAPH& paragraph, const Stretch& stretch, const WGlyphCluster& cluster,
               JustificationCounts& counts) const;
    /// Gives right-to-left text its part of the free width, and answers how much of the width that took.
    int64_t ShareWithRightToLeft(const PARAGRAPH& paragraph, LINEFITDATA& fit, const Stretch& stretch,
                                 const JustificationCounts& counts, int64_t free) const;
    /// Answers the width of the kashidas that were added.
    int64_t AddKashidas(const PARAGRAPH& paragraph, const Stretch& stretch, int32_t kashidaClass, int64_t share) const;
    void SpaceWordsAndLetters(const PARAGRAPH& paragraph, LineJustification& amounts, const JustificationCounts& counts,
                              int64_t free) const;
    void ApplyJustificationSpacing(const PARAGRAPH& paragraph, const WGlyphClusterList& clusters,
                                   const Stretch& stretch, const LineJustification& amounts) const;
    /// 0 where no kashida may go, and more for the letters that take them first.
    int32_t GetKashidaClass(const PARAGRAPH& paragraph, const WGlyphCluster& cluster) const;
    /// Whether the letter is joined to the one before it, over any marks between them.
    bool IsJoinedFromPrevious(const PARAGRAPH& paragraph, const CHARACTER& character) const;
    /// Whether an Arabic letter joins the next character in its font.
    bool IsKashidaConnectable(const PARAGRAPH& paragraph, const WGlyphCluster& cluster) const;
};

} // namespace QmkTxt
