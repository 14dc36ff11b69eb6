/*
 * Keeps a recorded vector drawing in a temporary file that the graphic owns, and loads, saves and
 * draws it. A drawing arrives as a file, a stream or a document body, and is accepted once its
 * extents can be read. Draw asks the port how it shows such graphics, then paints a stored raster,
 * an outline or the replayed drawing. Rasters are kept by size step and made on the calling thread
 * or by a queued job, so their slots are reached under m_rastersLock.
 */
#include <BvnUtils/TempFiles.h>
#include <QmkGfx/Budi.h>
#include <QmkRip/Raster.h>

#include "clipboard/GraphicData.h"
#include "clipboard/GraphicDrawing.h"
#include "clipboard/GraphicStores.h"
#include "clipboard/RasterQueue.h"
#include "core/TextInfo.h"

#include <algorithm>
#include <vector>

namespace {

/// Blocks move between streams and files in pieces of this size, so that a length read from a document never
/// decides how much memory is taken at once.
constexpr size_t kCopyPiece = 64 * 1024;
/// Below this stream version documents know only the 32-bit form of a block.
constexpr int kFirstVersionWith64BitBlocks = 12;

/// Copies from the stream's position to its end; false at a short write.
bool CopyRest(AbstractFileStream& from, AbstractFileStream& to, uint64_t& copied)
{
    std::vector<uint8_t> piece(kCopyPiece);
    for (;;) {
        const size_t got = from.Read(piece);
        if (got == 0)
            return true;
        if (to.Write(std::span(piece.data(), got)) != got)
            return false;
        // Only pieces written in full are counted, which lets FileFromStream tell an empty stream
        // from a copied one.
        copied += got;
    }
}

/// The file with a copy of the whole stream; 0 when it cannot be written or the stream is empty.
uint32_t FileFromStream(const BvnUtils::Stream& block)
{
    if (!block || !block->Seek(0))
        return 0;
    const uint32_t file = TMPCreateFile();
    const BvnUtils::Stream target = file ? TMPOpenFile(file) : nullptr;
    uint64_t copied = 0;
    if (target && CopyRest(*block, *target, copied) && copied > 0)
        return file;
    if (file)
        TMPDeleteFile(file);
    // The constructor that receives this 0 turns it into an EG_Data_Exception.
    return 0;
}

/// The whole block, re-encoded in the 32-bit form when it is in the 64-bit one and the document is older.
bool BytesToSave(const BvnUtils::Stream& block, int streamVersion, std::vector<uint8_t>& bytes)
{
    // The conversion replays the 64-bit block into a port that records a 32-bit one straight into
    // bytes; every other block is copied unchanged.
    if (streamVersion < kFirstVersionWith64BitBlocks && BUDI_IsBUDI64(block)) {
        UDI_BLOCKWRITER record;
        record.output = BvnUtils::MemStream::Create(bytes);
        record.form = UDI_BLOCKWRITER::k32Bit;
        UDIPort* writer = UDICreatePort(UdiPortKind::BlockWriter, &record);
        if (!writer)
            return false;
        const UDI_RC played = UDIPlayBUDIFile(block, writer);
        UDIDestroyPort(writer);
        return played == UDI_RC::Ok;
    }
    const BvnUtils::Stream target = BvnUtils::MemStream::Create(bytes);
    uint64_t copied = 0;
    return block->Seek(0) && CopyRest(*block, *target, copied);
}

/// The four corners of the box through the matrix, as a closed path.
std::array<POINT, 5> Corners(const RECT& box, const MATRIX& matrix)
{
    // The fifth point repeats the first, so the outline ends where it began.
    std::array<POINT, 5> corners{POINT{box.left, box.bottom}, POINT{box.left, box.top}, POINT{box.right, box.top},
                                 POINT{box.right, box.bottom}, POINT{box.left, box.bottom}};
    matrix.TransformPoints(corners);
    return corners;
}

// Needs at least one point, since the first seeds all four sides. Top is the larger y here: (3, 8)
// and (-2, 5) give left -2, right 3, bottom 5, top 8.
RECT BoundsOf(std::span<const POINT> points)
{
    RECT bounds{points[0].x, points[0].y, points[0].x, points[0].y};
    for (const POINT& point : points) {
        bounds.left = std::min(bounds.left, point.x);
        bounds.right = std::max(bounds.right, point.x);
        bounds.bottom = std::min(bounds.bottom, point.y);
        bounds.top = std::max(bounds.top, point.y);
    }
    return bounds;
}

UDI_RC DrawPlaceholder(UDIPort* port, const std::array<POINT, 5>& corners)
{
    using namespace QmkCrv;
    // One entry for each corner, in the same order; the first and last carry kClosed because they
    // are the same point.
    static constexpr std::array<NodeType, 5> kTypes{
        Node::kMove | Node::kClosed, Node::kLine, Node::kLine, Node::kLine, Node::kLine | Node::kClosed};
    DISPATTRIB attributes;
    attributes.SetSimpleOutline(&PlaceholderOutline());
    const RECT bounds = BoundsOf(corners);
    return UDIPolyCurve(port, attributes, static_cast<int32_t>(corners.size()), corners.data(), kTypes.data(), bounds,
                        bounds);
}

/// How a port shows inline graphics of this kind.
enum class Showing
{
    Placeholder,
    Raster,
    Vectors,
};

// The placeholder types are tested first, so such a port gets the outline even if it would accept
// rasters.
Showing ShowingOn(UDIPort* port)
{
    const int32_t type = UDIGetPortType(port);
    if (type == UdiPortType::kPlaceholder || type == UdiPortType::kPlaceholderPrint)
        return Showing::Placeholder;
    if (type == UdiPortType::kDisplay || UDIRequest(port, UdiRequest::kTakesRasters, nullptr, nullptr) != 0)
        return Showing::Raster;
    return Showing::Vectors;
}

} // namespace

