#pragma once

#include <BvnPlatform/Export.h>
#include <BvnTransient/ObjectMgr.h>

#include <algorithm>

#include <cstdint>
#include <vector>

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

    /// What is registered now, in the order it came.
    std::vector<Transient::WBaseObject*> registered;

    void RegisterObject(Transient::WBaseObject* object) override
    {
        if (!IsRegistered(object))
            registered.push_back(object);
    }
    void UnregisterObject(Transient::WBaseObject* object) override { std::erase(registered, object); }
    bool IsRegistered(const Transient::WBaseObject* object) const
    {
        return std::ranges::find(registered, object) != registered.end();
    }
};

} // namespace HostControl
