// Bends the straight line of a fitted frame onto its path: each cluster goes to the point of the path at its distance
// along it, turned with the path, pushed on where it would run into its neighbour in a bend, and, in paragraph text,
// dropped when it finds no room.

#include "format/fitpath/FitToPathAlgorithm.h"
#include "format/fitpath/FitPathValues.h"

#include <BvnMath/Angle.h>
#include <BvnMath/Matrix.h>
#include <BvnMath/Rect.h>
#include <BvnMath/Rounding.h>
#include <BvnUtl/Memory.h>
#include <QmkCrv/PathMeasure.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/GlyphRaster.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <tuple>
#include <unordered_set>

#include "chars/CharacterArray.h"
#include "chars/Kerning.h"
#include "core/FrameArray.h"
#include "core/Paragraph.h"
#include "core/SharedData.h"
#include "format/Formatter.h"
#include "format/Line.h"
#include "format/fitpath/FitToPathImp.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphClusterFontInfo.h"
#include "glyphs/GlyphClusterList.h"

using BvnMath::ClampToInt32;
using BvnMath::QUILLANGLE::kHalfTurn;
using BvnMath::RoundToInt32;
using FitPathValues::kAlignCentre;
using FitPathValues::kAlignEnd;
using FitPathValues::kAlignStart;
using FitPathValues::kStartRatioUnits;

namespace {

/// A push grows by this fraction of the type size, for at most kMostPushSteps steps.
constexpr int32_t kPushDivisions = 20;
constexpr int32_t kMostPushSteps = 60;
/// The larger of two glyphs that are tested for overlap is rasterised at this size.
constexpr double kRasterSize = 30;
/// Bits of a raster row are padded to this many.
constexpr int32_t kRowBits = 32;
/// A raster holds a pixel a bit, the leftmost of each byte in its highest bit.
constexpr int32_t kPixelsPerByte = 8;
constexpr uint8_t kLeftmostPixel = 0x80;
/// A cache that grows past this is emptied.
constexpr size_t kMostCachedRasters = 4096;

bool IsArtistic(const PARAGRAPH& paragraph)
{
    const SHAREDDATA* shared = paragraph.Characters().GetSharedData();
    return shared && shared->artistic;
}

FitToPathAPI::FittedTextKernInfo StoredRecordOf(const WGlyphCluster& cluster)
{
    const CHARACTER* character = FitToPathAlgorithm::FirstCharacter(cluster);
    if (!character || !character->GetContainer())
        return {};
    const FitToPathAPI::FittedTextKernInfo* record = character->GetContainer()->GetFittedKernInfo(*character);
    return record ? *record : FitToPathAPI::FittedTextKernInfo{};
}

POINT Offset(POINT point, POINT by)
{
    return {ClampToInt32(int64_t{point.x} + by.x), ClampToInt32(int64_t{point.y} + by.y)};
}

POINT Difference(POINT point, POINT from)
{
    return {ClampToInt32(int64_t{point.x} - from.x), ClampToInt32(int64_t{point.y} - from.y)};
}

/// Brings a distance onto a path of the length: an open path ends where it ends, and a distance beyond either end
/// answers false; around a closed path the distance wraps, however far beyond its length it reaches.
bool BringOntoPath(int64_t& distance, int64_t length, bool closed)
{
    if (closed) {
        distance %= length;
        if (distance < 0)
            distance += length;
        return true;
    }
    if (distance < 0) {
        distance = 0;
        return false;
    }
    if (distance >= length) {
        distance = length - 1;
        return false;
    }
    return true;
}

int64_t TransformedX(const MATRIX& matrix, int32_t x)
{
    return UTLTransformPoint(matrix, {x, 0}).x;
}

} // namespace

/// A glyph rasterised once: its picture and where it lies about its origin.
struct FitGlyphRaster
{
    RECT rect{};
    int32_t stride = 0;
    std::vector<uint8_t> bits;
};

/// One glyph of the overlap test, where the path puts it.
struct FitGlyphRecord
{
    CGlbChar glyph;
    CGlbLang language;
    MATRIX matrix;
    /// In millionths of a degree.
    int32_t angle = 0;
    int typeNum = 0;
    int32_t typeSize = 0;
    FONTSTYLE style;
    /// Null when the glyph could not be rasterised; it then overlaps nothing.
    std::shared_ptr<const FitGlyphRaster> raster;
    RECT rect{};
};

