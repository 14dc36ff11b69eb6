/*
 * Reads and writes the bullet settings of a paragraph's list levels. Code here that works on a
 * level's style directly reads it through ResolveLevelStyle, which falls back to shared empty
 * styles, and writes through GetOrCreateLevelStyle, which adds missing substyles. Beside the
 * style, a state per level keeps the built fill and outline, the list style object and the type
 * numbers. These follow from the style, so a setter that changes their source has to replace or
 * drop them. Changing the face or weight clears the type numbers first, then finds the font anew
 * and stores its technology and version.
 */
#include <QmkTxt/ParagraphStyle.h>

#include "styleprops/BulletFontFace.h"

#include <BvnMath/Rounding.h>
#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/LevelListStyle.h>
#include <QmkTxt/LevelStyle.h>
#include <QmkTxt/PaintSubstyles.h>

namespace {

// Styles that hold nothing, and so answer with the defaults of their category.

const Styles::Style& EmptyLevelStyle(int level)
{
    // Made once and shared by all paragraphs. Level 0 needs no entry, being the paragraph style
    // itself, so the list starts at level 1 and level 3 is found at index 2.
    static const std::vector<Styles::Style> styles = [] {
        std::vector<Styles::Style> made;
        for (int each = 1; each < QmkTxt::kListLevelCount; ++each)
            made.emplace_back(nullptr, GetLevelStyleCategoryName(each));
        return made;
    }();
    return styles[static_cast<size_t>(level - 1)];
}

const Styles::Style& EmptyFontStyle()
{
    static const Styles::Style style(nullptr, GetFontStyleCategoryName());
    return style;
}

/// The type style that a level's font style holds.
FONTSTYLE TypeStyleOf(const Styles::Style& font)
{
    FONTSTYLE style(QmkTxt::GetValue(font, Font_Weight));
    style.underline = QmkTxt::GetValue(font, Font_Underline);
    style.overline = QmkTxt::GetValue(font, Font_Overline);
    style.strikeOut = QmkTxt::GetValue(font, Font_StrikeOut);
    style.script = QmkTxt::GetValue(font, Font_Script);
    style.effect = QmkTxt::GetValue(font, Font_Effect);
    return style;
}

/// The face that the level's font style names, in that type style.
int FindBulletTypeNum(const Styles::Style& font, FONTSTYLE style)
{
    return FindBulletFontTypeNum(QmkTxt::GetValue(font, Font_TypeName), style, QmkTxt::GetValue(font, Font_Technology),
                                 QmkTxt::GetValue(font, Font_Version));
}

} // namespace

namespace QmkTxt {

// Level 0 is the paragraph style itself; the higher levels are substyles of its level list style.
// If the list or the level is missing, the caller gets the empty style of that level, so reading
// adds nothing to the paragraph.
const Styles::Style& ResolveLevelStyle(const Styles::Style& paragraphStyle, int level)
{
    if (level == 0)
        return paragraphStyle;
    const Styles::Style* levels = paragraphStyle.ResolveSubstyle(Paragraph_LevelListStyle);
    const Styles::Style* style = levels ? levels->ResolveSubstyle(GetLevelListLevelPropKey(level)) : nullptr;
    return style ? *style : EmptyLevelStyle(level);
}

// The counterpart of ResolveLevelStyle for writers: both nested substyles are created when
// missing, so that a setter writes into this paragraph and not into the shared empty style.
Styles::Style& GetOrCreateLevelStyle(Styles::Style& paragraphStyle, int level)
{
    if (level == 0)
        return paragraphStyle;
    return paragraphStyle.GetOrCreateSubstyle(Paragraph_LevelListStyle, LevelListStyleCategoryName)
        .GetOrCreateSubstyle(GetLevelListLevelPropKey(level), GetLevelStyleCategoryName(level));
}

} // namespace QmkTxt

void SetLevelListTypeStyleProperty(Styles::Style& style, TXT_LevelListType type)
{
    QmkTxt::SetValue(style, Paragraph_BulletNumberStyle, type);
}

// Forgets the type numbers but keeps the list style object, which is built from the number style
// and does not depend on the font.
void ParagraphStyle::ClearCache(int level)
{
    StateOf(level).drawnTypeNum.reset();
    StateOf(level).storedTypeNum.reset();
}

void ParagraphStyle::DropLevelCaches(int level)
{
    ClearCache(level);
    StateOf(level).listStyle.reset();
}

void ParagraphStyle::BuildParagraphDependentMembersFromStyle(BvnFOM::FOMStyleSheet* sheet, bool buildDefault)
{
    for (int level = 0; level < QmkTxt::kListLevelCount; ++level)
        BuildParagraphDependentMembersFromStyleLevel(sheet, level, buildDefault);
}

