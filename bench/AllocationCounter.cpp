/*
 * Puts a counter in front of the C library's heap: the allocating entry points bump an atomic and
 * pass the request on, while operator new keeps a second tally and then calls malloc. Neither
 * counter is reset, so a caller reads one before and after the stretch it measures and takes the
 * difference. Frees are not counted.
 */
#include "bench/AllocationCounter.h"

#include <atomic>
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace {
// Constant-initialised, so allocations made before static constructors run are counted too; atomic
// adds lose none between threads.
std::atomic<long> g_allocations{0};
std::atomic<long> g_news{0};
void counted() { g_allocations.fetch_add(1, std::memory_order_relaxed); }
void countedNew() { g_news.fetch_add(1, std::memory_order_relaxed); }
}  // namespace

long bench::allocations() { return g_allocations.load(std::memory_order_relaxed); }
long bench::newAllocations() { return g_news.load(std::memory_order_relaxed); }

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define PF_COUNT_AT_NEW 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
#define PF_COUNT_AT_NEW 1
#endif
#endif

#ifndef PF_COUNT_AT_NEW

const char* bench::level() { return "malloc"; }

// The C library's own entry points; every allocation of the process comes through here.
extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void __libc_free(void*);
void* __libc_memalign(std::size_t, std::size_t);

void* malloc(std::size_t n) noexcept {
    counted();
    return __libc_malloc(n);
}
void* calloc(std::size_t n, std::size_t size) noexcept {
    counted();
    return __libc_calloc(n, size);
}
void* realloc(void* p, std::size_t n) noexcept {
    if (n) counted();  // it may move: an allocation as far as a frame is concerned
    return __libc_realloc(p, n);
}
void* reallocarray(void* p, std::size_t n, std::size_t size) noexcept {
    // Dividing finds a product that would wrap: with a 64-bit size_t, 2^61 items of 16 bytes would
    // multiply to 0. The test of size first avoids dividing by zero.
    if (size && n > SIZE_MAX / size) {
        errno = ENOMEM;
        return nullptr;
    }
    return realloc(p, n * size);
}
void free(void* p) noexcept { __libc_free(p); }
void* memalign(std::size_t alignment, std::size_t n) noexcept {
    counted();
    return __libc_memalign(alignment, n);
}
void* aligned_alloc(std::size_t alignment, std::size_t n) noexcept {
    return memalign(alignment, n);
}
int posix_memalign(void** out, std::size_t alignment, std::size_t n) noexcept {
    // Alignment 0 fails the first test; 24 fails the second, since 24 & 23 is 16. On an error *out
    // is left untouched.
    if (alignment < sizeof(void*) || (alignment & (alignment - 1)) != 0) return EINVAL;
    void* p = memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
void* valloc(std::size_t n) noexcept { return memalign(4096, n); }
}

#else

const char* bench::level() { return "operator new"; }

#endif

// Our new is malloc, so free is its match; GCC cannot see that across the replacement.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void* operator new(std::size_t n) {
    countedNew();
#ifdef PF_COUNT_AT_NEW
    // Here malloc is not replaced, so the total is bumped by hand; in the other build malloc does
    // it, and doing both would count twice.
    counted();
#endif
    // malloc(0) may return null, which would pass for out of memory, so ask for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    countedNew();
#ifdef PF_COUNT_AT_NEW
    counted();
#endif
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t& t) noexcept { return operator new(n, t); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
