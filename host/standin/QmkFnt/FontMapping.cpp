/*
 * Maps the fonts that a document names to type numbers here, and reads a few facts from the font
 * files. A mapping runs in a fixed order: begin, add each font and keep its key, map them all,
 * look the results up by key, end. There is one shared list for the process, and its `open` flag
 * admits one mapping at a time. A font is sought by name among the installed ones, apart from
 * hidden families, and gets a replacement if that fails. ScopedFontMapping changes the conditions,
 * such as the shift of the type numbers, for as long as it lives.
 */
#include <QmkFnt/FontMapping.h>
#include <control/Fonts.h>

#include "FaceTable.h"
#include "FontState.h"

#include <QmkFnt/FontManager.h>

#include <hb-ot.h>

#include <algorithm>
#include <atomic>
#include <mutex>

using namespace QmkFnt;

namespace {

/// Documents keep face names in fields of this many characters.
constexpr size_t kStoredNameLength = 31;

constexpr hb_tag_t kOs2Table = HB_TAG('O', 'S', '/', '2');
// The PANOSE bytes start at this offset in the OS/2 table.
constexpr unsigned kPanoseOffset = 32;

struct Mapping
{
    std::vector<FONTMAPINFO> fonts;
    std::atomic<bool> open = false;
};

Mapping& SharedMapping()
{
    static Mapping mapping;
    return mapping;
}

struct HiddenFamilies
{
    std::mutex mutex;
    std::vector<BvnPlatform::BvnStringT> names;
};

HiddenFamilies& Hidden()
{
    static HiddenFamilies hidden;
    return hidden;
}

// Takes the mutex, which is not recursive, so it must not be called while the lock is held.
bool IsHidden(std::u16string_view name)
{
    HiddenFamilies& hidden = Hidden();
    const std::lock_guard lock(hidden.mutex);
    return std::ranges::any_of(hidden.names, [&](const auto& other) { return BvnPlatform::EqualsNoCase(other, name); });
}

std::u16string_view UpToZero(std::u16string_view name)
{
    // Without a zero, `find` gives `npos` and the whole name is kept.
    return name.substr(0, name.find(u'\0'));
}

bool StartsWithNoCase(std::u16string_view text, std::u16string_view start)
{
    return text.size() >= start.size() && BvnPlatform::EqualsNoCase(text.substr(0, start.size()), start);
}

/// The installed name that a document's name stands for.
const FontName* FindInstalled(std::u16string_view name)
{
    if (name.empty() || IsHidden(name))
        return nullptr;
    const std::span<const FontName> available = FaceTable::Instance().Available();
    auto found = std::ranges::find_if(available, [&](const FontName& font) {
        return BvnPlatform::EqualsNoCase(font.text, name);
    });
    // A name of exactly 31 characters may have been cut off. So if no installed name equals it,
    // the first that starts with it is taken: a name of 40 characters is found by its first 31.
    if (found == available.end() && name.size() == kStoredNameLength) {
        found = std::ranges::find_if(available,
                                     [&](const FontName& font) { return StartsWithNoCase(font.text, name); });
    }
    // The hidden list is asked again, because the shortened name may have led to a family that is
    // hidden under its full name.
    if (found == available.end() || IsHidden(found->text))
        return nullptr;
    return &*found;
}

// The second name is tried only when the first finds nothing. The table may settle for the nearest
// character set, and the font still counts as found.
std::optional<Face> FaceFor(const FONTMAPINFO& font)
{
    for (const std::u16string_view name : {std::u16string_view(font.faceName), std::u16string_view(font.secondName)}) {
        if (const FontName* installed = FindInstalled(name))
            return FaceTable::Instance().Resolve(installed->text, CharSetFromValue(font.charSet));
    }
    return std::nullopt;
}

std::optional<Face> ReplacementFor(const FONTMAPINFO& font, ReplaceFontsMode mode)
{
    const CharSet charSet = CharSetFromValue(font.charSet);
    // The table adds a name it does not know, so the text keeps its name although another family
    // shows it. A hidden name must not come back this way and goes on to the default font.
    if (mode == ReplaceFontsMode::KeepName && !font.faceName.empty() && !IsHidden(font.faceName))
        return FaceTable::Instance().Resolve(font.faceName, charSet);
    const std::optional<Face> fallback = Face::FromTypeNum(NVKGetDefaultFontNum(InfoOf(charSet).category));
    // Stays in the default font's own character set when the font has none to pick from.
    return fallback ? std::optional(fallback->Sibling(fallback->Siblings().Pick(charSet).value_or(fallback->GetCharSet())))
                    : std::nullopt;
}

const Typeface::Tables* TablesOf(int typeNum, uint32_t weight)
{
    const std::optional<Face> face = Face::FromTypeNum(typeNum);
    return face ? face->GetFamily().Nearest(weight).Open() : nullptr;
}

} // namespace