void ParagraphStyle::BuildParagraphDependentMembersFromStyleLevel(BvnFOM::FOMStyleSheet* sheet, int level,
                                                                  bool buildDefault)
{
    // Without a sheet the fill and outline stay as they are, but the caches below are dropped all
    // the same. `buildDefault` is passed on as `force`, so handles are then built even for a level
    // that shows no fill or outline.
    if (sheet) {
        const Styles::Style& style = QmkTxt::ResolveLevelStyle(GetParagraphStyle(), level);
        StateOf(level).fill = BuildFillHandleFromSubstyle(style, Paragraph_BulletFill, sheet, buildDefault);
        StateOf(level).outline = BuildOutlineHandleFromSubstyle(style, Paragraph_BulletOutline, sheet, buildDefault);
    }
    DropLevelCaches(level);
}

const BvnPlatform::BvnStringT& ParagraphStyle::GetBulletFormat(int level) const
{
    return GetLevelValue(level, Paragraph_BulletFormat);
}

void ParagraphStyle::SetBulletFormat(int level, const BvnPlatform::BvnStringT& format)
{
    SetLevelValue(level, Paragraph_BulletFormat, format);
}

void ParagraphStyle::SetBulletFirstCharIndent(int level, int32_t indent)
{
    SetLevelValue(level, Paragraph_BulletFirstCharIndent, indent);
}

bool ParagraphStyle::GetBulletFirstCharIndentIncludesBullet(int level) const
{
    return GetLevelValue(level, Paragraph_BulletFirstCharIndentIncludesBullet);
}

void ParagraphStyle::SetBulletFirstCharIndentIncludesBullet(int level, bool includes)
{
    SetLevelValue(level, Paragraph_BulletFirstCharIndentIncludesBullet, includes);
}

int32_t ParagraphStyle::GetBulletFirstCharIndentCummulative(int level) const
{
    // Adds up the levels above this one and leaves out its own indent: level 2 sums levels 0 and
    // 1, and level 0 gives 0. The sum is kept in 64 bits so that it cannot wrap before it is
    // clamped; two indents of 2000000000 make 4000000000 and come back as 2147483647.
    int64_t sum = 0;
    for (int above = 0; above < level; ++above)
        sum += GetBulletFirstCharIndent(above);
    return BvnMath::ClampToInt32(sum);
}

void ParagraphStyle::SetBulletInheritFont(int level, bool inherit)
{
    SetLevelValue(level, Paragraph_BulletInheritFont, inherit);
}

void ParagraphStyle::SetNumberInheritFont(int level, bool inherit)
{
    SetLevelValue(level, Paragraph_NumberInheritFont, inherit);
}

QmkTxt::ILevelListStyle* ParagraphStyle::GetBulletLevelListStyle(int level) const
{
    // Built on the first request and kept in the level's state, which owns it. The returned
    // pointer is therefore good only until the level's list style is set again or its caches are
    // dropped.
    std::unique_ptr<QmkTxt::ILevelListStyle>& listStyle = StateOf(level).listStyle;
    if (!listStyle) {
        const TXT_LevelListType type = GetLevelValue(level, Paragraph_BulletNumberStyle);
        if (type == TXT_LevelListType::Bullet)
            listStyle = std::make_unique<QmkTxt::SimpleLevelListStyle>();
        else
            listStyle = std::make_unique<QmkTxt::NumberedListLevelListStyle>(type);
    }
    return listStyle.get();
}

void ParagraphStyle::SetBulletLevelListStyle(int level, const QmkTxt::ILevelListStyle* listStyle)
{
    // The object may be the level's own, so it is read before that is dropped.
    Styles::Style& style = QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level);
    // A null list style removes the level's number style instead of writing one. Just the type is
    // taken from the object; the next GetBulletLevelListStyle builds a new object from it.
    if (listStyle)
        SetLevelListTypeStyleProperty(style, listStyle->GetLevelListType());
    else
        style.ClearProperty(Paragraph_BulletNumberStyle);
    DropLevelCaches(level);
}

void ParagraphStyle::SetBulletLevelListStyle(int level, TXT_LevelListType type)
{
    // The type numbers are kept, since the list type plays no part in finding the font.
    StateOf(level).listStyle.reset();
    SetLevelValue(level, Paragraph_BulletNumberStyle, type);
}

void ParagraphStyle::SetBulletFill(int level, std::shared_ptr<WFillHandle> fill)
{
    Styles::Style& style = QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level);
    // The style is written while `fill` still holds the handle; after the move below, `fill.get()`
    // would be null.
    ApplyFillToSubstyle(style, Paragraph_BulletFill, fill.get(), nullptr);
    StateOf(level).fill = std::move(fill);
}

void ParagraphStyle::SetBulletOutline(int level, std::shared_ptr<WOutlineHandle> outline)
{
    Styles::Style& style = QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level);
    ApplyOutlineToSubstyle(style, Paragraph_BulletOutline, outline.get());
    StateOf(level).outline = std::move(outline);
}

void ParagraphStyle::CopyBulletFill(int level, const ParagraphStyle& other)
{
    const Styles::Style& source = QmkTxt::ResolveLevelStyle(other.GetParagraphStyle(), level);
    QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level).CopySubstyleProperties(source, Paragraph_BulletFill);
    // The handle is shared with the other paragraph and not cloned, whereas the properties are
    // copied into this paragraph's own style.
    StateOf(level).fill = other.StateOf(level).fill;
}

