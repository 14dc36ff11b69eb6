/*
 * Keeps a process-wide list of the fonts embedded in documents, and looks them up by document and
 * description. EmbedFont creates a handle and records it weakly, so the font can be found only
 * while somebody else owns that handle. Lookups clear out dead entries and return a shared handle,
 * which keeps the font alive for the caller. The mutex guards the list in both directions.
 */
#include <QmkFnt/EmbeddedFonts.h>
#include <control/Fonts.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

/// The fonts that documents carry, for as long as someone holds their handles.
struct EmbeddedFonts
{
    std::mutex mutex;
    std::vector<std::weak_ptr<EmbeddedFontHandle>> fonts;
};

EmbeddedFonts& Registry()
{
    static EmbeddedFonts registry;
    return registry;
}

// Documents are compared by address. The wildcards work one way: an embedded font with technology
// Any or an empty version fits every request in that respect, but a request for Any fits only an
// embedded font that says Any itself.
bool Matches(const EmbeddedFontHandle& embedded, const IBavinCmn_Doc* doc, const EmbeddedFontDescriptor& font)
{
    const EmbeddedFontDescriptor& own = embedded.GetDescriptor();
    return embedded.GetDoc() == doc && BvnPlatform::EqualsNoCase(own.faceName, font.faceName) &&
           own.weight == font.weight && own.charSet == font.charSet &&
           (own.technology == FONTTECH::Any || own.technology == font.technology) &&
           (own.version.empty() || own.version == font.version);
}

} // namespace

EmbeddedFontHandle::EmbeddedFontHandle(const IBavinCmn_Doc* doc, EmbeddedFontDescriptor descriptor,
                                       uint32_t permissions)
    : m_doc(doc), m_descriptor(std::move(descriptor)), m_permissions(permissions)
{}

std::shared_ptr<EmbeddedFontHandle> NVKRetrieveEmbeddedFontHandle(const IBavinCmn_Doc* doc,
                                                                  const EmbeddedFontDescriptor& font)
{
    EmbeddedFonts& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    // Dead entries are removed here and not when a handle dies, so they may linger until the next
    // lookup.
    std::erase_if(registry.fonts, [](const auto& embedded) { return embedded.expired(); });
    for (const std::weak_ptr<EmbeddedFontHandle>& embedded : registry.fonts) {
        // An owner on another thread can let go after the cleanup above, as the mutex does not
        // cover handles, so lock() may still give null. The earliest embedded match wins.
        if (std::shared_ptr<EmbeddedFontHandle> handle = embedded.lock(); handle && Matches(*handle, doc, font))
            return handle;
    }
    return nullptr;
}

uint32_t NVKGetEmbeddedFontPermissions(const IBavinCmn_Doc* doc, std::u16string_view faceName, int charSet,
                                       uint32_t weight, FONTTECH technology, std::u16string_view version)
{
    const EmbeddedFontDescriptor font{.faceName = BvnPlatform::BvnStringT(faceName),
                                      .weight = weight,
                                      .charSet = static_cast<uint32_t>(charSet),
                                      .technology = technology,
                                      .version = BvnPlatform::BvnStringT(version)};
    const std::shared_ptr<EmbeddedFontHandle> handle = NVKRetrieveEmbeddedFontHandle(doc, font);
    // No match is reported as kEmbeddingUnknown, not as a refusal.
    return handle ? handle->GetPermissions() : kEmbeddingUnknown;
}

// The caller must keep the returned handle, for the registry does not own it.
std::shared_ptr<EmbeddedFontHandle> HostControl::EmbedFont(const IBavinCmn_Doc* doc, EmbeddedFontDescriptor font,
                                                           uint32_t permissions)
{
    auto handle = std::make_shared<EmbeddedFontHandle>(doc, std::move(font), permissions);
    EmbeddedFonts& registry = Registry();
    const std::lock_guard lock(registry.mutex);
    registry.fonts.push_back(handle);
    return handle;
}