// Zeros mean that the number is good but the font file gives no PANOSE; an empty optional means
// that the number is unknown.
std::optional<PANOSE> NVKGetPanoseNumber(int typeNum)
{
    if (!Face::FromTypeNum(typeNum))
        return std::nullopt;
    PANOSE panose{};
    if (const Typeface::Tables* tables = TablesOf(typeNum, kWeightNormal)) {
        hb_blob_t* os2 = hb_face_reference_table(tables->face.get(), kOs2Table);
        unsigned length = 0;
        const char* data = hb_blob_get_data(os2, &length);
        // A missing table gives a blob of length 0, so this also covers that case. For the ten
        // PANOSE bytes the table must have at least 42.
        if (length >= kPanoseOffset + panose.size())
            std::copy_n(reinterpret_cast<const uint8_t*>(data) + kPanoseOffset, panose.size(), panose.begin());
        // The blob is a reference of our own, and `data` points into it, so it is given up only
        // after the copy.
        hb_blob_destroy(os2);
    }
    return panose;
}

std::optional<BvnPlatform::BvnStringT> NVKGetPostScriptFaceName(int typeNum, FONTSTYLE style)
{
    if (!Face::FromTypeNum(typeNum))
        return std::nullopt;
    const Typeface::Tables* tables = TablesOf(typeNum, style.weight);
    if (!tables)
        return BvnPlatform::BvnStringT();
    hb_face_t* face = tables->face.get();
    // Asked without a buffer, this returns the length without the closing zero.
    unsigned size = hb_ot_name_get_utf16(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, nullptr, nullptr);
    std::vector<uint16_t> units(size + 1);
    // `size` goes in as the room in the buffer and comes back as the units written, without the
    // zero. For "Arial-BoldMT" 13 goes in and 12 comes back; a missing name gives 0 and an empty
    // string.
    size = static_cast<unsigned>(units.size());
    hb_ot_name_get_utf16(face, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &size, units.data());
    return BvnPlatform::BvnStringT(units.begin(), units.begin() + size);
}

ReplaceFontsMode NVKGetDefaultReplaceFontsMode(int)
{
    return ReplaceFontsMode::UseDefault;
}

// The caller gets the shared list, not one of its own, and must hand it to NVKEndMapFonts. Until
// then others get null.
std::vector<FONTMAPINFO>* NVKBeginMapFonts()
{
    Mapping& mapping = SharedMapping();
    // Reading and setting the flag is one step, so of two threads that begin together only one
    // gets the list.
    if (mapping.open.exchange(true))
        return nullptr;
    mapping.fonts.clear();
    return &mapping.fonts;
}

// The key is the position plus one, which leaves 0 to mean failure: the third font gets key 3 and
// lies at index 2. Entries must therefore not be removed or reordered while keys are in use.
uint32_t NVKAddFontInfoToBeMapped(std::vector<FONTMAPINFO>* mapping, std::u16string_view faceName, uint8_t charSet,
                                  FONTSTYLE style, const PANOSE& panose, std::u16string_view secondName,
                                  FONTTECH technology, const char16_t*, const char16_t*)
{
    if (!mapping || mapping->size() >= UINT32_MAX - 1)
        return 0;
    const auto key = static_cast<uint32_t>(mapping->size() + 1);
    mapping->push_back({.key = key,
                        .faceName = BvnPlatform::BvnStringT(UpToZero(faceName)),
                        .secondName = BvnPlatform::BvnStringT(UpToZero(secondName)),
                        .charSet = charSet,
                        .style = style,
                        .panose = panose,
                        .technology = technology});
    return key;
}

