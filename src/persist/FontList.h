#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include <BvnPlatform/String.h>
#include <QmkFnt/FontStyle.h>
#include <QmkTxt/StyleCallbacks.h>

class IBavinCmn_Doc;
class TextImp;
struct HostMemoryBlock;

/// Frees a host list when its owner goes.
struct HostListDeleter
{
    void operator()(HostMemoryBlock* list) const;
};
using HostList = std::unique_ptr<HostMemoryBlock, HostListDeleter>;

/// Frees a block of host memory, unlocked or not.
struct HostMemoryDeleter
{
    void operator()(HostMemoryBlock* block) const;
};
using HostMemory = std::unique_ptr<HostMemoryBlock, HostMemoryDeleter>;

/// An empty font list; null when the host has no memory for it.
HostList MakeFontList();

/// The callback that lists a font in a host list, in the record form of the stream version. It answers 0 only when
/// the record could not be added. A font the font manager does not know is passed over.
StyleFontCallback FontRecordWriterFor(int streamVersion);

/// Lists the fonts of the text in the running save's font list, in the record form of its stream version, or in a
/// list of the call's own when no save has one. False when a font could not be listed.
bool ListFontsForSave(const TextImp& text);

/// A font that a document names, and the font of this system that stands for it.
struct FontMappingEntry
{
    int32_t oldTypeNum = 0;
    FONTSTYLE oldStyle{};
    /// The font manager's key of the font during the mapping.
    uint32_t key = 0;
    int32_t newTypeNum = 0;
    FONTSTYLE newStyle{};
    /// The face that the document named, in its character set, which is what finds a font that its text names too.
    BvnPlatform::BvnStringT oldFaceName;
    uint8_t oldCharSet = 0;
    /// No face of that name is installed, and the mapping chose another.
    bool replaced = false;
};

/// One entry for each record of a loaded font list, in the list's order.
using FontMappingTable = std::vector<FontMappingEntry>;

/// Has the font manager map the fonts of a font list that a load read, whose records are in the form of the stream
/// version; names in the oldest form are taken in `codePage`. Nothing when the list is not a font list, when a record
/// is too short to name a font, or when the mapping failed. A null list holds no fonts.
std::optional<FontMappingTable> BuildFontMappingTable(HostMemoryBlock* list, int streamVersion, unsigned codePage,
                                                      const IBavinCmn_Doc* document);

/// The rule by which loaded texts take the fonts that the mapping gave; the context is a FontMappingTable. 0 leaves
/// the font as it is.
int RemapFontByTable(FONTREMAPDATA* font, void* table);
