#pragma once

#include <BvnCharacter/GlbChar.h>
#include <BvnCharacter/GlbLang.h>
#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>
#include <Windows/Types.h>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>

// A type number stands for a face: a family in one character set, upright or in its form for vertical text. 0 and the
// negative numbers are no face. A number keeps its meaning for as long as the process lives, and no longer.
//
// Everything here may be called from any thread, and answers whether or not the font manager has been started.

class IBavinCmn_Doc;
class INVKFONT;

struct QMKHOST_API NVKFACE
{
    int typeNum = 0;
    /// The same for the upright and the vertical form.
    BvnPlatform::BvnStringT name{};
    uint8_t charSet = ANSI_CHARSET;
    /// The mask of the weights that the face offers.
    uint32_t weights = 0;
    FONTTECH technology = FONTTECH::Any;
    bool isVertical = false;
    /// The family is not installed, and another is shown under its name.
    bool isSubstituted = false;
    /// The document that brings the font with it; null for any other face.
    const IBavinCmn_Doc* substitutionDoc = nullptr;
    /// The name of the installed family that shows the face, which documents keep beside its own name.
    BvnPlatform::BvnStringT secondName{};

    bool GetIsAvailable() const { return typeNum > 0 && !isSubstituted; }

    /// Null when the record holds no face.
    std::shared_ptr<INVKFONT> GetNVKFont(uint32_t weight) const;
};

// Starting and stopping. The two pair, and may nest.

QMKHOST_API bool NVKInitFontManager();
/// The document may be null.
QMKHOST_API void NVKShutdownFontManagerEx(const IBavinCmn_Doc* doc);

// Faces

QMKHOST_API std::optional<NVKFACE> NVKGetFace(int typeNum);

/// The family's face in the character set, or in its main one when it lacks that. Case is ignored. A family that is not
/// installed gives a substituted face that keeps the name, so only an empty name is sure to fail. The technology and
/// the style are wishes, for choosing among families of one name.
QMKHOST_API std::optional<NVKFACE> NVKGetFaceFromFamily(std::u16string_view family, uint8_t charSet,
                                                        FONTTECH technology = FONTTECH::Any, FONTSTYLE style = {});

/// The same, for a family that the document, which may be null, might bring with it.
QMKHOST_API std::optional<NVKFACE> NVKGetFaceFromFamilyEx(std::u16string_view family, uint8_t charSet,
                                                          FONTTECH technology, FONTSTYLE style,
                                                          const IBavinCmn_Doc* substitutionDoc);

enum class FaceSelection
{
    /// Also the substituted faces that have been asked for.
    All = 0,
    Available = 1
};

/// Visits the main face of each family until the visitor answers false. The visitor may call the font manager.
QMKHOST_API void NVKEnumFace(const std::function<bool(const NVKFACE&)>& visit, FaceSelection selection);

// What a face is. These allocate nothing, and answer nothing or false for an unknown number.

QMKHOST_API std::optional<uint8_t> NVKGetCharSet(int typeNum);
/// 42 for a symbol font.
QMKHOST_API std::optional<uint32_t> NVKGetCodePage(int typeNum);
/// Also answers for a number read from a file and not yet mapped to a face of this process.
QMKHOST_API std::optional<uint32_t> NVKGetUnvalidatedCodePage(int typeNum);

QMKHOST_API bool NVKIsSymbolFont(int typeNum);
QMKHOST_API bool NVKIsFarEastFont(int typeNum);
QMKHOST_API bool NVKIsRTLFont(int typeNum);
QMKHOST_API bool NVKIsVerticalFont(int typeNum);
/// Whether the family has the ANSI character set and no other.
QMKHOST_API bool NVKAnsiOnlyFont(int typeNum);

/// Equal for faces that differ in character set only and show the same glyphs; 0 for an unknown number.
QMKHOST_API int NVKGetCharsetIndependentUniqueID(int typeNum);

/// The vertical or the upright form. A face with one form answers itself; only an unknown number answers negative.
QMKHOST_API int NVKGetAlternateFarEastFont(int typeNum, bool vertical);

struct OrientedFont
{
    int typeNum = 0;
    bool vertical = false;
};

/// The form of `typeNum` that is oriented as `model` is; nothing when it already is, or has one form only.
QMKHOST_API std::optional<OrientedFont> NVKMatchFontsOrientation(int model, int typeNum);