/// Rasters by everything that the font engine is asked for.
struct FitRasterCache
{
    using Key = std::tuple<int, uint32_t, int32_t, double, double, double, double, int32_t, uint16_t, uint16_t>;

    std::shared_ptr<const FitGlyphRaster> Find(const Key& key) const
    {
        const auto found = rasters.find(key);
        return found == rasters.end() ? nullptr : found->second;
    }
    /// A cache that is full is emptied first, so that a long bend cannot make it grow without end.
    void Add(const Key& key, std::shared_ptr<const FitGlyphRaster> raster)
    {
        if (rasters.size() >= kMostCachedRasters)
            rasters.clear();
        rasters.emplace(key, std::move(raster));
    }

    std::map<Key, std::shared_ptr<const FitGlyphRaster>> rasters;
};

namespace {

/// Draws the glyph through the host's font engine and keeps a copy of its bits; no bits when it cannot be drawn.
std::shared_ptr<const FitGlyphRaster> DrawGlyph(const FitGlyphRecord& record, int32_t size, const MATRIX& turn)
{
    auto raster = std::make_shared<FitGlyphRaster>();
    const ScopedFont font(FontRequest{
        .typeNum = record.typeNum, .style = record.style, .size = size, .transform = turn, .angle = record.angle});
    HMEM handle = nullptr;
    RECT rect{};
    if (font && NVKGetFontBitmapFromRas(font, record.glyph, rect, handle) && handle) {
        const int32_t width = rect.right - rect.left;
        const int32_t height = rect.bottom - rect.top;
        raster->stride = ((width + kRowBits - 1) / kRowBits) * (kRowBits / kPixelsPerByte);
        if (const void* bits = MEMMANLock(handle); bits && width > 0 && height > 0) {
            raster->rect = rect;
            const auto* bytes = static_cast<const uint8_t*>(bits);
            raster->bits.assign(bytes, bytes + size_t(raster->stride) * height);
            MEMMANUnlock(handle);
        }
    }
    if (handle)
        MEMMANFree(handle);
    return raster;
}

} // namespace

FitToPathAlgorithm::FitToPathAlgorithm() : m_rasters(std::make_unique<FitRasterCache>()) {}

FitToPathAlgorithm::~FitToPathAlgorithm() = default;

const CHARACTER* FitToPathAlgorithm::FirstCharacter(const WGlyphCluster& cluster)
{
    return cluster.GetCharacterCount() > 0 ? cluster.GetCharacter(0) : nullptr;
}

// ---- Binding and the path

bool FitToPathAlgorithm::Initialize(WFrame& frame, PARAGRAPH& paragraph, int32_t first, int32_t last,
                                    FITTED_TEXT_PARAMETERS& parameters)
{
    m_frame = &frame;
    m_paragraph = &paragraph;
    m_parameters = &parameters;
    m_lineClusters.clear();
    m_characterRecords.clear();
    m_placementRecords.clear();
    m_firstPlaced = m_lastPlaced = 0;
    m_innerTurn.reset();

    m_clusters.clear();
    const int32_t count = paragraph.Characters().GetCount();
    if (count > 0 && first <= last) {
        // Characters that were never formatted have no cluster to place.
        for (std::shared_ptr<WGlyphCluster>& cluster :
             paragraph.Characters().GetGlyphClusters(std::max(first, 0), std::min(last, count - 1))) {
            if (cluster)
                m_clusters.push_back(std::move(cluster));
        }
    }

    m_top = m_bottom = 0;
    bool anyBox = false;
    for (const std::shared_ptr<WGlyphCluster>& cluster : m_clusters) {
        const RECT box = cluster->GetGlyphBBox();
        if (!BvnMath::IsValidRect(box))
            continue;
        m_top = anyBox ? std::max(m_top, box.top) : box.top;
        m_bottom = anyBox ? std::min(m_bottom, box.bottom) : box.bottom;
        anyBox = true;
    }

    m_baseMatrix = MATRIX{};
    FitToPathImp::TransformCharacterMatrix(m_baseMatrix, 0, {0, 0}, FitToPathImp::ScaleDataOf(parameters), false);
    return true;
}

