#pragma once

#include <BvnPref/Preferences.h>

/// When it is on, every run is drawn with its bounding box.
CAppPrefObject<bool>& TXTGetBBoxDecoratorPref();
