#pragma once

#include <BvnPlatform/Export.h>
#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>

#include <cstdint>
#include <memory>
#include <string_view>

// Fonts that documents carry with them, and what their licences let a document do with them.

class IBavinCmn_Doc;

/// A font as a document names it.
struct EmbeddedFontDescriptor
{
    BvnPlatform::BvnStringT faceName;
    /// One weight bit, doubled for an italic.
    uint32_t weight = 0;
    uint32_t charSet = 0;
    FONTTECH technology = FONTTECH::Any;
    BvnPlatform::BvnStringT version;

    friend bool operator==(const EmbeddedFontDescriptor&, const EmbeddedFontDescriptor&) = default;
};

/// One embedded font, as the font manager holds it. Handles to one font are one object.
class QMKHOST_API EmbeddedFontHandle
{
public:
    EmbeddedFontHandle(const IBavinCmn_Doc* doc, EmbeddedFontDescriptor descriptor, uint32_t permissions);
    EmbeddedFontHandle(const EmbeddedFontHandle&) = delete;
    EmbeddedFontHandle& operator=(const EmbeddedFontHandle&) = delete;

    const IBavinCmn_Doc* GetDoc() const { return m_doc; }
    const EmbeddedFontDescriptor& GetDescriptor() const { return m_descriptor; }
    uint32_t GetPermissions() const { return m_permissions; }

private:
    const IBavinCmn_Doc* m_doc;
    EmbeddedFontDescriptor m_descriptor;
    uint32_t m_permissions;
};

// Permission levels, lowest first: the lower the level, the more a document may do with the font.
inline constexpr uint32_t kEmbeddingInstallable = 0;
inline constexpr uint32_t kEmbeddingRestricted = 2;
inline constexpr uint32_t kEmbeddingPreviewAndPrint = 4;
inline constexpr uint32_t kEmbeddingEditable = 8;
/// The answer for a font that is not embedded: above every level.
inline constexpr uint32_t kEmbeddingUnknown = 0xFFFFFFFF;

/// The handle of the font that the document, which may be null, carries; null when it carries none such. Face names
/// compare without regard to case; a font registered without a technology or a version matches any.
QMKHOST_API std::shared_ptr<EmbeddedFontHandle> NVKRetrieveEmbeddedFontHandle(const IBavinCmn_Doc* doc,
                                                                              const EmbeddedFontDescriptor& font);

/// The permission level of that font; kEmbeddingUnknown when the document carries none such.
QMKHOST_API uint32_t NVKGetEmbeddedFontPermissions(const IBavinCmn_Doc* doc, std::u16string_view faceName, int charSet,
                                                   uint32_t weight, FONTTECH technology, std::u16string_view version);
