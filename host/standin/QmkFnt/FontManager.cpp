/*
 * Answers questions about type numbers and keeps the default font of each category. Nearly every
 * function unpacks its number with Face::FromTypeNum, asks the face or its family, and packs the
 * result again. A number that stands for no face gives an empty optional, false or a neutral
 * value, not an error. The defaults are shared by the whole process and resolved when they are
 * first needed.
 */
#include <QmkFnt/FontManager.h>

#include "FaceTable.h"
#include "FontState.h"
#include "standin/BvnPlatform/Layers.h"

#include <QmkFnt/Font.h>

using namespace QmkFnt;
using LangCat = CGlbLang::LangCat;

namespace {

// `name` is what the document asked for, while `secondName` is the family that shows it in this
// character set. The two can differ for a name that another family stands in for.
NVKFACE Describe(const Face& face)
{
    return {.typeNum = face.TypeNum(),
            .name = face.Name().text,
            .charSet = InfoOf(face.GetCharSet()).value,
            .weights = face.GetFamily().Weights(),
            .technology = face.GetFamily().Regular().Technology(),
            .isVertical = face.IsVertical(),
            .isSubstituted = face.Name().isSubstituted,
            .secondName = face.GetFamily().Name()};
}

int TypeNumOf(std::u16string_view family, CharSet charSet)
{
    const std::optional<Face> face = FaceTable::Instance().Resolve(family, charSet);
    return face ? face->TypeNum() : 0;
}

// Each slot is atomic by itself, so defaults can be read while another thread sets them. On a
// machine without fonts the numbers are 0.
struct Defaults
{
    std::atomic<int> latin = TypeNumOf(u"Arial", kAnsi);
    std::atomic<int> farEast = TypeNumOf(u"ＭＳ ゴシック", kJapanese);
    std::atomic<int> rtl = TypeNumOf(u"Arial", kArabic);
    std::atomic<FONTSTYLE> style = FONTSTYLE(kWeightNormal);
};

Defaults& GetDefaults()
{
    static Defaults defaults;
    return defaults;
}

// A refused number leaves the slot as it was, so the slot keeps its last accepted value.
bool SetDefault(std::atomic<int>& slot, int typeNum)
{
    if (g_fontState.refuseDefaults || !Face::FromTypeNum(typeNum))
        return false;
    slot = typeNum;
    return true;
}

} // namespace

std::shared_ptr<INVKFONT> NVKFACE::GetNVKFont(uint32_t weight) const
{
    return INVKFONT::Create(typeNum, FONTSTYLE(weight));
}

bool NVKInitFontManager()
{
    // The fonts are checked first, so the layer is not started on a machine that has none.
    return !FaceTable::Instance().Available().empty() && StandIn::StartLayer(HostControl::Layer::Fonts);
}

// Type numbers outlive a shut-down, since the registered default styles go on holding them.
void NVKShutdownFontManagerEx(const IBavinCmn_Doc*)
{
    StandIn::StopLayer(HostControl::Layer::Fonts);
}

std::optional<NVKFACE> NVKGetFace(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face ? std::optional(Describe(*face)) : std::nullopt;
}

// A name has one family here, so there is nothing for the technology and the style to choose among.
std::optional<NVKFACE> NVKGetFaceFromFamily(std::u16string_view family, uint8_t charSet, FONTTECH, FONTSTYLE)
{
    // The table settles for the nearest set, so the face may have another character set than the
    // one asked for.
    std::optional<NVKFACE> face = NVKGetFace(TypeNumOf(family, CharSetFromValue(charSet)));
    // Only the description is changed: the type number still leads to the same face and its real
    // fonts.
    if (face && g_fontState.familiesMissing)
        face->isSubstituted = true;
    return face;
}

// Our documents bring no fonts with them.
std::optional<NVKFACE> NVKGetFaceFromFamilyEx(std::u16string_view family, uint8_t charSet, FONTTECH technology,
                                              FONTSTYLE style, const IBavinCmn_Doc*)
{
    return NVKGetFaceFromFamily(family, charSet, technology, style);
}

// Visits each name once, as a horizontal face in its main character set, until `visit` returns
// false. Each id is looked up afresh, so a name that is added during the walk is visited too.
void NVKEnumFace(const std::function<bool(const NVKFACE&)>& visit, FaceSelection selection)
{
    ++g_fontState.enumerations;
    for (int id = 1; const FontName* name = FaceTable::Instance().NameOf(id); ++id) {
        const bool isSelected = selection == FaceSelection::All || !name->isSubstituted;
        if (isSelected && !visit(Describe(Face(*name, name->mainCharSet))))
            return;
    }
}

std::optional<uint8_t> NVKGetCharSet(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face ? std::optional(InfoOf(face->GetCharSet()).value) : std::nullopt;
}

