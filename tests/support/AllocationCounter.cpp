#include "support/AllocationCounter.h"

#include <cstddef>

#if defined(_WIN32)
 #include <atomic>
 #include <windows.h>

namespace
{
// mingw's thread_local allocates on a thread's first use of it, which from inside malloc would recurse:
// the counting thread is known by its id instead.
std::atomic<DWORD> countingThread { 0 };
std::atomic<int> allocations { 0 };

void noteAllocation() noexcept
{
    if (countingThread.load (std::memory_order_relaxed) == GetCurrentThreadId())
        ++allocations;
}

void startCounting() noexcept
{
    allocations = 0;
    countingThread = GetCurrentThreadId();
}

void stopCounting() noexcept { countingThread = 0; }
} // namespace
#else
namespace
{
thread_local bool counting = false;
thread_local int allocations = 0;

void noteAllocation() noexcept
{
    if (counting)
        ++allocations;
}

void startCounting() noexcept
{
    allocations = 0;
    counting = true;
}

void stopCounting() noexcept { counting = false; }
} // namespace
#endif

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
 #define VANTREL_SANITIZER_OWNS_MALLOC 1
#elif defined(__has_feature)
 #if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
  #define VANTREL_SANITIZER_OWNS_MALLOC 1
 #endif
#endif

#if VANTREL_SANITIZER_OWNS_MALLOC
// A sanitizer brings its own malloc family and must keep it; it tells an installed hook of every
// allocation instead.
extern "C" int __sanitizer_install_malloc_and_free_hooks (void (*) (const volatile void*, std::size_t),
                                                          void (*) (const volatile void*));

namespace
{
const int hooksInstalled = __sanitizer_install_malloc_and_free_hooks (
    [] (const volatile void*, std::size_t) { noteAllocation(); }, [] (const volatile void*) {});
} // namespace
#elif defined(_WIN32)
// mingw's C allocator lives in msvcrt.dll and cannot be replaced; the test binaries are linked with
// --wrap for the malloc family instead (tests/CMakeLists.txt), which sends every call from the linked
// code (ours, JUCE's and the static C++ runtime's operator new) through these.
extern "C"
{
void* __real_malloc (std::size_t);
void* __real_calloc (std::size_t, std::size_t);
void* __real_realloc (void*, std::size_t);

void* __wrap_malloc (std::size_t size)
{
    noteAllocation();
    return __real_malloc (size);
}

void* __wrap_calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __real_calloc (count, size);
}

void* __wrap_realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __real_realloc (pointer, size);
}
}
#else
// The test binary's own malloc family, forwarding to glibc's allocator. Interposing malloc
// itself (rather than operator new) also sees JUCE's HeapBlock, which calls malloc directly.
extern "C"
{
void* __libc_malloc (std::size_t);
void* __libc_calloc (std::size_t, std::size_t);
void* __libc_realloc (void*, std::size_t);
void __libc_free (void*);
}

extern "C"
{
void* malloc (std::size_t size)
{
    noteAllocation();
    return __libc_malloc (size);
}

void* calloc (std::size_t count, std::size_t size)
{
    noteAllocation();
    return __libc_calloc (count, size);
}

void* realloc (void* pointer, std::size_t size)
{
    noteAllocation();
    return __libc_realloc (pointer, size);
}

void free (void* pointer)
{
    __libc_free (pointer);
}
}
#endif

ScopedAllocationCount::ScopedAllocationCount()
{
    startCounting();
}

ScopedAllocationCount::~ScopedAllocationCount()
{
    stopCounting();
}

int ScopedAllocationCount::getCount() const noexcept
{
    return allocations;
}
