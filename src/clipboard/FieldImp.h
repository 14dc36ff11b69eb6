#pragma once

#include <QmkTxt/FieldAPI.h>

#include "core/BaseImp.h"

class FieldImp final : public FieldAPI, private BaseImp
{
public:
    explicit FieldImp(TextImp& text) : BaseImp(text) {}

    bool HasField() const override;
    void FixEmptyPlaceholders() override;
};
