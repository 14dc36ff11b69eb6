#pragma once

#include <QmkTxt/ImportAPI.h>

#include "core/BaseImp.h"

class ImportImp final : public ImportAPI, private BaseImp
{
public:
    explicit ImportImp(TextImp& text) : BaseImp(text) {}
};
