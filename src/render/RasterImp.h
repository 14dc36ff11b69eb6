#pragma once

#include <QmkTxt/RasterAPI.h>

#include "core/BaseImp.h"

class RasterImp final : public RasterAPI, private BaseImp
{
public:
    explicit RasterImp(TextImp& text) : BaseImp(text) {}
};
