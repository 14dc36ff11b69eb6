// This program's global operator new, which a test can make fail once.

#include "glyphs/AllocationFailure.h"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_failNext = false;

} // namespace

void FailNextAllocation()
{
    t_failNext = true;
}

void* operator new(std::size_t size)
{
    if (t_failNext) {
        t_failNext = false;
        throw std::bad_alloc();
    }
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}

void operator delete(void* memory) noexcept
{
    std::free(memory);
}

void operator delete(void* memory, std::size_t /*size*/) noexcept
{
    std::free(memory);
}
