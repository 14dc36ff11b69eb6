/*
 * Keeps an in-process clipboard: one shared DataObject behind a mutex, which writers exchange and
 * readers copy the pointer of. Data objects list their formats and hand out global memory blocks
 * that they go on owning; FixedData makes its blocks up front, while RenderedData asks a function
 * when a format is wanted. Readers work on their own shared pointer after the lock is released.
 * Writers likewise release the replaced object outside the lock, since its destructor may run
 * foreign code.
 */
#include "Exchange.h"

#include <Windows/Clipboard.h>

#include <BvnPlatform/String.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <map>
#include <mutex>

namespace BvnClip::formats {
// A format is identified by the address of its object, not by its name: Offers and the GetData
// methods compare pointers. A second object with the same name would be a different format.
const format BUDI64{u"BUDI64"};
const format BUDI32{u"BUDI32"};
const format TessaryItem{u"TessaryItem"};
const format BavinGlyph{u"BavinGlyph"};
const format RTF{u"Rich Text Format"};
const format UnicodeText{u"UnicodeText"};
const format Text{u"Text"};
const format DIB{u"DIB"};
} // namespace BvnClip::formats

namespace {

// The mutex guards both other members, so each access to them has to hold it.
struct ClipboardState
{
    std::mutex mutex;
    std::shared_ptr<BvnClip::DataObject> data;
    // Makes PutOnClipboard fail. SetClipboardData and EmptyClipboard do not look at it.
    bool refusing = false;
};

ClipboardState& Clipboard()
{
    static ClipboardState state;
    return state;
}

/// The clipboard's data, kept alive while a reader uses it.
std::shared_ptr<BvnClip::DataObject> CurrentData()
{
    ClipboardState& clipboard = Clipboard();
    const std::lock_guard lock(clipboard.mutex);
    return clipboard.data;
}

bool Offers(const BvnClip::DataObject& data, const BvnClip::format* wanted)
{
    const std::vector<const BvnClip::format*> formats = data.GetFormats();
    return std::ranges::find(formats, wanted) != formats.end();
}

/// Fixed bytes by format; a block for each, made when the data is made.
class FixedData final : public BvnClip::DataObject
{
public:
    explicit FixedData(const HostControl::FormatBytes& data)
    {
        // A block that cannot be allocated is left out, so its format is not listed either.
        for (const auto& [format, bytes] : data)
            if (HGLOBAL block = StandIn::BlockOf(bytes))
                m_blocks.emplace_back(format, block);
    }
    ~FixedData() override
    {
        for (const auto& [format, block] : m_blocks)
            GlobalFree(block);
    }

    std::vector<const BvnClip::format*> GetFormats() const override
    {
        std::vector<const BvnClip::format*> formats;
        for (const auto& [format, block] : m_blocks)
            formats.push_back(format);
        return formats;
    }
    // The block stays the property of this object, which frees it in its destructor, so a caller
    // must neither free it nor use it after the object is gone.
    HGLOBAL GetData(const BvnClip::format* wanted) override
    {
        const auto found = std::ranges::find(m_blocks, wanted, &Entry::first);
        return found == m_blocks.end() ? nullptr : found->second;
    }

private:
    using Entry = std::pair<const BvnClip::format*, HGLOBAL>;
    std::vector<Entry> m_blocks;
};

} // namespace

namespace StandIn {

HGLOBAL BlockOf(std::span<const uint8_t> bytes)
{
    // GHND asks for a movable block, whose handle is not its address, hence the lock around the
    // copy.
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    if (!block)
        return nullptr;
    if (!bytes.empty())
        std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
    GlobalUnlock(block);
    return block;
}

std::vector<uint8_t> BytesOf(HGLOBAL block)
{
    const size_t size = GlobalSize(block);
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    if (!bytes)
        return {};
    std::vector<uint8_t> copy(bytes, bytes + size);
    GlobalUnlock(block);
    return copy;
}

RenderedData::RenderedData(std::vector<const BvnClip::format*> formats, BvnClip::RenderFunction render,
                           const BvnClip::format* extraFormat, HGLOBAL extraData)
    : m_formats(std::move(formats)), m_render(std::move(render)), m_extraFormat(extraFormat), m_extraData(extraData)
{
    // The extra format is listed once, even if the caller already named it among the rendered
    // ones.
    if (m_extraFormat && !Offers(*this, m_extraFormat))
        m_formats.push_back(m_extraFormat);
}

RenderedData::~RenderedData()
{
    for (const auto& [format, block] : m_owned)
        GlobalFree(block);
    // The extra block passes into this object's ownership on construction and is freed even if
    // nobody asked for it.
    GlobalFree(m_extraData);
    // The function goes last: what it holds may own the blocks that it rendered without handing them over.
    m_render = nullptr;
}

std::vector<const BvnClip::format*> RenderedData::GetFormats() const
{
    return m_formats;
}

// The extra format is answered first and never rendered, even when it is also in the list. Other
// formats must be listed, and are rendered on request.
HGLOBAL RenderedData::GetData(const BvnClip::format* wanted)
{
    if (wanted && wanted == m_extraFormat)
        return m_extraData;
    if (!Offers(*this, wanted) || !m_render)
        return nullptr;
    if (const auto kept = m_owned.find(wanted); kept != m_owned.end())
        return kept->second;
    const BvnClip::HGlobalWithOwnership rendered = m_render(wanted);
    // Only an owned block is kept, to be returned again next time and freed at the end. One that
    // is not owned is rendered anew for each request.
    if (rendered.handle && rendered.owned)
        m_owned.emplace(wanted, rendered.handle);
    return rendered.handle;
}

std::shared_ptr<BvnClip::DataObject> MakeFixedData(const HostControl::FormatBytes& data)
{
    return std::make_shared<FixedData>(data);
}

bool PutOnClipboard(std::shared_ptr<BvnClip::DataObject> data)
{
    ClipboardState& clipboard = Clipboard();
    std::shared_ptr<BvnClip::DataObject> replaced;
    {
        const std::lock_guard lock(clipboard.mutex);
        // On refusal the clipboard keeps its old data. The rejected object is a parameter and so
        // is released after the lock.
        if (clipboard.refusing)
            return false;
        replaced = std::exchange(clipboard.data, std::move(data));
    }
    // The old holder is let go outside the lock: its release may run the caller's code.
    replaced.reset();
    return true;
}

} // namespace StandIn

