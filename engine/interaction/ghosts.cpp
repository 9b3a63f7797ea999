#include "interaction/ghosts.h"

#include "diagram/unfinished_links.h"
#include "editing/edit_effects.h"
#include "editing/ghost_ties.h"
#include "interaction/collected_answers.h"
#include "interaction/default_references.h"
#include "interaction/drawn_routes.h"
#include "interaction/pending_links.h"
#include "interaction/propagation.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "terms/unify.h"

namespace eng {

namespace {
const Atom compartment_a("compartment");
}  // namespace

bool ghost_type(const Term& start, const Term& type, const Term& base, Cont k) {
    const TrailMark mark = trail().mark();
    const Term pressed = Term::var(), cls = Term::var();
    if (!get_line_start_obj(pressed) || !unify(start, pressed) || !find_base(start, base) || !find_type(base, cls)) {
        trail().undo_to(mark);
        return false;
    }
    // A compartment's stock may also be shown elsewhere as a cloud.
    const Term the_class = cls.deref();
    if (offer([&] { return unify(type, the_class); }, k)) return true;
    if (the_class.is_atom(compartment_a) &&
        offer([&] { return unify(type, Term::atom("cloud")); }, k))
        return true;
    trail().undo_to(mark);
    return false;
}

bool reghost(const Term& ghost, const Term& origin) {
    const Term acting = Term::var();
    if (!make_ghost(ghost, origin, acting)) return false;
    const Term influence = Term::atom("influence");
    if (!draw_line_to(origin, influence, ghost)) {
        remove_old_incomplete();  // no half-drawn link is left on the canvas
        return false;
    }
    reuse_route(influence, acting);
    change_ghosthood(ghost);
    return remove_old_incomplete();
}

bool change_ghosthood(const Term& component) {
    // Taken before any update: each update sends commands, which may run
    // nested goals that change the store.
    const Term affected = Term::var();
    for (const Term& x : collected_answers(affected, [&](Cont k) { return status_affects(component, affected, k); }))
        update_default_refs_in_eqns(x);
    spread_colour(component, Term::atom("dims"));
    return true;
}

}  // namespace eng
