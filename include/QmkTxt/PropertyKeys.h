#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/Export.h>
#include <QmkTxt/StyleAccess.h>

#include <array>
#include <cstdint>
#include <vector>

// The names under which text properties are kept in styles. Documents store these texts, so they never change.

class IBavinCmn_Doc;
struct TXT_Columns;
struct TXT_Tab;
enum class TXT_Justify : int32_t;
enum class TXT_LevelListType : int32_t;
enum class TXT_SpacingMethod : int32_t;
enum class TXT_VJustify : int32_t;

namespace QmkTxt {

/// Lists have the levels 0 to 8.
inline constexpr int kListLevelCount = 9;

} // namespace QmkTxt

// Style categories.
inline constexpr Styles::PropertyKey ParagraphStyleCategoryName{u"paragraph"};
inline constexpr Styles::PropertyKey LevelListStyleCategoryName{u"levelList"};
QMKTXT_API Styles::PropertyKey GetFontStyleCategoryName();
QMKTXT_API Styles::PropertyKey GetCharacterStyleCategoryName();
QMKTXT_API Styles::PropertyKey GetParagraphStyleCategoryName();
QMKTXT_API Styles::PropertyKey GetFrameStyleCategoryName();

/// The category of the substyle of a list level, 0 to 8.
QMKTXT_API Styles::PropertyKey GetLevelStyleCategoryName(int level);

/// The key under which a level list holds the substyle of a level, 0 to 8.
QMKTXT_API Styles::PropertyKey GetLevelListLevelPropKey(int level);

/// One key for each list level, with the level's number in place of the "%d" of the pattern.
QMKTXT_API std::vector<Styles::PropertyKey> MakeLevelPropertyKeys(const BvnPlatform::BvnStringT& pattern);

// The bullet that each list level starts out with.
extern QMKTXT_API const std::array<BvnPlatform::BvnStringT, QmkTxt::kListLevelCount> DefaultLevelBulletFonts;
extern QMKTXT_API const std::array<char16_t, QmkTxt::kListLevelCount> DefaultLevelBulletChars;

// Fonts: the keys of a "font" substyle, of a character or of a bullet.
inline constexpr QmkTxt::TypedKey<BvnPlatform::BvnStringT> Font_TypeName{u"font"};
inline constexpr QmkTxt::TypedKey<const IBavinCmn_Doc*> Font_SubstitutionDoc{u"fontdoc"};
inline constexpr QmkTxt::TypedKey<int32_t> Font_Charset{u"charset"};
inline constexpr QmkTxt::TypedKey<VariableAxisMap> Font_TypeAxes{u"font_axes"};
inline constexpr QmkTxt::TypedKey<FONTTECH> Font_Technology{u"technology"};
inline constexpr QmkTxt::TypedKey<BvnPlatform::BvnStringT> Font_Version{u"version"};
inline constexpr QmkTxt::TypedKey<int32_t> Font_TypeSize{u"size"};
inline constexpr QmkTxt::TypedKey<uint32_t> Font_Weight{u"weight"};
inline constexpr QmkTxt::TypedKey<bool> Font_Italic{u"italic"};
inline constexpr QmkTxt::TypedKey<UNDERLINE> Font_Underline{u"underline"};
inline constexpr QmkTxt::TypedKey<OVERLINE> Font_Overline{u"overline"};
inline constexpr QmkTxt::TypedKey<STRIKEOUT> Font_StrikeOut{u"strikeout"};
inline constexpr QmkTxt::TypedKey<SCRIPT> Font_Script{u"script"};
inline constexpr QmkTxt::TypedKey<EFFECT> Font_Effect{u"effect"};

// Characters. The last three hold the "font" substyle of a language category.
inline constexpr QmkTxt::TypedKey<int32_t> Character_Angle{u"angle"};
inline constexpr QmkTxt::TypedKey<int32_t> Character_HShift{u"h_shift"};
inline constexpr QmkTxt::TypedKey<int32_t> Character_VShift{u"v_shift"};
inline constexpr QmkTxt::SubstyleKey Character_Fill{u"fill"};
inline constexpr QmkTxt::SubstyleKey Character_Outline{u"outline"};
inline constexpr QmkTxt::SubstyleKey Character_BackFill{u"backfill"};
inline constexpr QmkTxt::SubstyleKey Character_Latin{u"latin"};
inline constexpr QmkTxt::SubstyleKey Character_RTL{u"RTL"};
inline constexpr QmkTxt::SubstyleKey Character_FarEast{u"farEast"};

