// The watch over a test program's allocations: while a MemoryWatch lives,
// every allocation is counted and, as the watch says, refused: none, all,
// the N-th alone, two of them alone, the N-th onwards, the N-th to the
// M-th, or those beyond a number of bytes.  It works through the operators and the C library's
// allocation functions that helpers/memory_watch.h replaces, which one
// file of the program must include; the program's other files include
// this header alone.
#pragma once

#include <new>

#include "helpers/memory_watch_state.h"

namespace eng::testing {

class MemoryWatch {
public:
    enum Mode { count, refuse };
    struct Nth {
        int n;  // from 1
    };
    struct Onwards {
        int n;  // from 1
    };
    // Two allocations refused, each alone: as where memory runs out in a
    // command and again in what takes it back.
    struct Pair {
        int n1, n2;  // from 1
    };
    explicit MemoryWatch(Mode mode) { memory_watch_state = {true, mode == refuse, 0}; }
    // Every allocation from the first to the last refused, then room: as
    // where memory runs out in a command and in the tries made again on
    // the room kept aside, and is there again for what puts things back.
    struct Between {
        int first, last;  // from 1
    };
    explicit MemoryWatch(Nth nth) { memory_watch_state = {true, false, 0, false, 0, 0, nth.n}; }
    explicit MemoryWatch(Onwards from) { memory_watch_state = {true, false, 0, false, 0, 0, 0, from.n}; }
    explicit MemoryWatch(Pair pair) {
        memory_watch_state = {true, false, 0, false, 0, 0, pair.n1, 0, pair.n2};
    }
    explicit MemoryWatch(Between refused) {
        memory_watch_state = {true, false, 0, false, 0, 0, 0, refused.first, 0, refused.last};
    }
    explicit MemoryWatch(long long budget) { memory_watch_state = {true, false, 0, true, budget, 0}; }
    ~MemoryWatch() { memory_watch_state.on = false; }
    MemoryWatch(const MemoryWatch&) = delete;
    MemoryWatch& operator=(const MemoryWatch&) = delete;
    // Allocations asked for since the watch began, refused or not.
    int asked() const { return memory_watch_state.asked; }
};

// Runs `step` with `budget` bytes to take beyond what the program holds;
// whether memory ran out.
template <class Step>
bool runs_short_within(long long budget, Step step) {
    try {
        MemoryWatch watch(budget);
        step();
    } catch (const std::bad_alloc&) {
        return true;
    }
    return false;
}

}  // namespace eng::testing