UDI_FONTMAPPING FontMappingFor(const IBavinCmn_Doc* document)
{
    UDI_FONTMAPPING mapping;
    mapping.hostObject = document;
    mapping.mode = UDIDocumentMapsFonts(document) ? UDI_FONTMAPPING::kByDocument : UDI_FONTMAPPING::kByName;
    return mapping;
}

// Picks the step nearest to the wanted pixels and relies on kRasterSizes being in ascending order.
// Between neighbouring steps of 100 and 200, 150 is 50 above the lower one, not more than half the
// gap, and takes 100, while 151 takes 200.
size_t RasterSizeIndex(int32_t devicePixels)
{
    const auto& sizes = EG_BUDI::kRasterSizes;
    for (size_t index = 1; index < sizes.size(); ++index) {
        if (devicePixels > sizes[index])
            continue;
        const int32_t below = sizes[index - 1];
        // Can hold only in the first round, for sizes up to the smallest step; later rounds have
        // already passed the step below.
        if (devicePixels <= below)
            return index - 1;
        // Halfway or nearer to the smaller size takes that one.
        return devicePixels - below <= (sizes[index] - below) / 2 ? index - 1 : index;
    }
    // Beyond the largest step there is nothing bigger to choose.
    return sizes.size() - 1;
}

EG_BUDI::EG_BUDI(TEXTINFO& info)
    : EG_UDIIMG(info, ColorSystem::ColorContext::GetApplicationDefaultColorContext())
{
}

EG_BUDI::EG_BUDI(uint32_t temporaryFile, TEXTINFO& info) : EG_BUDI(info)
{
    if (!temporaryFile || !TMPFileExists(temporaryFile))
        throw EG_Data_Exception();
    // The file is this graphic's from here on, also when it turns out unreadable.
    m_file = temporaryFile;
    m_fileLength = TMPGetFileSize(temporaryFile);
    RECT extents{};
    if (m_fileLength == 0 || !BUDI_GetExtents(TMPOpenFile(temporaryFile), extents)) {
        TMPDeleteFile(m_file);
        // The delegated constructor has already finished, so the destructor runs after this throw;
        // with m_file still set it would delete the file a second time.
        m_file = 0;
        throw EG_Data_Exception();
    }
    SetExtents(extents);
}

