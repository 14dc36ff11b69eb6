/*
 * Builds the default look of artistic and paragraph text: black fill, an outline of width 0, and
 * the defaults of TXT_Attributes for the rest. FillWithDefaults does the work for two kinds of
 * callers: some have their own record filled, others get a reference to a shared style, one for
 * each kind, that is built on first use. GetDefaultTextStyle prefers the sheet's own style of the
 * reserved name and falls back on the shared one.
 */
#include <QmkTxt/StyleDefaults.h>

#include <QmkTxt/Attributes.h>
#include <QmkTxt/PropertyKeys.h>

#include <BvnClr/Color.h>
#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/PaintStyles.h>
#include <QmkGfx/Paint.h>

#include <mutex>

using Styles::Style;

namespace {

constexpr std::u16string_view kArtisticStyleName = u"~artistic~";
constexpr std::u16string_view kParagraphStyleName = u"~paragraph~";

enum class TextKind
{
    Artistic,
    Paragraph
};

void PaintBlackWithoutOutline(TXT_Attributes& attributes, bool rgb)
{
    Style fill(nullptr, FillStyleCategoryName);
    BvnFOM::InitFillColor(fill, rgb, true);
    // Set after InitFillColor, so that the uniform black has the last word over whatever that call
    // chose.
    fill.SetProperty(FillStyleProperty::Fill_Type, PlmFillType::Uniform);
    fill.SetProperty(FillStyleProperty::PrimaryColor, CLR_COLORSPEC::MakeBlack(rgb));
    attributes.SetCharFill(fill, nullptr);

    Style outline(nullptr, OutlineStyleCategoryName);
    BvnFOM::InitOutlineColor(outline, rgb);
    outline.SetProperty(Outline_Width, 0);
    attributes.SetCharOutline(outline, nullptr);
}

void FillWithDefaults(TXT_Attributes& attributes, TextKind kind, bool rgb)
{
    attributes.InitDefaultColors(rgb);

    // The record resets only what it is told to use.
    if (kind == TextKind::Artistic)
        attributes.EnableAllArtisticParaAttrs(true);
    else
        attributes.EnableAllParaAttrs(true, false);
    attributes.EnableAllCharAttrs(true);
    attributes.EnableAllFrameAttrs(true);
    // This follows the blanket enabling so that it is not switched on again, and precedes
    // SetToDefaults, which goes by what is in use.
    attributes.SetUseFEProhibitedRules(false);
    attributes.SetToDefaults(kind == TextKind::Artistic);

    // Painting comes last, or SetToDefaults could reset the fill and the outline.
    PaintBlackWithoutOutline(attributes, rgb);
}

class BuiltInStyle
{
public:
    explicit BuiltInStyle(TextKind kind) : m_kind(kind) {}

    Style& Get(bool rgb, bool reset)
    {
        const std::lock_guard lock(m_mutex);
        // The rgb argument counts only when the style is built: after Get(false, false), Get(true,
        // false) still returns the first style. A style that has lost all its own properties is
        // built again.
        if (reset || !m_style.HasOwnProperties()) {
            TXT_Attributes attributes;
            FillWithDefaults(attributes, m_kind, rgb);
            // Assigned in place, so references handed out earlier stay valid and see the new
            // values. The mutex covers only the building; callers use the style after it is
            // released.
            m_style = attributes.GetStyleset();
            // FillWithDefaults enables frame attributes for both kinds, but the artistic style is
            // kept without a frame.
            if (m_kind == TextKind::Artistic)
                m_style.ClearProperty(GetFrameStyleCategoryName());
        }
        return m_style;
    }

private:
    TextKind m_kind;
    std::mutex m_mutex;
    Style m_style{nullptr, Styles::StyleCategoryName};
};

// As a template, this has a separate static for each kind, and the language makes its first
// initialization thread-safe.
template <TextKind kKind>
BuiltInStyle& BuiltIn()
{
    // Never destroyed: the host's own statics may refer to the style until the process ends.
    static BuiltInStyle& style = *new BuiltInStyle(kKind);
    return style;
}

} // namespace

void GetDefaultArtisticTextAttribs(TXT_Attributes& attributes, bool rgb)
{
    FillWithDefaults(attributes, TextKind::Artistic, rgb);
}

void GetDefaultParagraphTextAttribs(TXT_Attributes& attributes, bool rgb)
{
    FillWithDefaults(attributes, TextKind::Paragraph, rgb);
}

Style& GetDefaultArtisticTextStyle(bool rgb, bool reset)
{
    return BuiltIn<TextKind::Artistic>().Get(rgb, reset);
}

Style& GetDefaultParagraphTextStyle(bool rgb, bool reset)
{
    return BuiltIn<TextKind::Paragraph>().Get(rgb, reset);
}

BvnPlatform::BvnStringT GetDefaultArtisticTextStyleName()
{
    return BvnPlatform::BvnStringT(kArtisticStyleName);
}

BvnPlatform::BvnStringT GetDefaultParagraphTextStyleName()
{
    return BvnPlatform::BvnStringT(kParagraphStyleName);
}

Style* GetDefaultTextStyle(BvnFOM::FOMStyleSheet* sheet, bool artistic)
{
    if (Style* own = sheet ? sheet->GetStyle(artistic ? kArtisticStyleName : kParagraphStyleName) : nullptr)
        return own;
    // Passing false for reset keeps changes made to the shared style.
    return artistic ? &GetDefaultArtisticTextStyle(false, false) : &GetDefaultParagraphTextStyle(false, false);
}
