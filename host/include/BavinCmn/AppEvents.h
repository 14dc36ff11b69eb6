#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>

#include <functional>
#include <string_view>

class IBavinCmn_Doc;

/// An event of the application: its name, the host object it comes from and the document it concerns.
struct AppEvent
{
    BvnPlatform::BvnStringT name;
    const IBavinCmn_Doc* hostObject = nullptr;
    const IBavinCmn_Doc* document = nullptr;
};

using AppEventListener = std::function<void(const AppEvent&)>;

/// Tells the application's listeners about events. Any thread may notify; listeners hear of events on the
/// application's thread, when it is next idle.
class QMKHOST_API IAppEventBroadcaster
{
public:
    static IAppEventBroadcaster& GetInstance();

    virtual ~IAppEventBroadcaster();
    virtual void NotifyListenersOnIdle(std::u16string_view name, const AppEvent& event) = 0;
    /// The listener hears of every event of that name until the returned number is removed.
    virtual int AddListener(std::u16string_view name, AppEventListener listener) = 0;
    virtual void RemoveListener(int listener) = 0;
};