/// The face's weight nearest to `weight`, of the same slant when it has any; `preferred` wins a tie. An unknown number
/// answers `weight`.
QMKHOST_API uint32_t NVKGetValidWeight(int typeNum, uint32_t weight, uint32_t preferred);

/// Gives the style the nearest weight that the face offers. No weight asks for the normal one, and a mask for its most
/// ordinary one. False, with the style untouched, for an unknown number.
QMKHOST_API bool NVKValidateFontStyle(int typeNum, FONTSTYLE& style);

// Finding a face for a language or a character. A vertical face leads to a vertical one where there is such a form.

struct FontSearch
{
    /// When the family has no fitting face, one of another family will do.
    bool mayChangeFamily = false;
    /// Only the language's own character set fits, not any of its category.
    bool exactCharSet = true;
    /// For a language of the Latin category, the family's ANSI face will do when it has no better one.
    bool ansiWillDo = false;
};

/// The face to write the language in, starting from the family of `typeNum`. A symbol font fits every language of the
/// Latin category.
QMKHOST_API std::optional<int> NVKFindFontForLanguageID(LANGID language, int typeNum, FontSearch search);

/// A face that really defines the character, in the language's character set if the character belongs to that.
QMKHOST_API std::optional<int> NVKFindFontForChar(CGlbChar ch, CGlbLang language);

enum class ScriptChange
{
    /// The face's own character set is the right one.
    Kept = 0,
    Changed = 1,
    /// The family has no face for the character. Nothing is written.
    NotFound = 2
};

/// Moves `typeNum` to the face of its family that has the character, trying the character set of `preferred` first.
/// `language` becomes a language of that face.
QMKHOST_API ScriptChange NVKChangeScriptForChar(CGlbChar ch, int& typeNum, CGlbLang& language, CGlbLang preferred);

/// Moves `typeNum` to a face of its family for the category. False, with the number untouched, when there is none.
QMKHOST_API bool NVKChangeScriptForLangCat(CGlbLang::LangCat category, int& typeNum);

/// A type number for each language category, indexed by the category's value.
using FontsByCategory = std::array<int, 3>;

/// The language of the character. The entry of that language's category is replaced when it does not define the
/// character. Nothing, with the table untouched, when no font defines it.
QMKHOST_API std::optional<CGlbLang> NVKGetValidFontAndLangFromChar(CGlbChar ch, FontsByCategory& fonts);
/// The language of the first character of the text that belongs to a script of its own (not a digit, space or
/// punctuation); nothing when there is none or no language is known for its script.
QMKHOST_API std::optional<CGlbLang> NVKGetLanguageForString(std::u16string_view text);

/// The face that shows the marks for spaces, tabs and breaks.
QMKHOST_API int NVKGetDefaultFormattingCharacterFont();

// Defaults

QMKHOST_API int NVKGetDefaultFontNum(CGlbLang::LangCat category = CGlbLang::LangCat::Latin);
QMKHOST_API int NVKGetDefaultFarEastFontNum();
QMKHOST_API int NVKGetDefaultRTLFontNum();
/// The style of the default Latin font.
QMKHOST_API FONTSTYLE NVKGetDefaultFontStyle();

/// These refuse an unknown number.
QMKHOST_API bool NVKSetDefaultFont(int typeNum, FONTSTYLE style);
QMKHOST_API bool NVKSetDefaultFarEastFont(int typeNum, FONTSTYLE style);
QMKHOST_API bool NVKSetDefaultRTLFont(int typeNum, FONTSTYLE style);

/// The raster settings of the text being drawn. They hold on the calling thread until cleared.
QMKHOST_API void NVKSetRipRasterData(NVK_RasterOverRide rasterOverride, int32_t number, NVK_RipTopAlignStretch mode);
QMKHOST_API void NVKClearRipRasterData();

/// Which characters belong to which character sets. ASCII, and the signs that scripts share, belong to all.
class QMKHOST_API WUnicodeRangesFontID
{
public:
    static const WUnicodeRangesFontID& Instance();

    bool IsCharValidForLang(CGlbChar ch, CGlbLang language) const;

    /// `preferred` when the character belongs to it, else the first set that it does belong to; nothing for a glyph
    /// index.
    std::optional<uint8_t> FindCharsetForChar(CGlbChar ch, uint8_t preferred) const;
};
