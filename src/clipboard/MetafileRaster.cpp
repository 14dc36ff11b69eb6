#include <BavinCmn/AppEvents.h>
#include <BvnUtils/TempFiles.h>
#include <BvnUtl/Progress.h>
#include <QmkGfx/Budi.h>
#include <QmkGfx/Image.h>
#include <QmkRip/Raster.h>

#include "clipboard/GraphicData.h"
#include "clipboard/GraphicDrawing.h"
#include "clipboard/GraphicStores.h"
#include "clipboard/RasterQueue.h"
#include "core/CharConstants.h"

#include <algorithm>

namespace {

/// The only mode of rasters made for the rasteriser and of the port images made from them.
constexpr int32_t kRasterMode = 1;
constexpr int32_t kRasterReserved = 1;

/// What the engine asks of a raster port before the host has its say.
namespace RasterPreset {
constexpr int32_t kDestinationType = 4;
constexpr int32_t kDestinationSubtype = 2;
constexpr int32_t kCompositingSpace = 1;
constexpr int32_t kAntiAliasing = 2;
constexpr int32_t kBitmapQuality = 1;
} // namespace RasterPreset

struct AlphaDeleter
{
    void operator()(RIPALPHA* alpha) const { RIPDestroyAlpha(alpha); }
};

/// The host's progress task of a raster that the worker makes, which also stops the playing when the job is
/// cancelled.
class RasterProgress final : public BvnUtl::ITaskProgress
{
public:
    RasterProgress(const std::atomic<bool>& cancel, const IBavinCmn_Doc* document)
        : m_cancel(cancel), m_task(BvnUtl::ITaskProgressMgr::GetInst().Start(document, 0, 0))
    {
    }
    ~RasterProgress() override { End(); }

    void SetProgress(uint64_t done, uint64_t total) override
    {
        if (m_task)
            m_task->SetProgress(done, total);
    }
    bool IsCancelled() const override { return m_cancel || (m_task && m_task->IsCancelled()); }
    void End() override
    {
        if (m_task)
            m_task->End();
        m_task.reset();
    }

private:
    const std::atomic<bool>& m_cancel;
    std::shared_ptr<BvnUtl::ITaskProgress> m_task;
};

/// The raster's pixels for the longer side, the other following the graphic's proportions.
SIZE RasterDimensions(const EG_Data_Base& graphic, int32_t longer)
{
    const RECT extents = graphic.GetExtents();
    const int64_t width = int64_t{extents.right} - extents.left;
    const int64_t height = int64_t{extents.top} - extents.bottom;
    if (width == height)
        return SIZE{longer, longer};
    if (width > height)
        return SIZE{longer, graphic.GetHeightForWidth(longer)};
    return SIZE{graphic.GetWidthForHeight(longer), longer};
}

bool Cancelled(const std::atomic<bool>* cancel)
{
    return cancel && *cancel;
}

/// Plays the drawing into a raster port on the settings, with the host's progress task when the worker runs it.
UDI_RC PlayInto(UDI_RIP_PORT_PARAM& settings, const EG_Data_Base& graphic, const BvnUtils::Stream& block,
                const EG_BUDI::BUDI_ThreadInfo& job, const std::atomic<bool>* cancel)
{
    const IBavinCmn_Doc* document = job.GetDocuments().empty() ? nullptr : job.GetDocuments().front();
    std::optional<RasterProgress> progress;
    if (cancel)
        progress.emplace(*cancel, document);
    if (!block)
        return UDI_RC::Refused;
    UDIPort* port = UDICreatePort(UdiPortKind::Raster, &settings, {job.GetColors(), job.GetColors()});
    if (!port)
        return UDI_RC::Refused;
    const UDI_FONTMAPPING mapping = FontMappingFor(static_cast<const IBavinCmn_Doc*>(graphic.GetHostObject()));
    const UDI_RC played = UDIPlayBUDIFile(block, port, &mapping, progress ? &*progress : nullptr);
    UDIDestroyPort(port);
    return played;
}

/// The raster of the job's size with the drawing played into it; null when it cannot be made or the playing fails.
RasterImagePtr PlayIntoRaster(const EG_Data_Base& graphic, const BvnUtils::Stream& block,
                              EG_BUDI::BUDI_ThreadInfo& job, const std::atomic<bool>* cancel)
{
    const SIZE side = RasterDimensions(graphic, EG_BUDI::kRasterSizes[job.GetSizeIndex()]);
    if (side.cx <= 0 || side.cy <= 0)
        return nullptr;
    UDI_RIP_PORT_PARAM& settings = job.GetRasterSettings();
    const SIZE resolution = settings.GetResolution();
    RasterImagePtr raster(RIPCreateImageEx2(kRasterMode, side.cx, side.cy, resolution.cx, resolution.cy,
                                            kRasterReserved, job.GetColors()));
    if (!raster)
        return nullptr;
    settings.SetMappingRect(graphic.GetExtents());
    settings.SetWorkingImage(raster.get(), 0);
    settings.SetImageDimensions(side.cx, side.cy);
    const UDI_RC played = PlayInto(settings, graphic, block, job, cancel);
    settings.DestroyWorkImage();
    return played == UDI_RC::Ok ? std::move(raster) : nullptr;
}

/// The port image of the raster, masked by what was painted on it; the raster is left without its coverage.
UdiImagePtr MaskedImageOf(RIMAGE& raster)
{
    const std::unique_ptr<RIPALPHA, AlphaDeleter> alpha(RIPTakeAlpha(&raster));
    UdiImagePtr image(UDIIMGCreateHeaderFromRIMAGE_Ex(&raster, kRasterMode));
    if (!image || !alpha || !UDIIMGSetMaskFromHBAVIMG(image.get(), alpha.get()))
        return nullptr;
    return image;
}

/// Tells each document, on idle, that a raster it showed a placeholder for is ready.
void TellDocuments(const EG_Data_Base& graphic, const std::vector<const IBavinCmn_Doc*>& documents)
{
    for (const IBavinCmn_Doc* document : documents) {
        AppEvent event;
        event.name = BvnPlatform::BvnStringT(TXT_INLINEGRAPHICS_EVENT);
        event.hostObject = static_cast<const IBavinCmn_Doc*>(graphic.GetHostObject());
        event.document = document;
        IAppEventBroadcaster::GetInstance().NotifyListenersOnIdle(TXT_INLINEGRAPHICS_EVENT, event);
    }
}

} // namespace

