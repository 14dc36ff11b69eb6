// The archive form of style handles and inner styles, and how a list takes in what was read that way.

#include <QmkTxt/StyleFactories.h>
#include <QmkTxt/StyleList.h>

#include <limits>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <QmkUtl/DocVersion.h>

#include "persist/ByteReader.h"
#include "stylelist/ArchiveStreams.h"
#include "stylelist/FormatLevels.h"
#include "stylelist/InnerStyle.h"
#include "stylelist/Properties.h"
#include "stylelist/PropertyBag.h"
#include "stylelist/PropertyFactory.h"
#include "stylelist/StyleStream.h"

namespace StyleArchive {

namespace {

// Wide texts are marked by these, then their length: one byte below the first escape, else the escape and two bytes
// below the second, else both escapes and four bytes.
constexpr uint8_t kTextMarker = 0xFF;
constexpr uint16_t kWideMarker = 0xFFFE;
constexpr uint8_t kByteLengthEscape = 0xFF;
constexpr uint16_t kWordLengthEscape = 0xFFFF;
constexpr size_t kLongestByteLength = 254;
// 65533 is 0xFFFD, which keeps a written two-byte length clear of both 0xFFFE and the escape
// 0xFFFF.
constexpr size_t kLongestWordLength = 65533;

/// Code units read at a time, so that a stored length allocates nothing before the text arrives.
constexpr size_t kUnitsAtATime = 32 * 1024;

// T has to be one, two or four bytes wide. A short read gives an empty result and leaves it to the
// caller to clear the stream's good state.
template <typename T>
std::optional<T> TakeNumber(AbstractFileStream& stream)
{
    uint8_t bytes[sizeof(T)] = {};
    if (stream.Read(bytes) != sizeof bytes)
        return std::nullopt;
    ByteReader in(bytes);
    if constexpr (sizeof(T) == 1)
        return static_cast<T>(in.U8());
    else if constexpr (sizeof(T) == 2)
        return static_cast<T>(in.U16());
    else
        return static_cast<T>(in.U32());
}

// Each escape leads to the next wider number: 300 is stored as FF and a two-byte 300, 70000 as FF,
// FFFF and a four-byte 70000. A failed read at any step comes back as empty.
std::optional<uint64_t> TakeLength(AbstractFileStream& stream)
{
    const std::optional<uint8_t> byteLength = TakeNumber<uint8_t>(stream);
    if (!byteLength || *byteLength != kByteLengthEscape)
        return byteLength;
    const std::optional<uint16_t> wordLength = TakeNumber<uint16_t>(stream);
    if (!wordLength || *wordLength != kWordLengthEscape)
        return wordLength;
    return TakeNumber<uint32_t>(stream);
}

/// Makes empty handles for an archive through a creation function.
class PaintFactory final : public ArchiveObjectFactory
{
public:
    explicit PaintFactory(ArchiveObjectCreator create) : m_create(create) {}
    ArchiveObject* CreateObject(std::u16string_view) override { return m_create(); }

private:
    ArchiveObjectCreator m_create;
};

template <typename Handle>
std::unique_ptr<Handle> ReadHandle(ArchiveCreator& archive, ArchiveObjectCreator create)
{
    PaintFactory factory(create);
    Read<Handle> handle = ReadObjectOf<Handle>(archive, factory, [](const Handle&) { return true; });
    // made is set when this read created the handle, which can then be given away. An object
    // without made belongs to an earlier reader, so a copy is returned; with neither, the result
    // is null.
    if (handle.made)
        return std::move(handle.made);
    return handle.object ? std::make_unique<Handle>(*handle.object) : nullptr;
}

} // namespace

int LevelOf(const AbstractFileStream& stream)
{
    return StyleIOLevelFromVersion(WDocVersionRegistry::LookUp(stream));
}

void Put(AbstractFileStream& stream, const ByteWriter& bytes)
{
    // Failure shows only in the stream's good state, here and in Take, so callers go on without
    // testing each step.
    if (stream.Write(bytes.Data()) != bytes.Size())
        stream.ClearGood();
}

std::vector<uint8_t> Take(AbstractFileStream& stream, size_t size)
{
    // The vector keeps its full size after a short read, so callers can parse it without a length
    // check.
    std::vector<uint8_t> bytes(size);
    if (stream.Read(bytes) != size)
        stream.ClearGood();
    return bytes;
}

// Lengths count UTF-16 units, not bytes. An empty text still writes both markers and a zero
// length.
void WriteArchivedString(AbstractFileStream& stream, std::u16string_view text)
{
    ByteWriter out;
    out.U8(kTextMarker);
    out.U16(kWideMarker);
    if (text.size() <= kLongestByteLength) {
        out.U8(static_cast<uint8_t>(text.size()));
    } else {
        out.U8(kByteLengthEscape);
        if (text.size() <= kLongestWordLength) {
            out.U16(static_cast<uint16_t>(text.size()));
        } else {
            out.U16(kWordLengthEscape);
            out.U32(static_cast<uint32_t>(text.size()));
        }
    }
    out.Utf16(text);
    Put(stream, out);
}

std::optional<std::u16string> ReadArchivedString(AbstractFileStream& stream)
{
    const auto fail = [&]() -> std::optional<std::u16string> {
        stream.ClearGood();
        return std::nullopt;
    };
    // Each step reads only if the one before matched, as an empty optional equals no value. A
    // wrong marker therefore ends in fail() without further bytes being taken.
    const std::optional<uint8_t> marker = TakeNumber<uint8_t>(stream);
    const std::optional<uint16_t> wide = marker == kTextMarker ? TakeNumber<uint16_t>(stream) : std::nullopt;
    const std::optional<uint64_t> length = wide == kWideMarker ? TakeLength(stream) : std::nullopt;
    // The limit is 2147483647 / 2 = 1073741823 units, which keeps the size in bytes within an int.
    if (!length || *length > std::numeric_limits<int>::max() / sizeof(char16_t))
        return fail();

    std::u16string text;
    while (text.size() < *length) {
        // 40000 units come as 32768 and then 7232. A length beyond the end of the stream fails at
        // the first short piece.
        const size_t units = std::min<size_t>(*length - text.size(), kUnitsAtATime);
        std::vector<uint8_t> bytes(units * sizeof(char16_t));
        if (stream.Read(bytes) != bytes.size())
            return fail();
        ByteReader in(bytes);
        text += in.Utf16(units);
    }
    return text;
}

std::unique_ptr<WFillHandle> ReadFill(ArchiveCreator& archive)
{
    return ReadHandle<WFillHandle>(archive, CreateEmptyFillHandle);
}

std::unique_ptr<WOutlineHandle> ReadOutline(ArchiveCreator& archive)
{
    return ReadHandle<WOutlineHandle>(archive, CreateEmptyOutlineHandle);
}

} // namespace StyleArchive