// Returns how many fonts got a face, whether their own or a replacement; `replaced` counts the
// latter alone. A font without either stays unmapped and does not stop the others.
uint32_t NVKMapFontsEx(std::vector<FONTMAPINFO>* mapping, ReplaceFontsMode mode, const IBavinCmn_Doc*, int* replaced,
                       int, int)
{
    if (replaced)
        *replaced = 0;
    if (!mapping || g_fontState.failMapping || FaceTable::Instance().Available().empty())
        return kFontMappingFailed;

    uint32_t mapped = 0;
    for (FONTMAPINFO& font : *mapping) {
        std::optional<Face> face = FaceFor(font);
        font.replaced = !face;
        if (!face)
            face = ReplacementFor(font, mode);
        if (!face)
            continue;
        font.mapped = true;
        font.newTypeNum = face->TypeNum();
        font.newStyle = font.style;
        // Fits the weight to the family of the new number, so the number has to be set before
        // this.
        NVKValidateFontStyle(font.newTypeNum, font.newStyle);
        ++mapped;
        if (font.replaced && replaced)
            ++*replaced;
    }
    return mapped;
}

bool NVKGetFontMapping(const std::vector<FONTMAPINFO>* mapping, uint32_t key, int* newTypeNum, FONTSTYLE* newStyle)
{
    // The key is checked against the size before it serves as an index, and an entry that got no
    // face is reported as missing. Either output may be null.
    if (!mapping || key == 0 || key > mapping->size() || !(*mapping)[key - 1].mapped)
        return false;
    const FONTMAPINFO& font = (*mapping)[key - 1];
    if (newTypeNum)
        *newTypeNum = font.newTypeNum;
    if (newStyle)
        *newStyle = font.newStyle;
    return true;
}

void NVKEndMapFonts(std::vector<FONTMAPINFO>* mapping)
{
    Mapping& shared = SharedMapping();
    // A list that is not the shared one, null included, must not end somebody else's mapping.
    if (mapping != &shared.fonts)
        return;
    shared.fonts.clear();
    // Opened to others last: were the flag lowered first, another thread could begin and add fonts
    // while the list is still being cleared.
    shared.open = false;
}

std::optional<BvnPlatform::BvnStringT> WFontNameScriptCharSet::MapFontCharsetToFontScript(std::u16string_view faceName,
                                                                                        uint8_t charSet)
{
    // Each family here has one name, which it has in every script that it covers.
    const std::span<const FontName> available = FaceTable::Instance().Available();
    // Compares whole names only, without the allowance for shortened names that the mapping makes.
    const auto found = std::ranges::find_if(
        available, [&](const FontName& font) { return BvnPlatform::EqualsNoCase(font.text, faceName); });
    if (found == available.end() || !found->charSets.Has(CharSetFromValue(charSet)))
        return std::nullopt;
    return found->text;
}

namespace HostControl {
namespace {

/// The default fonts as faces, which keep their meaning while the numbers move.
struct DefaultFaces
{
    std::optional<Face> latin = Face::FromTypeNum(NVKGetDefaultFontNum());
    std::optional<Face> farEast = Face::FromTypeNum(NVKGetDefaultFarEastFontNum());
    std::optional<Face> rtl = Face::FromTypeNum(NVKGetDefaultRTLFontNum());
    FONTSTYLE style = NVKGetDefaultFontStyle();

    // A default that stood for no face is skipped, and its slot keeps the number it has.
    void Restore() const
    {
        if (latin)
            NVKSetDefaultFont(latin->TypeNum(), style);
        if (farEast)
            NVKSetDefaultFarEastFont(farEast->TypeNum(), style);
        if (rtl)
            NVKSetDefaultRTLFont(rtl->TypeNum(), style);
    }
};

FontMappingSettings Exchange(FontMappingSettings settings)
{
    // The order matters here: the faces are read while the old numbers are valid, then the shift
    // changes, and Restore writes the same faces back under their new numbers.
    const DefaultFaces defaults;
    constexpr int kLargestShift = 1 << 20;
    // The shift is held between 0 and 1048576: -5 becomes 0, and 2000000 becomes 1048576.
    FontMappingSettings old{.numberShift = g_fontState.numberShift.exchange(std::clamp(settings.numberShift, 0, kLargestShift)),
                            .failMapping = g_fontState.failMapping.exchange(settings.failMapping)};
    {
        HiddenFamilies& hidden = Hidden();
        const std::lock_guard lock(hidden.mutex);
        old.hiddenFamilies = std::exchange(hidden.names, std::move(settings.hiddenFamilies));
    }
    defaults.Restore();
    return old;
}

} // namespace

ScopedFontMapping::ScopedFontMapping(FontMappingSettings settings) : m_saved(Exchange(std::move(settings))) {}

// Runs the same exchange with the saved settings, so the defaults set inside the scope survive as
// faces, under the numbers of the outer scope.
ScopedFontMapping::~ScopedFontMapping()
{
    Exchange(std::move(m_saved));
}

} // namespace HostControl
