#pragma once

#include <BvnClr/ColorContext.h>
#include <QmkGfx/RipPort.h>
#include <QmkTxt/HostCallback.h>

#include "clipboard/GraphicData.h"

#include <memory>
#include <vector>

// The one thread of the engine: it makes the rasters of large inline graphics, one job at a time, the highest
// priority first and, among equal priorities, the newest first.


class EG_BUDI::BUDI_ThreadInfo final : public EG_Data_Base::EG_ThreadInfo
{
public:
    /// Presets the raster settings and has the host fill them in (TXT_HostRequest::GetRasterParameters).
    BUDI_ThreadInfo(EG_BUDI* owner, int32_t priority, Task task, size_t sizeIndex, const IBavinCmn_Doc* document,
                    TXT_HostCallback callback, const ColorSystem::ColorContext& colors);

    /// Also the same raster size.
    bool CanMerge(const EG_ThreadInfo& other) const override;
    /// Also the other job's documents that are not listed yet.
    void Merge(const EG_ThreadInfo& other) override;

    /// Into EG_BUDI::kRasterSizes.
    size_t GetSizeIndex() const { return m_sizeIndex; }
    const std::vector<const IBavinCmn_Doc*>& GetDocuments() const { return m_documents; }
    UDI_RIP_PORT_PARAM& GetRasterSettings() { return m_settings; }
    const ColorSystem::ColorContext& GetColors() const { return m_colors; }

private:
    size_t m_sizeIndex;
    /// None twice.
    std::vector<const IBavinCmn_Doc*> m_documents;
    UDI_RIP_PORT_PARAM m_settings;
    ColorSystem::ColorContext m_colors;
};

/// Hands the job to the rasteriser; a job without owner is dropped. A queued job of the same owner that can merge it
/// takes it in instead, and moves to the place of its new priority. Throws std::runtime_error when the thread cannot
/// be started.
void QueueRasterJob(std::unique_ptr<EG_Data_Base::EG_ThreadInfo> job);
/// Removes the graphic's queued jobs and, while the thread runs one of them, cancels it and waits for its task.
void CancelRasterJobs(const EG_Data_Base& owner);
/// Cancels what runs, stops the thread and waits for it. The library's unloading calls it, before the host's
/// services go.
void StopRasterWorker();
