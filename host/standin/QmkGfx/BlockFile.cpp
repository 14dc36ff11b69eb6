/*
 * Writes recorded drawing calls as a block and plays such a block back to a port. A block is a
 * header, then calls that each carry a code, a length and their fields, then an end call with the
 * drawn extents. KeepCall appends calls to a recorder and FinishBlock wraps them up and writes
 * them out. On the way back, CallSequence steps through the calls, Decode reads the fields of one
 * into a record, and PlayOne hands that to the matching port function. The BUDI queries walk the
 * same sequence without decoding the fields of the drawing calls.
 */
#include "BlockWriter.h"
#include "PortObject.h"

#include <BvnUtl/Progress.h>
#include <QmkFnt/FontManager.h>
#include <QmkGfx/Budi.h>

#include <BvnMath/Rect.h>

#include <algorithm>

using StandIn::Block::Call;
using StandIn::Block::Reader;
using StandIn::Block::Writer;

namespace StandIn::Block {

// An empty name stands for a type number that is not positive or has no face. NumberOf takes that
// as a sign to leave the stored number alone.
FaceName FaceOf(int32_t typeNum)
{
    const std::optional<NVKFACE> face = typeNum > 0 ? NVKGetFace(typeNum) : std::nullopt;
    return face ? FaceName{face->name, face->charSet} : FaceName{};
}

// The name decides over the stored number when it can be found, as numbers may differ where the
// block is played. With no name, or no font for it, the stored number is returned unchanged.
int32_t NumberOf(int32_t stored, const FaceName& face, const FontLookup& lookup)
{
    if (face.name.empty())
        return stored;
    const std::optional<NVKFACE> found =
        lookup.byDocument ? NVKGetFaceFromFamilyEx(face.name, face.charSet, FONTTECH::Any, {}, lookup.document)
                          : NVKGetFaceFromFamily(face.name, face.charSet);
    return found ? found->typeNum : stored;
}

// RGB uses the first three parts and CMYK all four. Invalid, or a value outside the enumeration,
// gives a default colour.
CLR_COLORSPEC ColorOf(BvnClr::ColorModel model, const CLR_COLORSPEC::Components& parts)
{
    switch (model) {
    case BvnClr::ColorModel::Rgb: return CLR_COLORSPEC::MakeRGB(parts[0], parts[1], parts[2]);
    case BvnClr::ColorModel::Cmyk: return CLR_COLORSPEC::MakeCMYK(parts[0], parts[1], parts[2], parts[3]);
    case BvnClr::ColorModel::Invalid: break;
    }
    return {};
}

// Both lists are written even when there is nothing to draw, as the reader expects two fields in
// either case. A null pointer or a zero count writes them empty.
void Polygon(Writer& out, uint32_t count, const POINT* points, const QmkCrv::NodeType* types)
{
    const bool present = count > 0 && points && types;
    out(present ? std::vector(points, points + count) : std::vector<POINT>{},
        present ? std::vector(types, types + count) : std::vector<QmkCrv::NodeType>{});
}

// The results point into the two vectors, so these come from Keep and are not plain locals, which
// would be gone on return. After a failed read, or for an empty polygon, the count is 0 and both
// pointers are null.
void Polygon(Reader& in, uint32_t& count, const POINT*& points, const QmkCrv::NodeType*& types)
{
    auto keptPoints = in.Keep<std::vector<POINT>>();
    auto keptTypes = in.Keep<std::vector<QmkCrv::NodeType>>();
    in(*keptPoints, *keptTypes);
    // One count serves both lists, so lists of different lengths would let a caller run past the
    // shorter one.
    if (keptPoints->size() != keptTypes->size() || keptPoints->size() > UINT32_MAX)
        in.Fail();
    count = in.Ok() ? static_cast<uint32_t>(keptPoints->size()) : 0;
    points = count > 0 ? keptPoints->data() : nullptr;
    types = count > 0 ? keptTypes->data() : nullptr;
}

/// A stream is kept whole, from its start, and its position is left as it was.
void Put(Writer& out, const BvnUtils::Stream& stream)
{
    out(stream != nullptr);
    if (!stream)
        return;
    const uint64_t position = stream->GetPosition();
    std::vector<uint8_t> bytes(stream->GetSize());
    stream->Seek(0);
    // The read may give fewer bytes than the size promised. The count is therefore written after
    // the read, so that it matches what follows.
    bytes.resize(stream->Read(bytes));
    stream->Seek(position);
    out.PutCount(bytes.size());
    for (uint8_t byte : bytes)
        out.Put(byte);
}

// The stream is null from the start and set in the last step, so an absent stream and a failed
// read both leave null. Its bytes are first copied out of the block into a vector from Keep.
void Get(Reader& in, BvnUtils::Stream& stream)
{
    stream = nullptr;
    if (!in.Number<bool>())
        return;
    const uint64_t count = in.Count(1);
    auto kept = in.Keep<std::vector<uint8_t>>();
    const std::span<const uint8_t> bytes = in.Bytes(count);
    kept->assign(bytes.begin(), bytes.end());
    if (in.Ok())
        stream = BvnUtils::MemStream::Open(*kept);
}

} // namespace StandIn::Block

