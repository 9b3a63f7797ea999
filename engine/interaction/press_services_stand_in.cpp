#include "interaction/press_services_stand_in.h"

#include "editing/implicit_functions.h"
#include "interaction/placement.h"
#include "model/class_catalogue.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/session_state.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {

void do_colours(const Term& element, const Term& mode) {
    if (mode.deref().is_atom(Atom("seln")))
        set_highlit_obj(Term::integer(0), element);
    else if (mode.deref().is_atom(Atom("base")))
        forget_highlit_obj(Term::var(), element);
}

bool doing_add(const Term& cls) {
    const Term pending = Term::var();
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

namespace hooks {
Hook<void(const Term& mode)> set_cursor_for("set_cursor_for", [](const Term&) {});
}  // namespace hooks

}  // namespace eng
