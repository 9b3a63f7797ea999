#include "session/owed_takings_back.h"

#include <array>
#include <cstdint>
#include <new>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "diagram/window_drawing.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "session/abandoned_moves.h"
#include "session/autosave_records.h"
#include "session/session_windows.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/error.h"

namespace eng {
namespace {

// The pending changes of a model, all a command's own: restart_move/1
// withdraws what is left of them.
struct PendingChanges {
    void take_back() const { restart_move(top == Atom() ? Term::var() : Term(top)); }
    Atom top;
};

using LeftToTakeBack = std::variant<std::monostate, Enactment, JournalRemnant, PendingChanges>;

struct OwedTakingBack {
    Atom top;              // Atom(): any model
    std::uint64_t noted;   // when, so that the newest goes back first
    LeftToTakeBack left;
};

// Made at start-up: keeping a taking back asks for no memory.
std::array<OwedTakingBack, 8>& owed() {
    static std::array<OwedTakingBack, 8> steps;
    return steps;
}

std::uint64_t& notes() {
    static std::uint64_t count = 0;
    return count;
}

// A taking back kept while it is owed: one whose work was let go of
// (every window and model forgotten at a session's start) is stale.
bool kept(const OwedTakingBack& o) {
    return !std::holds_alternative<std::monostate>(o.left) && work_owed(OwedWork::taking_back, o.top);
}

// The newest taking back owed.
OwedTakingBack* newest() {
    OwedTakingBack* found = nullptr;
    for (OwedTakingBack& o : owed())
        if (kept(o) && (!found || o.noted > found->noted)) found = &o;
    return found;
}

// Neither model the log holds is the one left: its autosave stops, or,
// for a taking back that may concern any model, the autosave of every
// model with changes pending.
void give_up(Atom top) noexcept {
    run_on_spare_room(
        [&] {
            if (top != Atom()) return give_up_autosave(Term(top), memory_error());
            const Term each = Term::var();
            std::vector<Term> concerned;
            is_toplevel(each, [&] {
                if (anything_done(each.deref().as_atom())) concerned.push_back(each.deref());
                return false;
            });
            for (const Term& model : concerned) give_up_autosave(model, memory_error());
        },
        1);
}

void owe(Atom top, LeftToTakeBack&& left) noexcept {
    OwedTakingBack* place = nullptr;
    for (OwedTakingBack& o : owed())
        if (!place && !kept(o)) place = &o;
    if (!place) return give_up(top);
    place->top = top;
    place->noted = ++notes();
    place->left = std::move(left);
    owe_work(OwedWork::taking_back, top);
}

// What is left of every taking back owed, newest first, whatever model
// the work was noted for: a remnant of any model may be newer than a
// model's step, and changes go back in the reverse of the order they were
// made.  The windows that drew them are drawn again from the model.  A
// remnant that can no longer be taken back stops the autosave of what it
// concerns, and the others still go back.
void finish_taking_back(Atom, Atom) {
    while (OwedTakingBack* held = newest()) {
        try {
            std::visit([](auto& left) {
                if constexpr (!std::is_same_v<std::decay_t<decltype(left)>, std::monostate>) left.take_back();
            }, held->left);
        } catch (const std::bad_alloc&) {
            throw;
        } catch (...) {
            held->left = std::monostate();
            give_up(held->top);
            continue;
        }
        const Atom concerned = held->top;
        held->left = std::monostate();
        if (concerned == Atom()) owe_every_redraw();
        else redraw_windows_within(concerned);
    }
}

}  // namespace

void take_back_or_owe(const Term& top, Enactment& enacted) noexcept {
    if (enacted.taken_back() || run_on_spare_room([&] { enacted.take_back(); })) return;
    const Term& t = top.deref();
    owe(t.is_atom() ? t.as_atom() : Atom(), std::move(enacted));
}

void owe_taking_back(JournalRemnant&& left) noexcept { owe(Atom(), std::move(left)); }

void owe_withdrawal_of_pending(const Term& top) noexcept {
    const Term& t = top.deref();
    const Atom model = t.is_atom() ? t.as_atom() : Atom();
    owe(model, PendingChanges{model});
}

void provide_owed_takings_back() { finish_owed_work_by(OwedWork::taking_back, finish_taking_back); }

}  // namespace eng
