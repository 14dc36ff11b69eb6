#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>

#include <BvnMath/Rounding.h>

namespace QmkTxt {

/// An index that names nothing.
inline constexpr int32_t kNoIndex = -1;

/// A run of indexes that includes both its ends. Either end being -1 makes it invalid.
template <typename T>
struct SimpleRangeT
{
    T first = kNoIndex;
    T last = kNoIndex;

    constexpr SimpleRangeT() = default;
    constexpr explicit SimpleRangeT(T only) : first(only), last(only) {}
    constexpr SimpleRangeT(T from, T to) : first(from), last(to) {}

    constexpr void Set(T only) { Set(only, only); }
    constexpr void Set(T from, T to)
    {
        first = from;
        last = to;
    }
    constexpr void Invalidate() { Set(kNoIndex); }

    constexpr bool IsInvalid() const { return first == kNoIndex || last == kNoIndex; }
    constexpr bool IsEmpty() const { return first > last || IsInvalid(); }
    constexpr T GetSize() const { return IsEmpty() ? 0 : last - first + 1; }
    constexpr bool InRange(T index) const { return !IsEmpty() && first <= index && index <= last; }

    /// Writes what the two have in common and tells whether there is any. The ends of each may come in either order,
    /// and -1 is a number like any other here.
    static constexpr bool Intersect(SimpleRangeT& out, const SimpleRangeT& a, const SimpleRangeT& b)
    {
        out.Set(std::max(std::min(a.first, a.last), std::min(b.first, b.last)),
                std::min(std::max(a.first, a.last), std::max(b.first, b.last)));
        return out.first <= out.last;
    }

    friend constexpr bool operator==(const SimpleRangeT&, const SimpleRangeT&) = default;

protected:
    /// Grows to cover the other range too. An empty range covers nothing.
    constexpr void Combine(const SimpleRangeT& other)
    {
        if (other.IsEmpty())
            return;
        if (IsEmpty())
            *this = other;
        else
            Set(std::min(first, other.first), std::max(last, other.last));
    }
};

/// Characters of one paragraph.
template <typename T>
struct SimpleCharRangeT : SimpleRangeT<T>
{
    using SimpleRangeT<T>::SimpleRangeT;
};

struct SimpleCharFloatRange;

/// Whole characters of one paragraph.
struct SimpleCharRange : SimpleCharRangeT<int32_t>
{
    using SimpleCharRangeT::SimpleCharRangeT;

    /// An end that falls inside a character becomes -1, so the range comes out invalid.
    explicit SimpleCharRange(const SimpleCharFloatRange& range);
};

/// Character offsets in one paragraph, which may fall inside a character or between two.
struct SimpleCharFloatRange : SimpleCharRangeT<double>
{
    using SimpleCharRangeT::SimpleCharRangeT;

    constexpr SimpleCharFloatRange(const SimpleCharRange& range) : SimpleCharRangeT(range.first, range.last) {}
};

inline SimpleCharRange::SimpleCharRange(const SimpleCharFloatRange& range)
{
    const auto whole = [](double end) { return end == std::trunc(end) ? BvnMath::TruncateToInt32(end) : kNoIndex; };
    Set(whole(range.first), whole(range.last));
}

struct LineRange : SimpleRangeT<int32_t>
{
    using SimpleRangeT::SimpleRangeT;

    constexpr void Combine(const LineRange& other) { SimpleRangeT::Combine(other); }
};

struct FrameRange : SimpleRangeT<int32_t>
{
    using SimpleRangeT::SimpleRangeT;

    constexpr void Combine(const FrameRange& other) { SimpleRangeT::Combine(other); }
};

/// A character of a text, or the caret position before it. Ordered by paragraph, then by character.
struct CharIndex
{
    int32_t paragraph = kNoIndex;
    int32_t character = kNoIndex;

    constexpr CharIndex() = default;
    constexpr CharIndex(int32_t paragraphIndex, int32_t charIndex) : paragraph(paragraphIndex), character(charIndex) {}

    constexpr void Set(int32_t paragraphIndex, int32_t charIndex) { *this = {paragraphIndex, charIndex}; }
    constexpr void Invalidate() { *this = {}; }

    /// True only when both fields are -1.
    constexpr bool IsInvalid() const { return *this == CharIndex(); }

    friend constexpr auto operator<=>(const CharIndex&, const CharIndex&) = default;
};

/// The characters from start to end, both included. The ends are kept as given, never put in order.
struct CharRange
{
    CharIndex start;
    CharIndex end;

    constexpr CharRange() = default;
    constexpr CharRange(CharIndex from, CharIndex to) : start(from), end(to) {}
    constexpr CharRange(int32_t startParagraph, int32_t startChar, int32_t endParagraph, int32_t endChar)
        : start(startParagraph, startChar), end(endParagraph, endChar)
    {}
    constexpr CharRange(int32_t paragraph, const SimpleCharRange& characters)
        : start(paragraph, characters.first), end(paragraph, characters.last)
    {}

    constexpr void Set(CharIndex from, CharIndex to) { *this = {from, to}; }
    constexpr void Set(int32_t startParagraph, int32_t startChar, int32_t endParagraph, int32_t endChar)
    {
        *this = {startParagraph, startChar, endParagraph, endChar};
    }
    constexpr void InvalAndEmpty() { *this = {}; }

    /// A range whose ends are equal holds one character, and is not empty.
    constexpr bool IsEmpty() const { return end < start || start.IsInvalid(); }
    constexpr bool IsCharIndex() const { return start == end; }
    constexpr bool AllOnePara() const { return start.paragraph == end.paragraph; }

    /// Grows to cover the other range too. An empty range covers nothing.
    constexpr CharRange& Combine(const CharRange& other)
    {
        if (other.IsEmpty())
            return *this;
        return *this = IsEmpty() ? other : CharRange(std::min(start, other.start), std::max(end, other.end));
    }

    /// Shrinks to what the two have in common. Ranges that do not overlap come out empty.
    constexpr CharRange& IntersectWith(const CharRange& other)
    {
        return *this =
                   other.IsEmpty() ? CharRange() : CharRange(std::max(start, other.start), std::min(end, other.end));
    }

    friend constexpr bool operator==(const CharRange&, const CharRange&) = default;
};

/// Where a word token of the writing tools lies in a text.
struct TokenPos
{
    CharRange range;
    int32_t token = 0;

    constexpr TokenPos() = default;
    constexpr TokenPos(const CharRange& where, int32_t tokenIndex) : range(where), token(tokenIndex) {}
};

/// A glyph's geometry with two indexes. The record is the host's to fill: the engine only makes and copies it.
struct GlyphRect
{
    alignas(double) std::array<std::byte, 64> geometry{};
    std::array<int32_t, 2> indexes{kNoIndex, kNoIndex};
};

} // namespace QmkTxt