namespace StandIn {

// A call that does not fit is refused before anything is appended, so the recorder never holds
// half a call.
UDI_RC KeepCall(BlockRecorder& recorder, Call call, std::vector<uint8_t> fields, bool fits, const RECT* drawn)
{
    if (!fits)
        return UDI_RC::Refused;
    Writer head(recorder.calls, recorder.wide);
    head.Put(call);
    // The length lets a reader step over the call without knowing its fields.
    head.PutCount(fields.size());
    recorder.calls.insert(recorder.calls.end(), fields.begin(), fields.end());
    // A call that draws nothing, or whose box is not valid, leaves the extents as they are. The
    // first valid box becomes the extents and later ones widen them.
    if (drawn && BvnMath::IsValidRect(*drawn)) {
        if (!recorder.extents)
            recorder.extents = *drawn;
        else
            BvnMath::UnionRect(*recorder.extents, *drawn);
    }
    return UDI_RC::Ok;
}

RECT PageBox(const UDIPort& port, const RECT& rect)
{
    return DeviceBox(port.DeviceTransform(), rect);
}

// Does nothing for a recorder without an output. Otherwise the order is fixed: header, calls, end
// call. The players refuse a block that lacks the last.
void FinishBlock(BlockRecorder& recorder)
{
    if (!recorder.output)
        return;
    std::vector<uint8_t> block(Block::kTag.begin(), Block::kTag.end());
    block.push_back(recorder.wide ? Block::kForm64 : Block::kForm32);
    // Fills the rest of the header with zeros, which CallSequence insists on for bytes 5 to 7.
    block.resize(Block::kHeaderSize, 0);
    block.insert(block.end(), recorder.calls.begin(), recorder.calls.end());
    // The end call goes through a recorder of its own, so the recorded calls stay untouched. It
    // must have the same width, because one form byte covers the whole block.
    BlockRecorder ending{recorder.wide};
    Keep(ending, Call::End, Block::Ending{recorder.extents});
    block.insert(block.end(), ending.calls.begin(), ending.calls.end());
    recorder.output->Write(block);
}

} // namespace StandIn

// ---- Playing

namespace {

using namespace StandIn::Block;

/// The calls of a block, read one after the other.
class CallSequence
{
public:
    /// Reads the header; not Ok for bytes that are not a block.
    explicit CallSequence(std::span<const uint8_t> bytes) : m_rest(bytes)
    {
        // The size is tested first, since the tests after it index into the header.
        m_ok = bytes.size() >= kHeaderSize && std::equal(kTag.begin(), kTag.end(), bytes.begin()) &&
               (bytes[4] == kForm64 || bytes[4] == kForm32) && bytes[5] == 0 && bytes[6] == 0 && bytes[7] == 0;
        m_wide = m_ok && bytes[4] == kForm64;
        m_total = bytes.size();
        if (m_ok)
            m_rest = bytes.subspan(kHeaderSize);
    }

