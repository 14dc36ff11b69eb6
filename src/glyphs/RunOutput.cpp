// A run hands its glyphs to a device either as legacy characters, one glyph-index character per glyph with its place,
// or as outlines, one record per cluster. Both are the same walk over the clusters; a sink decides what is kept.

#include <BvnMath/Rounding.h>
#include <QmkTxt/Glyphs.h>

#include <new>

#include "chars/Character.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "core/TextImp.h"
#include "format/Formatter.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphRun.h"

using BvnMath::ClampToInt32;
using QmkTxt::CharOutlineInfo;
using ClusterPtr = std::shared_ptr<WGlyphCluster>;

namespace {

/// The symbols that show non-printing characters are looked up in this language.
const CGlbLang kSymbolLanguage("ENU");

POINT Plus(POINT a, POINT b)
{
    return {ClampToInt32(int64_t{a.x} + b.x), ClampToInt32(int64_t{a.y} + b.y)};
}

/// The vector turned by a character angle, about the origin.
POINT Turned(POINT vector, int32_t angle)
{
    if (angle != 0)
        BvnMath::Radians::RotatePoints({&vector, 1}, BvnMath::QUILLANGLE::ToRadians(angle));
    return vector;
}

CGlbChar GlyphIndexChar(const IBvnGlyph& glyph)
{
    return CGlbChar::FromGlyphIndex(static_cast<uint16_t>(glyph.GetGlyphIndex()));
}

bool IsLineEnd(CGlbChar ch)
{
    return ch == CRETURN || ch == GLBCHAR_LINEBREAK;
}

/// Where the walk over a run's glyphs puts what it finds.
class IRunOutBuff
{
public:
    virtual void Clear() = 0;
    virtual bool IsEmpty() const = 0;
    /// Whether glyph positions include the clusters' own shifts.
    virtual bool UsesAbsolutePositions() const = 0;
    /// False passes over the cluster's glyphs.
    virtual bool BeginCluster(const ClusterPtr& cluster, POINT pen) = 0;
    virtual bool AddGlyph(CGlbChar glyph, POINT position, ClusterPtr cluster) = 0;

protected:
    ~IRunOutBuff() = default;
};

/// Three vectors of the caller's, which grow in step: element k of each describes the same glyph.
class RunOutBuffLegChar final : public IRunOutBuff
{
public:
    RunOutBuffLegChar(std::vector<CGlbChar>& characters, std::vector<POINT>& positions,
                      std::vector<ClusterPtr>& clusters)
        : m_characters(characters), m_positions(positions), m_clusters(clusters)
    {}

    void Clear() override
    {
        m_characters.clear();
        m_positions.clear();
        m_clusters.clear();
    }
    bool IsEmpty() const override { return m_characters.empty(); }
    bool UsesAbsolutePositions() const override { return true; }
    bool BeginCluster(const ClusterPtr& /*cluster*/, POINT /*pen*/) override { return true; }

    bool AddGlyph(CGlbChar glyph, POINT position, ClusterPtr cluster) override
    {
        try {
            m_characters.push_back(glyph);
            m_positions.push_back(position);
            m_clusters.push_back(std::move(cluster));
            return true;
        } catch (const std::bad_alloc&) {
            // A device reads element k of all three as one glyph, so they are never left out of step.
            if (m_characters.size() != m_positions.size() || m_positions.size() != m_clusters.size())
                Clear();
            return false;
        }
    }

private:
    std::vector<CGlbChar>& m_characters;
    std::vector<POINT>& m_positions;
    std::vector<ClusterPtr>& m_clusters;
};

/// One record per cluster that shows something, with the run's paint.
class RunOutBuffOutlines final : public IRunOutBuff
{
public:
    RunOutBuffOutlines(const std::shared_ptr<IBvnGlyphRunAttributes>& attributes,
                       const FitToPathAPI::FitTxtScaleData& fitData, std::vector<CharOutlineInfo>& records,
                       bool transformed, bool markedOnly)
        : m_fitData(fitData),
          m_records(records),
          m_fill(attributes ? attributes->GetFill() : nullptr),
          m_outlinePen(attributes ? attributes->GetOutline() : nullptr),
          m_angle(attributes ? attributes->GetAngle() : 0),
          m_transformed(transformed),
          m_markedOnly(markedOnly)
    {}

