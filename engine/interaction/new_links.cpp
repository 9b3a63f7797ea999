/*
 * Settles what a new link joins and then creates it. The class being added comes from a pending
 * fact or the session mode, make_terminator turns the object under the pointer into the node for
 * one end, and tie_ends joins two such nodes and hands over the drawn route.
 */
#include "interaction/new_links.h"

#include "diagram/drawn_moves.h"
#include "editing/border_links.h"
#include "editing/implicit_functions.h"
#include "interaction/drawn_routes.h"
#include "interaction/placement.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "session/session_state.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

bool transfers(const Term& kind) {
    const Term& k = kind.deref();
    return k.is_atom(Atom("flow")) || k.is_atom(Atom("squirt"));
}

}  // namespace

bool doing_add(const Term& cls) {
    const Term pending = Term::var();
    // A pending fact decides alone: if its class does not match Class, the call fails without
    // trying mode add.
    if (facts().first(Term::compound("instant_link", {pending}))) return unify(cls, pending);
    return get_mode(Term::atom("add")) && get_adding_object(cls);
}

void make_terminator(const Term& kind, const Term& object, const Term& terminator) {
    const Term x = Term::var(), y = Term::var();
    if (transfers(kind) && find_type(object, Term::atom("submodel")) && get_current_coords(x, y)) {
        const Term cloud = Term::var();
        if (add_at_point(x, y, Term::atom("cloud"), object, cloud)) {
            redisplay(cloud);
            unify(terminator, cloud);
        }
        // Returns even when the cloud was refused; falling through would make the submodel itself
        // the end of the flow.
        return;
    }
    if (kind.deref().is_atom(Atom("influence")) && is_of_sort(object, Term::atom("has_function"))) {
        const Term fn = Term::var();
        // An existing function node is preferred, and one is added only if none is found. When
        // neither way binds fn, the object itself becomes the terminator below.
        if (implicit_function(object, fn) || (add_implicit_function(object, fn) && !fn.deref().is_var())) {
            unify(terminator, fn);
            return;
        }
    }
    unify(terminator, object);
}

bool tie_ends(const Term& kind, const Term& start, const Term& finish) {
    const Term section = Term::var();
    if (!link_ends(kind, start, finish, section)) return false;
    // The section bound by link_ends is what receives the route, so the link has to exist first.
    reuse_route(kind, section);
    return true;
}

}  // namespace eng
