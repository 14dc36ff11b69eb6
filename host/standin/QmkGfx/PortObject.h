#pragma once

#include "BlockWriter.h"

#include <control/Ports.h>
#include <QmkFnt/Font.h>
#include <QmkGfx/Port.h>

#include <SkBitmap.h>
#include <SkPaint.h>
#include <SkShader.h>

#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class SkCanvas;
class SkPath;
struct RIMAGE;

/// A drawing port of the stand-in. Whatever its kind, it logs each call and answers as its setup says, a block writer
/// refusing what it cannot keep; those with a surface also paint what they are given.
struct UDIPort
{
    /// Paint that the port keeps from a call: the attributes point into it.
    struct OwnedPaint
    {
        std::optional<PLM_FILL> fill;
        std::optional<PLM_OUTLINE> outline;
        std::optional<PLM_LENS> lens;
        std::optional<MATRIX> fillTransform;

        static OwnedPaint From(const DISPATTRIB& attributes);
    };

    /// The open text group.
    struct Group
    {
        OwnedPaint paint;
        MATRIX transform;
        RECT extent{};
    };

    /// The font of the glyphs that follow.
    struct FontStyle
    {
        FontRequest request;
        VariableAxisMap axes;
        int32_t angle = 0;
        MATRIX characterTransform;
        /// The message's own, when it brought any.
        std::optional<OwnedPaint> paint;
    };

    UdiPortKind kind{};
    HostControl::PortSetup setup;
    std::vector<HostControl::PortEvent> log;

    SkBitmap raster;
    SkCanvas* canvas = nullptr;
    std::unique_ptr<SkCanvas> ownCanvas;
    /// Page units to pixels, before anything pushed.
    MATRIX pageToDevice;
    std::vector<MATRIX> pushed;
    std::vector<RECT> clips;

    bool inTextObject = false;
    std::optional<Group> group;
    std::optional<FontStyle> font;

    UDI_CALLBACKTABLE callbacks{};
    /// What a raster-image port puts its raster into when it ends.
    RIMAGE* rasterImage = nullptr;
    /// What a block writer has kept.
    std::unique_ptr<StandIn::BlockRecorder> recorder;

    /// Page units to pixels, with all that is pushed.
    MATRIX DeviceTransform() const;
    UDI_RC AnswerFor(HostControl::PortCall call) const;
    /// Logs the call with the answer that it will get, and returns the entry to fill.
    HostControl::PortEvent& Log(HostControl::PortCall call);
    /// Hands the call to the caller's function of a callback port; Ok on other ports.
    UDI_RC Forward(int32_t opcode, const void* record) const;
    /// A block writer keeps a call that it took, the page box of `drawn` widening its extents; the answer is then
    /// whether the block could hold it. Other ports answer as they did.
    template <class Record>
    UDI_RC Keep(UDI_RC answer, StandIn::Block::Call call, const Record& record, const RECT* drawn = nullptr)
    {
        if (answer != UDI_RC::Ok || !recorder)
            return answer;
        const RECT page = drawn ? StandIn::PageBox(*this, *drawn) : RECT{};
        return StandIn::Keep(*recorder, call, record, drawn ? &page : nullptr);
    }

    /// Fills and strokes a path in device pixels with the paint. Nothing without a canvas.
    void Paint(const SkPath& devicePath, const OwnedPaint& paint, const RECT& bounds);
    sk_sp<SkShader> FountainShader(const PLM_FILL& fill, const RECT& bounds, uint8_t alpha) const;
};

namespace StandIn {

/// Makes one of the ports, logs it as open and sets its surface.
UDIPort* MakePort(UdiPortKind kind, const HostControl::PortSetup& setup);

/// The page box of a rectangle in device pixels. Empty for an empty one.
RECT DeviceBox(const MATRIX& toDevice, const RECT& rect);

} // namespace StandIn
