#pragma once

#include <BvnPlatform/String.h>

// The application's folders. Each path ends in a separator. The user's folders are made when they are asked for.

QMKHOST_API BvnPlatform::BvnStringT GetUserProfileConfigDir();
QMKHOST_API BvnPlatform::BvnStringT GetUserProfileCustomDir();
QMKHOST_API BvnPlatform::BvnStringT GetUserProfileGraphicsDir();

/// The installation's custom folder, which holds the originals of the user's lists. It is there unless the
/// installation's folder cannot hold it; the originals need not be.
QMKHOST_API BvnPlatform::BvnStringT INIGetCustomDir();

/// The writing tools' folder, which holds their library "lgpk.dll", and the folder of their dictionaries.
QMKHOST_API BvnPlatform::BvnStringT INIGetWTDir();
QMKHOST_API BvnPlatform::BvnStringT INIGetWTDataDir();
/// The product's key under the registry's roots.
QMKHOST_API BvnPlatform::BvnStringT INIGetRegistryProductKey();

class QMKHOST_API CFileLocations
{
public:
    /// The writing tools' folder as the installation records it.
    static BvnPlatform::BvnStringT GetFileLocationsWritingToolsDir();
};
