// Dragging selected characters of fitted text along its path: each step measures how far the pointer went along the
// path, slides the node-selected characters by that much and shows them at once where they land.

#include "format/fitpath/FitToPathAlgorithm.h"
#include "format/fitpath/FitPathValues.h"

#include <BvnMath/Rounding.h>

#include <cmath>

#include "chars/CharacterArray.h"
#include "chars/Kerning.h"
#include "core/Paragraph.h"
#include "glyphs/GlyphCluster.h"
#include "glyphs/GlyphRun.h"

using BvnMath::ClampToInt32;
using BvnMath::RoundToInt32;
using FitPathValues::kStartRatioUnits;

namespace {

/// Stored records keep their shifts in percent of the type size; while the characters are placed they are lengths.
FitToPathAPI::FittedTextKernInfo WithShiftsAsLengths(FitToPathAPI::FittedTextKernInfo record,
                                                     const WGlyphCluster& cluster)
{
    const CHARACTER* character = FitToPathAlgorithm::FirstCharacter(cluster);
    const int32_t size = character ? character->GetTypeSize(LookMode::Stored) : 0;
    record.hShift = LengthOfShift(record.hShift, size);
    record.vShift = LengthOfShift(record.vShift, size);
    return record;
}

/// Brings a step along a path of length `length` into -(length / 2) .. length - 1 - length / 2 in one go, so that
/// crossing the start of a closed path is the short way round. An odd length keeps its middle residue at
/// length / 2, where adding and taking away the length would only swing between the two ends of the range.
int64_t ShortestStep(int64_t step, int64_t length)
{
    const int64_t half = length / 2;
    int64_t wrapped = (step + half) % length;
    if (wrapped < 0)
        wrapped += length;
    return wrapped - half;
}

} // namespace

bool FitToPathAlgorithm::StartMove(POINT point)
{
    m_lineClusters.clear();
    CollectLineClusters();
    CollectKernRecords();
    for (size_t i = 0; i < m_characterRecords.size(); ++i)
        m_characterRecords[i] = WithShiftsAsLengths(m_characterRecords[i], *m_lineClusters[i].cluster);
    m_placementRecords = m_characterRecords;
    m_recordsBeforeMove = m_characterRecords;
    m_moveStartDistance = GetPathDistance(point);
    return true;
}

bool FitToPathAlgorithm::Move(POINT point)
{
    const double placementLength = m_geometry->PlacementPath().length;
    const int32_t start = RoundToInt32(Parameters().data.startRatio * placementLength / kStartRatioUnits);
    const int64_t length = std::llround(placementLength);

    const int32_t distance = GetPathDistance(point);
    int64_t step = int64_t{distance} - m_moveStartDistance;
    m_moveStartDistance = distance;
    if (length > 0)
        step = ShortestStep(step, length);
    if (step == 0)
        return true;

    bool moved = false;
    const size_t count = std::min(m_lineClusters.size(), m_characterRecords.size());
    for (size_t i = 0; i < count; ++i) {
        WGlyphCluster& cluster = *m_lineClusters[i].cluster;
        if (!cluster.HasNodeSelectedCharacter())
            continue;
        KernInfo& record = m_characterRecords[i];
        record.pathShift = ClampToInt32(record.pathShift + step * m_geometry->Direction());

        // Off the end of an open path the character stays at the end, turned as the path ends.
        PathPlace place;
        PlaceCluster(start, i, record, place, record.overlapPush);
        const POINT origin = m_lineClusters[i].origin;
        record.hShift = ClampToInt32(int64_t{place.point.x} - origin.x);
        record.vShift = ClampToInt32(int64_t{place.point.y} - origin.y);
        record.angle = place.angle;
        ShowPlaced(cluster, record);
        m_placementRecords[i] = record;
        moved = true;
    }
    if (moved)
        StoreKernInfo();
    return true;
}

void FitToPathAlgorithm::CancelMove()
{
    m_placementRecords = m_recordsBeforeMove;
    m_characterRecords = m_recordsBeforeMove;
    StoreKernInfo();
}

void FitToPathAlgorithm::ShowPlaced(WGlyphCluster& cluster, const KernInfo& record) const
{
    const CHARACTER* character = FirstCharacter(cluster);
    if (!character)
        return;
    constexpr LookMode kShown = LookMode::Shown;
    const int32_t size = character->GetTypeSize(kShown);
    const int32_t h = LengthOfShift(character->GetCharHShift(ShiftPart::Style, kShown), size);
    const int32_t v = LengthOfShift(character->GetCharVShift(ShiftPart::Style, kShown), size);
    cluster.SetX(ClampToInt32(int64_t{h} + record.hShift));
    cluster.SetY(ClampToInt32(int64_t{record.vShift} + v));

    // The run draws its characters turned by its own angle, so the dragged character turns with the path at once.
    if (const std::shared_ptr<WGlyphRun> run = cluster.GetRun()) {
        if (const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run->GetAttributes())
            attributes->SetAngle(ClampToInt32(int64_t{record.angle} + character->GetCharAngle(ShiftPart::Style, kShown)));
    }
}
