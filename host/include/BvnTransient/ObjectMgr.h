#pragma once

#include <BvnPlatform/Export.h>

#include <memory>

namespace Transient {

class WBaseObject;

/// What a view shows over the drawing for a while. While its updates are off, what is shown or hidden waits for
/// the next redraw.
class QMKHOST_API IObjectMgr
{
public:
    virtual ~IObjectMgr();

    virtual bool GetUpdatesEnabled() const = 0;
    virtual void SetUpdatesEnabled(bool enabled) = 0;
    /// Puts what is shown on the screen now.
    virtual void Redraw() = 0;
    /// The manager draws a registered object until it is unregistered; it does not own it. Registering an object
    /// twice keeps it once.
    virtual void RegisterObject(WBaseObject* object) = 0;
    virtual void UnregisterObject(WBaseObject* object) = 0;
};

/// Keeps a manager's updates off while it lives, and then puts back what they were.
class QMKHOST_API WObjectMgrUpdateSuspender
{
public:
    explicit WObjectMgrUpdateSuspender(std::shared_ptr<IObjectMgr> manager);
    WObjectMgrUpdateSuspender(const WObjectMgrUpdateSuspender&) = delete;
    WObjectMgrUpdateSuspender& operator=(const WObjectMgrUpdateSuspender&) = delete;
    ~WObjectMgrUpdateSuspender();

private:
    std::shared_ptr<IObjectMgr> m_manager;
    bool m_wereEnabled = false;
};

} // namespace Transient
