// The state of the allocation watch (helpers/memory_watch.h), apart from
// the operators that watch: test support that asks for memory of its own
// while a command runs (a front end that answers the engine) steps aside
// from the watch, in programs with or without one.
#pragma once

namespace eng::testing {

struct MemoryWatchState {
    bool on = false;
    bool refuse = false;
    int asked = 0;
    bool budgeted = false;
    long long budget = 0;  // bytes the program may take beyond what it held
    long long held = 0;    // bytes taken, less those let go of, since the watch began
    int refused_one = 0;   // the one allocation refused (from 1), none when 0
    int refused_from = 0;  // the first of the allocations refused for good (from 1), none when 0
    int refused_two = 0;   // a second allocation refused alone (from 1), none when 0
    int refused_until = 0;  // the last of those refused from refused_from, which has no end when 0
};

inline MemoryWatchState memory_watch_state;

// Whether the watch also counts, and refuses, what the C library's malloc,
// calloc and realloc are asked for (helpers/memory_watch.h), as where what
// the C library asks for on the engine's behalf runs out too; operator new
// is watched either way.  A test that turns it on turns it off again.
inline bool memory_watch_c_library = false;

// Whether the watch lets an allocation of `size` bytes be made, counting
// it as asked for.
inline bool watch_grants(unsigned long size) {
    MemoryWatchState& watch = memory_watch_state;
    if (!watch.on) return true;
    ++watch.asked;
    if (watch.refuse || watch.asked == watch.refused_one || watch.asked == watch.refused_two ||
        (watch.refused_from > 0 && watch.asked >= watch.refused_from &&
         (watch.refused_until == 0 || watch.asked <= watch.refused_until)))
        return false;
    return !watch.budgeted || watch.held + static_cast<long long>(size) <= watch.budget;
}

// While it lives the program's own allocations go unwatched and uncounted.
class OutsideMemoryWatch {
public:
    OutsideMemoryWatch() : was_on_(memory_watch_state.on) { memory_watch_state.on = false; }
    ~OutsideMemoryWatch() { memory_watch_state.on = was_on_; }
    OutsideMemoryWatch(const OutsideMemoryWatch&) = delete;
    OutsideMemoryWatch& operator=(const OutsideMemoryWatch&) = delete;

private:
    bool was_on_;
};

}  // namespace eng::testing
