// Room kept aside for taking changes back where memory has run out.
// Taking back a change asks for a little memory of its own (a query's
// answers, a fact put back where its removal let go of one), and the
// memory may be gone by then: a block is kept while memory is to be had,
// let go of just before changes are taken back and taken again after, as
// far as memory allows.
#pragma once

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

// Runs a clean-up step with the block let go of, and once more should the
// first attempt be cut short, since what a step cut short by a refused
// allocation took has been let go of by then.  Whether it went through;
// never raises.
template <class Step>
bool clean_up_step(Step&& step) noexcept {
    const SpareRoomInUse room;
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            step();
            return true;
        } catch (...) {
        }
    }
    return false;
}

}  // namespace eng