bool FitToPathAlgorithm::BuildPath(const POINT* point)
{
    const MATRIX& transform = m_frame->GetTransfo();
    const int32_t offset = GetVerticalOffset(Parameters().data, transform, m_bottom, m_top);
    m_innerTurn.reset();
    if (!m_geometry->Build(Parameters(), transform, offset))
        return false;
    if (point)
        m_geometry->SetDistanceFromPoint(Parameters(), *point, transform);
    return true;
}

std::optional<PathPlace> FitToPathAlgorithm::GotoPathDistance(int32_t distance) const
{
    const MeasuredPath& path = m_geometry->PlacementPath();
    const QmkCrv::PathPosition position =
        UTLFastGotoPathLength(path.polyline, path.nodeLengths, distance, QmkCrv::PathWalk::StopAtEnds);
    if (!position.angle)
        return std::nullopt;
    return PathPlace{position.point, *position.angle};
}

int32_t FitToPathAlgorithm::GetPathDistance(POINT point) const
{
    const MeasuredPath& path = m_geometry->PlacementPath();
    return RoundToInt32(UTLGetClosestPointOnPath(path.polyline, path.nodeLengths, point).distance);
}

// ---- The clusters in the order of the line

void FitToPathAlgorithm::CollectLineClusters()
{
    if (!m_lineClusters.empty() || m_clusters.empty())
        return;
    const std::shared_ptr<WGlyphClusterList> list = m_clusters.front()->GetList();
    if (!list)
        return;
    std::unordered_set<const WGlyphCluster*> wanted;
    for (const std::shared_ptr<WGlyphCluster>& cluster : m_clusters)
        wanted.insert(cluster.get());

    const WLine* line = list->GetOwner();
    const POINT lineOrigin = line ? line->GetPosition() : POINT{};
    int64_t run = 0;
    for (int32_t i = 0; i < list->GetCount(); ++i) {
        const std::shared_ptr<WGlyphCluster> cluster = list->GetAt(i);
        if (!cluster || !wanted.contains(cluster.get()))
            continue;
        m_lineClusters.push_back({cluster.get(), {ClampToInt32(lineOrigin.x + run), lineOrigin.y}});
        run += cluster->GetWidth();
    }
}

void FitToPathAlgorithm::CollectKernRecords()
{
    m_characterRecords.clear();
    m_characterRecords.reserve(m_lineClusters.size());
    for (const LineOrderCluster& entry : m_lineClusters)
        m_characterRecords.push_back(StoredRecordOf(*entry.cluster));
}

bool FitToPathAlgorithm::FindAnchor(FitAnchor& anchor) const
{
    if (m_lineClusters.empty())
        return false;
    const int32_t left = m_lineClusters.front().origin.x;
    const LineOrderCluster& last = m_lineClusters.back();
    const int32_t right = ClampToInt32(int64_t{last.origin.x} + last.cluster->GetGlyphsAdvance());

    const int32_t alignment = Parameters().data.alignment;
    anchor.index = 0;
    if (!Parameters().closed && alignment != kAlignCentre) {
        anchor.index = alignment == kAlignEnd ? m_lineClusters.size() - 1 : 0;
    } else {
        // The cluster nearest to the middle stays put; of equally near ones the earliest.
        const int64_t middle = (int64_t{left} + right) / 2;
        int64_t nearest = -1;
        for (size_t i = 1; i < m_lineClusters.size(); ++i) {
            const int64_t distance = std::abs(m_lineClusters[i].origin.x - middle);
            if (nearest < 0 || distance < nearest) {
                nearest = distance;
                anchor.index = i;
            }
        }
    }
    anchor.left = UTLTransformPoint(m_baseMatrix, {left, 0}).x;
    anchor.right = UTLTransformPoint(m_baseMatrix, {right, 0}).x;
    return true;
}

// ---- One cluster

int64_t FitToPathAlgorithm::ClusterDistance(int32_t start, size_t index, const KernInfo& record, int32_t push) const
{
    const LineOrderCluster& entry = m_lineClusters[index];
    const int64_t x = TransformedX(m_baseMatrix, entry.origin.x);
    const int64_t half = TransformedX(m_baseMatrix, entry.cluster->GetGlyphsAdvance()) / 2;
    return (int64_t{record.pathShift} + x + push + half) * m_geometry->Direction() + AdjustStart(start);
}

