// A back fill behind the characters of a run: one rectangle per group of clusters that are placed alike, so that
// turned, shifted and fitted characters keep theirs.

#include <BvnMath/Matrix.h>
#include <QmkGfx/Paint.h>
#include <QmkTxt/RenderDev.h>

#include "glyphs/Decorators.h"
#include "glyphs/GlyphRun.h"
#include "glyphs/RunDecorator.h"

namespace {

class WCharacterBackgroundDecorator final : public WRunDecorator
{
public:
    explicit WCharacterBackgroundDecorator(std::shared_ptr<WGlyphRun> run) : WRunDecorator(std::move(run)) {}

    WCharacterBackgroundDecorator* Duplicate(BvnUtl::IDuplicationContext* context) const override
    {
        return CopyOf(*this, context);
    }

    QmkTxt::RenderLayer GetLayer() const override { return QmkTxt::RenderLayer::CharacterBackground; }

    /// What the device makes of each rectangle is its own affair.
    bool Draw(QmkTxt::IRenderDev& device) override
    {
        const std::shared_ptr<IBvnGlyphRunAttributes> attributes = Run().GetAttributes();
        const PLM_FILL* fill = attributes ? attributes->GetBackFill() : nullptr;
        if (!fill || fill->type == PlmFillType::None)
            return true;

        const WGlyphRun::GlyphBoxRequest wholeRun{.last = Run().GetClusterCount(), .useGlyphBoxes = true};
        for (const WGlyphRun::GlyphBoxGroup& group : Run().ComputeGlyphPositions(wholeRun)) {
            const MATRIX placement = GetFrameTransform() * group.transform;
            device.DrawRectangle(group.box, fill, nullptr, &placement);
        }
        return true;
    }
};

} // namespace

std::shared_ptr<WRunDecorator> MakeCharacterBackgroundDecorator(const std::shared_ptr<WGlyphRun>& run)
{
    return std::make_shared<WCharacterBackgroundDecorator>(run);
}
