#pragma once

#include <BvnClr/ColorContext.h>
#include <BvnUtils/Stream.h>
#include <QmkTxt/BlockIO.h>
#include <QmkTxt/EmbeddedGraphic.h>
#include <Windows/GlobalMemory.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <vector>

struct PLM_OUTLINE;
struct TEXTINFO;
class UDIIMG_Store;

/// What stands in for a graphic whose raster is still being made: a black hairline around its box.
const PLM_OUTLINE& PlaceholderOutline();

/// Graphic data that cannot be read or is not whole.
class EG_Data_Exception : public std::runtime_error
{
public:
    EG_Data_Exception() : std::runtime_error("") {}
};

/// What the engine's inline graphics have in common: their extents, their host and their count of references.
class EG_Data_Base : public EG_Data_Interface
{
public:
    /// One job of the rasteriser thread. It names its graphic without holding a reference: the graphic's destructor
    /// removes its jobs and waits for the one that runs.
    class EG_ThreadInfo
    {
    public:
        /// What the worker runs, with the flag that it sets to stop the task early.
        using Task = void (*)(EG_ThreadInfo& job, const std::atomic<bool>* cancel);

        EG_ThreadInfo(EG_Data_Base* owner, int32_t priority, Task task);
        EG_ThreadInfo(const EG_ThreadInfo&) = delete;
        EG_ThreadInfo& operator=(const EG_ThreadInfo&) = delete;
        virtual ~EG_ThreadInfo();

        /// Whether the other job asks for the same work, so that this one can stand for both.
        virtual bool CanMerge(const EG_ThreadInfo& other) const;
        /// Takes over what the other job adds; the priority becomes the larger of the two.
        virtual void Merge(const EG_ThreadInfo& other);

        EG_Data_Base* GetOwner() const { return m_owner; }
        int32_t GetPriority() const { return m_priority; }
        Task GetTask() const { return m_task; }

    protected:
        EG_Data_Base* m_owner;
        int32_t m_priority;
        Task m_task;
    };

    /// A graphic read from a text stream, with the one reference that the caller takes over. Null when an argument,
    /// the host callback or the host object is missing, or the type tag is unknown or cannot be read; a body that
    /// cannot be read throws EG_Data_Exception.
    static EG_Data_Interface* Load(void* context, TEXTIO_Reader reader, int* count, TEXTINFO& info);
    /// The same, answering null instead of throwing.
    static EG_Data_Interface* LoadNoThrow(void* context, TEXTIO_Reader reader, int* count, TEXTINFO& info);

    /// Writes the type tag, then the body.
    bool Save(void* context, TEXTIO_Writer writer, int* count, int streamVersion) override;

    void AddRef() override;
    void Release() override;

    TXT_HostCallback GetHostCallback() const override;
    void* GetHostObject() const override;

    RECT GetExtents() const override;
    int32_t GetWidthForHeight(int32_t height) const override;
    int32_t GetHeightForWidth(int32_t width) const override;

    BvnUtils::Stream* OpenStream() override;
    void CloseStream() override;
    uint32_t DuplicateTempFile() const override;

protected:
    /// The host of the state; its callback and object must be there.
    explicit EG_Data_Base(TEXTINFO& info);
    /// Takes the graphic's jobs off the rasteriser.
    ~EG_Data_Base() override;

    /// Removes the graphic's queued jobs and waits for the task of the one that runs. A leaf calls it first in its
    /// destructor, before it frees anything that a task uses.
    void CancelRasterJobs();

    void SetExtents(const RECT& extents) { m_extents = extents; }

private:
    RECT m_extents{};
    TXT_HostCallback m_hostCallback = nullptr;
    const IBavinCmn_Doc* m_hostObject = nullptr;
    std::atomic<int32_t> m_references{1};
};

/// A raster image that flows with the text.
class EG_UDIIMG : public EG_Data_Base
{
public:
    /// From a packed device-independent bitmap, which stays the caller's. Throws EG_Data_Exception when it cannot be
    /// read.
    EG_UDIIMG(HGLOBAL dib, TEXTINFO& info, const ColorSystem::ColorContext& colors);
    ~EG_UDIIMG() override;