    bool Ok() const { return m_ok; }
    bool Wide() const { return m_wide; }
    bool Ended() const { return m_ended; }
    // Includes the header. For a rejected header it is 0, as nothing has been taken off.
    uint64_t Consumed() const { return m_total - m_rest.size(); }
    uint64_t Total() const { return m_total; }

    /// The next call and its fields; false at the end or at damage, which Ended and Ok tell apart.
    bool Next(Call& call, std::span<const uint8_t>& fields)
    {
        if (!m_ok || m_ended)
            return false;
        // Errors are checked once, after code, length and bytes have been asked for. The rest
        // moves on only after that check, so a damaged call is not counted as consumed. `fields`
        // is a view into the block, whose bytes must outlive it.
        Reader head(m_rest, m_wide);
        head(call);
        const uint64_t length = head.Count(1);
        fields = head.Bytes(length);
        if (!head.Ok()) {
            m_ok = false;
            return false;
        }
        m_rest = head.Rest();
        // The end call is not handed out. Its fields are kept for Extents, and whatever follows it
        // in the bytes is ignored.
        if (call == Call::End) {
            m_ended = true;
            m_endFields = fields;
            return false;
        }
        return true;
    }

    /// The end call's box, once the sequence has ended.
    std::optional<RECT> Extents() const
    {
        Reader in(m_endFields, m_wide);
        Ending ending;
        in(ending);
        // The fields must read as exactly one ending. Both a failed read and a block that recorded
        // no box give an empty result.
        return in.Ok() && in.AtEnd() ? ending.extents : std::nullopt;
    }

private:
    std::span<const uint8_t> m_rest;
    std::span<const uint8_t> m_endFields;
    uint64_t m_total = 0;
    bool m_ok = false;
    bool m_wide = false;
    bool m_ended = false;
};

/// The whole of a block stream from its position, which is then restored.
std::vector<uint8_t> BytesFrom(AbstractFileStream& stream)
{
    const uint64_t position = stream.GetPosition();
    const uint64_t size = stream.GetSize();
    // A position at or past the end gives no bytes: with a size of 100, position 30 yields 70
    // bytes and position 120 none. The resize after it drops what a short read did not fill.
    std::vector<uint8_t> bytes(size > position ? size - position : 0);
    bytes.resize(stream.Read(bytes));
    stream.Seek(position);
    return bytes;
}

UDI_RC Play(UDIPort* port, const ClipRegion& c)
{
    // The port takes a single count for parallel arrays, so they must be equally long, and the
    // count must fit a signed 32-bit number before the cast. The overloads below keep the same
    // rule.
    if (c.points.size() != c.types.size() || c.points.size() > INT32_MAX)
        return UDI_RC::Refused;
    // Borrows the record's arrays, so it is good for this call alone.
    UDIRGN region;
    region.count = static_cast<int32_t>(c.points.size());
    region.points = c.points.data();
    region.types = c.types.data();
    return UDIAddClippingRegion(port, region, c.mode, c.pageUnits);
}

UDI_RC Play(UDIPort* port, const Glyphs& g)
{
    if (g.glyphs.size() != g.positions.size() || g.glyphs.size() > INT32_MAX)
        return UDI_RC::Refused;
    return UDIDrawChars(port, static_cast<int32_t>(g.glyphs.size()), g.glyphs.data(), g.positions.data(), nullptr);
}

UDI_RC Play(UDIPort* port, const SimpleGlyphRun& r)
{
    if (r.glyphs.size() != r.positions.size() || r.glyphs.size() > INT32_MAX)
        return UDI_RC::Refused;
    return UDISimpleGlyphs(port, r.attributes, r.typeNum, r.style, r.size, r.angle, r.transform, r.positions.data(),
                           r.glyphs.data(), static_cast<int32_t>(r.glyphs.size()), r.bounds);
}

UDI_RC Play(UDIPort* port, const Curve& c)
{
    if (c.points.size() != c.types.size() || c.points.size() > INT32_MAX)
        return UDI_RC::Refused;
    return UDIPolyCurve(port, c.attributes, static_cast<int32_t>(c.points.size()), c.points.data(), c.types.data(),
                        c.bounds, c.drawnBounds);
}

UDI_RC Play(UDIPort* port, const Characters& c)
{
    const size_t count = c.chars.size();
    // Shifts are optional, but when present there must be one for each character. Without them the
    // port gets null.
    if (c.styles.size() != count || (c.shifts && c.shifts->size() != count) || count > INT32_MAX)
        return UDI_RC::Refused;
    return UDITXTCharactersEx(port, static_cast<int32_t>(count), c.chars.data(), c.styles.data(),
                              c.shifts ? c.shifts->data() : nullptr);
}

/// Reads the record of the call whole, then plays it; Refused for fields that do not read as that record.
template <class Record, class Player>
UDI_RC Decode(std::span<const uint8_t> fields, bool wide, const FontLookup& fonts, Player play)
{
    Reader in(fields, wide, fonts);
    Record record{};
    in(record);
    // Bytes left over are refused like missing ones, so a record of another layout does not slip
    // through as a shorter one.
    if (!in.Ok() || !in.AtEnd())
        return UDI_RC::Refused;
    // Runs while the reader is still in scope, because a record may hold pointers into what was
    // kept while reading, as those of Polygon are.
    return play(record);
}

// Each case names the record that its call was written with, and the two must stay in step. The
// answer of the port function is passed on as it is.
UDI_RC PlayOne(Call call, std::span<const uint8_t> fields, bool wide, const FontLookup& fonts, UDIPort* port)
{
    // For calls without fields. They still go through Decode, so stray field bytes are refused.
    const auto plain = [&](auto play) {
        return Decode<NoFields>(fields, wide, fonts, [&](const NoFields&) { return play(); });
    };
    switch (call) {
    case Call::AddClippingRegion:
        return Decode<ClipRegion>(fields, wide, fonts, [&](const ClipRegion& c) { return Play(port, c); });
    case Call::RemoveClippingRegion: return plain([&] { return UDIRemoveLastClippingRegion(port); });
    case Call::AddGlobalTransfo:
        return Decode<MATRIX>(fields, wide, fonts, [&](const MATRIX& m) { return UDIAddGlobalTransfo(port, m); });
    case Call::RemoveGlobalTransfo: return plain([&] { return UDIRemoveLastGlobalTransfo(port); });
    case Call::PushMappingMode:
        return Decode<Mapping>(fields, wide, fonts,
                               [&](const Mapping& m) { return UDIPushMappingMode(port, m.from, m.to); });
    case Call::PopMappingMode: return plain([&] { return UDIPopMappingMode(port); });
    case Call::BeginTextObject:
        return Decode<UDITEXTINFO>(fields, wide, fonts,
                                   [&](const UDITEXTINFO& t) { return UDIBeginTextObject(port, t); });
    case Call::EndTextObject: return plain([&] { return UDIEndTextObject(port); });
    case Call::BeginTextGroup:
        return Decode<TextGroup>(fields, wide, fonts, [&](const TextGroup& g) {
            return UDIBeginTextGroup(port, g.attributes, g.transform, g.extent);
        });
    case Call::EndTextGroup: return plain([&] { return UDIEndTextGroup(port); });
    case Call::TextFrame:
        return Decode<PLMTXTFrameRecord>(fields, wide, fonts, [&](const PLMTXTFrameRecord& f) {
            return UDIObjectConductor(port, UDIMSG_TYPE::TextFrame, &f);
        });
    case Call::FontStyle:
        return Decode<UDIFontStyleMessage>(fields, wide, fonts, [&](const UDIFontStyleMessage& m) {
            return UDIObjectConductor(port, UDIMSG_TYPE::FontStyle, &m);
        });
    case Call::DrawChars: return Decode<Glyphs>(fields, wide, fonts, [&](const Glyphs& g) { return Play(port, g); });
    case Call::SimpleGlyphs:
        return Decode<SimpleGlyphRun>(fields, wide, fonts, [&](const SimpleGlyphRun& r) { return Play(port, r); });
    case Call::PolyCurve: return Decode<Curve>(fields, wide, fonts, [&](const Curve& c) { return Play(port, c); });
    case Call::DrawImageFromUDIIMG:
        return Decode<PlacedImage>(fields, wide, fonts, [&](const PlacedImage& p) {
            // The port function takes a pointer to a changeable image while the record is
            // constant, so it gets a copy.
            UDIIMG image = p.image;
            return UDIUTLDrawImageFromUDIIMG(port, &image, p.placed ? &*p.placed : nullptr, &p.drawing);
        });
    case Call::DrawImage:
        return Decode<MappedImage>(fields, wide, fonts, [&](const MappedImage& m) {
            UDIIMG image = m.image;
            return UDIDrawImage(port, m.attributes, m.mode, &image, m.destination, m.matrix);
        });
    case Call::BeginTextStream:
        return Decode<StreamBounds>(fields, wide, fonts, [&](const StreamBounds& s) {
            return UDITXTBeginTextStream(port, s.artistic, nullptr);
        });
    case Call::EndTextStream: return plain([&] { return UDITXTEndTextStream(port, nullptr); });
    case Call::BeginParagraph:
        return Decode<PLM_TXT_Attributes>(fields, wide, fonts,
                                          [&](const PLM_TXT_Attributes& a) { return UDITXTBeginParagraph(port, &a); });
    case Call::CharInfo:
        return Decode<PLM_TXT_CharInfo>(fields, wide, fonts,
                                        [&](const PLM_TXT_CharInfo& c) { return UDITXTCharInfo(port, &c); });
    case Call::Characters:
        return Decode<Characters>(fields, wide, fonts, [&](const Characters& c) { return Play(port, c); });
    case Call::EndParagraph: return plain([&] { return UDITXTEndParagraph(port); });
    case Call::SimpleText:
        return Decode<SimpleTextRun>(fields, wide, fonts, [&](const SimpleTextRun& r) {
            // The limit is on the size in bytes, not on the number of characters, so it is tighter
            // than in the other runs. If a character took 4 bytes, 536870911 of them would be the
            // most.
            if (r.chars.size() > INT32_MAX / sizeof(CGlbChar))
                return UDI_RC::Refused;
            return UDITXTSimpleText(port, r.attributes, r.typeNum, r.style, r.size, r.angle, r.chars.data(),
                                    static_cast<int32_t>(r.chars.size()));
        });
    // CallSequence stops at the end call, so it does not come here in normal play. Codes outside
    // the enumeration also end in the refusal below.
    case Call::End: break;
    }
    return UDI_RC::Refused;
}

} // namespace

