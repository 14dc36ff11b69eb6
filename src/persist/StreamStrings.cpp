/*
 * Turns strings into counted blocks and back, in the form that the stream version asks for.
 * Writing builds the whole block in memory and hands it over in one piece. Reading first fetches
 * the stored bytes and then decodes them, two steps that callers can also take apart, to compare
 * bytes before decoding. Link texts branch off by version before they reach the common string
 * form.
 */
#include "persist/StreamStrings.h"

#include "persist/TextStream.h"

#include <BvnPlatform/String.h>

#include <array>
#include <limits>

namespace {

/// From this stream version on, strings travel as UTF-8 instead of UTF-16.
constexpr int kFirstUtf8StringVersion = 13;

/// No callback can move a longer block, and no running count can hold it.
constexpr uint64_t kMaxStringBytes = std::numeric_limits<int>::max();

/// Before this version anchor and hot-link texts are UTF-8 of their own; from it they are cut to one byte.
constexpr int kFirstByteLinkVersion = 6;
/// From this version anchor and hot-link texts are strings like any other.
constexpr int kFirstStringLinkVersion = 8;
/// The longest link text that the byte form keeps.
constexpr uint32_t kMaxByteLinkLength = 1;

/// The count, then the bytes; nothing for a count that the field cannot hold.
std::optional<std::vector<uint8_t>> Counted(std::span<const uint8_t> bytes, uint64_t count)
{
    // Without this check the cast would wrap: a count of 4294967296 would be stored as 0 in front
    // of all its bytes.
    if (count > std::numeric_limits<uint32_t>::max())
        return std::nullopt;
    ByteWriter block;
    block.U32(static_cast<uint32_t>(count));
    block.Bytes(bytes);
    return block.Take();
}

std::optional<std::vector<uint8_t>> Utf8Block(std::u16string_view text)
{
    const std::string utf8 = BvnPlatform::ToUtf8(text);
    const auto* bytes = reinterpret_cast<const uint8_t*>(utf8.data());
    // The count is in bytes, not characters: a lone U+00E9 takes two bytes in UTF-8, so its count
    // is 2.
    return Counted({bytes, utf8.size()}, utf8.size());
}

bool WriteUtf8(TextStreamWriter& out, std::u16string_view text)
{
    const std::optional<std::vector<uint8_t>> block = Utf8Block(text);
    return block && out.Raw(*block);
}

std::optional<std::vector<uint8_t>> ReadUtf8Bytes(TextStreamReader& in)
{
    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return std::nullopt;
    return in.Stored(*count, kMaxStringBytes);
}

std::u16string FromUtf8(std::span<const uint8_t> bytes)
{
    return BvnPlatform::FromUtf8({reinterpret_cast<const char*>(bytes.data()), bytes.size()});
}

std::optional<std::u16string> ReadUtf8(TextStreamReader& in)
{
    const std::optional<std::vector<uint8_t>> bytes = ReadUtf8Bytes(in);
    return bytes ? std::optional(FromUtf8(*bytes)) : std::nullopt;
}

std::optional<std::vector<uint8_t>> Utf16Block(std::u16string_view text)
{
    ByteWriter units;
    units.Utf16(text);
    // Here the count is in UTF-16 units, half the number of bytes: "ab" has the count 2 and four
    // bytes of text.
    return Counted(units.Data(), text.size());
}

std::optional<std::vector<uint8_t>> ReadUtf16Bytes(TextStreamReader& in)
{
    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return std::nullopt;
    // The product is made in 64 bits, so that the limit is held against the true size. In 32 bits
    // a count of 0x80000000 would double to 0.
    return in.Stored(uint64_t{*count} * sizeof(char16_t), kMaxStringBytes);
}

std::u16string FromUtf16(std::span<const uint8_t> bytes)
{
    return ByteReader(bytes).Utf16(bytes.size() / sizeof(char16_t));
}

/// The byte form keeps a text of one character as its low byte, and writes any longer one as empty.
bool WriteByteLink(TextStreamWriter& out, std::u16string_view text)
{
    const uint32_t count = text.size() <= kMaxByteLinkLength ? static_cast<uint32_t>(text.size()) : 0;
    ByteWriter block;
    block.U32(count);
    // The cast drops the high byte: U+0141 is stored as 0x41 and reads back as "A".
    if (count == kMaxByteLinkLength)
        block.U8(static_cast<uint8_t>(text.front()));
    return out.Raw(block);
}

std::optional<std::u16string> ReadByteLink(TextStreamReader& in)
{
    const std::optional<uint32_t> count = in.U32();
    if (!count)
        return std::nullopt;
    // The bytes of a longer text are still passed over, so that the next field is read from its
    // own start. The text comes back empty, which is not a failure.
    if (*count > kMaxByteLinkLength)
        return in.Skip(*count) ? std::optional(std::u16string()) : std::nullopt;

    // An empty text has no byte after its count; reading one would take it from the next field.
    if (*count == 0)
        return std::u16string();
    std::array<uint8_t, kMaxByteLinkLength> byte{};
    if (!in.Raw(std::span(byte)))
        return std::nullopt;
    return std::u16string(1, char16_t{byte[0]});
}

} // namespace