int64_t FitToPathAlgorithm::ShortOfBeginning(int32_t start, size_t index, const KernInfo& record, int32_t push) const
{
    const int64_t length = std::llround(m_geometry->PlacementPath().length);
    if (Parameters().closed || length <= 0)
        return 0;
    const int64_t distance = ClusterDistance(start, index, record, push);
    if (m_geometry->Direction() == FitPathGeometry::kBackwards)
        return std::max<int64_t>(distance - (length - 1), 0);
    return std::max<int64_t>(-distance, 0);
}

bool FitToPathAlgorithm::PiledAtStart(int32_t start, size_t index, const KernInfo& record, int32_t push) const
{
    const int64_t shortBy = ShortOfBeginning(start, index, record, push);
    return shortBy > 0 && shortBy <= StartShortfall();
}

bool FitToPathAlgorithm::PlaceCluster(int32_t start, size_t index, const KernInfo& record, PathPlace& place,
                                      int32_t push) const
{
    const int64_t half = TransformedX(m_baseMatrix, m_lineClusters[index].cluster->GetGlyphsAdvance()) / 2;
    const int32_t direction = m_geometry->Direction();
    int64_t distance = ClusterDistance(start, index, record, push);

    const int64_t length = std::llround(m_geometry->PlacementPath().length);
    if (length <= 0) {
        place = {};
        return false;
    }
    bool onPath = BringOntoPath(distance, length, Parameters().closed);

    const std::optional<PathPlace> reached = GotoPathDistance(static_cast<int32_t>(distance));
    if (!reached) {
        place = {{0, 0}, 0};
        onPath = false;
    } else {
        place = *reached;
        const FITTEXTDATA& data = Parameters().data;
        const bool backwards = direction == FitPathGeometry::kBackwards;
        if (data.orientation == FitOrientation::Upright) {
            // Upright characters keep the line's own direction, whichever way the path runs.
            place.angle = backwards == data.OnOtherSide() ? 0 : kHalfTurn;
        }
        const int32_t flip = backwards ? kHalfTurn : 0;
        place.angle = BvnMath::QUILLANGLE::NormalizeAngle(int64_t{place.angle} + flip);

        // The path gives the cluster's middle; its origin lies half its width back along the baseline, which a
        // horizontal skew keeps level.
        const int32_t along = data.orientation == FitOrientation::HorizontalSkew ? flip : place.angle;
        const BvnMath::Vector back =
            BvnMath::Degrees::AngleToVector(along / double(BvnMath::QUILLANGLE::kDegree), static_cast<double>(half));
        place.point = Difference(place.point, {RoundToInt32(back.x), RoundToInt32(back.y)});
    }
    if (!m_geometry->PlacesInFrameSpace())
        place.point = InverseTransformPoint(Parameters().pathMatrix, place.point);
    return onPath;
}

// ---- A pass over all clusters

bool FitToPathAlgorithm::PlaceAll()
{
    m_lineClusters.clear();
    CollectLineClusters();
    m_placementRecords.resize(m_lineClusters.size());
    m_firstPlaced = m_lastPlaced = 0;
    m_anyPlaced = false;

    CHARACTERARRAY& chars = m_paragraph->Characters();
    chars.CreateFittedKernInfo();
    if (!chars.HasFittedKernInfo())
        return false;

    // An empty paragraph still shows its caret turned with the path where the text would start.
    KernInfo& empty = chars.DefaultFittedKernInfo();
    empty = {};
    const int32_t origin = m_geometry->GetStartPosition(0, 0, Parameters(), true, QmkCrv::PathWalk::StopAtEnds);
    if (const std::optional<PathPlace> place = GotoPathDistance(origin))
        empty.angle = place->angle;

    FitAnchor anchor;
    if (FindAnchor(anchor)) {
        const int32_t start = m_geometry->GetStartPosition(anchor.left, anchor.right, Parameters(), true,
                                                           QmkCrv::PathWalk::StopAtEnds);
        Parameters().data.startRatio = RoundToInt32(static_cast<double>(start) * kStartRatioUnits /
                                                    m_geometry->PlacementPath().length);
        PlaceFromAnchor(start, anchor);
    }
    // A single cluster that finds no room is no success, though first and last placed then span one cluster.
    return m_anyPlaced && m_lastPlaced - m_firstPlaced + 1 == m_lineClusters.size();
}

