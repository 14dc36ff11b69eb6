#pragma once

#include "support/StyleTest.h"

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Fill.h>
#include <QmkTxt/Attributes.h>

#include <memory>

/// The base of the tests of attribute records: a style sheet, and the values that they like to put in.
class AttributesTest : public StyleTest
{
protected:
    static constexpr CGlbLang kLatin = CharacterStyle::Latin;
    static constexpr CGlbLang kFarEast = CharacterStyle::FarEast;
    static constexpr CGlbLang kRTL = CharacterStyle::RTL;
    static constexpr CLR_COLORSPEC kRed = CLR_COLORSPEC::MakeRGB(255, 0, 0);
    static constexpr CLR_COLORSPEC kBlue = CLR_COLORSPEC::MakeRGB(0, 0, 255);

    static std::shared_ptr<WFillHandle> Fill(const CLR_COLORSPEC& color)
    {
        return std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(color));
    }

    static CLR_COLORSPEC ColorOf(const WFillHandle* fill)
    {
        return fill ? fill->GetPLMFill()->color : CLR_COLORSPEC::MakeInvalid();
    }

    static TXT_Columns ThreeColumns() { return {.count = 3, .column = {{{100, 10}, {200, 20}, {300, 30}}}}; }

    BvnFOM::FOMStyleSheet sheet;
};
