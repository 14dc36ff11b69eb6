// Inline graphics, drawn after all the text of a frame.

#include <BvnMath/Rounding.h>
#include <QmkTxt/RenderDev.h>

#include "core/Paragraph.h"
#include "core/TextImp.h"
#include "glyphs/GlyphRun.h"

namespace {

/// The document that a graphic tells when its picture is ready, where the run knows one.
IBavinCmn_Doc* DocumentOf(const IBvnGlyphRun& run)
{
    const auto* ours = dynamic_cast<const WGlyphRun*>(&run);
    // The graphic only notifies the document; it never changes it through this pointer.
    return ours ? const_cast<IBavinCmn_Doc*>(ours->GetParagraph()._GetText().GetDocument()) : nullptr;
}

} // namespace

void WRenderDevBase::RenderGraphicsQueue(UDIPort* port, const FrameInfo* frame, GraphicsQueue& queue)
{
    const MATRIX transform = frame ? frame->transform : MATRIX{};
    // The graphic turns and scales with the frame; its place comes from its own origin.
    MATRIX turn = transform;
    turn.tx = turn.ty = 0;

    for (; !queue.empty(); queue.pop()) {
        const IBvnGlyphRun& run = *queue.front();
        const std::shared_ptr<IBvnGlyphRunAttributes> attributes = run.GetAttributes();
        const std::optional<PlacedGraphic> placed = run.GetEmbeddedGraphic();
        if (!placed || !placed->graphic)
            continue;

        const POINT origin = transform.Transform(placed->origin);
        const RECT box{origin.x, BvnMath::ClampToInt32(int64_t{origin.y} + placed->size.cy),
                       BvnMath::ClampToInt32(int64_t{origin.x} + placed->size.cx), origin.y};
        placed->graphic->Draw(port, box, turn, attributes ? attributes->GetAngle() : 0, placed->fitData,
                              DocumentOf(run));
    }
}
