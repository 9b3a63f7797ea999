// Watches the allocations of a test program, to show what asks for memory
// and what happens when none is to be had.  While a MemoryWatch lives,
// every allocation is counted and, when the watch refuses, fails as where
// memory has run out: operator new with std::bad_alloc, and, where the
// test turns memory_watch_c_library on, malloc, calloc and realloc too,
// which the C library and the C++ runtime call on the engine's behalf (a
// stream's buffer, a thread's storage, an exception), with a null pointer
// and ENOMEM.  operator new is counted once, as it asks the C library's
// allocator for its memory directly.
// A watch that names the N-th allocation refuses that one alone, counted
// from when the watch began, as where memory runs out at one point of a
// command and is there again once the command lets go of what it held; one
// that names two refuses each of them alone; one that names the N-th
// allocation onwards refuses that one and every one after it, as where
// memory has run out for good, so that whatever runs as the error leaves
// its scopes finds none; one that names the N-th to the M-th refuses each
// of those and gives room again after, as where memory is gone until what
// ran short has let go of what it held.  A watch that gives a number of
// bytes refuses an allocation once the program would hold more than that
// beyond what it held as the watch began, as where memory runs short:
// what the program lets go of meanwhile may be taken again.
//
// The program's operator new and delete, and its malloc, calloc, realloc
// and free, are replaced here: exactly one file of a test program includes
// this header (a second one fails at the link); its other files use the
// watch through helpers/allocation_watch.h.  Under a sanitizer, which
// replaces the C library's functions itself, only operator new is watched.
#pragma once

#include <errno.h>
#include <malloc.h>

#include <cstdlib>
#include <new>

#include "helpers/allocation_watch.h"
#include "helpers/memory_watch_state.h"

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || defined(__SANITIZE_MEMORY__)
#define ENG_WATCH_C_LIBRARY 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define ENG_WATCH_C_LIBRARY 0
#endif
#endif
#ifndef ENG_WATCH_C_LIBRARY
#define ENG_WATCH_C_LIBRARY 1
#endif

inline void watched_block_taken(void* p) {
    eng::testing::MemoryWatchState& watch = eng::testing::memory_watch_state;
    if (p && watch.on && watch.budgeted) watch.held += static_cast<long long>(malloc_usable_size(p));
}
inline void watched_block_given_back(void* p) {
    eng::testing::MemoryWatchState& watch = eng::testing::memory_watch_state;
    if (p && watch.on && watch.budgeted) watch.held -= static_cast<long long>(malloc_usable_size(p));
}

#if ENG_WATCH_C_LIBRARY
// Whether the watch lets the C library's allocator be asked for `size`
// bytes, counting it where it watches the C library.
inline bool c_library_grants(std::size_t size) {
    return !eng::testing::memory_watch_c_library || eng::testing::watch_grants(size);
}

// The C library's own allocator, which the functions below hand on to.
extern "C" {
void* __libc_malloc(std::size_t size);
void* __libc_calloc(std::size_t count, std::size_t size);
void* __libc_realloc(void* p, std::size_t size);
void __libc_free(void* p);

void* malloc(std::size_t size) noexcept {
    if (!c_library_grants(size)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* p = __libc_malloc(size);
    if (eng::testing::memory_watch_c_library) watched_block_taken(p);
    return p;
}

void* calloc(std::size_t count, std::size_t size) noexcept {
    if (!c_library_grants(count * size)) {
        errno = ENOMEM;
        return nullptr;
    }
    void* p = __libc_calloc(count, size);
    if (eng::testing::memory_watch_c_library) watched_block_taken(p);
    return p;
}

// A block grown or shrunk counts as one allocation; a refusal leaves the
// block as it was.  realloc(p, 0) frees, as the C library's does.
void* realloc(void* p, std::size_t size) noexcept {
    if (!p) return malloc(size);
    if (size == 0) {
        free(p);
        return nullptr;
    }
    const std::size_t old_size = malloc_usable_size(p);
    if (!c_library_grants(size > old_size ? size - old_size : 0)) {
        errno = ENOMEM;
        return nullptr;
    }
    const bool watched = eng::testing::memory_watch_c_library;
    if (watched) watched_block_given_back(p);
    void* q = __libc_realloc(p, size);
    if (watched) watched_block_taken(q ? q : p);
    return q;
}

void free(void* p) noexcept {
    if (eng::testing::memory_watch_c_library) watched_block_given_back(p);
    __libc_free(p);
}
}

inline void* watched_allocation(std::size_t size) {
    if (!eng::testing::watch_grants(size)) throw std::bad_alloc();
    void* p = __libc_malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    watched_block_taken(p);
    return p;
}
inline void watched_release(void* p) {
    watched_block_given_back(p);
    __libc_free(p);
}
#else
// Memory comes from malloc and goes back to free, in every form of the
// single-object operators (the array forms come to these), so that a
// sanitizer that replaces the others sees each block freed as it was made.
inline void* watched_allocation(std::size_t size) {
    if (!eng::testing::watch_grants(size)) throw std::bad_alloc();
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    watched_block_taken(p);
    return p;
}
inline void watched_release(void* p) {
    watched_block_given_back(p);
    std::free(p);
}
#endif

void* operator new(std::size_t size) { return watched_allocation(size); }

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return watched_allocation(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { watched_release(p); }
void operator delete(void* p, std::size_t) noexcept { watched_release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { watched_release(p); }
#pragma GCC diagnostic pop