ArchiveObject* CreateEmptyFillHandle()
{
    return new WFillHandle();
}

ArchiveObject* CreateEmptyOutlineHandle()
{
    return new WOutlineHandle();
}

using StyleArchive::Put;
using StyleArchive::Take;

namespace {

/// Streams of documents before this one keep no direction in text styles.
constexpr WDocVersion kFirstWithDirection{9, 0, 0};

bool KeepsDirection(const AbstractFileStream& stream)
{
    return WDocVersionRegistry::LookUp(stream) >= kFirstWithDirection;
}

} // namespace

std::unique_ptr<WPROPERTY> WPROPERTY::CloneWithAncestors() const
{
    std::unique_ptr<WPROPERTY> copy = Clone();
    // The copy owns its ancestors through m_archivedParent and points at those, not at the
    // originals, so it does not depend on the style whose property was cloned. AdoptWithAncestors
    // later takes the chain apart.
    if (m_parent) {
        copy->m_archivedParent = m_parent->CloneWithAncestors();
        copy->SetParent(copy->m_archivedParent.get());
    }
    return copy;
}

// Handles

WStyle& WStyle::operator=(const WStyle& other)
{
    ArchiveObject::operator=(other);
    // Only the pointer is copied. An inner style fresh from an archive stays owned by the other
    // handle's m_archivedInner, so until a list adopts it this handle depends on that one.
    m_inner = other.m_inner;
    m_type = other.m_type;
    return *this;
}