/// The key under which a character style holds the font of this language.
constexpr const QmkTxt::SubstyleKey& GetLanguageCategory(CGlbLang lang)
{
    return lang.IsRTL() ? Character_RTL : lang.IsFarEast() ? Character_FarEast : Character_Latin;
}

// Frames.
inline constexpr QmkTxt::SubstyleKey Frame_Fill{u"fill"};
inline constexpr QmkTxt::SubstyleKey Frame_Outline{u"outline"};
inline constexpr QmkTxt::TypedKey<int32_t> Frame_Margin{u"margin"};
inline constexpr QmkTxt::TypedKey<TXT_Columns> Frame_Columns{u"columns"};
inline constexpr QmkTxt::TypedKey<bool> Frame_ColumnsEqualWidth{u"equalWidthColumns"};
inline constexpr QmkTxt::TypedKey<bool> Frame_ColumnsRTL{u"rtlColumns"};
inline constexpr QmkTxt::TypedKey<TXT_VJustify> Frame_VJustify{u"v_justify"};
inline constexpr QmkTxt::TypedKey<bool> Frame_HotelText{u"hotelText"};
inline constexpr QmkTxt::TypedKey<bool> Frame_FEVerticalText{u"verticalText"};
inline constexpr QmkTxt::TypedKey<int32_t> Frame_BaselineGridSpacing{u"baselineGridSpacing"};

