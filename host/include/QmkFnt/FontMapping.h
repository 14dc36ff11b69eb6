#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

// Fonts that a document names and the faces of this process that stand for them. Type numbers mean nothing outside
// the process that gave them, so a document keeps the names of its fonts, and a loader has them mapped again: a font is
// found by its name, character set and style; its old number plays no part.

class IBavinCmn_Doc;

/// The PANOSE classification of a face, ten bytes as the font's OS/2 table has them.
using PANOSE = std::array<uint8_t, 10>;

/// The classification of the face's regular font; all zero for a font without one, nothing for an unknown number.
QMKHOST_API std::optional<PANOSE> NVKGetPanoseNumber(int typeNum);
/// The PostScript name of the face's font of that style; empty when it has none, nothing for an unknown number.
QMKHOST_API std::optional<BvnPlatform::BvnStringT> NVKGetPostScriptFaceName(int typeNum, FONTSTYLE style);

/// One font registered for mapping, and what it was mapped to.
struct FONTMAPINFO
{
    uint32_t key = 0;
    BvnPlatform::BvnStringT faceName;
    BvnPlatform::BvnStringT secondName;
    uint8_t charSet = 0;
    FONTSTYLE style{};
    PANOSE panose{};
    FONTTECH technology = FONTTECH::Any;

    bool mapped = false;
    int newTypeNum = 0;
    FONTSTYLE newStyle{};
    /// No face of the name is installed, and another was chosen.
    bool replaced = false;
};

/// What a mapping does with a font that is not installed.
enum class ReplaceFontsMode : int32_t
{
    /// The font keeps a face that shows another family under its name.
    KeepName = 0,
    /// The default face of the character set's category takes its place.
    UseDefault = 1,
};

/// The mode that the user chose; `interactive` says whether the user could be asked, which here changes nothing.
QMKHOST_API ReplaceFontsMode NVKGetDefaultReplaceFontsMode(int interactive);

/// The mapping of one load, shared by the process: null while another mapping is open.
QMKHOST_API std::vector<FONTMAPINFO>* NVKBeginMapFonts();

/// Registers a font under a new key, never 0; 0 for a null mapping. A name is used as far as its first zero. The
/// last two names are those of a family and a style in the form of another platform; they may be null.
QMKHOST_API uint32_t NVKAddFontInfoToBeMapped(std::vector<FONTMAPINFO>* mapping, std::u16string_view faceName,
                                              uint8_t charSet, FONTSTYLE style, const PANOSE& panose,
                                              std::u16string_view secondName, FONTTECH technology,
                                              const char16_t* familyName, const char16_t* styleName);

/// Value of a failed mapping.
inline constexpr uint32_t kFontMappingFailed = 0xFFFFFFFF;

/// Maps every registered font: by its face name, then its second name; a name of 31 characters, as documents cut
/// names, also finds the family whose name begins with it. `replaced` receives the number of fonts that had no face of
/// their own. The document, which may be null, may bring fonts of its own. The result is the number of fonts mapped,
/// or kFontMappingFailed.
QMKHOST_API uint32_t NVKMapFontsEx(std::vector<FONTMAPINFO>* mapping, ReplaceFontsMode mode, const IBavinCmn_Doc* doc,
                                   int* replaced, int warnUser, int faceRemapType);

/// The face and style that a mapped font was given; false for an unknown key or one not mapped.
QMKHOST_API bool NVKGetFontMapping(const std::vector<FONTMAPINFO>* mapping, uint32_t key, int* newTypeNum,
                                   FONTSTYLE* newStyle);

/// Ends the mapping and empties it.
QMKHOST_API void NVKEndMapFonts(std::vector<FONTMAPINFO>* mapping);

/// Names of families in the form of one script.
class QMKHOST_API WFontNameScriptCharSet
{
public:
    /// The name under which the family is known in the character set's script; nothing when the family has no name
    /// of its own there.
    static std::optional<BvnPlatform::BvnStringT> MapFontCharsetToFontScript(std::u16string_view faceName,
                                                                            uint8_t charSet);
};
