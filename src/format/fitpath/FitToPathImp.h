#pragma once

#include <QmkTxt/IFitToPath.h>

#include "core/BaseImp.h"

class FitToPathImp final : public IFitToPath, private BaseImp
{
public:
    explicit FitToPathImp(TextImp& text) : BaseImp(text) {}
};
