#pragma once

#include <cstdint>

// The platform's result codes: 32 bits, negative for a failure.

using HRESULT = int32_t;

constexpr HRESULT S_OK = 0;
/// Succeeded, but found nothing to do.
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_INVALIDARG = static_cast<HRESULT>(0x80070057u);

constexpr bool SUCCEEDED(HRESULT result)
{
    return result >= 0;
}
constexpr bool FAILED(HRESULT result)
{
    return result < 0;
}