    void Clear() override { m_records.clear(); }
    bool IsEmpty() const override { return m_records.empty(); }
    bool UsesAbsolutePositions() const override { return m_transformed; }
    bool AddGlyph(CGlbChar /*glyph*/, POINT /*position*/, ClusterPtr /*cluster*/) override { return true; }

    bool BeginCluster(const ClusterPtr& cluster, POINT pen) override
    {
        if (m_markedOnly && !cluster->HasMarkedCharacter() && !cluster->HasNodeSelectedCharacter())
            return false;
        const CGlbChar first = cluster->GetFirstCharacter()->GetGlbChar();
        // A space that differs from the plain one only in its flags is no more than a space.
        if (!(first > SPACE) && first != HTABCHAR)
            return false;
        if (cluster->IsExcluded() && IsLineEnd(first))
            return false;

        CharOutlineInfo record{.outline = cluster->GetOutline(),
                               .fill = m_fill,
                               .outlinePen = m_outlinePen,
                               .glyph = true,
                               .position = pen,
                               .angle = m_transformed ? m_angle : 0,
                               .cluster = cluster};
        if (record.outline.IsEmpty())
            return true;
        if (m_transformed)
            record.outline.TransformPoints(PlacementOf(*cluster, pen));
        record.outline.SetLetter(0, true);
        m_records.push_back(std::move(record));
        return true;
    }

private:
    MATRIX PlacementOf(const WGlyphCluster& cluster, POINT pen) const
    {
        MATRIX placement;
        FitToPathImp::TransformCharacterMatrix(placement, m_angle, {}, m_fitData, true);
        UTLTranslateMatrix(placement, double(pen.x) + cluster.GetAbsoluteX(), double(pen.y) + cluster.GetAbsoluteY());
        return placement;
    }

    const FitToPathAPI::FitTxtScaleData& m_fitData;
    std::vector<CharOutlineInfo>& m_records;
    const PLM_FILL* m_fill;
    const PLM_OUTLINE* m_outlinePen;
    int32_t m_angle;
    bool m_transformed;
    bool m_markedOnly;
};

/// What a cluster's first character is, and the symbol that may stand for it.
struct ClusterCode
{
    CGlbChar code;
    bool hasSymbol = false;
    /// Only where it is drawn.
    ClusterPtr visual;
};

/// One walk over the glyphs of a run, for one kind of device.
class GlyphWalk
{
public:
    GlyphWalk(const WGlyphRun& run, IBvnGlyphRun::ERenderDevType device, IRunOutBuff& sink)
        : m_sink(sink),
          m_formatter(run.GetParagraph()._GetText()._Formatter()),
          m_otherDevice(device != IBvnGlyphRun::SecondaryDevice && device != IBvnGlyphRun::DisplayDevice)
    {
        const TextImp& text = run.GetParagraph()._GetText();
        m_showNonPrinting = device == IBvnGlyphRun::DisplayDevice && text.GetSharedData().showNonPrinting &&
                            text.GetEditMode() != EditMode::None;
        const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run.GetAttributes();
        m_angle = attributes ? attributes->GetAngle() : 0;
    }

