#include <BvnUtils/TempFiles.h>

#include "clipboard/GraphicStores.h"

#include <mutex>

namespace {

/// Locking and unlocking of every store of the process go under this, so that the drawing thread and the
/// rasteriser's thread never see the locked store change under them.
std::mutex& StoreLock()
{
    static std::mutex lock;
    return lock;
}

/// The one store whose image is held for drawing; guarded by StoreLock.
UDIIMG_Store* g_lockedStore = nullptr;

/// Reads a temporary file from its start, forwards only, as the image reader wants it.
UDIIReader ReaderOver(const BvnUtils::Stream& stream)
{
    return UDIIReader{
        [stream](std::span<uint8_t> bytes) { return stream->Read(bytes); },
        [stream](uint64_t position) { return stream->Seek(position); },
        [stream] { return stream->GetPosition(); },
    };
}

} // namespace

UDIIMG_Store::~UDIIMG_Store()
{
    const std::lock_guard guard(StoreLock());
    if (g_lockedStore == this)
        g_lockedStore = nullptr;
}

UDIIMG* UDIIMG_Store::Lock()
{
    const std::lock_guard guard(StoreLock());
    if (g_lockedStore && g_lockedStore != this) {
        g_lockedStore->Relinquish();
        g_lockedStore->m_locked = false;
        g_lockedStore = nullptr;
    }
    UDIIMG* image = Acquire();
    if (!image)
        return nullptr;
    m_locked = true;
    g_lockedStore = this;
    return image;
}

void UDIIMG_Store::Unlock()
{
    const std::lock_guard guard(StoreLock());
    if (!m_locked)
        return;
    Relinquish();
    m_locked = false;
    if (g_lockedStore == this)
        g_lockedStore = nullptr;
}

std::unique_ptr<UDIIMG_Store> UDIIMG_Store::Make(UdiImagePtr image, int32_t fileSide,
                                                 const ColorSystem::ColorContext& colors)
{
    if (!image)
        return nullptr;
    if (std::max(image->width, image->height) >= fileSide) {
        const uint32_t file = TMPCreateFile();
        if (file && UDII_WriteImage_(file, image.get(), UdiImageFormat::kPacked))
            return std::make_unique<UDIIMG_FileStore>(file, colors);
        // Without a file the image stays in memory rather than being lost.
        if (file)
            TMPDeleteFile(file);
    }
    return std::make_unique<UDIIMG_MemStore>(std::move(image));
}

UDIIMG_MemStore::UDIIMG_MemStore(UdiImagePtr image) : m_image(std::move(image)) {}

UDIIMG_MemStore::~UDIIMG_MemStore()
{
    Unlock();
}

UDIIMG* UDIIMG_MemStore::Acquire()
{
    return m_image.get();
}

void UDIIMG_MemStore::Relinquish() {}

UDIIMG_FileStore::UDIIMG_FileStore(uint32_t temporaryFile, const ColorSystem::ColorContext& colors)
    : UDIIMG_MemStore(nullptr), m_file(temporaryFile), m_colors(colors)
{
}

UDIIMG_FileStore::~UDIIMG_FileStore()
{
    Unlock();
    TMPDeleteFile(m_file);
}

UDIIMG* UDIIMG_FileStore::Acquire()
{
    if (!m_image) {
        const BvnUtils::Stream stream = TMPOpenFile(m_file);
        if (stream)
            m_image.reset(UDII_ReadImage(ReaderOver(stream), kUdiImageType, m_colors));
    }
    return m_image.get();
}

void UDIIMG_FileStore::Relinquish()
{
    m_image.reset();
}
