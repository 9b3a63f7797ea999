// Watches the allocations of a test program, to show what asks for memory
// and what happens when none is to be had.  While a MemoryWatch lives,
// every allocation through operator new is counted and, when the watch
// refuses, fails with std::bad_alloc as where memory has run out.  A watch
// that names the N-th allocation refuses that one alone, counted from when
// the watch began, as where memory runs out at one point of a command and
// is there again once the command lets go of what it held; one that names
// the N-th allocation onwards refuses that one and every one after it, as
// where memory has run out for good, so that whatever runs as the error
// leaves its scopes finds none.  A watch
// that gives a number of bytes refuses an allocation once the program
// would hold more than that beyond what it held as the watch began, as
// where memory runs short: what the program lets go of meanwhile may be
// taken again.
//
// The program's operator new and delete are replaced here: exactly one
// file of a test program includes this header (a second one fails at the
// link); its other files use the watch through helpers/allocation_watch.h.
#pragma once

#include <malloc.h>

#include <cstdlib>
#include <new>

#include "helpers/allocation_watch.h"
#include "helpers/memory_watch_state.h"

// Memory comes from malloc and goes back to free, in every form of the
// single-object operators (the array forms come to these), so that a
// sanitizer that replaces the others sees each block freed as it was made.
inline void* watched_allocation(std::size_t size) {
    eng::testing::MemoryWatchState& watch = eng::testing::memory_watch_state;
    if (watch.on) {
        ++watch.asked;
        if (watch.refuse || watch.asked == watch.refused_one || watch.asked == watch.refused_two ||
            (watch.refused_from > 0 && watch.asked >= watch.refused_from))
            throw std::bad_alloc();
        if (watch.budgeted && watch.held + static_cast<long long>(size) > watch.budget) throw std::bad_alloc();
    }
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    if (watch.on && watch.budgeted) watch.held += static_cast<long long>(malloc_usable_size(p));
    return p;
}

inline void watched_release(void* p) {
    eng::testing::MemoryWatchState& watch = eng::testing::memory_watch_state;
    if (p && watch.on && watch.budgeted) watch.held -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}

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
