/*
 * Answers questions about the gesture in progress: which class is being added, whether it works
 * across submodel levels, where a new link starts and what moves with the selection.
 * multi_level_mode builds on doing_add, and make_terminator uses add_at_point for a cloud. The two
 * drag steps here refuse every motion.
 */
#include "interaction/press_services_stand_in.h"

#include "editing/implicit_functions.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "frontend/messages.h"
#include "interaction/deletion_marking.h"
#include "interaction/placement.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/link_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

bool doing_add(const Term& cls) {
    const Term pending = Term::var();
    // A stored instant_link decides alone: if cls is already bound to another class this fails,
    // without falling back to the add mode.
    if (facts().first(Term::compound("instant_link", {pending}))) return unify(cls, pending);
    return get_mode(Term::atom("add")) && get_adding_object(cls);
}

bool multi_level_mode() {
    const Term cls = Term::var();
    TrailScope undo;
    if (doing_add(cls) && is_class_of_sort(cls, Term::atom("line"))) return true;
    return get_mode(Term::atom("ghost"));
}

void make_terminator(const Term& cls, const Term& model, const Term& start) {
    const Term& c = cls.deref();
    if (find_type(model, Term::atom("submodel")) && (c.is_atom(Atom("flow")) || c.is_atom(Atom("squirt")))) {
        // With no current coordinates, or when the cloud is refused, start stays unbound; as
        // nothing is returned, that is the caller's only sign of failure.
        const Term x = Term::var(), y = Term::var();
        if (get_current_coords(x, y)) add_at_point(x, y, Term::atom("cloud"), model, start);
        return;
    }
    if (c.is_atom(Atom("influence")) && is_of_sort(model, Term::atom("has_function"))) {
        const Term fn = Term::var();
        if (implicit_function(model, fn) || add_implicit_function(model, fn)) {
            unify(start, fn);
            return;
        }
    }
    unify(start, model);
}

bool drag(const Term&, const Term&) { return false; }

bool drag_to(const Term&, const Term&, const Term&) { return false; }

bool moves_with_seln(const Term& model, const Term& component) {
    TrailScope undo;
    if (!get_highlit_obj(Term::integer(0), component) || !find_all_comps(model, component)) return false;
    if (is_of_sort(component, Term::atom("box"))) return true;
    const Term source = Term::var(), host = Term::var();
    // An end may itself be a link, so the test recurses until it meets boxes. One end that is not
    // at level 0, or not drawn in the model, keeps the whole chain from moving.
    return local_ends(component, source, host) && moves_with_seln(model, source) && moves_with_seln(model, host);
}

void resnap(const Term&, const Term&) {}

namespace hooks {
Hook<void(const Term& mode)> set_cursor_for("set_cursor_for");
}  // namespace hooks

}  // namespace eng
