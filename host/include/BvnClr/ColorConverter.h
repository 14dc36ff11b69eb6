#pragma once

#include <BvnClr/Color.h>
#include <BvnClr/ColorContext.h>

namespace ColorSystem {

/// Turns colours into what a screen shows, under the profiles of a context.
class QMKHOST_API ColorConverter
{
public:
    explicit ColorConverter(const ColorContext& context) : m_context(context) {}

    /// An invalid colour shows black.
    COLORREF ToCOLORREF(const CLR_COLORSPEC& color) const;

private:
    ColorContext m_context;
};

} // namespace ColorSystem

namespace WClrConvert {

/// The colour in another model. False, and `out` invalid, for an invalid colour or model.
QMKHOST_API bool ConvertColorSpec(CLR_COLORSPEC& out, BvnClr::ColorModel model, const CLR_COLORSPEC& in,
                                  const ColorSystem::ColorContext& context);

} // namespace WClrConvert
