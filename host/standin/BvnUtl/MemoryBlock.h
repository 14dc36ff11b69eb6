#pragma once

#include <BvnUtl/Memory.h>

#include <cstdint>
#include <memory>

/// A block of host memory. Whoever locks it may change its bytes, so every lock and every new size counts as a change.
struct HostMemoryBlock
{
    std::unique_ptr<uint8_t[]> bytes;
    size_t size = 0;
    int locks = 0;
    uint64_t changes = 0;

    /// Where a walk over the records of a list image last stopped, so that visiting them in order takes one walk.
    struct ListCursor
    {
        uint64_t changes = UINT64_MAX;
        int32_t index = 0;
        size_t offset = 0;
    };
    ListCursor cursor;
};