EG_BUDI::EG_BUDI(const BvnUtils::Stream& block, TEXTINFO& info) : EG_BUDI(FileFromStream(block), info) {}

EG_BUDI::~EG_BUDI()
{
    // A running task uses the file and the raster slots: it must have ended before they go.
    CancelRasterJobs();
    {
        const std::lock_guard guard(m_rastersLock);
        for (std::unique_ptr<UDIIMG_Store>& raster : m_rasters)
            raster.reset();
    }
    m_stream.reset();
    if (m_file)
        TMPDeleteFile(m_file);
}

// The result points at the member itself, so it is good only until CloseStream or the next
// OpenStream.
BvnUtils::Stream* EG_BUDI::OpenStream()
{
    m_stream = TMPOpenFile(m_file);
    if (!m_stream)
        return nullptr;
    m_stream->Seek(0);
    return &m_stream;
}

void EG_BUDI::CloseStream()
{
    m_stream.reset();
}

uint32_t EG_BUDI::DuplicateTempFile() const
{
    return m_file ? TMPDuplicateTmpFile(m_file) : 0;
}

bool EG_BUDI::PlayToPort(UDIPort* port)
{
    const BvnUtils::Stream block = TMPOpenFile(m_file);
    if (!block)
        return false;
    const UDI_FONTMAPPING mapping = FontMappingFor(static_cast<const IBavinCmn_Doc*>(GetHostObject()));
    return UDIPlayBUDIFile(block, port, &mapping) == UDI_RC::Ok;
}

bool EG_BUDI::SaveBody(void* context, TEXTIO_Writer writer, int*, int streamVersion)
{
    // The body is left out of the running count, as documents have always counted it.
    std::vector<uint8_t> bytes;
    const BvnUtils::Stream block = TMPOpenFile(m_file);
    // The length goes out as a 32-bit field ahead of the bytes, so the whole block is built first
    // and a larger one is refused.
    if (!block || !BytesToSave(block, streamVersion, bytes) || bytes.size() > UINT32_MAX)
        return false;
    const auto length = static_cast<uint32_t>(bytes.size());
    if (!writer(context, &length, sizeof length, TEXTIO_BlockType::Bytes))
        return false;
    // For 150000 bytes the pieces are 65536, 65536 and 18928.
    for (size_t done = 0; done < bytes.size(); done += kCopyPiece) {
        const size_t step = std::min(kCopyPiece, bytes.size() - done);
        if (!writer(context, bytes.data() + done, static_cast<int>(step), TEXTIO_BlockType::Bytes))
            return false;
    }
    return true;
}

// The new block is written to a file of its own and checked before the old one is given up, so a
// failed load leaves the current drawing in place.
bool EG_BUDI::LoadBody(void* context, TEXTIO_Reader reader, int* count)
{
    uint32_t length = 0;
    if (!reader(context, &length, sizeof length, TEXTIO_BlockType::Bytes) || length == 0)
        return false;
    const uint32_t file = TMPCreateFile();
    const BvnUtils::Stream target = file ? TMPOpenFile(file) : nullptr;
    if (!target) {
        if (file)
            TMPDeleteFile(file);
        return false;
    }
    // The length comes from the document: it is read in pieces, and the first short read ends the load.
    std::vector<uint8_t> piece(std::min<size_t>(kCopyPiece, length));
    for (uint32_t left = length; left > 0;) {
        const auto step = static_cast<uint32_t>(std::min<size_t>(piece.size(), left));
        if (!reader(context, piece.data(), static_cast<int>(step), TEXTIO_BlockType::Bytes) ||
            target->Write(std::span(piece.data(), step)) != step) {
            TMPDeleteFile(file);
            return false;
        }
        left -= step;
    }
    *count += static_cast<int>(length);

    RECT extents{};
    if (!BUDI_GetExtents(TMPOpenFile(file), extents)) {
        TMPDeleteFile(file);
        return false;
    }
    if (m_file)
        TMPDeleteFile(m_file);
    m_file = file;
    m_fileLength = length;
    SetExtents(extents);
    return true;
}

