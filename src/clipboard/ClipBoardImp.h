#pragma once

#include <QmkTxt/ClipBoardAPI.h>

#include "core/BaseImp.h"

class ClipBoardImp final : public ClipBoardAPI, private BaseImp
{
public:
    explicit ClipBoardImp(TextImp& text) : BaseImp(text) {}
};
