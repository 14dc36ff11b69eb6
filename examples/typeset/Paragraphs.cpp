/*
 * Reads a UTF-8 file into UTF-16 paragraphs, one for each line, and refuses bad input rather than
 * replacing it. ReadParagraphs splits the bytes at line feeds and strips the byte order mark and
 * line-end carriage returns before DecodeUtf8 sees them, because the decoder takes a carriage
 * return for an error. Each sequence is checked in full before anything is appended. Errors are
 * thrown as std::runtime_error, and decoding errors name the line and byte.
 */
#include "Paragraphs.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace Typeset {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
constexpr char32_t kLargestCodePoint = 0x10FFFF;
constexpr char32_t kFirstSurrogate = 0xD800;
constexpr char32_t kLastSurrogate = 0xDFFF;
constexpr char32_t kFirstSupplementary = 0x10000;
/// A text ends at the one and a paragraph at the other, so neither may stand inside a line.
constexpr char32_t kNull = 0;
constexpr char32_t kCarriageReturn = 0x0D;

/// How many bytes a sequence that starts with this byte has, and the bits of the code point it holds; 0 for a byte
/// that cannot start one.
struct Lead
{
    int length;
    char32_t bits;
};

// 0x80 to 0xBF only continue a sequence, 0xC0 and 0xC1 could start only overlong forms, and 0xF5
// upwards would pass the largest code point. 0xE2 gives length 3 and bits 2.
Lead LeadOf(unsigned char byte)
{
    if (byte < 0x80)
        return {1, byte};
    if (byte >= 0xC2 && byte < 0xE0)
        return {2, byte & 0x1Fu};
    if (byte >= 0xE0 && byte < 0xF0)
        return {3, byte & 0x0Fu};
    if (byte >= 0xF0 && byte < 0xF5)
        return {4, byte & 0x07u};
    return {0, 0};
}

/// The smallest code point that needs a sequence of that length, so that longer forms are refused.
char32_t SmallestOf(int length)
{
    // Meant for lengths 2 to 4; the caller leaves out length 1, which would get the limit for 4.
    return length == 2 ? 0x80 : length == 3 ? 0x800 : kFirstSupplementary;
}

void AppendUtf16(std::u16string& text, char32_t codePoint)
{
    if (codePoint < kFirstSupplementary) {
        text += static_cast<char16_t>(codePoint);
        return;
    }
    codePoint -= kFirstSupplementary;
    // U+1F600 less 0x10000 is 0xF600: its upper bits, 0x3D, give 0xD83D, and its lower ten, 0x200,
    // give 0xDE00.
    text += static_cast<char16_t>(0xD800 + (codePoint >> 10));
    text += static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF));
}

// The index counts from 0 and the message from 1.
[[noreturn]] void NotUtf8(int line, size_t byte)
{
    std::ostringstream message;
    message << "line " << line << " is not UTF-8 at byte " << byte + 1;
    throw std::runtime_error(message.str());
}

[[noreturn]] void NotInAParagraph(int line, size_t byte, char32_t codePoint)
{
    std::ostringstream message;
    message << "line " << line << " holds a " << (codePoint == kNull ? "null character" : "carriage return")
            << " at byte " << byte + 1 << ", which a paragraph cannot hold";
    throw std::runtime_error(message.str());
}

} // namespace

std::u16string DecodeUtf8(std::string_view bytes, int line)
{
    std::u16string text;
    for (size_t i = 0; i < bytes.size();) {
        const Lead lead = LeadOf(static_cast<unsigned char>(bytes[i]));
        // Must come before the loop below, which reads the following bytes without checking for
        // the end.
        if (lead.length == 0 || i + lead.length > bytes.size())
            NotUtf8(line, i);
        char32_t codePoint = lead.bits;
        for (int k = 1; k < lead.length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80)
                NotUtf8(line, i);
            // E2 82 AC starts at 2, becomes 0x82 and ends as 0x20AC, the euro sign.
            codePoint = codePoint << 6 | (next & 0x3Fu);
        }
        const bool surrogate = codePoint >= kFirstSurrogate && codePoint <= kLastSurrogate;
        // E0 80 80 decodes to 0, below the 0x800 that three bytes need, and F4 90 80 80 to
        // 0x110000, past the end. Both pass the byte checks and are caught only here.
        if ((lead.length > 1 && codePoint < SmallestOf(lead.length)) || surrogate || codePoint > kLargestCodePoint)
            NotUtf8(line, i);
        if (codePoint == kNull || codePoint == kCarriageReturn)
            NotInAParagraph(line, i, codePoint);
        AppendUtf16(text, codePoint);
        i += lead.length;
    }
    return text;
}

std::vector<std::u16string> ReadParagraphs(const std::filesystem::path& file)
{
    // Binary, so that no platform changes the line ends before they are looked at.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + file.string());

    std::vector<std::u16string> paragraphs;
    std::string bytes;
    // An empty line gives an empty paragraph, but a final line feed adds none: "a\n\nb\n" makes
    // "a", "" and "b".
    for (int line = 1; std::getline(in, bytes); ++line) {
        if (line == 1 && bytes.starts_with(kByteOrderMark))
            bytes.erase(0, kByteOrderMark.size());
        // Drops just one, for CR LF line ends; any other carriage return in the line is refused by
        // DecodeUtf8.
        if (bytes.ends_with('\r'))
            bytes.pop_back();
        paragraphs.push_back(DecodeUtf8(bytes, line));
    }
    // The loop ends the same way at the end of the file and on a read error, and only this tells a
    // cut-off text from a whole one.
    if (in.bad())
        throw std::runtime_error("cannot read " + file.string());
    return paragraphs;
}

} // namespace Typeset