bool EG_BUDI::Draw(UDIPort* port, const RECT& box, const MATRIX& matrix, int32_t angle,
                   const FitToPathAPI::FitTxtScaleData& fit, IBavinCmn_Doc* document)
{
    if (!port)
        return false;
    const MATRIX placed = GraphicMatrix(box, matrix, angle, fit);
    const std::array<POINT, 5> corners = Corners(box, placed);
    const RECT drawn = BoundsOf(corners);
    const bool visible = UDIQueryRectVisible(port, drawn);
    const Showing showing = ShowingOn(port);

    bool queued = false;
    size_t sizeIndex = 0;
    if (showing != Showing::Vectors) {
        // This comes before the visibility test, so a hidden graphic gets its raster prepared as
        // well.
        const SIZE device = UDIGetBitmapDevSize(port, drawn);
        sizeIndex = RasterSizeIndex(std::max(device.cx, device.cy));
        queued = MakeRaster(sizeIndex, visible, document);
    }
    if (!visible)
        return true;

    bool drawnAlready = false;
    // The lock is held through the drawing because a worker may fill the slot meanwhile.
    if (showing == Showing::Raster && !queued) {
        const std::lock_guard guard(m_rastersLock);
        drawnAlready = DrawStoredImage(port, m_rasters[sizeIndex].get(), box, placed);
    }
    // A large block on a display is first queued and shown as an outline; once its raster is
    // stored, the next Draw finds the slot filled, queues nothing and paints the image.
    if (!drawnAlready && (queued || showing == Showing::Placeholder))
        return DrawPlaceholder(port, corners) == UDI_RC::Ok;
    if (drawnAlready)
        return true;

    // Vectors, also where a raster could not be made.
    return DrawVectors(port, box, placed);
}

bool EG_BUDI::DrawVectors(UDIPort* port, const RECT& box, const MATRIX& placed)
{
    // The transform goes on before the mapping from extents to box, and they come off in reverse
    // order; the transform is removed even when the mapping or the playing fails.
    if (UDIAddGlobalTransfo(port, placed) != UDI_RC::Ok)
        return false;
    bool played = false;
    if (UDIPushMappingMode(port, GetExtents(), box) == UDI_RC::Ok) {
        played = PlayToPort(port);
        UDIPopMappingMode(port);
    }
    UDIRemoveLastGlobalTransfo(port);
    return played;
}

// True means only that a job is waiting. False covers a raster already stored, one made just now
// and one that could not be made.
bool EG_BUDI::MakeRaster(size_t sizeIndex, bool visible, const IBavinCmn_Doc* document)
{
    {
        // The lock must be released before the task runs below, as the task takes it itself.
        const std::lock_guard guard(m_rastersLock);
        if (m_rasters[sizeIndex])
            return false;
    }
    const int32_t priority = visible ? kVisiblePriority : kHiddenPriority;
    auto job = std::make_unique<BUDI_ThreadInfo>(this, priority, &PlayBUDIToImage_TCB, sizeIndex, document,
                                                 GetHostCallback(), m_colors);
    if (m_fileLength < kLargeBlockBytes) {
        // Without a cancel flag the task starts no progress display and notifies no documents,
        // since the caller goes on to draw the result at once.
        PlayBUDIToImage_TCB(*job, nullptr);
        return false;
    }
    try {
        QueueRasterJob(std::move(job));
    } catch (const std::runtime_error&) {
        return false;
    }
    return true;
}