/// The state of one placement from the anchor: where the text starts, which cluster stays put, and the push that
/// carries from one cluster to the next.
struct FitToPathAlgorithm::AnchorWalk
{
    int32_t start = 0;
    FitAnchor anchor;
    bool artistic = false;
    /// The way along the line that the clusters follow each other: back when the text is flipped left to right.
    int32_t step = 1;
    int32_t push = 0;
    /// The cluster that found no room when the forward walk ended early.
    size_t failed = 0;
};

void FitToPathAlgorithm::PlaceFromAnchor(int32_t start, const FitAnchor& found)
{
    CollectKernRecords();
    AnchorWalk walk{.start = start,
                    .anchor = found,
                    .artistic = IsArtistic(*m_paragraph),
                    .step = Parameters().data.mirrorHorizontally ? -1 : 1};
    m_firstPlaced = m_lastPlaced = walk.anchor.index;

    // Text that finds no room where its settings put it starts at the start of the path instead, and is placed
    // there throughout as text from the start is: flipped text then moves on by its width as such text does.
    std::optional<FITTEXTDATA> held;
    if (!WalkBackwards(walk))
        held = RestartFromPathStart(walk);
    if (!WalkForwards(walk) && !held && walk.anchor.index == 0 && SlidOffAtStart(walk)) {
        held = RestartFromPathStart(walk);
        WalkForwards(walk);
    }
    if (held) {
        Parameters().data.alignment = held->alignment;
        Parameters().data.distance = held->distance;
    }
}

int32_t FitToPathAlgorithm::AnchorPush(const AnchorWalk& walk) const
{
    return Parameters().data.noOverlapAdjust ? m_characterRecords[walk.anchor.index].overlapPush : 0;
}

bool FitToPathAlgorithm::PlaceInWalk(AnchorWalk& walk, size_t index, size_t previous, int32_t towards)
{
    PathPlace where;
    const KernInfo& record = m_characterRecords[index];
    if (!PlaceCluster(walk.start, index, record, where, walk.push) && !walk.artistic &&
        !PiledAtStart(walk.start, index, record, walk.push))
        return false;
    const POINT shift = Difference(where.point, m_lineClusters[index].origin);
    m_placementRecords[index] = {shift.x, shift.y, where.angle, record.pathShift, record.carried, walk.push};
    ResolveOverlap(walk.start, index, previous, m_placementRecords[index], walk.push, towards);
    return true;
}

bool FitToPathAlgorithm::WalkBackwards(AnchorWalk& walk)
{
    walk.push = AnchorPush(walk);
    const size_t anchor = walk.anchor.index;
    if (anchor == 0)
        return true;
    for (size_t i = anchor + 1; i-- > 0;) {
        if (!PlaceInWalk(walk, i, std::min(i + 1, anchor), -walk.step)) {
            // Only the first cluster missing leaves the text where it is; the forward walk still runs from the
            // anchor.
            return i == 0;
        }
        m_firstPlaced = i;
        m_anyPlaced = true;
    }
    return true;
}

bool FitToPathAlgorithm::WalkForwards(AnchorWalk& walk)
{
    walk.push = AnchorPush(walk);
    const size_t anchor = walk.anchor.index;
    for (size_t i = anchor; i < m_lineClusters.size(); ++i) {
        if (!PlaceInWalk(walk, i, i == anchor ? i : i - 1, walk.step)) {
            walk.failed = i;
            return false;
        }
        m_lastPlaced = i;
        m_anyPlaced = true;
    }
    return true;
}

FITTEXTDATA FitToPathAlgorithm::RestartFromPathStart(AnchorWalk& walk)
{
    const FITTEXTDATA held = Parameters().data;
    Parameters().data.alignment = kAlignStart;
    Parameters().data.distance = 0;
    FindAnchor(walk.anchor);
    walk.start = m_geometry->GetStartPosition(walk.anchor.left, walk.anchor.right, Parameters(), true,
                                              QmkCrv::PathWalk::StopAtEnds);
    m_firstPlaced = m_lastPlaced = walk.anchor.index;
    m_anyPlaced = false;
    return held;
}

