// How the legacy styles of a loaded document become styles of the document's style sheet.

#include <QmkTxt/StyleList.h>

#include <array>
#include <string_view>

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/PaintStyles.h>
#include <QmkTxt/Attributes.h>
#include <QmkTxt/PropertyKeys.h>
#include <QmkTxt/StyleDefaults.h>
#include <Styles/StyleSheet.h>

#include "stylelist/InnerStyle.h"
#include "stylelist/LoadedStyleSet.h"

namespace {

/// One call brings at most this many styles of their own into the sheet.
constexpr int kMaxNewStyles = 20;

/// The names under which documents kept their default styles. Those that no sheet style stands for are left out.
constexpr std::array<std::u16string_view, 6> kSkippedDefaultNames{
    u"BavinDefaultID_5000", u"BavinDefaultID_5001", u"BavinDefaultID_5002",
    u"BavinDefaultID_5003", u"BavinDefaultID_5004", u"BavinDefaultID_5005",
};
constexpr std::u16string_view kDefaultArtisticName = u"BavinDefaultID_5006";
constexpr std::u16string_view kDefaultParagraphName = u"BavinDefaultID_5007";
constexpr std::u16string_view kDefaultGraphicName = u"BavinDefaultID_5008";
constexpr std::u16string_view kSheetGraphicName = u"~graphic~";

/// What of a legacy style goes into the sheet style that it becomes or joins.
struct Target
{
    Styles::Style* style = nullptr;
    bool takesPaint = true;
    bool takesText = true;
};

/// The sheet's own style that a default style joins; none for the names that stand for nothing.
Target DefaultTarget(std::u16string_view name, const Styles::StyleSheet& sheet)
{
    if (name == kDefaultArtisticName)
        return {sheet.GetStyle(GetDefaultArtisticTextStyleName()), false, true};
    if (name == kDefaultParagraphName)
        return {sheet.GetStyle(GetDefaultParagraphTextStyleName()), false, true};
    if (name == kDefaultGraphicName)
        return {sheet.GetStyle(kSheetGraphicName), true, false};
    return {};
}

void WriteInto(const Target& target, const WFillHandle* fill, const WOutlineHandle* outline,
               const TXT_Attributes* attributes, const BvnFOM::FOMStyleSheet* paints)
{
    Styles::Style& style = *target.style;
    if (target.takesPaint && fill) {
        Styles::Style paint(nullptr, FillStyleCategoryName);
        BvnFOM::ApplyFillPropertiesToStyle(paint, fill, paints);
        style.SetSubstyle(FillStyleCategoryName, paint);
    }
    if (target.takesPaint && outline) {
        Styles::Style paint(nullptr, OutlineStyleCategoryName);
        BvnFOM::ApplyOutlinePropertiesToStyle(paint, outline);
        style.SetSubstyle(OutlineStyleCategoryName, paint);
    }
    if (target.takesText && attributes) {
        style.SetSubstyle(GetCharacterStyleCategoryName(), attributes->GetCharacterStyle());
        style.SetSubstyle(GetParagraphStyleCategoryName(), attributes->GetParagraphStyle());
    }
}

} // namespace

void WStyleList::ConvertToNewStyles(Styles::StyleSheet& sheet)
{
    if (!m_loadedStyles)
        return;
    const auto* paints = dynamic_cast<const BvnFOM::FOMStyleSheet*>(&sheet);
    int newStyles = 0;
    for (const WInnerStyle* style : m_loadedStyles->InOrder()) {
        if (!style || !style->HasAName())
            continue;
        const BvnPlatform::BvnStringT name = Styles::ConvertToValidStyleName(style->GetName(), true);
        if (name.empty() || std::ranges::find(kSkippedDefaultNames, name) != kSkippedDefaultNames.end() ||
            sheet.GetStyle(name))
            continue;

        const WFillHandle* fill = nullptr;
        const WOutlineHandle* outline = nullptr;
        style->GetProperties(fill, outline);
        const TXT_Attributes* attributes =
            style->GetStyleType() != StyleType::Graphic ? style->GetTextAttributes() : nullptr;

        Target target;
        if (style->IsDefault()) {
            target = DefaultTarget(name, sheet);
        } else if (newStyles < kMaxNewStyles) {
            ++newStyles;
            target.style = sheet.AddStyle(name, std::make_unique<Styles::Style>(nullptr, Styles::StyleCategoryName));
        }
        if (target.style)
            WriteInto(target, fill, outline, attributes, paints);
    }
}
