// Room kept aside for taking changes back where memory has run out.
// Taking back a change asks for a little memory of its own (a query's
// answers, a fact put back where its removal let go of one), and the
// memory may be gone by then: a block is kept while memory is to be had,
// let go of just before changes are taken back and taken again after, as
// far as memory allows.
#pragma once

#include <new>

namespace eng {

// Takes the block unless it is kept already; nothing when no memory is
// to be had.  Never raises.
void keep_spare_room();

// While one lives, the block is let go of; it is taken again when the
// last one goes.
class SpareRoomInUse {
public:
    SpareRoomInUse();
    ~SpareRoomInUse();
    SpareRoomInUse(const SpareRoomInUse&) = delete;
    SpareRoomInUse& operator=(const SpareRoomInUse&) = delete;
};

// Runs a clean-up that must not be left half done for want of memory (the
// redraw that gives a window back its model): on the room kept aside and,
// should it still run short, again from its start, as often as `tries`
// says, since what an attempt took it let go of as it left.  Only a
// clean-up that can be begun again from any point it stopped at is run
// more than once.  Whether it ran through; never raises.
template <class CleanUp>
bool run_on_spare_room(CleanUp&& clean_up, int tries = 3) noexcept {
    const SpareRoomInUse room;
    for (int i = 0; i < tries; ++i) {
        try {
            clean_up();
            return true;
        } catch (const std::bad_alloc&) {
        } catch (...) {
            return false;
        }
    }
    return false;
}

}  // namespace eng
