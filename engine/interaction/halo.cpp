/*
 * Works out which objects surround a marked one and lights them. halo_candidates makes two
 * influence walks and turns each object reached into its base and that base's ghosts; lit_by
 * filters these for either direction of asking, and update_halo applies the result to the doomed
 * objects. Old level 2 marks must go first, because lighting skips an object that already has a
 * level.
 */
#include "interaction/halo.h"

#include <utility>
#include <vector>

#include "diagram/highlights.h"
#include "interaction/collected_answers.h"
#include "interaction/deletion_marking.h"
#include "interaction/value_propagation.h"
#include "model/hosts_and_ghosts.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "terms/order.h"

namespace eng {

namespace {

const Atom back_a("back"), fwd_a("fwd"), in_a("in"), out_a("out");

Term halo_steps(Atom direction) {
    const Term steps = Term::var();
    TrailScope undo;
    if (get_halo(Term(direction), steps) && steps.deref().is_int()) return steps.deref();
    return Term::integer(0);
}

// What the two walks reach, each taken to its base and that base's ghosts:
// from `start` first `first` with the steps of `back`, then `second` with
// the steps of `fwd`.
std::vector<Term> halo_candidates(const Term& start, Atom first, Atom second) {
    std::vector<Term> candidates;
    const Term reached = Term::var();
    for (const auto& [direction, steps] : {std::pair{first, halo_steps(back_a)}, std::pair{second, halo_steps(fwd_a)}}) {
        const std::vector<Term> walked = collected_answers(
            reached, [&, &direction = direction, &steps = steps](Cont k) {
                return multi_prop(Term(direction), start, reached, steps, k);
            });
        for (const Term& e : walked) {
            const Term base = Term::var();
            TrailScope undo;
            if (!find_base(e, base)) continue;
            // Copied because the binding of base is undone when this round of the loop ends.
            candidates.push_back(copy_term(base));
            const Term ghost = Term::var();
            for (const Term& g : collected_answers(ghost, [&](Cont k) { return find_ghosts(base, ghost, k); }))
                candidates.push_back(g);
        }
    }
    return candidates;
}

}  // namespace

bool lit_by(const Term& source, const Term& lit, Cont k) {
    if (lit.deref().is_var()) {
        if (source.deref().is_var()) return false;
        for (const Term& c : halo_candidates(source, in_a, out_a)) {
            if (identical(c, source)) continue;
            if (offer([&] { return unify(lit, c); }, k)) return true;
        }
        return false;
    }
    // Directions swap but step counts stay with their roles. With back 0, fwd 1 and A influencing
    // B, A lights B; asked from B, the inward walk takes the one fwd step and finds A.
    for (const Term& c : halo_candidates(lit, out_a, in_a))
        if (offer([&] { return unify(source, c) && !identical(source, lit); }, k)) return true;
    return false;
}

bool lit_by(const Term& source, const Term& lit) {
    return lit_by(source, lit, [] { return true; });
}

void update_halo(const Term&) {
    const Term element = Term::var();
    for (const Term& e :
         collected_answers(element, [&](Cont k) { return get_highlit_obj(Term::integer(2), element, k); }))
        normalize(e);
    for (const Term& marked : collected_answers(element, [&](Cont k) { return doomed(element, k); })) {
        const Term lit = Term::var();
        // The level is tested just before lighting, so an object reached twice is lit once and a
        // marked object keeps the level it has.
        for (const Term& l : collected_answers(lit, [&](Cont k) { return lit_by(marked, lit, k); }))
            if (!recorded_level(l)) highlight(l, Term::integer(2));
    }
}

}  // namespace eng
