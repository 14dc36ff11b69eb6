/*
 * Builds clipboard objects that render their formats through a callback, and imitates drag and
 * drop without any dragging. DoDragDrop records the bytes of the cached blocks and answers with a
 * preset effect; HostControl sets that effect and reads the record. The mutex guards both, as they
 * are shared by all sources.
 */
#include <QmkOle/ClipboardObject.h>

#include "standin/BvnClip/Exchange.h"

#include <control/Clipboard.h>

#include <atomic>
#include <map>
#include <mutex>

namespace {

std::mutex g_dragMutex;
DROPEFFECT g_dragOutcome = DROPEFFECT_COPY;
std::map<UINT, std::vector<uint8_t>> g_lastDrag;

} // namespace

std::shared_ptr<BvnClip::DataObject> CreateGenericClipboardObject(std::span<const BvnClip::format* const> formats,
                                                                  BvnClip::RenderFunction render,
                                                                  const BvnClip::format* extraFormat, HGLOBAL extraData)
{
    return std::make_shared<StandIn::RenderedData>(std::vector(formats.begin(), formats.end()), std::move(render),
                                                   extraFormat, extraData);
}

bool CreateGenericClipboardObjectAndCopyToClipboard(std::span<const BvnClip::format* const> formats,
                                                    BvnClip::RenderFunction render, const BvnClip::format* extraFormat,
                                                    HGLOBAL extraData)
{
    return StandIn::PutOnClipboard(CreateGenericClipboardObject(formats, std::move(render), extraFormat, extraData));
}

struct COleDataSource::Cached
{
    std::map<UINT, HGLOBAL> blocks;
};

COleDataSource::COleDataSource() : m_cached(std::make_unique<Cached>()) {}

COleDataSource::~COleDataSource()
{
    // The source owns the blocks it was given, so callers must not free them.
    for (const auto& [format, block] : m_cached->blocks)
        GlobalFree(block);
}

void COleDataSource::CacheGlobalData(UINT format, HGLOBAL data, const FORMATETC*)
{
    // For a new format, operator[] first adds a null entry, so there is nothing to free. Caching
    // the same handle again must not free it, as it is still in use.
    if (HGLOBAL replaced = std::exchange(m_cached->blocks[format], data); replaced && replaced != data)
        GlobalFree(replaced);
}

DROPEFFECT COleDataSource::DoDragDrop(DROPEFFECT allowed)
{
    const std::lock_guard lock(g_dragMutex);
    // Only the latest drag is remembered, even when it carries no data.
    g_lastDrag.clear();
    for (const auto& [format, block] : m_cached->blocks)
        g_lastDrag.emplace(format, StandIn::BytesOf(block));
    // An effect the caller does not allow is masked out: copy (1) with only move (2) allowed gives
    // 0, no drop.
    return g_dragOutcome & allowed;
}

namespace HostControl {

void SetDragOutcome(DROPEFFECT effect)
{
    const std::lock_guard lock(g_dragMutex);
    g_dragOutcome = effect;
}

std::map<UINT, std::vector<uint8_t>> LastDragData()
{
    const std::lock_guard lock(g_dragMutex);
    // The copy is made while the lock is held, so a later drag cannot change what the caller
    // reads.
    return g_lastDrag;
}

} // namespace HostControl
