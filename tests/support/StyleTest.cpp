#include "support/StyleTest.h"

#include <QmkTxt/StyleDefaults.h>

#include <mutex>

void RegisterStylesOnce()
{
    static std::once_flag registered;
    std::call_once(registered, RegisterTextStyleCategories);
}
