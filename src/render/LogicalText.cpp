#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkGfx/TextStream.h>
#include <QmkTxt/TextStreamRecords.h>

#include "core/FrameArray.h"
#include "core/Paragraph.h"
#include "core/StreamInfo.h"
#include "core/TextImp.h"
#include "format/LineArray.h"

#include <array>
#include <cstdio>
#include <string>

// The logical text stream of a frame, or of the text as a whole for the clipboard.

namespace {

/// How the stream tells artistic text from paragraph text.
constexpr int kArtistic = -1;
constexpr int kParagraphText = 0;

bool Accepted(UDI_RC rc)
{
    return rc == UDI_RC::Ok || rc == UDI_RC::Tolerated;
}

/// "0x" and sixteen upper-case hex digits; the invalid identity is written as zero.
std::u16string IdentityText(QmkTxt::FrameID id)
{
    uint64_t value = static_cast<uint64_t>(id);
    if (value == UINT64_MAX)
        value = 0;
    constexpr size_t kLength = std::char_traits<char>::length("0x0123456789ABCDEF");
    std::array<char, kLength + 1> text{};
    std::snprintf(text.data(), text.size(), "0x%016llX", static_cast<unsigned long long>(value));
    return std::u16string(text.begin(), text.begin() + kLength);
}

/// What the frame message points to, kept alive until the stream ends.
struct FrameMessage
{
    PLMTXTFrameRecord record;
    std::u16string identity;
    std::u16string next;
    std::u16string previous;
};

/// The parts that both forms send.
void FillCommonFields(PLMTXTFrameRecord& record, const WFrame& frame)
{
    record.columns = frame.RecalculateColumns();
    record.transform = &frame.GetTransfo();
    record.verticalJustify = static_cast<int32_t>(frame.GetVJustify());
    record.autoHeight = frame.IsAutoFrameHeight();
    record.margin = frame.GetFrameMargin();
    record.fill = frame.GetFrameFill() ? frame.GetFrameFill()->GetPLMFill() : nullptr;
    record.outline = frame.GetFrameOutline() ? frame.GetFrameOutline()->GetPLMOutline() : nullptr;
}

void FillFrameForm(FrameMessage& message, const TextImp& text, int32_t index)
{
    const WFrame& frame = text.Frame(index);
    PLMTXTFrameRecord& record = message.record;
    FillCommonFields(record, frame);
    if (frame.IsRectangular()) {
        record.height = frame.GetRectangleHeight();
        record.skew = frame.GetRectangleSkew();
    } else {
        const QmkCrv::Polycurve& polygon = frame.GetPolygon().GetCurve();
        record.pointCount = static_cast<uint32_t>(polygon.GetCount());
        record.points = polygon.GetPoints().data();
        record.nodeTypes = polygon.GetNodeTypes().data();
    }
    message.identity = IdentityText(text.GetFrameID(index));
    if (index < text.NumFrames() - 1)
        message.next = IdentityText(text.GetFrameID(index + 1));
    if (index > 0)
        message.previous = IdentityText(text.GetFrameID(index - 1));
    record.identity = message.identity.c_str();
    record.nextIdentity = message.next.c_str();
    record.previousIdentity = message.previous.c_str();
}

/// Paragraphs from `start` to `end`, both inclusive; a paragraph in between goes whole. Stops at the first that fails.
bool WriteParagraphs(TextImp& text, UDIPort* port, QmkTxt::CharIndex start, QmkTxt::CharIndex end, bool withShifts)
{
    for (int32_t p = start.paragraph; p <= end.paragraph; ++p) {
        PARAGRAPH& paragraph = text._Paragraph(p);
        const int32_t first = p == start.paragraph ? start.character : 0;
        const int32_t last = p == end.paragraph ? end.character : paragraph.NumCharacters() - 1;
        if (!paragraph.RenderLogicalContent(port, first, last, withShifts))
            return false;
    }
    return true;
}

} // namespace

int TextImp::RenderFrameLogicalContent(UDIPort* port, int32_t frameIndex)
{
    UDITXTBeginTextStream(port, IsArtisticText() ? kArtistic : kParagraphText, nullptr);
    // The receiver may read the frame message again until the stream has ended.
    FrameMessage message;
    bool ok = false;
    if (frameIndex >= 0 && frameIndex < NumFrames()) {
        FillFrameForm(message, *this, frameIndex);
        ok = Accepted(UDIObjectConductor(port, UDIMSG_TYPE::TextFrame, &message.record));
        const std::optional<QmkTxt::FrameContent> content =
            ok ? _Lines().GetCharRangeOfFrame(frameIndex, QmkTxt::LineScope::All) : std::nullopt;
        if (content && content->characters.start.paragraph >= 0)
            ok = WriteParagraphs(*this, port, content->characters.start, content->characters.end, true);
    }
    const UDI_RC end = UDITXTEndTextStream(port, nullptr);
    return ok && Accepted(end) ? 1 : 0;
}

int TextImp::RenderAsEditableText(UDIPort* port, bool selectionOnly)
{
    UDITXTBeginTextStream(port, IsArtisticText() ? kArtistic : kParagraphText, nullptr);
    // A text may have no paragraph and no frame: it then goes as an empty text.
    const int32_t paragraphs = NumParagraphs();
    QmkTxt::CharIndex start{0, 0};
    QmkTxt::CharIndex end{paragraphs - 1, paragraphs > 0 ? _Paragraph(paragraphs - 1).NumCharacters() : 0};
    if (selectionOnly) {
        start = GetStreamInfo().selection.GetSelectionStart();
        end = GetStreamInfo().selection.GetSelectionEnd();
    }
    FrameMessage message;
    if (NumFrames() > 0) {
        FillCommonFields(message.record, Frame(0));
        // The rectangle's fields go whatever the frame's shape; no polygon and no identities.
        message.record.height = Frame(0).GetRectangleHeight();
        message.record.skew = Frame(0).GetRectangleSkew();
        UDIObjectConductor(port, UDIMSG_TYPE::TextFrame, &message.record);
    }
    // The end is exclusive: the range is empty when the two points meet.
    const bool empty = paragraphs == 0 || start.paragraph < 0 || end.paragraph >= paragraphs ||
                       (start.paragraph == end.paragraph && start.character >= end.character) ||
                       start.paragraph > end.paragraph;
    if (!empty) {
        // An end at the start of a paragraph still sends that paragraph, without characters.
        if (!WriteParagraphs(*this, port, start, {end.paragraph, end.character - 1}, false))
            return 0;
    }
    UDITXTEndTextStream(port, nullptr);
    SetTextAttributesStale(true);
    return 1;
}
