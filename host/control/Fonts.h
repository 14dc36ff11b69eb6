#pragma once

#include <BvnPlatform/Export.h>
#include <QmkFnt/EmbeddedFonts.h>
#include <QmkFnt/FontManager.h>

#include <cstdint>
#include <optional>
#include <memory>
#include <string_view>
#include <vector>

namespace HostControl {

/// Hides every font but a fixed few, so that results are the same on every machine. Call it before the font manager's
/// first use; it throws `std::logic_error` after that, and `std::runtime_error` when one of them is not installed.
///
/// They are Liberation Sans, Serif and Mono (regular, bold and their italics; Latin, Greek, Cyrillic, Hebrew), which
/// also answer to "Arial", "Times New Roman" and "Courier New"; "EB Garamond" (rich in OpenType features); "Inter"
/// (variable); "Noto Sans Arabic", "Noto Naskh Arabic", "Noto Sans Thai" and "Noto Sans Devanagari" (regular and bold,
/// no Latin letters); "IPAGothic" and "IPAPGothic" (Japanese, one weight); "WenQuanYi Zen Hei" (Chinese, Korean); and
/// "Noto Sans Symbols2", which shows the symbol font "Wingdings".
QMKHOST_API void UsePinnedFonts();

/// The type number of an available family in one of its character sets. Throws `std::invalid_argument` without one.
QMKHOST_API int TypeNumOf(std::u16string_view family, uint8_t charSet = ANSI_CHARSET);

/// A positive number that stands for no face.
inline constexpr int kUnknownTypeNum = 0x7FFFFFFF;

/// What has been asked of the font manager and the font engine since the process began.
struct FontActivity
{
    int64_t enumerations = 0;
    int64_t fontsMade = 0;
    /// Font handles that have not been given back.
    int64_t fontsHeld = 0;
};

QMKHOST_API FontActivity GetFontActivity();

struct FontSettings
{
    /// The font engine makes no handle, and `INVKFONT::Create` no object.
    bool refuseFonts = false;
    /// The answer of `QMKFNTGetEnableRandomizePref`.
    bool randomizeAlternates = false;
    /// Every family that is looked up by name counts as not installed.
    bool familiesMissing = false;
    /// The font manager takes no new default font.
    bool refuseDefaults = false;
    /// Character placement fails, while fonts can still be made and measured.
    bool refusePlacement = false;
};

/// The raster settings that the font engine was given on this thread.
struct RipRasterData
{
    NVK_RasterOverRide rasterOverride = NVK_RasterOverRide::None;
    int32_t number = 0;
    NVK_RipTopAlignStretch mode = NVK_RipTopAlignStretch::None;

    friend bool operator==(const RipRasterData&, const RipRasterData&) = default;
};

struct RipRasterActivity
{
    /// Nothing once they were cleared.
    std::optional<RipRasterData> current;
    /// The last ones set, cleared or not.
    std::optional<RipRasterData> lastSet;
};

QMKHOST_API RipRasterActivity GetRipRasterActivity();

/// Puts the settings in force for a scope. At its end the earlier ones come back, and so do the default fonts.
class QMKHOST_API ScopedFontSettings
{
public:
    explicit ScopedFontSettings(FontSettings settings = {});
    ScopedFontSettings(const ScopedFontSettings&) = delete;
    ScopedFontSettings& operator=(const ScopedFontSettings&) = delete;
    ~ScopedFontSettings();

private:
    FontSettings m_settings;
    int m_latinFont;
    int m_farEastFont;
    int m_rtlFont;
    FONTSTYLE m_style;
};


/// How the font manager numbers faces and which of them a mapping of document fonts finds, for a scope: what a
/// document meets when it is opened in another process or on another machine. At the end of the scope the numbers of
/// the process come back, and the default fonts with them.
struct FontMappingSettings
{
    /// Moves every type number that the font manager gives or takes: a number given before the scope means another
    /// face, or none, inside it. 0 keeps the numbers.
    int numberShift = 0;
    /// Families that mappings take as not installed, whatever case they are given in.
    std::vector<BvnPlatform::BvnStringT> hiddenFamilies;
    /// Every mapping fails.
    bool failMapping = false;
};

class QMKHOST_API ScopedFontMapping
{
public:
    explicit ScopedFontMapping(FontMappingSettings settings);
    ScopedFontMapping(const ScopedFontMapping&) = delete;
    ScopedFontMapping& operator=(const ScopedFontMapping&) = delete;
    ~ScopedFontMapping();

private:
    FontMappingSettings m_saved;
};

/// Lets the document, which may be null, carry the font at that permission level for as long as the result lives.
/// The result is what NVKRetrieveEmbeddedFontHandle answers for the font.
QMKHOST_API std::shared_ptr<EmbeddedFontHandle> EmbedFont(const IBavinCmn_Doc* doc, EmbeddedFontDescriptor font,
                                                          uint32_t permissions);

} // namespace HostControl
