/*
 * Turns a device-independent bitmap or a saved body into an image kept in a UDIIMG_Store, and
 * draws, replays and saves it from there. Both ways in set the extents from the pixel size and
 * then hand the image to UDIIMG_Store::Make. Draw, PlayToPort and SaveBody reach it through Lock,
 * which keeps at most one store of the process locked at a time. OpenStream builds on PlayToPort,
 * recording the picture into a buffer that lives until CloseStream.
 */
#include <QmkGfx/Image.h>
#include <QmkGfx/Port.h>
#include <QmkRip/Raster.h>
#include <QmkTxt/FittedText.h>

#include "clipboard/GraphicData.h"
#include "clipboard/GraphicDrawing.h"
#include "clipboard/GraphicStores.h"

#include <array>
#include <memory>

namespace {

/// How the host library draws an inline picture: stretched over its box, through the matrix.
constexpr int32_t kImageDrawMode = 5;
/// The only kind of port image made from a raster image.
constexpr int32_t kImageHeaderMode = 1;
/// Bytes skipped at a time when the image reader seeks forwards.
constexpr size_t kSkipChunk = 256;

// One unit per pixel with the top above the bottom: 200 by 100 pixels give {0, 100, 200, 0}.
RECT ExtentsOf(const UDIIMG& image)
{
    return RECT{0, image.height, image.width, 0};
}

} // namespace

MATRIX GraphicMatrix(const RECT& box, const MATRIX& matrix, int32_t angle, const FitToPathAPI::FitTxtScaleData& fit)
{
    const POINT corner{box.left, box.bottom};
    MATRIX placed;
    // Moving the corner to the origin first keeps it fixed under scaling or rotation: a corner at
    // (100, 50) goes to (0, 0), stays there, and returns to (100, 50).
    UTLTranslateMatrix(placed, -corner.x, -corner.y);
    placed = matrix * placed;
    UTLTranslateMatrix(placed, corner.x, corner.y);
    FitToPathImp::TransformCharacterMatrix(placed, angle, corner, fit, false);
    return placed;
}

bool DrawStoredImage(UDIPort* port, UDIIMG_Store* store, const RECT& box, const MATRIX& matrix)
{
    // The store stays locked after drawing, so a file-backed image need not be read again for the
    // next draw unless another store is locked in between.
    UDIIMG* image = store ? store->Lock() : nullptr;
    if (!image)
        return false;
    return UDIDrawImage(port, DISPATTRIB{}, kImageDrawMode, image, box, matrix) == UDI_RC::Ok;
}

EG_UDIIMG::EG_UDIIMG(TEXTINFO& info, const ColorSystem::ColorContext& colors) : EG_Data_Base(info), m_colors(colors)
{
}

EG_UDIIMG::EG_UDIIMG(HGLOBAL dib, TEXTINFO& info, const ColorSystem::ColorContext& colors) : EG_UDIIMG(info, colors)
{
    const RasterImagePtr raster(RIPCreateImageFromDIB_New(dib));
    if (!raster)
        throw EG_Data_Exception();
    UdiImagePtr image(UDIIMGCreateHeaderFromRIMAGE_Ex(raster.get(), kImageHeaderMode));
    if (!image)
        throw EG_Data_Exception();
    // The extents must be read before the move, since Make takes the image over and destroys it
    // once it is written to a file.
    SetExtents(ExtentsOf(*image));
    m_store = UDIIMG_Store::Make(std::move(image), kFileStoreSide, m_colors);
}

EG_UDIIMG::~EG_UDIIMG()
{
    CancelRasterJobs();
    m_store.reset();
}

bool EG_UDIIMG::Draw(UDIPort* port, const RECT& box, const MATRIX& matrix, int32_t angle,
                     const FitToPathAPI::FitTxtScaleData& fit, IBavinCmn_Doc*)
{
    return DrawStoredImage(port, m_store.get(), box, GraphicMatrix(box, matrix, angle, fit));
}

bool EG_UDIIMG::PlayToPort(UDIPort* port)
{
    UDIIMG* image = m_store ? m_store->Lock() : nullptr;
    if (!image)
        return false;
    const RECT extents = GetExtents();
    return UDIUTLDrawImageFromUDIIMG(port, image, nullptr, &extents) == UDI_RC::Ok;
}

BvnUtils::Stream* EG_UDIIMG::OpenStream()
{
    // Starting from an empty buffer lets the emptiness test below speak for this drawing alone.
    CloseStream();
    UDI_BLOCKWRITER writer;
    writer.output = BvnUtils::MemStream::Create(m_drawing);
    UDIPort* port = writer.output ? UDICreatePort(UdiPortKind::BlockWriter, &writer) : nullptr;
    if (!port)
        return nullptr;
    const bool drawn = PlayToPort(port);
    // The block is whole only once its port is gone.
    UDIDestroyPort(port);
    if (!drawn || m_drawing.empty()) {
        CloseStream();
        return nullptr;
    }
    m_drawingStream = BvnUtils::MemStream::Open(m_drawing);
    return &m_drawingStream;
}

void EG_UDIIMG::CloseStream()
{
    // The stream goes before the bytes it reads; the swap also frees the buffer's capacity, which
    // clear() would keep.
    m_drawingStream.reset();
    std::vector<uint8_t>().swap(m_drawing);
}

bool EG_UDIIMG::SaveBody(void* context, TEXTIO_Writer writer, int* count, int)
{
    if (!m_store)
        return false;
    // A store that was already locked stays so; otherwise the image is released again after
    // writing. Another store that Lock displaces is not locked again.
    const bool wasLocked = m_store->IsLocked();
    const UDIIMG* image = m_store->Lock();
    const UDIIWriter write = [&](std::span<const uint8_t> bytes) {
        if (bytes.empty())
            return true;
        if (!writer(context, bytes.data(), static_cast<int>(bytes.size()), TEXTIO_BlockType::Bytes))
            return false;
        *count += static_cast<int>(bytes.size());
        return true;
    };
    const bool written = image && UDII_WriteImage(write, image, UdiImageFormat::kStream, m_colors);
    if (!wasLocked)
        m_store->Unlock();
    return written;
}

bool EG_UDIIMG::LoadBody(void* context, TEXTIO_Reader reader, int* count)
{
    // The text stream can only go on, so a seek backwards fails and a seek forwards skips bytes.
    uint64_t position = 0;
    UDIIReader read;
    read.read = [&](std::span<uint8_t> bytes) -> size_t {
        if (bytes.empty())
            return 0;
        // A read counts in full or not at all: on failure neither position nor count moves.
        if (!reader(context, bytes.data(), static_cast<int>(bytes.size()), TEXTIO_BlockType::Bytes))
            return 0;
        position += bytes.size();
        *count += static_cast<int>(bytes.size());
        return bytes.size();
    };
    read.seek = [&](uint64_t target) {
        std::array<uint8_t, kSkipChunk> skipped;
        while (position < target) {
            // Going from position 100 to 700 takes steps of 256, 256 and 88 bytes, which also add
            // to count.
            const size_t step = static_cast<size_t>(std::min<uint64_t>(skipped.size(), target - position));
            if (read.read(std::span(skipped.data(), step)) != step)
                return false;
        }
        return position == target;
    };
    read.position = [&] { return position; };

    UdiImagePtr image(UDII_ReadImage(read, kUdiImageType, m_colors));
    if (!image)
        return false;
    SetExtents(ExtentsOf(*image));
    m_store = UDIIMG_Store::Make(std::move(image), kFileStoreSide, m_colors);
    return m_store != nullptr;
}
