#include "core/FrameArray.h"

#include <algorithm>

#include <QmkTxt/DuplicationContext.h>

#include "core/TextImp.h"

using QmkTxt::FrameID;

FRAMEARRAY::FRAMEARRAY(TextImp& parent, const FRAMEARRAY& source, QmkTxt::IDuplicationContext& context)
    : m_parent(&parent), m_renderOverflowed(source.m_renderOverflowed)
{
    Copy(source, context);
}

FRAMEARRAY& FRAMEARRAY::operator=(const FRAMEARRAY& source)
{
    if (&source != this) {
        Clear();
        Append(source);
    }
    return *this;
}

void FRAMEARRAY::Copy(const FRAMEARRAY& source, QmkTxt::IDuplicationContext& context)
{
    if (&source == this)
        return;
    Clear();
    for (const auto& frame : source)
        InsertDuplicate(GetSize(), *frame, context);
}

void FRAMEARRAY::InsertCopies(int32_t index, const FRAMEARRAY& other)
{
    // The records are taken first, because the other array may be this one.
    std::vector<FRAMEDATA> records;
    records.reserve(other.m_frames.size());
    for (const auto& frame : other)
        records.emplace_back(*frame);
    for (FRAMEDATA& record : records)
        BasicInsert(index++, record);
}

void FRAMEARRAY::SwapContents(FRAMEARRAY& other)
{
    m_parent->ForgetUnplacedLine();
    other.m_parent->ForgetUnplacedLine();
    m_frames.swap(other.m_frames);
    std::swap(m_renderOverflowed, other.m_renderOverflowed);
    for (const FRAMEARRAY* array : {this, &other}) {
        for (const auto& frame : *array)
            frame->m_text = array->m_parent;
    }
}

void FRAMEARRAY::Clear()
{
    m_parent->ForgetUnplacedLine();
    m_frames.clear();
}

WFrame& FRAMEARRAY::BasicInsert(int32_t index, FRAMEDATA& data)
{
    return Insert(index, std::make_unique<WFrame>(*m_parent, data));
}

WFrame& FRAMEARRAY::InsertDuplicate(int32_t index, const WFrame& source, QmkTxt::IDuplicationContext& context)
{
    using enum FRAMEDATA::FittedPath;
    FRAMEDATA record;
    record.DeepCopy(source, context.GetPreserveFittedTextInfo() ? Take : KeepOwn, &context);
    WFrame& copy = BasicInsert(index, record);
    context.MapInstance(&source, &copy);
    return copy;
}

WFrame& FRAMEARRAY::Insert(int32_t index, std::unique_ptr<WFrame> frame)
{
    m_parent->ForgetUnplacedLine();
    frame->m_text = m_parent;
    return **m_frames.insert(m_frames.begin() + index, std::move(frame));
}

std::unique_ptr<WFrame> FRAMEARRAY::Remove(int32_t index)
{
    m_parent->ForgetUnplacedLine();
    std::unique_ptr<WFrame> frame = std::move(m_frames[index]);
    m_frames.erase(m_frames.begin() + index);
    return frame;
}

int32_t FRAMEARRAY::GetIndex(FrameID id) const
{
    const auto found = std::ranges::find(m_frames, id, &WFrame::GetID);
    return found == end() ? 0 : static_cast<int32_t>(found - begin());
}

bool FRAMEARRAY::IDExists(FrameID id) const
{
    return std::ranges::find(m_frames, id, &WFrame::GetID) != end();
}

FrameID FRAMEARRAY::GetID(int32_t index) const
{
    return 0 <= index && index < GetSize() ? Frame(index).GetID() : FrameID::Null;
}

WFrame* FRAMEARRAY::FrameFromID(FrameID id) const
{
    return m_frames.empty() ? nullptr : m_frames[GetIndex(id)].get();
}

int32_t FRAMEARRAY::IndexOf(const WFrame& frame) const
{
    const auto found = std::ranges::find(m_frames, &frame, &std::unique_ptr<WFrame>::get);
    return found == end() ? QmkTxt::kNoIndex : static_cast<int32_t>(found - begin());
}