void WStyle::DeleteInnerStyle::operator()(WInnerStyle* style) const
{
    delete style;
}

void WStyle::WriteTo(AbstractFileStream& stream) const
{
    ArchiveCreator(stream).WriteObject(m_inner);
    ByteWriter type;
    type.U32(static_cast<uint32_t>(m_type));
    Put(stream, type);
}

void WStyle::ReadFrom(AbstractFileStream& stream)
{
    ArchiveCreator archive(stream);
    WStyleFactory factory;
    StyleArchive::Read<WInnerStyle> inner =
        StyleArchive::ReadObjectOf<WInnerStyle>(archive, factory, [](const WInnerStyle&) { return true; });
    // m_inner points at the style in either case, but m_archivedInner owns it only when this read
    // made it. Of several handles that share a style, the one that read it first is the owner.
    m_inner = inner.object;
    m_archivedInner.reset(inner.made.release());
    // The class decides the type; a stream that says otherwise is not whole.
    const std::vector<uint8_t> type = Take(stream, sizeof(uint32_t));
    if (ByteReader(type).U32() != static_cast<uint32_t>(m_type))
        stream.ClearGood();
}

std::unique_ptr<WInnerStyle> WStyle::TakeArchivedInnerStyle()
{
    // m_inner goes on pointing at the style after ownership has left, and AdoptArchivedStyles
    // starts its walk there.
    return std::unique_ptr<WInnerStyle>(m_archivedInner.release());
}

// Inner styles

void WInnerStyle::WriteTo(AbstractFileStream& stream) const
{
    ByteWriter flags;
    flags.U32(m_named ? 1 : 0);
    flags.U32(m_default ? 1 : 0);
    Put(stream, flags);
    ArchiveCreator archive(stream);
    archive.WriteObject(m_parent);
    StyleArchive::WriteArchivedString(stream, m_name);
    // Nothing in the stream tells that direction was left out. ReadArchivedProperties makes the
    // same version test, and the two have to agree or the reader loses its place.
    const bool direction = KeepsDirection(stream);
    for (PropertyKind kind : KindsOf(m_type)) {
        if (kind != PropertyKind::Direction || direction)
            archive.WriteObject(GetOwnProperty(kind));
    }
}

void WInnerStyle::ReadFrom(AbstractFileStream& stream)
{
    // What a list holds is its own to change.
    if (m_owner) {
        stream.ClearGood();
        return;
    }
    // The named flag, then the default flag.
    const std::vector<uint8_t> flags = Take(stream, sizeof(uint32_t) + sizeof(uint32_t));
    ByteReader in(flags);
    m_named = in.U32() != 0;
    m_default = in.U32() != 0;

    ArchiveCreator archive(stream);
    WStyleFactory styles;
    StyleArchive::Read<WInnerStyle> parent =
        StyleArchive::ReadObjectOf<WInnerStyle>(archive, styles, [](const WInnerStyle&) { return true; });
    // The parent pointer is set either way; m_archivedParent stays empty when another style has
    // already read that parent.
    SetParent(parent.object);
    m_archivedParent = std::move(parent.made);
    if (std::optional<std::u16string> name = StyleArchive::ReadArchivedString(stream))
        m_name = std::move(*name);

    ReadArchivedProperties(stream, archive);
    m_selected = true;
}