// Bullets and numbers: the keys of one list level.
inline constexpr QmkTxt::SubstyleKey Paragraph_BulletFontInfo{u"bulletFont"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_BulletAngle{u"bulletAngle"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_BulletHShift{u"bulletHShift"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_BulletVShift{u"bulletVShift"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_BulletFirstCharIndent{u"bulletFirstCharIndent"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_BulletFirstCharIndentIncludesBullet{
    u"bulletFirstCharIndentIncludesBullet"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_BulletMultiColor{u"bulletMultiColor"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_BulletHanging{u"bulletHanging"};
inline constexpr QmkTxt::TypedKey<CGlbChar> Paragraph_BulletChar{u"bulletChar"};
inline constexpr QmkTxt::TypedKey<BvnPlatform::BvnStringT> Paragraph_BulletFormat{u"bulletFormat"};
inline constexpr QmkTxt::SubstyleKey Paragraph_BulletOutline{u"bulletOutline"};
inline constexpr QmkTxt::SubstyleKey Paragraph_BulletFill{u"bulletFill"};
inline constexpr QmkTxt::TypedKey<TXT_LevelListType> Paragraph_BulletNumberStyle{u"bulletNumberStyle"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_BulletInheritFont{u"bulletInheritFont"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_NumberInheritFont{u"numberInheritFont"};

// Paragraphs.
inline constexpr QmkTxt::TypedKey<bool> Paragraph_LevelOn{u"bulletOn"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_LevelIndent{u"levelIndent"};
inline constexpr QmkTxt::SubstyleKey Paragraph_LevelListStyle{u"levels"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_LeftMargin{u"leftMargin"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_RightMargin{u"rightMargin"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_FirstLineIndent{u"firstLineIndent"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_RestOfLinesIndent{u"restOfLinesIndent"};
inline constexpr QmkTxt::TypedKey<TXT_Justify> Paragraph_Justify{u"justify"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_InterCharSpacing{u"interCharSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_InterLangSpacing{u"interLangSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_InterWordSpacing{u"interWordSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_InterLineSpacing{u"interLineSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_BeforeParaSpacing{u"beforeParaSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_AfterParaSpacing{u"afterParaSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_MaxInterCharSpacing{u"maxInterCharSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_MinInterWordSpacing{u"minInterWordSpacing"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_MaxInterWordSpacing{u"maxInterWordSpacing"};
inline constexpr QmkTxt::TypedKey<TXT_SpacingMethod> Paragraph_SpacingMethod{u"spacingMethod"};
inline constexpr QmkTxt::TypedKey<std::vector<TXT_Tab>> Paragraph_Tabs{u"tabs"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Tabs_LeaderSpacing{u"tabLeaderSpacing"};
inline constexpr QmkTxt::TypedKey<CGlbChar> Paragraph_Tabs_LeaderChar{u"tabLeaderChar"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Hyphenate_AutoHyphenate{u"autoHyphenate"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Hyphenate_BreakCapitalizedWords{u"breakCapitalizedWords"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Hyphenate_BreakAllCapWords{u"breakAllCapWords"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Hyphenate_MinWordLength{u"hyphenateMinWordLength"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Hyphenate_MinCharsBefore{u"hyphenateMinCharsBefore"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Hyphenate_MinCharsAfter{u"hyphenateMinCharsAfter"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Hyphenate_HyphHotZone{u"hyphenateHotZone"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_DropCap_DropCapOn{u"dropCapOn"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_DropCap_HangingIndent{u"hangingIndent"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_DropCap_LinesToDrop{u"linesToDrop"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_DropCap_SpacingFromText{u"spacingFromText"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_RTL{u"RTL"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_UseEllipsis{u"useEllipsis"};

// The kinds of line that a paragraph draws under, over and through its text. These are names, not keys.
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_Thin;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_Thick;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_DblUnderline1;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_DblUnderline2;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_ThinOverline;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_ThickOverline;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_DblOverline1;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_DblOverline2;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_ThinStrikeout;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_ThickStrikeout;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_DblStrikeout1;
extern QMKTXT_API const BvnPlatform::BvnStringT Paragraph_Underline_DblStrikeout2;

// The metrics of each kind of line. A key is the name of the kind followed by that of the aspect.
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_Thin_Absolute{u"thinAbsolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_Thin_Distance{u"thinDistance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_Thin_Thickness{u"thinThickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_Thick_Absolute{u"thickAbsolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_Thick_Distance{u"thickDistance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_Thick_Thickness{u"thickThickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_DblUnderline1_Absolute{u"dblUnderline1Absolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblUnderline1_Distance{u"dblUnderline1Distance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblUnderline1_Thickness{u"dblUnderline1Thickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_DblUnderline2_Absolute{u"dblUnderline2Absolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblUnderline2_Distance{u"dblUnderline2Distance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblUnderline2_Thickness{u"dblUnderline2Thickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_ThinOverline_Absolute{u"thinOverlineAbsolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThinOverline_Distance{u"thinOverlineDistance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThinOverline_Thickness{u"thinOverlineThickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_ThickOverline_Absolute{u"thickOverlineAbsolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThickOverline_Distance{u"thickOverlineDistance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThickOverline_Thickness{u"thickOverlineThickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_DblOverline1_Absolute{u"dblOverline1Absolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblOverline1_Distance{u"dblOverline1Distance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblOverline1_Thickness{u"dblOverline1Thickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_DblOverline2_Absolute{u"dblOverline2Absolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblOverline2_Distance{u"dblOverline2Distance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblOverline2_Thickness{u"dblOverline2Thickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_ThinStrikeout_Absolute{u"thinStrikeoutAbsolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThinStrikeout_Distance{u"thinStrikeoutDistance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThinStrikeout_Thickness{u"thinStrikeoutThickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_ThickStrikeout_Absolute{u"thickStrikeoutAbsolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThickStrikeout_Distance{u"thickStrikeoutDistance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_ThickStrikeout_Thickness{u"thickStrikeoutThickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_DblStrikeout1_Absolute{u"dblStrikeout1Absolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblStrikeout1_Distance{u"dblStrikeout1Distance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblStrikeout1_Thickness{u"dblStrikeout1Thickness"};
inline constexpr QmkTxt::TypedKey<bool> Paragraph_Underline_DblStrikeout2_Absolute{u"dblStrikeout2Absolute"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblStrikeout2_Distance{u"dblStrikeout2Distance"};
inline constexpr QmkTxt::TypedKey<int32_t> Paragraph_Underline_DblStrikeout2_Thickness{u"dblStrikeout2Thickness"};

/// OpenType features, each named by its tag. 0 is off; any other value is on, and is the feature's parameter.
namespace Styles::OpenType {

using FeatureKey = QmkTxt::TypedKey<int32_t>;

inline constexpr FeatureKey cv01{u"cv01"}, cv02{u"cv02"}, cv03{u"cv03"}, cv04{u"cv04"}, cv05{u"cv05"}, cv06{u"cv06"},
    cv07{u"cv07"}, cv08{u"cv08"}, cv09{u"cv09"}, cv10{u"cv10"}, cv11{u"cv11"}, cv12{u"cv12"}, cv13{u"cv13"},
    cv14{u"cv14"}, cv15{u"cv15"}, cv16{u"cv16"}, cv17{u"cv17"}, cv18{u"cv18"}, cv19{u"cv19"}, cv20{u"cv20"},
    cv21{u"cv21"}, cv22{u"cv22"}, cv23{u"cv23"}, cv24{u"cv24"}, cv25{u"cv25"}, cv26{u"cv26"}, cv27{u"cv27"},
    cv28{u"cv28"}, cv29{u"cv29"}, cv30{u"cv30"}, cv31{u"cv31"}, cv32{u"cv32"}, cv33{u"cv33"}, cv34{u"cv34"},
    cv35{u"cv35"}, cv36{u"cv36"}, cv37{u"cv37"}, cv38{u"cv38"}, cv39{u"cv39"}, cv40{u"cv40"}, cv41{u"cv41"},
    cv42{u"cv42"}, cv43{u"cv43"}, cv44{u"cv44"}, cv45{u"cv45"}, cv46{u"cv46"}, cv47{u"cv47"}, cv48{u"cv48"},
    cv49{u"cv49"}, cv50{u"cv50"}, cv51{u"cv51"}, cv52{u"cv52"}, cv53{u"cv53"}, cv54{u"cv54"}, cv55{u"cv55"},
    cv56{u"cv56"}, cv57{u"cv57"}, cv58{u"cv58"}, cv59{u"cv59"}, cv60{u"cv60"}, cv61{u"cv61"}, cv62{u"cv62"},
    cv63{u"cv63"}, cv64{u"cv64"}, cv65{u"cv65"}, cv66{u"cv66"}, cv67{u"cv67"}, cv68{u"cv68"}, cv69{u"cv69"},
    cv70{u"cv70"}, cv71{u"cv71"}, cv72{u"cv72"}, cv73{u"cv73"}, cv74{u"cv74"}, cv75{u"cv75"}, cv76{u"cv76"},
    cv77{u"cv77"}, cv78{u"cv78"}, cv79{u"cv79"}, cv80{u"cv80"}, cv81{u"cv81"}, cv82{u"cv82"}, cv83{u"cv83"},
    cv84{u"cv84"}, cv85{u"cv85"}, cv86{u"cv86"}, cv87{u"cv87"}, cv88{u"cv88"}, cv89{u"cv89"}, cv90{u"cv90"},
    cv91{u"cv91"}, cv92{u"cv92"}, cv93{u"cv93"}, cv94{u"cv94"}, cv95{u"cv95"}, cv96{u"cv96"}, cv97{u"cv97"},
    cv98{u"cv98"}, cv99{u"cv99"}, cv00{u"cv00"};
inline constexpr FeatureKey ss01{u"ss01"}, ss02{u"ss02"}, ss03{u"ss03"}, ss04{u"ss04"}, ss05{u"ss05"}, ss06{u"ss06"},
    ss07{u"ss07"}, ss08{u"ss08"}, ss09{u"ss09"}, ss10{u"ss10"}, ss11{u"ss11"}, ss12{u"ss12"}, ss13{u"ss13"},
    ss14{u"ss14"}, ss15{u"ss15"}, ss16{u"ss16"}, ss17{u"ss17"}, ss18{u"ss18"}, ss19{u"ss19"}, ss20{u"ss20"};
inline constexpr FeatureKey rand{u"rand"}, smcp{u"smcp"}, c2sc{u"c2sc"}, titl{u"titl"}, pcap{u"pcap"}, c2pc{u"c2pc"},
    cpsp{u"cpsp"}, onum{u"onum"}, pnum{u"pnum"}, lnum{u"lnum"}, tnum{u"tnum"}, numr{u"numr"}, dnom{u"dnom"},
    frac{u"frac"}, afrc{u"afrc"}, salt{u"salt"}, liga{u"liga"}, subs{u"subs"}, sups{u"sups"}, valt{u"valt"},
    vhal{u"vhal"}, smpl{u"smpl"}, trad{u"trad"}, jp78{u"jp78"}, jp83{u"jp83"}, jp90{u"jp90"}, jp04{u"jp04"},
    expt{u"expt"}, hojo{u"hojo"}, nlck{u"nlck"}, tnam{u"tnam"}, nalt{u"nalt"}, fwid{u"fwid"}, hwid{u"hwid"},
    halt{u"halt"}, pwid{u"pwid"}, qwid{u"qwid"}, twid{u"twid"}, pkna{u"pkna"}, cpct{u"cpct"};

} // namespace Styles::OpenType

/// The key of an OpenType feature, which is the text of its tag whether or not the host supports the feature.
QMKTXT_API Styles::OpenType::FeatureKey GetOpenTypeFeatureStyleProperty(uint32_t tag);