    bool Draw(UDIPort* port, const RECT& box, const MATRIX& matrix, int32_t angle,
              const FitToPathAPI::FitTxtScaleData& fit, IBavinCmn_Doc* document) override;
    /// At the graphic's extents.
    bool PlayToPort(UDIPort* port) override;
    /// A text stream carries its inline graphics as stored drawings, so a picture goes as a drawing of itself, kept
    /// until CloseStream. Null when it cannot be drawn.
    BvnUtils::Stream* OpenStream() override;
    void CloseStream() override;
    bool SaveBody(void* context, TEXTIO_Writer writer, int* count, int streamVersion) override;
    bool LoadBody(void* context, TEXTIO_Reader reader, int* count) override;
    TypeTag GetTypeTag() const override { return TypeTag::Image; }

protected:
    friend class EG_Data_Base;

    /// Without an image yet, for LoadBody.
    EG_UDIIMG(TEXTINFO& info, const ColorSystem::ColorContext& colors);

    /// Images whose longer side has this many pixels or more are kept in temporary files.
    static constexpr int32_t kFileStoreSide = 128;

    /// Null while there is no image.
    std::unique_ptr<UDIIMG_Store> m_store;
    ColorSystem::ColorContext m_colors;

private:
    /// What OpenStream gave out, and the bytes under it.
    std::vector<uint8_t> m_drawing;
    BvnUtils::Stream m_drawingStream;
};

/// A drawing kept as a stored block in a temporary file, shown through rasters of a few fixed sizes that the
/// rasteriser thread makes, and drawn as vectors where a port takes no raster.
class EG_BUDI : public EG_UDIIMG
{
public:
    /// The longer side of each raster, in pixels.
    static constexpr std::array<int32_t, 6> kRasterSizes{16, 32, 64, 128, 256, 512};
    /// A block of this many bytes or more is never rasterised on the drawing thread.
    static constexpr uint64_t kLargeBlockBytes = 50000;
    static constexpr int32_t kVisiblePriority = 50;
    static constexpr int32_t kHiddenPriority = 45;

    /// The job of making one raster; it lists the documents to tell once the raster is ready.
    class BUDI_ThreadInfo;

    /// Takes the temporary file over, which must exist, hold something and have extents. Throws EG_Data_Exception.
    EG_BUDI(uint32_t temporaryFile, TEXTINFO& info);
    /// Copies the block from the stream's start into a new temporary file. Throws EG_Data_Exception.
    EG_BUDI(const BvnUtils::Stream& block, TEXTINFO& info);
    /// Deletes the temporary file and the rasters, once no task of the rasteriser uses them any more.
    ~EG_BUDI() override;

    bool Draw(UDIPort* port, const RECT& box, const MATRIX& matrix, int32_t angle,
              const FitToPathAPI::FitTxtScaleData& fit, IBavinCmn_Doc* document) override;
    bool PlayToPort(UDIPort* port) override;
    /// Below stream version 12 a 64-bit block is written in the 32-bit form.
    bool SaveBody(void* context, TEXTIO_Writer writer, int* count, int streamVersion) override;
    bool LoadBody(void* context, TEXTIO_Reader reader, int* count) override;
    TypeTag GetTypeTag() const override { return TypeTag::Metafile; }

    /// The temporary file as a stream, kept until CloseStream.
    BvnUtils::Stream* OpenStream() override;
    void CloseStream() override;
    uint32_t DuplicateTempFile() const override;

    /// Makes the raster of the job's size, when it is missing. With a flag it runs for the rasteriser, and then tells
    /// the job's documents; without one it runs on the caller's thread and tells nobody.
    static void PlayBUDIToImage_TCB(EG_ThreadInfo& job, const std::atomic<bool>* cancel);

protected:
    friend class EG_Data_Base;

    /// Without a file yet, for LoadBody.
    explicit EG_BUDI(TEXTINFO& info);

private:
    /// Makes the missing raster of that size at once when the block is small, or queues its making. True when it
    /// was queued, so that a placeholder stands in meanwhile.
    bool MakeRaster(size_t sizeIndex, bool visible, const IBavinCmn_Doc* document);
    /// Plays the block through the graphic's matrix, its extents mapped onto the box.
    bool DrawVectors(UDIPort* port, const RECT& box, const MATRIX& placed);

    /// The raster slots are shared with the rasteriser's task.
    mutable std::mutex m_rastersLock;
    std::array<std::unique_ptr<UDIIMG_Store>, kRasterSizes.size()> m_rasters;
    uint32_t m_file = 0;
    uint64_t m_fileLength = 0;
    /// What OpenStream gave out; a task opens a stream of its own.
    BvnUtils::Stream m_stream;
};