void WInnerStyle::ReadArchivedProperties(AbstractFileStream& stream, ArchiveCreator& archive)
{
    const bool direction = KeepsDirection(stream);
    WPROPFactory properties;
    for (PropertyKind kind : KindsOf(m_type)) {
        std::unique_ptr<WPROPERTY> property;
        if (kind == PropertyKind::Direction && !direction) {
            // Older documents still get a direction property, made here with false, so that its
            // slot is filled.
            property = std::make_unique<WPROPDirection>(false);
        } else {
            StyleArchive::Read<WPROPERTY> read = StyleArchive::ReadObjectOf<WPROPERTY>(
                archive, properties, [kind](const WPROPERTY& candidate) { return candidate.GetKind() == kind; });
            // One that another style read stays that style's: this one keeps its own copy.
            property = read.made ? std::move(read.made) : read.object ? read.object->CloneWithAncestors() : nullptr;
        }
        // The raw pointer is taken before the move, which empties property. Until JoinList the
        // style owns what it points at through m_archivedProperties.
        SetProperty(kind, property.get());
        m_archivedProperties[IndexOf(kind)] = std::move(property);
    }
}

namespace {

void AdoptWithAncestors(WPropertyBag& bag, std::unique_ptr<WPROPERTY> property)
{
    // Parents enter the bag before the properties that refer to them.
    if (std::unique_ptr<WPROPERTY> parent = property->TakeArchivedParent())
        AdoptWithAncestors(bag, std::move(parent));
    bag.PoolOf(property->GetKind()).Adopt(std::move(property));
}

} // namespace

void WInnerStyle::JoinList(WStyleList& list)
{
    // Ownership of the properties passes from the style to the list's bag. The moved entries are
    // left null, so nothing is handed over twice.
    for (std::unique_ptr<WPROPERTY>& property : m_archivedProperties) {
        if (property)
            AdoptWithAncestors(list.GetPropertyBag(), std::move(property));
    }
    SetOwner(&list);
    AddPropertiesToLoadedList();
    SetSelected(false);
}

// Walks from the handle's inner style up to the root and returns the whole chain, the style itself
// first. held owns the visited style if reading made it there; a style that came in through
// another handle is only listed. For S with parent N, both made by this read, S joins the list
// first, then N, and the result is S, N. A handle without an inner style gives an empty chain.
std::vector<WInnerStyle*> WStyleList::AdoptArchivedStyles(WStyle& handle)
{
    std::vector<WInnerStyle*> chain;
    std::unique_ptr<WInnerStyle> held = handle.TakeArchivedInnerStyle();
    for (WInnerStyle* style = handle.GetInnerStyle(); style; style = style->GetParent()) {
        // The parent is taken out before the style goes to the list, and held carries it to the
        // next round.
        std::unique_ptr<WInnerStyle> parent = style->TakeArchivedParent();
        if (held.get() == style && !style->GetOwner())
            Adopt(std::move(held)).JoinList(*this);
        chain.push_back(style);
        held = std::move(parent);
    }
    return chain;
}

// The factory

namespace {

template <typename Handle>
ArchiveObject* MakeHandle()
{
    return new Handle();
}

ArchiveObject* MakeInnerStyle(StyleType type)
{
    // The style starts without an owner, because ReadFrom refuses one that has an owner.
    return new WInnerStyle(type, nullptr);
}

} // namespace

// Handle class names are tried first, then the inner style name of each type. An unknown name
// gives null; otherwise the caller receives a new object to own.
ArchiveObject* WStyleFactory::CreateObject(std::u16string_view className)
{
    if (className == u"WStyle")
        return MakeHandle<WStyle>();
    if (className == WGraphicStyle::kClassName)
        return MakeHandle<WGraphicStyle>();
    if (className == WArtisticTextStyle::kClassName)
        return MakeHandle<WArtisticTextStyle>();
    if (className == WParagraphTextStyle::kClassName)
        return MakeHandle<WParagraphTextStyle>();
    for (StyleType type : {StyleType::Plain, StyleType::Graphic, StyleType::ArtisticText, StyleType::ParagraphText}) {
        if (className == WInnerStyle::ClassNameOf(type))
            return MakeInnerStyle(type);
    }
    return nullptr;
}