// Holds the answers that BUDI_StartPlayer worked out and no reference to the block, which may go
// away before the player does.
struct BUDIPLAYER
{
    bool holdsText = false;
    bool holdsOther = false;
};

bool UDIDocumentMapsFonts(const IBavinCmn_Doc* document)
{
    return document != nullptr;
}

// Calls reach the port as they are read, so those before a refusal, a cancellation or damage have
// already been played. The first answer other than Ok ends the playing and is returned. The
// block's position is left as it was.
UDI_RC UDIPlayBUDIFile(const BvnUtils::Stream& block, UDIPort* port, const UDI_FONTMAPPING* mapping,
                       BvnUtl::ITaskProgress* progress)
{
    if (!block || !port)
        return UDI_RC::Refused;
    const std::vector<uint8_t> bytes = BytesFrom(*block);
    CallSequence sequence(bytes);
    // Without a mapping the look-up keeps its default settings.
    FontLookup fonts;
    if (mapping) {
        fonts.byDocument = mapping->mode == UDI_FONTMAPPING::kByDocument;
        fonts.document = mapping->hostObject;
    }
    Call call{};
    std::span<const uint8_t> fields;
    while (sequence.Next(call, fields)) {
        // Asked before each call, so a cancelled task plays no further ones.
        if (progress && progress->IsCancelled())
            return UDI_RC::Refused;
        const UDI_RC answer = PlayOne(call, fields, sequence.Wide(), fonts, port);
        if (answer != UDI_RC::Ok)
            return answer;
        if (progress)
            progress->SetProgress(sequence.Consumed(), sequence.Total());
    }
    // The loop also stops at damage or at bytes that run out, and only a block with its end call
    // counts as played.
    return sequence.Ended() ? UDI_RC::Ok : UDI_RC::Refused;
}

