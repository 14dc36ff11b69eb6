/*
 * Offers plain functions that read and set the three type numbers of a TXT_FontInfo, describe a
 * font face and set font properties on a style. The type number functions do not test for null, so
 * they need a valid pointer.
 */
#include <QmkTxt/FontInfo.h>

#include <QmkFnt/Font.h>
#include <QmkFnt/FontManager.h>
#include <QmkTxt/PropertyKeys.h>

int GetEngTypeNum(const TXT_FontInfo* info)
{
    return info->latin.typeNum;
}

int GetFarEastTypeNum(const TXT_FontInfo* info)
{
    return info->farEast.typeNum;
}

int GetRTLTypeNum(const TXT_FontInfo* info)
{
    return info->rtl.typeNum;
}

void SetEngTypeNum(TXT_FontInfo* info, int typeNum)
{
    info->latin.typeNum = typeNum;
}

void SetFarEastTypeNum(TXT_FontInfo* info, int typeNum)
{
    info->farEast.typeNum = typeNum;
}

void SetRTLTypeNum(TXT_FontInfo* info, int typeNum)
{
    info->rtl.typeNum = typeNum;
}

std::optional<FontFaceDescription> DescribeFontFace(int typeNum, FONTSTYLE style)
{
    std::optional<NVKFACE> face = NVKGetFace(typeNum);
    if (!face)
        return std::nullopt;

    FontFaceDescription description;
    description.family = std::move(face->name);
    description.charSet = face->charSet;
    description.substitutionDoc = face->substitutionDoc;
    // Only a missing face gives no description. If the font cannot be created, the family,
    // character set and substitution document are still returned, and the other fields keep their
    // initial values.
    if (const auto font = INVKFONT::Create(typeNum, style)) {
        description.technology = font->GetTechnology();
        description.version = font->GetVersion();
        description.axes = font->GetVariableAxes();
    }
    return description;
}

void SetStyleDocProperty(Styles::Style& style, Styles::PropertyKey key, const IBavinCmn_Doc* doc)
{
    // Stored as a pointer to const, one of the two types that DocumentIn accepts.
    style.SetProperty(key, doc);
}

void SetStyleStringProperty(Styles::Style& style, Styles::PropertyKey key, std::u16string_view text)
{
    // The property gets a string of its own, so the viewed text need not outlive the call.
    style.SetProperty(key, BvnPlatform::BvnStringT(text));
}

void SetFontTechnologyProperty(Styles::Style& style, FONTTECH technology)
{
    QmkTxt::SetValue(style, Font_Technology, technology);
}