    bool Walk(const WGlyphRun& run, bool append)
    {
        if (!append)
            m_sink.Clear();
        POINT pen = run.GetStartPointWithOffset();
        for (const ClusterPtr& cluster : run.Clusters()) {
            if (m_sink.BeginCluster(cluster, pen))
                AddCluster(cluster, pen);
            pen = Plus(pen, Turned({cluster->GetWidth(), 0}, m_angle));
        }
        return !m_sink.IsEmpty();
    }

private:
    /// Whether the character has a symbol that shows it, where that matters to the device.
    std::optional<CGlbChar> SymbolOf(const CHARACTER& first) const
    {
        CGlbChar symbol;
        if (!(m_showNonPrinting || m_otherDevice) ||
            !TXTGetVisualRepForNonPrintingChar(first.GetGlbChar(), symbol, first.IsSymbolFont(), first.IsFarEast()))
            return std::nullopt;
        return symbol;
    }

    /// The symbol alone in the cluster's font. Only a display that shows non-printing characters draws it.
    ClusterPtr VisualFormOf(const WGlyphCluster& cluster, std::optional<CGlbChar> symbol) const
    {
        if (!symbol || !m_showNonPrinting)
            return nullptr;
        const WGlyphClusterFontInfo* font = cluster.GetFontInfo().get();
        const ClusterPtr visual = m_formatter.GetSingleCharCluster(
            *symbol, font ? font->GetFontHandle().get() : nullptr, kSymbolLanguage, QmkTxt::ClusterKind::Plain);
        return visual && visual->GetGlyphCount() > 0 ? visual : nullptr;
    }

    POINT ShiftOf(const WGlyphCluster& cluster) const
    {
        return m_sink.UsesAbsolutePositions() ? POINT{cluster.GetAbsoluteX(), cluster.GetAbsoluteY()} : POINT{};
    }

    void AddCluster(const ClusterPtr& cluster, POINT pen)
    {
        const CHARACTER& first = *cluster->GetFirstCharacter();
        const std::optional<CGlbChar> symbol = SymbolOf(first);
        const ClusterCode shown{first.GetGlbChar(), symbol.has_value(), VisualFormOf(*cluster, symbol)};
        if (cluster->GetGlyphCount() == 0) {
            const bool shownBreak = shown.code == GLBCHAR_COLUMNBREAK || shown.code == GLBCHAR_OPTIONALHYPHEN;
            if (shown.visual && shownBreak)
                m_sink.AddGlyph(GlyphIndexChar(shown.visual->GetGlyph(0)), Plus(pen, ShiftOf(*cluster)), shown.visual);
            return;
        }

        POINT advanced{};
        for (int32_t j = 0; j < cluster->GetGlyphCount(); ++j) {
            const IBvnGlyph& glyph = cluster->GetGlyph(j);
            const POINT offset{ClampToInt32(int64_t{cluster->GetLeadingSpacing()} + glyph.GetOffsetX()),
                               glyph.GetOffsetY()};
            const POINT place = Plus(Plus(pen, advanced), Plus(ShiftOf(*cluster), Turned(offset, m_angle)));
            AddGlyph(cluster, shown, j, place);
            advanced = Plus(advanced, Turned({glyph.GetAdvance(), 0}, m_angle));
        }
    }

    void AddGlyph(const ClusterPtr& cluster, const ClusterCode& shown, int32_t index, POINT place)
    {
        const IBvnGlyph& glyph = cluster->GetGlyph(index);
        const CGlbChar code = shown.code;
        if (m_showNonPrinting) {
            if (shown.visual)
                AddVisualGlyph(glyph, shown.visual, index, place);
            else if (code >= SPACE || code == HTABCHAR)
                m_sink.AddGlyph(GlyphIndexChar(glyph), place, cluster);
        } else if (m_otherDevice) {
            if ((code >= SPACE || shown.hasSymbol) && !(cluster->IsExcluded() && IsLineEnd(code)))
                m_sink.AddGlyph(GlyphIndexChar(glyph), place, cluster);
        } else if ((code >= SPACE && code != GLBCHAR_LINEBREAK) || code == HTABCHAR) {
            m_sink.AddGlyph(GlyphIndexChar(glyph), place, cluster);
        }
    }

