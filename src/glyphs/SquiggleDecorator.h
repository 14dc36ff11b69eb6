#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <QmkCrv/Polycurve.h>

#include "glyphs/RunDecorator.h"

/// The wavy bands under words that spell assist marked.
class WSquiggleDecorator final : public WRunDecorator
{
public:
    explicit WSquiggleDecorator(std::shared_ptr<WGlyphRun> run) : WRunDecorator(std::move(run)) {}

    WSquiggleDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override;
    /// Nothing to draw is a success.
    bool Draw(QmkTxt::IRenderDev& device) override;
    QmkTxt::RenderLayer GetLayer() const override;
    void UnionBBox() override;
    void OnRunMoved() override;

    /// From the run's spell states as they are now. Spell assist calls it for the lines of each word it checked.
    void BuildSquiggles();

    /// The colours follow the kind.
    enum class SquiggleKind : uint32_t
    {
        Ignored = 2,
        Marked = 1,
        Questionable = 3,
        Other = 4,
    };

private:

    struct Squiggle
    {
        QmkCrv::Polycurve outline;
        SquiggleKind kind = SquiggleKind::Marked;
    };

    /// The next stretch from `start` up to `last` whose clusters share their displacement; a cluster without
    /// characters ends it before itself.
    std::optional<ClusterSpan> NextSegment(int32_t start, int32_t last) const;
    /// The bands of the clusters from `first` to `last`, which are placed alike and start `x` past the run's origin;
    /// answers where the last of them ends.
    int64_t AddSquigglesOf(int32_t first, int32_t last, int64_t x, POINT origin);
    /// A band from x `start` to `end` past the run's origin, cut exactly there, shifted as the stretch's clusters
    /// are. Its size is fixed: neither the type size nor the zoom changes it.
    void AddSquiggle(int64_t start, int64_t end, POINT origin, POINT displacement, SquiggleKind kind);

    std::vector<Squiggle> m_squiggles;
    /// The run point that the squiggles were built for or last moved to.
    POINT m_reference{};
};