// Walks the whole block by its call lengths without decoding any fields, so a player is no promise
// that each call will play. Null for a missing, damaged or unfinished block. The caller owns the
// player and gives it back to BUDI_TermPlayer.
BUDIPLAYER* BUDI_StartPlayer(const BvnUtils::Stream& block)
{
    if (!block)
        return nullptr;
    const std::vector<uint8_t> bytes = BytesFrom(*block);
    CallSequence sequence(bytes);
    auto player = std::make_unique<BUDIPLAYER>();
    Call call{};
    std::span<const uint8_t> fields;
    while (sequence.Next(call, fields)) {
        // The two flags are independent: a block can set both, and one that has nothing but its
        // end call sets neither.
        player->holdsText = player->holdsText || call == Call::BeginTextStream || call == Call::SimpleText;
        player->holdsOther = player->holdsOther || !IsTextStreamCall(call);
    }
    return sequence.Ended() ? player.release() : nullptr;
}

// Null is allowed, as deleting it does nothing.
void BUDI_TermPlayer(BUDIPLAYER* player)
{
    delete player;
}

// False for a null player, so the result of BUDI_StartPlayer can be passed in unchecked.
bool BUDI_HoldsText(const BUDIPLAYER* player)
{
    return player && player->holdsText;
}

bool BUDI_HoldsOther(const BUDIPLAYER* player)
{
    return player && player->holdsOther;
}