EG_BUDI::BUDI_ThreadInfo::BUDI_ThreadInfo(EG_BUDI* owner, int32_t priority, Task task, size_t sizeIndex,
                                          const IBavinCmn_Doc* document, TXT_HostCallback callback,
                                          const ColorSystem::ColorContext& colors)
    : EG_ThreadInfo(owner, priority, task), m_sizeIndex(sizeIndex), m_colors(colors)
{
    if (document)
        m_documents.push_back(document);
    m_settings.SetDestinationType(RasterPreset::kDestinationType, RasterPreset::kDestinationSubtype);
    m_settings.SetColorCompositingSpace(RasterPreset::kCompositingSpace);
    m_settings.SetAntiAliasing(RasterPreset::kAntiAliasing);
    m_settings.SetBitmapQuality(RasterPreset::kBitmapQuality);
    // Unpainted pixels are to stay see-through in the raster.
    m_settings.SetRasterizeWithTransparency(true);
    m_settings.SetWorkingImage(nullptr, 0);
    if (callback)
        callback(nullptr, kHostRequestMessage, TXT_HostRequest::GetRasterParameters, &m_settings);
}

bool EG_BUDI::BUDI_ThreadInfo::CanMerge(const EG_ThreadInfo& other) const
{
    const auto* raster = dynamic_cast<const BUDI_ThreadInfo*>(&other);
    return raster && EG_ThreadInfo::CanMerge(other) && raster->m_sizeIndex == m_sizeIndex;
}

void EG_BUDI::BUDI_ThreadInfo::Merge(const EG_ThreadInfo& other)
{
    EG_ThreadInfo::Merge(other);
    const auto* raster = dynamic_cast<const BUDI_ThreadInfo*>(&other);
    if (!raster)
        return;
    for (const IBavinCmn_Doc* document : raster->m_documents)
        if (std::find(m_documents.begin(), m_documents.end(), document) == m_documents.end())
            m_documents.push_back(document);
}

void EG_BUDI::PlayBUDIToImage_TCB(EG_ThreadInfo& job, const std::atomic<bool>* cancel)
{
    auto& rasterJob = static_cast<BUDI_ThreadInfo&>(job);
    auto& graphic = static_cast<EG_BUDI&>(*job.GetOwner());
    const size_t index = rasterJob.GetSizeIndex();
    if (Cancelled(cancel))
        return;
    {
        const std::lock_guard guard(graphic.m_rastersLock);
        if (graphic.m_rasters[index])
            return;
    }

    // The task reads the file through a stream of its own: the drawing thread may open and close the graphic's.
    const RasterImagePtr raster = PlayIntoRaster(graphic, TMPOpenFile(graphic.m_file), rasterJob, cancel);
    if (!raster || Cancelled(cancel))
        return;
    std::unique_ptr<UDIIMG_Store> store =
        UDIIMG_Store::Make(MaskedImageOf(*raster), kFileStoreSide, rasterJob.GetColors());
    if (!store)
        return;
    {
        const std::lock_guard guard(graphic.m_rastersLock);
        if (!graphic.m_rasters[index])
            graphic.m_rasters[index] = std::move(store);
    }
    if (cancel)
        TellDocuments(graphic, rasterJob.GetDocuments());
}