namespace BvnClip {

DataObject::~DataObject() = default;

MimeDataView::MimeDataView(std::shared_ptr<DataObject> data) : m_data(std::move(data)) {}

const format* MimeDataView::GetFirstFormatSupported(std::span<const format* const> list) const
{
    if (!m_data)
        return nullptr;
    // The caller's list decides the preference, not the order in which the data offers its
    // formats.
    const auto found = std::ranges::find_if(list, [&](const format* each) { return Offers(*m_data, each); });
    return found == list.end() ? nullptr : *found;
}

HGLOBAL MimeDataView::GetHGlobalForFormat(const format* wanted) const
{
    return m_data ? m_data->GetData(wanted) : nullptr;
}

DataPtr::DataPtr(std::shared_ptr<DataObject> data) : m_data(std::move(data)) {}

const MimeDataView& DataPtr::GetView()
{
    // The view is made once and kept, so the returned reference stays good between calls. It is
    // made for null data too and then reports no formats.
    if (!m_view)
        m_view = std::make_shared<MimeDataView>(m_data);
    return *m_view;
}

bool IsClipboardFormatAvailable(const format* wanted)
{
    const std::shared_ptr<DataObject> data = CurrentData();
    return data && Offers(*data, wanted);
}

// Takes the first format in the caller's order that yields a block, passing over one that is
// offered but gives null. The block still belongs to the data object, so it is usable only as long
// as something, normally the clipboard, keeps that object alive.
std::pair<const format*, HGLOBAL> GetClipboardContent(std::span<const format* const> list)
{
    const std::shared_ptr<DataObject> data = CurrentData();
    if (!data)
        return {};
    for (const format* each : list)
        if (Offers(*data, each))
            if (HGLOBAL block = data->GetData(each))
                return {each, block};
    return {};
}

} // namespace BvnClip

bool CloseClipboard()
{
    return true;
}

// Names are compared without regard to case. The first one registered gets 0xC000, the next
// 0xC001, and a repeated name gets its earlier number back. An empty name gives 0.
UINT RegisterClipboardFormatW(std::u16string_view name)
{
    static std::mutex mutex;
    static std::map<BvnPlatform::BvnStringT, UINT> registered;
    constexpr UINT kFirstRegistered = 0xC000;
    if (name.empty())
        return 0;
    const std::lock_guard lock(mutex);
    const auto [entry, added] =
        registered.try_emplace(BvnPlatform::ToLower(name), kFirstRegistered + static_cast<UINT>(registered.size()));
    return entry->second;
}

namespace HostControl {

void SetClipboardData(const FormatBytes& data)
{
    ClipboardState& clipboard = Clipboard();
    // Declared outside the locked block so that the old data is destroyed after the mutex is
    // released.
    std::shared_ptr<BvnClip::DataObject> replaced;
    {
        const std::lock_guard lock(clipboard.mutex);
        replaced = std::exchange(clipboard.data, StandIn::MakeFixedData(data));
    }
}

void EmptyClipboard()
{
    ClipboardState& clipboard = Clipboard();
    std::shared_ptr<BvnClip::DataObject> replaced;
    {
        const std::lock_guard lock(clipboard.mutex);
        replaced = std::move(clipboard.data);
    }
}

std::vector<const BvnClip::format*> ClipboardFormats()
{
    const std::shared_ptr<BvnClip::DataObject> data = CurrentData();
    return data ? data->GetFormats() : std::vector<const BvnClip::format*>{};
}

// Copies the bytes out, so the result does not depend on the clipboard's later contents. No value
// means that the format gave no block, which differs from an empty one.
std::optional<std::vector<uint8_t>> ClipboardBytes(const BvnClip::format* wanted)
{
    const auto [format, block] = BvnClip::GetClipboardContent(std::span(&wanted, 1));
    if (!block)
        return std::nullopt;
    return StandIn::BytesOf(block);
}

// PutOnClipboard returns false from here until the destructor clears the flag.
ScopedClipboardRefusal::ScopedClipboardRefusal()
{
    const std::lock_guard lock(Clipboard().mutex);
    Clipboard().refusing = true;
}

ScopedClipboardRefusal::~ScopedClipboardRefusal()
{
    const std::lock_guard lock(Clipboard().mutex);
    Clipboard().refusing = false;
}

std::shared_ptr<BvnClip::DataObject> MakeDropData(const FormatBytes& data)
{
    return StandIn::MakeFixedData(data);
}

} // namespace HostControl
