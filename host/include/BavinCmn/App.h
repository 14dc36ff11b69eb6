#pragma once

#include <BvnPlatform/Export.h>

struct RIPDISPLAY;

/// The application that the engine runs in.
class QMKHOST_API IBavinCmn_App
{
public:
    virtual ~IBavinCmn_App();

    /// How the application's screen shows colours. Never null.
    virtual RIPDISPLAY* GetRipDisplay() = 0;
};

namespace BvnComponent {

/// The application of the process.
QMKHOST_API IBavinCmn_App& GetAppInterface();

} // namespace BvnComponent
