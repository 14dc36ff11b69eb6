#pragma once

// The halves of a UTF-16 pair, which together stand for one character beyond the first 65536.

constexpr char16_t kFirstLeadSurrogate = 0xD800;
constexpr char16_t kLastLeadSurrogate = 0xDBFF;
constexpr char16_t kFirstTrailSurrogate = 0xDC00;
constexpr char16_t kLastTrailSurrogate = 0xDFFF;

constexpr bool IsLeadSurrogate(char16_t unit)
{
    return unit >= kFirstLeadSurrogate && unit <= kLastLeadSurrogate;
}

constexpr bool IsTrailSurrogate(char16_t unit)
{
    return unit >= kFirstTrailSurrogate && unit <= kLastTrailSurrogate;
}