bool FitToPathAlgorithm::SlidOffAtStart(const AnchorWalk& walk) const
{
    // Text from the start has no backward walk to find out that it was slid off the end where it begins, and
    // neither has a single cluster, which is its own anchor, to find out that it found no room at all.
    const FITTEXTDATA& settings = Parameters().data;
    if (settings.alignment == kAlignEnd || settings.alignment == kAlignCentre)
        return !Parameters().closed && m_lineClusters.size() == 1 && !m_anyPlaced;
    return settings.distance != 0 &&
           ShortOfBeginning(walk.start, walk.failed, m_characterRecords[walk.failed], walk.push) > 0;
}

// ---- Characters that run into each other in a bend

bool FitToPathAlgorithm::HasInnerTurn()
{
    if (!m_innerTurn)
        m_innerTurn = m_geometry->DetectTurn(Parameters()) != 0;
    return *m_innerTurn;
}

bool FitToPathAlgorithm::ResolveOverlap(int32_t start, size_t index, size_t previous, KernInfo& record, int32_t& push,
                                        int32_t step)
{
    if (Parameters().data.noOverlapAdjust || index == previous || !HasInnerTurn())
        return false;

    const WGlyphCluster& cluster = *m_lineClusters[index].cluster;
    const int32_t measure = cluster.GetFontInfo() ? cluster.GetFontInfo()->GetFontRecord().typeSize
                                                  : cluster.GetGlyphsAdvance();
    // Small type would otherwise get a unit of nothing, and the push would never grow.
    const int32_t unit = std::max(std::abs(measure) / kPushDivisions, 1);
    const int64_t limit = int64_t{kMostPushSteps} * unit;

    const POINT origin = m_lineClusters[index].origin;
    PathPlace place{Offset(origin, {record.hShift, record.vShift}), record.angle};
    int64_t pushed = push;
    if (!ClustersOverlap(index, previous, place))
        return false;
    do {
        pushed += int64_t{unit} * step;
        if (std::abs(pushed - record.overlapPush) > limit)
            return false;
        if (!PlaceCluster(start, index, record, place, static_cast<int32_t>(pushed)))
            break;
    } while (ClustersOverlap(index, previous, place));

    push = static_cast<int32_t>(pushed);
    const POINT shift = Difference(place.point, origin);
    record.hShift = shift.x;
    record.vShift = shift.y;
    record.angle = place.angle;
    record.overlapPush = push;
    return true;
}

bool FitToPathAlgorithm::ClustersOverlap(size_t index, size_t previous, const PathPlace& place)
{
    const WGlyphCluster& before = *m_lineClusters[previous].cluster;
    const WGlyphCluster& cluster = *m_lineClusters[index].cluster;
    const KernInfo& placed = m_placementRecords[previous];
    const POINT beforeAt = Offset(m_lineClusters[previous].origin, {placed.hShift, placed.vShift});

    for (int32_t i = 0; i < before.GetGlyphCount(); ++i) {
        for (int32_t k = 0; k < cluster.GetGlyphCount(); ++k) {
            FitGlyphRecord a;
            FitGlyphRecord b;
            MakeGlyphRecord(a, before, i, beforeAt, placed.angle);
            MakeGlyphRecord(b, cluster, k, place.point, place.angle);
            const int64_t size = std::max(std::abs(int64_t{a.typeSize}), std::abs(int64_t{b.typeSize}));
            if (size != 0) {
                RasterizeGlyph(a, kRasterSize / size);
                RasterizeGlyph(b, kRasterSize / size);
            }
            if (GlyphsOverlap(a, b))
                return true;
        }
    }
    return false;
}