std::optional<std::vector<uint8_t>> StringBlock(int streamVersion, std::u16string_view text)
{
    return streamVersion >= kFirstUtf8StringVersion ? Utf8Block(text) : Utf16Block(text);
}

bool WriteStringBlock(TextStreamWriter& out, int streamVersion, std::u16string_view text)
{
    const std::optional<std::vector<uint8_t>> block = StringBlock(streamVersion, text);
    return block && out.Raw(*block);
}

std::optional<std::vector<uint8_t>> ReadStoredString(TextStreamReader& in, int streamVersion)
{
    return streamVersion >= kFirstUtf8StringVersion ? ReadUtf8Bytes(in) : ReadUtf16Bytes(in);
}

// The bytes do not tell their encoding, so the version must be the one that ReadStoredString was
// given.
std::u16string DecodeStoredString(std::span<const uint8_t> stored, int streamVersion)
{
    return streamVersion >= kFirstUtf8StringVersion ? FromUtf8(stored) : FromUtf16(stored);
}

bool ReadStringBlock(TextStreamReader& in, int streamVersion, BvnPlatform::BvnStringT& text)
{
    const std::optional<std::vector<uint8_t>> stored = ReadStoredString(in, streamVersion);
    if (!stored)
        return false;
    // Reached only after a successful read, so a failed one leaves the caller's text as it was.
    text = DecodeStoredString(*stored, streamVersion);
    return true;
}

bool WriteAnchorText(TextStreamWriter& out, std::u16string_view text, int streamVersion)
{
    // Tested from the newest form down, so a lower bound is enough for each. Version 13 gives
    // UTF-8, 9 gives UTF-16, 7 the byte form, and 5 UTF-8 again.
    if (streamVersion >= kFirstStringLinkVersion)
        return WriteStringBlock(out, streamVersion, text);
    if (streamVersion >= kFirstByteLinkVersion)
        return WriteByteLink(out, text);
    return WriteUtf8(out, text);
}

bool ReadAnchorText(TextStreamReader& in, std::u16string& text, int streamVersion)
{
    if (streamVersion >= kFirstStringLinkVersion)
        return ReadStringBlock(in, streamVersion, text);
    std::optional<std::u16string> read = streamVersion >= kFirstByteLinkVersion ? ReadByteLink(in) : ReadUtf8(in);
    if (!read)
        return false;
    text = std::move(*read);
    return true;
}

bool IsStylesetJson(std::u16string_view text)
{
    // The quotes and the colon are part of the match, so a value such as "frame" does not count,
    // nor does a member name with a space before its colon.
    constexpr std::u16string_view kSubstyleMembers[] = {u"\"character\":", u"\"paragraph\":", u"\"frame\":"};
    const size_t open = text.find(u'{');
    if (open == std::u16string_view::npos)
        return false;
    // The search is plain text search at any depth after the first brace; what stands before that
    // brace is ignored.
    const std::u16string_view rest = text.substr(open);
    for (const std::u16string_view member : kSubstyleMembers) {
        if (rest.find(member) != std::u16string_view::npos)
            return true;
    }
    return false;
}
