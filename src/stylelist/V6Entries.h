#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include <BvnFOM/Fill.h>
#include <BvnFOM/Outline.h>
#include <BvnUtils/PList.h>
#include <QmkTxt/StyleKinds.h>

class WPROPERTY;

// The form in which the oldest text streams keep a style's properties: a list of numbered entries, one for each
// property that the style holds itself. The handles of fills and outlines travel as objects after the list; where an
// entry would hold a pointer, the stream holds 1 for one that is there and 0 for none.

namespace V6 {

/// The entry of a kind, and its size; none for the direction, which these streams do not keep.
struct EntryOfKind
{
    PropertyKind kind;
    int32_t number;
    size_t size;
};
const EntryOfKind* EntryFor(PropertyKind kind);
const EntryOfKind* EntryNumbered(int32_t number);

inline constexpr int32_t kFillEntry = 205;
inline constexpr int32_t kOutlineEntry = 210;
inline constexpr int32_t kBulletEntry = 245;

/// The handles that travel after a style's list, and which the style's properties then take.
struct Objects
{
    std::unique_ptr<WFillHandle> fill;
    std::unique_ptr<WOutlineHandle> outline;
    std::unique_ptr<WFillHandle> bulletFill;
    std::unique_ptr<WOutlineHandle> bulletOutline;
};

/// Which of those follow a list: the fill and outline when the list has their entries, and the bullet's when the
/// bullet entry is in use and its first level has them.
struct ObjectsToFollow
{
    bool fill = false;
    bool outline = false;
    bool bulletFill = false;
    bool bulletOutline = false;
};
ObjectsToFollow ObjectsAfter(const PList& list);

/// The entry of a property, which must be completed first, for a style of the given kind.
std::vector<uint8_t> EncodeEntry(WPROPERTY& property);

/// What the style's flags ask of a property made from an entry.
struct Decoding
{
    /// A default style defines every value of its Latin font, spacing and indents, whatever the entry says.
    bool defaultStyle = false;
};
/// A property made from an entry, or null when the entry does not hold one of its size.
std::unique_ptr<WPROPERTY> DecodeEntry(PropertyKind kind, std::span<const uint8_t> entry, Objects& objects,
                                       Decoding decoding);

/// The list as one block, whose first four bytes are its size.
std::vector<uint8_t> EncodeList(const PList& list);
/// The entries of a block whose size, offsets and bounds all lie inside it, and whose known entries have their
/// sizes. Nothing for any other block.
std::optional<PList> DecodeList(std::span<const uint8_t> block);

/// The bytes of a list that its size field announces: at least the size field and the two table offsets.
inline constexpr size_t kListHeaderSize = 16;

} // namespace V6
