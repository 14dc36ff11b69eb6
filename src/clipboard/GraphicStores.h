#pragma once

#include <BvnClr/ColorContext.h>
#include <QmkGfx/Image.h>

#include <cstdint>
#include <memory>

/// Destroys a port image.
struct UdiImageDeleter
{
    void operator()(UDIIMG* image) const { UDIIMGDestroy(image); }
};
using UdiImagePtr = std::unique_ptr<UDIIMG, UdiImageDeleter>;

/// Where an inline graphic keeps an image. Of all stores of the process, at most one is locked for drawing at a time,
/// and locking and unlocking are safe on any thread.
class UDIIMG_Store
{
public:
    UDIIMG_Store() = default;
    UDIIMG_Store(const UDIIMG_Store&) = delete;
    UDIIMG_Store& operator=(const UDIIMG_Store&) = delete;
    /// A store that dies while it is the locked one is forgotten as such.
    virtual ~UDIIMG_Store();

    /// Unlocks the store that is locked, when that is another, and locks this one. The image stays there until the
    /// store is unlocked; null when it cannot be had.
    UDIIMG* Lock();
    void Unlock();
    bool IsLocked() const { return m_locked; }

    /// The image in a temporary file when its longer side has `fileSide` pixels or more and the file can be written,
    /// else in memory. Null for a null image.
    static std::unique_ptr<UDIIMG_Store> Make(UdiImagePtr image, int32_t fileSide,
                                              const ColorSystem::ColorContext& colors);

protected:
    /// The image while locked.
    virtual UDIIMG* Acquire() = 0;
    virtual void Relinquish() = 0;

private:
    bool m_locked = false;
};

/// An image held in memory.
class UDIIMG_MemStore : public UDIIMG_Store
{
public:
    explicit UDIIMG_MemStore(UdiImagePtr image);
    ~UDIIMG_MemStore() override;

protected:
    UDIIMG* Acquire() override;
    void Relinquish() override;

    UdiImagePtr m_image;
};

/// An image held in a temporary file, and in memory only while it is locked.
class UDIIMG_FileStore : public UDIIMG_MemStore
{
public:
    /// Takes the file over.
    UDIIMG_FileStore(uint32_t temporaryFile, const ColorSystem::ColorContext& colors);
    /// Deletes the file.
    ~UDIIMG_FileStore() override;

protected:
    /// Reads the image back from the file.
    UDIIMG* Acquire() override;
    /// Drops the image from memory.
    void Relinquish() override;

private:
    uint32_t m_file;
    ColorSystem::ColorContext m_colors;
};
