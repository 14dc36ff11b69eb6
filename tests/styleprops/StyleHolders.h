/*
 * Gives the abstract paragraph and frame styles concrete holders, and makes shared fill and
 * outline handles with simple values. Each holder owns a styleset, creates the substyle inside it
 * and hands that to its base class, so whatever the base writes can be seen through either member.
 */
#pragma once

#include <BvnFOM/FOMStyleSheet.h>
#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkTxt/DuplicationContext.h>
#include <QmkTxt/FrameStyle.h>
#include <QmkTxt/ParagraphStyle.h>

#include <memory>

/// The least that a holder of a paragraph style can be: its bullets never take the paragraph's font.
class BareParagraph : public ParagraphStyle
{
public:
    using ParagraphStyle::CopyFrom;

    Styles::Style& GetParagraphStyle() override { return style; }
    const Styles::Style& GetParagraphStyle() const override { return style; }

    FONTSTYLE GetBulletTypeStyle(int level) const override { return GetBulletTypeStyleProp(level); }
    CGlbChar GetBulletChar(int level) const override { return GetBulletCharProp(level); }
    int GetBulletTypeNum(int level) const override { return GetBulletTypeNumProp(level); }
    int32_t GetBulletTypeSize(int level) const override { return GetBulletTypeSizeProp(level); }
    // The getters above read the level's stored property directly, so there is no inherited value
    // to refresh.
    void UpdateBulletInheritedProperties(int /*level*/) override {}

    Styles::Style styleset{nullptr, Styles::StyleCategoryName};
    // Refers into styleset, which must therefore be declared first, as members are initialized in
    // the order of declaration.
    Styles::Style& style = styleset.GetOrCreateSubstyle(ParagraphStyleCategoryName, ParagraphStyleCategoryName);
};

/// A frame style with a rectangle.
class BareFrame : public FrameStyle
{
public:
    using FrameStyle::CopyFrom;

    Styles::Style& GetFrameStyle() override { return style; }
    const Styles::Style& GetFrameStyle() const override { return style; }
    void SetRectangleWidth(int32_t newWidth) override { width = newWidth; }
    int32_t GetFrameWidth() const override { return width; }

    Styles::Style styleset{nullptr, Styles::StyleCategoryName};
    Styles::Style& style = styleset.GetOrCreateSubstyle(GetFrameStyleCategoryName(), GetFrameStyleCategoryName());
    // The qualified call gets the base class's width; an unqualified one would reach the override
    // and read this member before it has a value.
    int32_t width = FrameStyle::GetFrameWidth();
};

inline std::shared_ptr<WFillHandle> RedFill(uint8_t red = 255)
{
    return std::make_shared<WFillHandle>(PLM_FILL::MakeUniform(CLR_COLORSPEC::MakeRGB(red, 0, 0)));
}

inline std::shared_ptr<WOutlineHandle> OutlineOfWidth(int32_t width)
{
    PLM_OUTLINE outline = OUTGetDefaultOutline(true);
    outline.width = width;
    return std::make_shared<WOutlineHandle>(outline);
}
