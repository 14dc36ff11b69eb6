#include "support/StyleTest.h"

#include <QmkTxt/StyleDefaults.h>

#include <control/Fonts.h>

#include <mutex>

void RegisterStylesOnce()
{
    static std::once_flag registered;
    std::call_once(registered, [] {
        HostControl::UsePinnedFonts();
        RegisterTextStyleCategories();
    });
}