void ParagraphStyle::CopyBulletOutline(int level, const ParagraphStyle& other)
{
    const Styles::Style& source = QmkTxt::ResolveLevelStyle(other.GetParagraphStyle(), level);
    QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level).CopySubstyleProperties(source, Paragraph_BulletOutline);
    StateOf(level).outline = other.StateOf(level).outline;
}

const Styles::Style& ParagraphStyle::GetBulletFontStyle(int level) const
{
    // A level without font info reads from the empty font style, so callers get the defaults and
    // need no null check.
    const Styles::Style* font = GetLevelValue(level, Paragraph_BulletFontInfo);
    return font ? *font : EmptyFontStyle();
}

const BvnUtils::Any& ParagraphStyle::GetBulletFontProperty(int level, const Styles::PropertyKey& key) const
{
    return GetBulletFontStyle(level).GetProperty(key);
}

void ParagraphStyle::SetBulletFontProperty(int level, const Styles::PropertyKey& key, BvnUtils::Any value)
{
    Styles::SetSubstyleProperty(QmkTxt::GetOrCreateLevelStyle(GetParagraphStyle(), level), GetFontStyleCategoryName(),
                                Paragraph_BulletFontInfo, key, std::move(value));
}

const BvnPlatform::BvnStringT& ParagraphStyle::GetBulletFontVersion(int level) const
{
    return GetBulletFontValue(level, Font_Version);
}

int ParagraphStyle::GetBulletTypeNumProp(int level) const
{
    // GetBulletFontInfoProp fills the same cache, so whichever of the two runs first spares the
    // other the search for the face.
    std::optional<int>& typeNum = StateOf(level).storedTypeNum;
    if (!typeNum) {
        // The level's font is found once for the four values that name the face.
        const Styles::Style& font = GetBulletFontStyle(level);
        typeNum = FindBulletTypeNum(font, TypeStyleOf(font));
    }
    return *typeNum;
}

WFNT_FontInfo ParagraphStyle::GetBulletFontInfoProp(int level) const
{
    // Read for the legacy style of every new paragraph: the level's font is found once, and its type style read once.
    const Styles::Style& font = GetBulletFontStyle(level);
    const FONTSTYLE style = TypeStyleOf(font);
    std::optional<int>& typeNum = StateOf(level).storedTypeNum;
    if (!typeNum)
        typeNum = FindBulletTypeNum(font, style);
    return {*typeNum, QmkTxt::GetValue(font, Font_TypeSize), style};
}

void ParagraphStyle::SetBulletTypeNum(int level, int typeNum)
{
    // The number itself is not stored in the style: the face's name and character set are, and the
    // number is found again from them. If no face has this number, the name stays as it was.
    if (const std::optional<NVKFACE> face = NVKGetFace(typeNum)) {
        SetBulletFontValue(level, Font_TypeName, face->name);
        SetBulletFontValue(level, Font_Charset, face->charSet);
    }
    // This has to come before the update, which reads the type number through the cache and would
    // otherwise take technology and version from the former face.
    ClearCache(level);
    UpdateBulletTypeNumAndStyleDependents(level);
}

void ParagraphStyle::SetBulletWeight(int level, uint32_t weight)
{
    SetBulletFontValue(level, Font_Weight, weight);
    // The weight is part of the type style by which the face is found, so a number cached for the
    // old weight no longer holds.
    ClearCache(level);
    UpdateBulletTypeNumAndStyleDependents(level);
}

FONTSTYLE ParagraphStyle::GetBulletTypeStyleProp(int level) const
{
    // Read often when levels are compared or copied: the level's font is found once for all of its values.
    return TypeStyleOf(GetBulletFontStyle(level));
}

void ParagraphStyle::SetBulletTypeStyle(int level, FONTSTYLE style)
{
    // The weight's dependents follow once all of the style is in.
    SetBulletFontValue(level, Font_Weight, style.weight);
    // The weight is written directly because SetBulletWeight would run the update at once, with
    // the other style values still the old ones, and it would then run again at the end.
    ClearCache(level);
    SetBulletUnderline(level, style.underline);
    SetBulletOverline(level, style.overline);
    SetBulletStrikeOut(level, style.strikeOut);
    SetBulletScript(level, style.script);
    SetBulletEffect(level, style.effect);
    UpdateBulletTypeNumAndStyleDependents(level);
}

void ParagraphStyle::UpdateBulletTypeNumAndStyleDependents(int level)
{
    // Finds the font for the level's current face and style and records its technology and
    // version. A weight of 0 makes no font, and then the technology becomes Any and the version
    // empty.
    const FONTSTYLE style = GetBulletTypeStyleProp(level);
    const std::shared_ptr<INVKFONT> font =
        style.weight != 0 ? INVKFONT::Create(GetBulletTypeNumProp(level), style) : nullptr;
    SetBulletFontValue(level, Font_Technology, font ? font->GetTechnology() : FONTTECH::Any);
    SetBulletFontValue(level, Font_Version, font ? font->GetVersion() : BvnPlatform::BvnStringT());
}
