#pragma once

#include <BvnPlatform/String.h>

// The application's folders. Each path ends in a separator. The user's folders are made when they are asked for.

QMKHOST_API BvnPlatform::BvnStringT GetUserProfileConfigDir();
QMKHOST_API BvnPlatform::BvnStringT GetUserProfileCustomDir();
QMKHOST_API BvnPlatform::BvnStringT GetUserProfileGraphicsDir();

/// The installation's custom folder, which holds the originals of the user's lists. It need not exist.
QMKHOST_API BvnPlatform::BvnStringT INIGetCustomDir();
