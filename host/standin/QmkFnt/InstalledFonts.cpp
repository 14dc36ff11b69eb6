/*
 * Collects the typefaces that fontconfig lists and groups them into families under lower-case
 * names. The constructor loads a configuration, turns its patterns into typefaces and passes the
 * accepted ones to Add. Find and SubstitutesFor then only read the result.
 */
#include "InstalledFonts.h"

#include <algorithm>
#include <span>
#include <stdexcept>

namespace QmkFnt {
namespace {

// In the pinned scope this list is both the filter and the set of files that must be present.
constexpr std::string_view kPinnedFiles[] = {
    "LiberationSans-Regular.ttf",
    "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf",
    "LiberationSans-BoldItalic.ttf",
    "LiberationSerif-Regular.ttf",
    "LiberationSerif-Bold.ttf",
    "LiberationSerif-Italic.ttf",
    "LiberationSerif-BoldItalic.ttf",
    "LiberationMono-Regular.ttf",
    "LiberationMono-Bold.ttf",
    "LiberationMono-Italic.ttf",
    "LiberationMono-BoldItalic.ttf",
    "EBGaramond12-Regular.otf",
    "EBGaramond12-Bold.otf",
    "EBGaramond12-Italic.otf",
    "Inter.var.ttf",
    "NotoSansArabic-Regular.ttf",
    "NotoSansArabic-Bold.ttf",
    "NotoNaskhArabic-Regular.ttf",
    "NotoNaskhArabic-Bold.ttf",
    "NotoSansThai-Regular.ttf",
    "NotoSansThai-Bold.ttf",
    "NotoSansDevanagari-Regular.ttf",
    "NotoSansDevanagari-Bold.ttf",
    "NotoSansSymbols2-Regular.ttf",
    "ipag.ttf",
    "ipagp.ttf",
    "wqy-zenhei.ttc",
};

/// The packaged fonts, read from the caches that installing them left, so that no font file is opened.
FcConfig* LoadPackagedFonts()
{
    // Holds directories but no match rules, so in the pinned scope SubstitutesFor gets no other
    // family names from it.
    constexpr char kConfig[] = R"(<fontconfig>
        <dir>/usr/share/fonts</dir>
        <cachedir>/var/cache/fontconfig</cachedir>
        <cachedir prefix="xdg">fontconfig</cachedir>
    </fontconfig>)";

    FcConfig* config = FcConfigCreate();
    FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(kConfig), FcTrue);
    FcConfigBuildFonts(config);
    return config;
}

// The span points into the configuration's own font set, so the configuration must outlive it.
// Without a configuration or a font set it is empty.
std::span<FcPattern*> PatternsOf(FcConfig* config)
{
    const FcFontSet* fonts = config ? FcConfigGetFonts(config, FcSetSystem) : nullptr;
    return fonts ? std::span(fonts->fonts, fonts->nfont) : std::span<FcPattern*>();
}

// In a path without a slash, rfind gives npos, and adding 1 wraps to 0, so the whole path counts
// as the name.
std::string_view FileNameOf(const Typeface& typeface)
{
    return std::string_view(typeface.Path()).substr(typeface.Path().rfind('/') + 1);
}

} // namespace

InstalledFonts::InstalledFonts(Scope scope)
    : m_config(scope == Scope::Pinned ? LoadPackagedFonts() : FcInitLoadConfigAndFonts(), FcConfigDestroy)
{
    for (const FcPattern* pattern : PatternsOf(m_config.get())) {
        std::unique_ptr<Typeface> typeface = Typeface::FromPattern(*pattern);
        // A pattern that yields no typeface is skipped in both scopes.
        if (typeface && (scope == Scope::Machine || std::ranges::count(kPinnedFiles, FileNameOf(*typeface)) > 0))
            Add(std::move(typeface));
    }

    if (scope == Scope::Pinned) {
        // Checks for presence and not for a count, since one collection file can supply several
        // typefaces.
        for (std::string_view file : kPinnedFiles) {
            if (std::ranges::none_of(m_typefaces, [&](const auto& typeface) { return FileNameOf(*typeface) == file; }))
                throw std::runtime_error("The font file " + std::string(file) + " is not installed");
        }
    }
}

void InstalledFonts::Add(std::unique_ptr<Typeface> typeface)
{
    for (const BvnPlatform::BvnStringT& name : typeface->FamilyNames())
        m_families.try_emplace(BvnPlatform::ToLower(name), name).first->second.Add(*typeface);
    // The row is the index in m_typefaces, so it has to be read before the push: the first
    // typeface gets 0.
    typeface->m_row = static_cast<int32_t>(m_typefaces.size());
    // Only the pointer moves. The typeface keeps its address, so references to it that were handed
    // out above stay valid.
    m_typefaces.push_back(std::move(typeface));
}

// The name may be in any case. The result points into the map and lives as long as this object.
const Family* InstalledFonts::Find(std::u16string_view name) const
{
    const auto found = m_families.find(BvnPlatform::ToLower(name));
    return found != m_families.end() ? &found->second : nullptr;
}

std::vector<const Family*> InstalledFonts::SubstitutesFor(std::u16string_view name) const
{
    if (m_families.empty())
        return {};

    const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), FcPatternDestroy);
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(BvnPlatform::ToUtf8(name).c_str()));
    // Edits the pattern in place, so that its family list holds the names that the rules add, in
    // order of preference.
    FcConfigSubstitute(m_config.get(), pattern.get(), FcMatchPattern);

    std::vector<const Family*> substitutes;
    FcChar8* other = nullptr;
    // Names that are not installed drop out. The requested name is looked up too, and a family
    // that the list names twice is returned twice.
    for (int n = 0; FcPatternGetString(pattern.get(), FC_FAMILY, n, &other) == FcResultMatch; ++n) {
        if (const Family* family = Find(BvnPlatform::FromUtf8(reinterpret_cast<const char*>(other))))
            substitutes.push_back(family);
    }
    return substitutes;
}

} // namespace QmkFnt
