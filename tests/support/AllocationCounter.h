#pragma once

// Counts the heap allocations (malloc, calloc, realloc, and so operator new) that the calling
// thread makes while an instance lives, to prove that audio code allocates nothing.
class ScopedAllocationCount
{
public:
    ScopedAllocationCount();
    ~ScopedAllocationCount();

    ScopedAllocationCount (const ScopedAllocationCount&) = delete;
    ScopedAllocationCount& operator= (const ScopedAllocationCount&) = delete;

    int getCount() const noexcept;
};
