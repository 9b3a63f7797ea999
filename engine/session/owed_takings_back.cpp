#include "session/owed_takings_back.h"

#include <array>
#include <optional>
#include <utility>

#include "session/autosave_records.h"
#include "session/session_windows.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/error.h"

namespace eng {
namespace {

struct OwedTakingBack {
    Atom top;
    std::optional<Enactment> enacted;
};

// Made at start-up: keeping a step asks for no memory.
std::array<OwedTakingBack, 8>& owed() {
    static std::array<OwedTakingBack, 8> steps;
    return steps;
}

// A step kept while its taking back is owed: one whose work was let go
// of (every window and model forgotten at a session's start) is stale.
bool kept(const OwedTakingBack& o) { return o.enacted && work_owed(OwedWork::taking_back, o.top); }

OwedTakingBack* held_for(Atom top) {
    for (OwedTakingBack& o : owed())
        if (kept(o) && o.top == top) return &o;
    return nullptr;
}

// What is left of Top's step taken back, newest first, and the windows
// that drew it drawn again from the model.
void finish_taking_back(Atom top, Atom) {
    OwedTakingBack* held = held_for(top);
    if (!held) return;
    held->enacted->take_back();
    held->enacted.reset();
    redraw_windows_within(top);
}

}  // namespace

void owe_taking_back(Atom top, Enactment&& enacted) noexcept {
    OwedTakingBack* place = nullptr;
    if (!held_for(top))
        for (OwedTakingBack& o : owed())
            if (!place && !kept(o)) place = &o;
    if (!place) {
        // Neither model the log holds is the one left: its autosave stops.
        run_on_spare_room([&] { give_up_autosave(Term(top), memory_error()); }, 1);
        return;
    }
    place->top = top;
    place->enacted.emplace(std::move(enacted));
    owe_work(OwedWork::taking_back, top);
}

void provide_owed_takings_back() { finish_owed_work_by(OwedWork::taking_back, finish_taking_back); }

}  // namespace eng
