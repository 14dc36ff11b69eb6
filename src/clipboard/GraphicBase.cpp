/*
 * Shared groundwork for the graphics embedded in a text. A stored graphic is a two-byte type tag
 * followed by a body: loading picks the concrete class from the tag and lets it read the body, and
 * saving writes the tag before the class writes its own. The remaining code counts references,
 * derives one side from the other by the extents' proportions, and merges or cancels raster jobs
 * by the graphic that owns them.
 */
#include "clipboard/GraphicData.h"
#include "clipboard/RasterQueue.h"
#include "core/TextInfo.h"

#include <BvnMath/Rounding.h>
#include <QmkGfx/Paint.h>

namespace {

/// The side that goes with `side` in the proportions numerator : denominator, in single precision as documents have
/// always had it; 0 for empty extents. Extents from outside may be extreme, so the answer saturates.
int32_t Proportional(int64_t numerator, int64_t denominator, int32_t side)
{
    if (numerator == 0 || denominator == 0)
        return 0;
    // Extents 300 wide and 200 high with a height of 100 give 300 / 200 * 100 = 150; fractions are
    // cut, so 1 : 3 with 100 gives 33.
    const float proportional =
        static_cast<float>(numerator) / static_cast<float>(denominator) * static_cast<float>(side);
    return BvnMath::TruncateToInt32(proportional);
}

int64_t WidthOf(const RECT& extents)
{
    // Widened before subtracting, since the difference of two 32-bit edges can overflow 32 bits.
    return int64_t{extents.right} - extents.left;
}

int64_t HeightOf(const RECT& extents)
{
    // Top minus bottom, so extents whose y axis points up have a positive height.
    return int64_t{extents.top} - extents.bottom;
}

} // namespace

EG_Data_Interface* EG_Data_Base::Load(void* context, TEXTIO_Reader reader, int* count, TEXTINFO& info)
{
    if (!reader || !count || !info.initData.callback || !info.initData.document)
        return nullptr;
    uint16_t tag = 0;
    if (!reader(context, &tag, sizeof tag, TEXTIO_BlockType::Bytes))
        return nullptr;
    *count += sizeof tag;

    std::unique_ptr<EG_Data_Interface> graphic;
    switch (static_cast<EG_Data_Interface::TypeTag>(tag)) {
    case EG_Data_Interface::TypeTag::Metafile: graphic.reset(new EG_BUDI(info)); break;
    case EG_Data_Interface::TypeTag::Image:
        graphic.reset(new EG_UDIIMG(info, ColorSystem::ColorContext::GetApplicationDefaultColorContext()));
        break;
    // An unknown tag yields null, yet its two bytes are already read and counted.
    default: return nullptr;
    }
    // A body that fails throws instead of returning null, and the half-loaded graphic is deleted
    // on the way out.
    if (!graphic->LoadBody(context, reader, count))
        throw EG_Data_Exception();
    return graphic.release();
}

const PLM_OUTLINE& PlaceholderOutline()
{
    // A black hairline with the identity nib, made with the first graphic that needs it.
    static const PLM_OUTLINE outline = PLM_OUTLINE::MakeSolid(0, CLR_COLORSPEC::MakeRGB(0, 0, 0));
    return outline;
}

EG_Data_Base::EG_ThreadInfo::EG_ThreadInfo(EG_Data_Base* owner, int32_t priority, Task task)
    : m_owner(owner), m_priority(priority), m_task(task)
{
}

EG_Data_Base::EG_ThreadInfo::~EG_ThreadInfo() = default;

bool EG_Data_Base::EG_ThreadInfo::CanMerge(const EG_ThreadInfo& other) const
{
    // Priority plays no part here, because Merge reconciles it by keeping the higher: 2 and 5
    // become 5.
    return other.m_owner == m_owner && other.m_task == m_task;
}

void EG_Data_Base::EG_ThreadInfo::Merge(const EG_ThreadInfo& other)
{
    m_priority = std::max(m_priority, other.m_priority);
}

EG_Data_Base::EG_Data_Base(TEXTINFO& info)
    : m_hostCallback(info.initData.callback), m_hostObject(info.initData.document)
{
    PlaceholderOutline();
}

EG_Data_Base::~EG_Data_Base()
{
    // Jobs keep a pointer to their owner, so they are cancelled before it goes.
    CancelRasterJobs();
}

void EG_Data_Base::CancelRasterJobs()
{
    ::CancelRasterJobs(*this);
}

EG_Data_Interface* EG_Data_Base::LoadNoThrow(void* context, TEXTIO_Reader reader, int* count, TEXTINFO& info)
{
    try {
        return Load(context, reader, count, info);
    } catch (const EG_Data_Exception&) {
        // Other exception types still pass through to the caller.
        return nullptr;
    }
}

bool EG_Data_Base::Save(void* context, TEXTIO_Writer writer, int* count, int streamVersion)
{
    if (!writer || !count)
        return false;
    const auto tag = static_cast<uint16_t>(GetTypeTag());
    if (!writer(context, &tag, sizeof tag, TEXTIO_BlockType::Bytes))
        return false;
    *count += sizeof tag;
    return SaveBody(context, writer, count, streamVersion);
}

void EG_Data_Base::AddRef()
{
    ++m_references;
}

void EG_Data_Base::Release()
{
    // The last release deletes the object, so the caller must not touch it afterwards.
    if (--m_references == 0)
        delete this;
}

TXT_HostCallback EG_Data_Base::GetHostCallback() const
{
    return m_hostCallback;
}

void* EG_Data_Base::GetHostObject() const
{
    return const_cast<IBavinCmn_Doc*>(m_hostObject);
}

RECT EG_Data_Base::GetExtents() const
{
    return m_extents;
}

int32_t EG_Data_Base::GetWidthForHeight(int32_t height) const
{
    return Proportional(WidthOf(m_extents), HeightOf(m_extents), height);
}

int32_t EG_Data_Base::GetHeightForWidth(int32_t width) const
{
    return Proportional(HeightOf(m_extents), WidthOf(m_extents), width);
}

BvnUtils::Stream* EG_Data_Base::OpenStream()
{
    return nullptr;
}

void EG_Data_Base::CloseStream() {}

uint32_t EG_Data_Base::DuplicateTempFile() const
{
    return 0;
}