    /// The symbol is centred in the advance of the glyph it stands for, and never moved to the left.
    void AddVisualGlyph(const IBvnGlyph& glyph, const ClusterPtr& visual, int32_t index, POINT place)
    {
        const IBvnGlyph& symbol = visual->GetGlyph(index % visual->GetGlyphCount());
        const int64_t spare = (int64_t{glyph.GetAdvance()} - symbol.GetAdvance()) / 2;
        const POINT centred = Plus(place, Turned({ClampToInt32(std::max<int64_t>(spare, 0)), 0}, m_angle));
        m_sink.AddGlyph(GlyphIndexChar(symbol), centred, visual);
    }

    IRunOutBuff& m_sink;
    const QmkTxt::WFormatter& m_formatter;
    bool m_otherDevice;
    bool m_showNonPrinting = false;
    int32_t m_angle = 0;
};

/// Feeds the sink what the run shows on that kind of device. True when the sink holds anything afterwards, also from
/// before.
bool ConvertGlyphs(const WGlyphRun& run, IRunOutBuff& sink, IBvnGlyphRun::ERenderDevType device, bool append)
{
    return GlyphWalk(run, device, sink).Walk(run, append);
}

/// The box of an inline graphic, at its origin when placed on the page.
bool ConvertEmbeddedGraphicToOutline(const WGlyphRun& run, std::vector<CharOutlineInfo>& records, bool transformed,
                                     bool markedOnly)
{
    if (!run.IsEmbeddedGraphic() || (markedOnly && !run.GetFirstCharacter()->IsMarked()))
        return false;
    // A graphic character that holds no graphic has no size or place to give a box.
    const std::optional<PlacedGraphic> placed = run.GetEmbeddedGraphic();
    if (!placed)
        return false;

    const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run.GetAttributes();
    const int32_t angle = attributes ? attributes->GetAngle() : 0;
    const auto [w, h] = placed->size;
    POINT corners[] = {{0, 0}, {w, 0}, {w, h}, {0, h}, {0, 0}};
    // These node bytes are what stored outlines of inline graphics have always carried.
    static constexpr QmkCrv::NodeType kBoxStart = 6;
    static constexpr QmkCrv::NodeType kBoxCorner = 4;
    static constexpr QmkCrv::NodeType types[] = {kBoxStart, kBoxCorner, kBoxCorner, kBoxCorner, kBoxCorner};
    if (transformed) {
        MATRIX placement;
        FitToPathImp::TransformCharacterMatrix(placement, angle, {}, placed->fitData, true);
        UTLTranslateMatrix(placement, placed->origin.x, placed->origin.y);
        placement.TransformPoints(corners);
    }

    records.push_back({.outline = QmkCrv::Polycurve(corners, types),
                       .fill = attributes ? attributes->GetFill() : nullptr,
                       .outlinePen = attributes ? attributes->GetOutline() : nullptr,
                       .glyph = true,
                       .position = transformed ? placed->origin : run.GetStartPointWithOffset(),
                       .angle = transformed ? angle : 0,
                       .cluster = run.Clusters().front()});
    return true;
}

} // namespace

bool WGlyphRun::ConvertToLegacyChars(std::vector<CGlbChar>& characters, std::vector<POINT>& positions,
                                     std::vector<ClusterPtr>& clusters, ERenderDevType device, bool append) const
{
    RunOutBuffLegChar sink(characters, positions, clusters);
    return ConvertGlyphs(*this, sink, device, append);
}

bool WGlyphRun::ConvertToOutlines(std::vector<CharOutlineInfo>& records, bool transformed, bool markedOnly,
                                  ERenderDevType device, bool append) const
{
    if (IsEmbeddedGraphic()) {
        if (!append)
            records.clear();
        return ConvertEmbeddedGraphicToOutline(*this, records, transformed, markedOnly);
    }
    RunOutBuffOutlines sink(GetAttributes(), m_paragraph->GetFitTxtScaleData(), records, transformed, markedOnly);
    return ConvertGlyphs(*this, sink, device, append);
}
