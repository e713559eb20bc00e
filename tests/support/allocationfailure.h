#pragma once

// Running out of memory on purpose. The program's allocation operators are replaced so that an
// allocation of one chosen size, or the allocation of one chosen number, throws std::bad_alloc;
// they also count the blocks handed out and not yet given back. Include this in exactly one source
// file of a test program (the replacement is program-wide).

#include <atomic>
#include <cstdlib>
#include <new>

// Allocations of this size fail while it is non-zero: how a test runs out of memory exactly where a
// record is made.
inline std::atomic<std::size_t> g_failingAllocationSize{0};
// While non-zero, the allocation of this number throws, counted from 1 in `g_allocationCount`
// (set the count to 0 first).
inline std::atomic<long> g_failingAllocationNumber{0};
inline std::atomic<long> g_allocationCount{0};
// Blocks handed out and not yet given back.
inline std::atomic<long> g_liveAllocations{0};

// Every plain form is replaced, so what one form allocates the other frees.
void *operator new(std::size_t size)
{
    if (size != 0 && size == g_failingAllocationSize.load())
        throw std::bad_alloc();
    if (g_failingAllocationNumber.load() != 0 && ++g_allocationCount == g_failingAllocationNumber.load())
        throw std::bad_alloc();
    if (void *memory = std::malloc(size ? size : 1)) {
        ++g_liveAllocations;
        return memory;
    }
    throw std::bad_alloc();
}

void *operator new[](std::size_t size)
{
    return operator new(size);
}

void *operator new(std::size_t size, const std::nothrow_t &) noexcept
{
    try {
        return operator new(size);
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

void *operator new[](std::size_t size, const std::nothrow_t &tag) noexcept
{
    return operator new(size, tag);
}

void operator delete(void *memory) noexcept
{
    if (memory)
        --g_liveAllocations;
    std::free(memory);
}

void operator delete[](void *memory) noexcept
{
    operator delete(memory);
}

void operator delete(void *memory, std::size_t) noexcept
{
    operator delete(memory);
}

void operator delete[](void *memory, std::size_t) noexcept
{
    operator delete(memory);
}

void operator delete(void *memory, const std::nothrow_t &) noexcept
{
    operator delete(memory);
}

void operator delete[](void *memory, const std::nothrow_t &) noexcept
{
    operator delete(memory);
}
