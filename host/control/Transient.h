#pragma once

#include <BvnPlatform/Export.h>
#include <BvnTransient/ObjectMgr.h>

#include <cstdint>

namespace HostControl {

/// A view's transient objects that count what they were asked.
struct QMKHOST_API TransientObjects : Transient::IObjectMgr
{
    bool updatesEnabled = true;
    int64_t redraws = 0;
    /// Redraws asked while updates were on.
    int64_t redrawsWithUpdates = 0;

    bool GetUpdatesEnabled() const override { return updatesEnabled; }
    void SetUpdatesEnabled(bool enabled) override { updatesEnabled = enabled; }
    void Redraw() override
    {
        ++redraws;
        redrawsWithUpdates += updatesEnabled;
    }
};

} // namespace HostControl