// `extents` is written only on success. A block that recorded no box gives false, just like a
// damaged one.
bool BUDI_GetExtents(const BvnUtils::Stream& block, RECT& extents)
{
    if (!block)
        return false;
    const std::vector<uint8_t> bytes = BytesFrom(*block);
    CallSequence sequence(bytes);
    Call call{};
    std::span<const uint8_t> fields;
    // The box is in the end call, so the sequence has to be run to its end; the calls on the way
    // are of no interest.
    while (sequence.Next(call, fields)) {
    }
    const std::optional<RECT> box = sequence.Ended() ? sequence.Extents() : std::nullopt;
    if (!box || !BvnMath::IsValidRect(*box))
        return false;
    extents = *box;
    return true;
}

// Reads just the header and puts the position back, so the cost does not grow with the block. It
// does not tell whether the calls behind the header are whole. Too few bytes, or a header that is
// not a block's, give false, as does the 32-bit form.
bool BUDI_IsBUDI64(const BvnUtils::Stream& block)
{
    if (!block)
        return false;
    std::array<uint8_t, StandIn::Block::kHeaderSize> header{};
    const uint64_t position = block->GetPosition();
    const size_t read = block->Read(header);
    block->Seek(position);
    return read == header.size() && CallSequence(header).Ok() && CallSequence(header).Wide();
}