std::optional<uint32_t> NVKGetCodePage(int typeNum)
{
    // The number must stand for a face here, whereas the unvalidated form reads the character set
    // from the number alone and so also answers for a number whose name is unknown.
    return Face::FromTypeNum(typeNum) ? NVKGetUnvalidatedCodePage(typeNum) : std::nullopt;
}

std::optional<uint32_t> NVKGetUnvalidatedCodePage(int typeNum)
{
    const std::optional<CharSet> charSet = Face::CharSetOfTypeNum(typeNum);
    return charSet ? std::optional(InfoOf(*charSet).codePage) : std::nullopt;
}

bool NVKIsSymbolFont(int typeNum)
{
    // An empty optional compares unequal to any value, so an unknown number is no symbol font.
    return NVKGetCharSet(typeNum) == SYMBOL_CHARSET;
}

bool NVKIsFarEastFont(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face && face->Category() == LangCat::FarEast;
}

bool NVKIsRTLFont(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face && face->Category() == LangCat::RTL;
}

bool NVKIsVerticalFont(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face && face->IsVertical();
}

bool NVKAnsiOnlyFont(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face && face->Siblings() == CharSets{kAnsi};
}

// Characters with one identity are shaped as one run in the font of the first. So where a name is shown by two
// families, as "Arial" is, it needs two identities.
int NVKGetCharsetIndependentUniqueID(int typeNum)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    if (!face)
        return 0;

    // The first set that the same family shows in the same orientation lends its number as the
    // identity, so all such siblings arrive at one result. The orientation is compared because a
    // set without a vertical form would otherwise give vertical and horizontal text the same
    // identity.
    for (CharSet charSet : kAllCharSets) {
        const Face sibling = face->Sibling(charSet);
        if (face->Name().families[charSet] == &face->GetFamily() && sibling.IsVertical() == face->IsVertical())
            return sibling.TypeNum();
    }
    return typeNum;
}

// For a character set without a vertical form the face comes back unchanged. -1 marks an unknown
// number.
int NVKGetAlternateFarEastFont(int typeNum, bool vertical)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face ? face->Oriented(vertical).TypeNum() : -1;
}

std::optional<OrientedFont> NVKMatchFontsOrientation(int model, int typeNum)
{
    const bool vertical = NVKIsVerticalFont(model);
    const int oriented = NVKGetAlternateFarEastFont(typeNum, vertical);
    // Nothing to change: the number is unknown, already has the orientation of the model, or has
    // no vertical form.
    if (oriented < 0 || oriented == typeNum)
        return std::nullopt;
    return OrientedFont{oriented, vertical};
}

uint32_t NVKGetValidWeight(int typeNum, uint32_t weight, uint32_t preferred)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    // An unknown number gives no family to choose from, so the weight passes through untouched.
    return face ? face->GetFamily().NearestWeight(weight, preferred) : weight;
}

bool NVKValidateFontStyle(int typeNum, FONTSTYLE& style)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    // Only the weight is fitted to the family; the rest of the style stays as the caller gave it.
    if (face)
        style.weight = face->GetFamily().NearestWeight(style.weight);
    return face.has_value();
}

int NVKGetDefaultFormattingCharacterFont()
{
    // The face is kept rather than its number, which a scope of other numbers changes.
    static const std::optional<Face> face = FaceTable::Instance().Resolve(u"Arial", kAnsi);
    return face ? face->TypeNum() : 0;
}

int NVKGetDefaultFontNum(LangCat category)
{
    switch (category) {
    case LangCat::RTL: return GetDefaults().rtl;
    case LangCat::FarEast: return GetDefaults().farEast;
    // Latin also serves for the categories that have no slot of their own.
    default: return GetDefaults().latin;
    }
}

int NVKGetDefaultFarEastFontNum()
{
    return NVKGetDefaultFontNum(LangCat::FarEast);
}

int NVKGetDefaultRTLFontNum()
{
    return NVKGetDefaultFontNum(LangCat::RTL);
}

FONTSTYLE NVKGetDefaultFontStyle()
{
    return GetDefaults().style;
}

bool NVKSetDefaultFont(int typeNum, FONTSTYLE style)
{
    // The style is stored only once the number is accepted, so a refused call changes neither.
    if (!SetDefault(GetDefaults().latin, typeNum))
        return false;
    GetDefaults().style = style;
    return true;
}

// There is one default style for all categories, and it belongs to the Latin font, so the style
// given here is ignored.
bool NVKSetDefaultFarEastFont(int typeNum, FONTSTYLE)
{
    return SetDefault(GetDefaults().farEast, typeNum);
}

bool NVKSetDefaultRTLFont(int typeNum, FONTSTYLE)
{
    return SetDefault(GetDefaults().rtl, typeNum);
}
