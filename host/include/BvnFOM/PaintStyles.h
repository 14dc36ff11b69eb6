#pragma once

#include <BvnPlatform/Export.h>
#include <Styles/PropertyKey.h>

#include <memory>

// Fills and outlines as styles. The two categories are registered when this library loads; their defaults are no
// fill and no outline.

class WFillHandle;
class WOutlineHandle;

namespace Styles {
class Style;
}

inline constexpr Styles::PropertyKey FillStyleCategoryName{u"fill"};
inline constexpr Styles::PropertyKey OutlineStyleCategoryName{u"outline"};

namespace FillStyleProperty {
inline constexpr Styles::PropertyKey Fill_Type{u"type"};                ///< PlmFillType
inline constexpr Styles::PropertyKey PrimaryColor{u"primaryColor"};     ///< CLR_COLORSPEC
inline constexpr Styles::PropertyKey SecondaryColor{u"secondaryColor"}; ///< CLR_COLORSPEC
inline constexpr Styles::PropertyKey Fill_Overprint{u"overprint"};      ///< bool
} // namespace FillStyleProperty

inline constexpr Styles::PropertyKey Outline_Width{u"width"};                     ///< int; 0 is no outline
inline constexpr Styles::PropertyKey Outline_Color{u"color"};                     ///< CLR_COLORSPEC
inline constexpr Styles::PropertyKey Outline_Alignment{u"alignment"};             ///< PlmOutlineAlignment
inline constexpr Styles::PropertyKey Outline_BehindFill{u"behindFill"};           ///< bool
inline constexpr Styles::PropertyKey Outline_ScaleWithObject{u"scaleWithObject"}; ///< bool
inline constexpr Styles::PropertyKey Outline_Overprint{u"overprint"};             ///< bool

namespace BvnFOM {

class FOMStyleSheet;

// The sheet may be null throughout.

/// The fill that a style resolves to, or the category's default for a null style. Never null.
QMKHOST_API std::unique_ptr<WFillHandle> BuildFillFromStyle(const Styles::Style* style, const FOMStyleSheet* sheet);
/// The same for outlines. Styles with equal values give handles of one outline object.
QMKHOST_API std::unique_ptr<WOutlineHandle> BuildOutlineFromStyle(const Styles::Style* style,
                                                                  const FOMStyleSheet* sheet);

/// Makes a style of the fill category describe the fill. Null writes "no fill".
QMKHOST_API void ApplyFillPropertiesToStyle(Styles::Style& style, const WFillHandle* fill, const FOMStyleSheet* sheet);
/// Makes a style of the outline category describe the outline. Null writes "no outline".
QMKHOST_API void ApplyOutlinePropertiesToStyle(Styles::Style& style, const WOutlineHandle* outline);

/// Gives a fill style its first colours, in RGB or else in CMYK: black for a foreground, white for a background.
QMKHOST_API void InitFillColor(Styles::Style& style, bool rgb, bool foreground);
/// Makes an outline style black, in RGB or else in CMYK.
QMKHOST_API void InitOutlineColor(Styles::Style& style, bool rgb);

} // namespace BvnFOM