void FitToPathAlgorithm::MakeGlyphRecord(FitGlyphRecord& record, const WGlyphCluster& cluster, size_t glyph,
                                         POINT position, int32_t angle) const
{
    record = {};
    const CHARACTER* character = FirstCharacter(cluster);
    if (!character || !character->GetContainer())
        return;
    const CHARACTERARRAY& chars = *character->GetContainer();
    const FitToPathAPI::FitTxtScaleData& scale = chars.GetParagraph().GetFitTxtScaleData();
    bool skewLike = false;
    const bool characterDependent = FitToPathImp::HasCharDependentTransform(scale, true, &skewLike);

    constexpr LookMode kShown = LookMode::Shown;
    record.glyph = CGlbChar::FromGlyphIndex(static_cast<uint16_t>(cluster.GetGlyph(static_cast<int32_t>(glyph)).GetGlyphIndex()));
    record.language = chars.GetEntryLanguage(character->GetStyleIndex());
    record.typeNum = character->GetTypeNum(kShown);
    record.typeSize = character->GetTypeSize(kShown);
    const uint32_t weight = character->GetWeight(kShown);
    record.style = FONTSTYLE(character->GetItalic(kShown) ? weight << 1 : weight);
    record.style.underline = character->GetUnderline(kShown);
    record.style.overline = character->GetOverline(kShown);
    record.style.strikeOut = character->GetStrikeOut(kShown);
    record.style.script = character->GetScript(kShown);
    record.style.effect = character->GetEffect(kShown);

    record.angle = angle;
    if (characterDependent) {
        FitToPathImp::TransformCharacterMatrix(record.matrix, angle, {0, 0}, scale, false);
        record.angle = 0;
        if (!skewLike)
            position = Parameters().pathMatrix.Transform(position);
    }
    UTLTranslateMatrix(record.matrix, position.x, position.y);
}

void FitToPathAlgorithm::RasterizeGlyph(FitGlyphRecord& record, double scale) const
{
    record.raster.reset();
    SetRectEmpty(record.rect);
    const auto size = static_cast<int32_t>(std::abs(static_cast<double>(record.typeSize)) * scale);
    MATRIX turn = record.matrix;
    const double dx = turn.tx * scale;
    const double dy = turn.ty * scale;
    turn.tx = turn.ty = 0;

    const FitRasterCache::Key key{record.typeNum, record.style.ToWord(), size, turn.xx, turn.xy, turn.yx, turn.yy,
                                  record.angle, record.glyph.Code(), record.glyph.IsGlyphIndex()};
    std::shared_ptr<const FitGlyphRaster> cached = m_rasters->Find(key);
    if (!cached) {
        cached = DrawGlyph(record, size, turn);
        m_rasters->Add(key, cached);
    }
    if (!cached->bits.empty()) {
        record.raster = cached;
        record.rect = cached->rect;
    }
    OffsetRect(record.rect, RoundToInt32(dx), RoundToInt32(dy));
}

bool FitToPathAlgorithm::GlyphsOverlap(const FitGlyphRecord& first, const FitGlyphRecord& second)
{
    if (!first.raster || !second.raster)
        return false;
    // Joined scripts touch by design.
    if (first.language == second.language && first.language.UsesConnectedChars())
        return false;

    const FitGlyphRecord* a = &first;
    const FitGlyphRecord* b = &second;
    int64_t dx = int64_t{b->rect.left} - a->rect.left;
    if (dx < 0) {
        std::swap(a, b);
        dx = -dx;
    }
    const int64_t widthA = int64_t{a->rect.right} - a->rect.left;
    const int64_t widthB = int64_t{b->rect.right} - b->rect.left;
    int64_t rowA = 0;
    int64_t rowB = 0;
    // Rows count upwards from each raster's lowest y.
    const int64_t dy = int64_t{b->rect.top} - a->rect.top;
    if (dy > 0)
        rowA = dy;
    else
        rowB = -dy;
    const int64_t heightA = int64_t{a->rect.bottom} - a->rect.top;
    const int64_t heightB = int64_t{b->rect.bottom} - b->rect.top;

    const auto inked = [](const FitGlyphRaster& raster, int64_t row, int64_t column) {
        const uint8_t byte = raster.bits[size_t(row * raster.stride + column / kPixelsPerByte)];
        return (byte & (kLeftmostPixel >> (column % kPixelsPerByte))) == 0;
    };
    for (; rowA < heightA && rowB < heightB; ++rowA, ++rowB) {
        for (int64_t x = dx; x < widthA && x - dx < widthB; ++x) {
            if (inked(*a->raster, rowA, x) && inked(*b->raster, rowB, x - dx))
                return true;
        }
    }
    return false;
}

// ---- Laying out

