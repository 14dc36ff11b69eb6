#pragma once

#include <BvnClip/Clipboard.h>
#include <BvnPlatform/Export.h>
#include <Windows/GlobalMemory.h>

#include <cstdint>
#include <memory>
#include <span>

// Clipboard objects that render their formats on demand, and the source of a drag.

/// Data that offers the formats through the function and, when given, one more format whose block is given now. The
/// function and the block pass to the object in every case, also when the call fails: the caller keeps neither.
/// Null when the object cannot be made.
QMKHOST_API std::shared_ptr<BvnClip::DataObject>
CreateGenericClipboardObject(std::span<const BvnClip::format* const> formats, BvnClip::RenderFunction render,
                             const BvnClip::format* extraFormat = nullptr, HGLOBAL extraData = nullptr);

/// The same object, put on the clipboard in place of what it held. False when the clipboard refused it.
QMKHOST_API bool CreateGenericClipboardObjectAndCopyToClipboard(std::span<const BvnClip::format* const> formats,
                                                                BvnClip::RenderFunction render,
                                                                const BvnClip::format* extraFormat = nullptr,
                                                                HGLOBAL extraData = nullptr);

using DROPEFFECT = uint32_t;
inline constexpr DROPEFFECT DROPEFFECT_NONE = 0;
inline constexpr DROPEFFECT DROPEFFECT_COPY = 1;

/// How data is described to a drag.
struct FORMATETC
{
    static constexpr uint32_t kContentAspect = 1;
    static constexpr uint32_t kGlobalMemory = 1;

    UINT format = 0;
    uint32_t aspect = kContentAspect;
    int32_t index = -1;
    uint32_t storage = kGlobalMemory;
};

/// The data of a drag that this program starts.
class QMKHOST_API COleDataSource
{
public:
    COleDataSource();
    COleDataSource(const COleDataSource&) = delete;
    COleDataSource& operator=(const COleDataSource&) = delete;
    ~COleDataSource();

    /// Takes the block over; it is freed with the source, a drop taking a copy.
    void CacheGlobalData(UINT format, HGLOBAL data, const FORMATETC* description = nullptr);
    /// Runs the drag until it ends: the effect of the drop, DROPEFFECT_NONE when nothing was dropped.
    DROPEFFECT DoDragDrop(DROPEFFECT allowed);

private:
    struct Cached;
    std::unique_ptr<Cached> m_cached;
};