void FitToPathAlgorithm::LayOut()
{
    if (!PlaceAll() && !IsArtistic(*m_paragraph))
        TrimToFit();

    constexpr LookMode kShown = LookMode::Shown;
    const size_t count = std::min(m_placementRecords.size(), m_lineClusters.size());
    for (size_t i = 0; i < count; ++i) {
        WGlyphCluster& cluster = *m_lineClusters[i].cluster;
        const CHARACTER* character = FirstCharacter(cluster);
        if (!character)
            continue;
        const int32_t size = character->GetTypeSize(kShown);
        const int32_t h = LengthOfShift(character->GetCharHShift(ShiftPart::Style, kShown), size);
        const int32_t v = LengthOfShift(character->GetCharVShift(ShiftPart::Style, kShown), size);
        cluster.SetX(ClampToInt32(int64_t{m_placementRecords[i].hShift} + h));
        cluster.SetY(ClampToInt32(int64_t{m_placementRecords[i].vShift} + v));
    }
}

bool FitToPathAlgorithm::TrimToFit()
{
    while (!m_clusters.empty()) {
        // A pass that placed nothing tells nothing of how much would fit: mirrored text puts its first cluster at
        // the far end of the line, so that cluster falls off first however few of the rest would have room.
        size_t kept = m_anyPlaced ? m_lastPlaced - m_firstPlaced + 1 : m_clusters.size();
        if (kept >= m_clusters.size())
            kept = m_clusters.size() - 1;
        m_clusters.resize(kept);
        if (m_clusters.empty()) {
            PlaceAll();
            break;
        }
        if (!PlaceAll())
            continue;

        // The line now ends elsewhere, and that can change the glyphs at its end.
        const QmkTxt::CharSpan range{m_clusters.front()->GetFirstCharIndex(), GetLastCharIndex()};
        m_paragraph->Characters().GetFormatter().ShapeParagraphRange(*m_paragraph, range, nullptr, true);
        m_clusters.clear();
        for (std::shared_ptr<WGlyphCluster>& cluster :
             m_paragraph->Characters().GetGlyphClusters(range.first, range.last)) {
            if (cluster)
                m_clusters.push_back(std::move(cluster));
        }
        if (PlaceAll())
            break;
    }
    return true;
}

int32_t FitToPathAlgorithm::GetLastCharIndex() const
{
    if (m_clusters.empty())
        return -1;
    const WGlyphCluster& last = *m_clusters.back();
    return ClampToInt32(int64_t{last.GetFirstCharIndex()} + last.GetCharacterCount() - 1);
}

// ---- The kern records of the characters

void FitToPathAlgorithm::ResetKernInfo()
{
    CHARACTERARRAY& chars = m_paragraph->Characters();
    if (!chars.HasFittedKernInfo())
        return;
    for (const std::shared_ptr<WGlyphCluster>& cluster : m_clusters) {
        const KernInfo kept = StoredRecordOf(*cluster);
        for (int32_t i = 0; i < cluster->GetCharacterCount(); ++i) {
            if (KernInfo* record = chars.GetFittedKernInfo(*cluster->GetCharacter(i)))
                *record = {.pathShift = kept.pathShift, .carried = kept.carried};
        }
    }
}

void FitToPathAlgorithm::StoreKernInfo()
{
    CHARACTERARRAY& chars = m_paragraph->Characters();
    if (!chars.HasFittedKernInfo())
        return;
    bool dropCapChanged = false;
    const size_t count = std::min(m_placementRecords.size(), m_lineClusters.size());
    for (size_t i = 0; i < count; ++i) {
        const KernInfo& placed = m_placementRecords[i];
        const WGlyphCluster& cluster = *m_lineClusters[i].cluster;
        for (int32_t k = 0; k < cluster.GetCharacterCount(); ++k) {
            CHARACTER& character = *cluster.GetCharacter(k);
            KernInfo* record = chars.GetFittedKernInfo(character);
            if (!record)
                continue;
            const int32_t size = character.GetTypeSize(LookMode::Stored);
            *record = {ShiftOfLength(placed.hShift, size), ShiftOfLength(placed.vShift, size), placed.angle,
                       placed.pathShift, placed.carried, placed.overlapPush};
        }
        dropCapChanged = dropCapChanged || cluster.GetFirstCharIndex() == 0;
    }
    if (dropCapChanged) {
        m_paragraph->UpdateDropCapChar(DropCapMode::Off);
        m_paragraph->UpdateDropCapChar(DropCapMode::FollowStyle);
    }
}
