#include "session/highlight.h"

#include "diagram/drawn_colours.h"
#include "editing/session_services.h"
#include "model/gone_elements.h"
#include "modelfiles/service_hooks.h"
#include "session/session_facts.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

const Atom lit_obj_is("lit_obj_is");

}  // namespace

// Whatever sets or forgets a highlight has the windows recoloured as the
// goal ends (drawn_colours.h): no caller need remember to.
void set_highlit_obj(const Term& kind, const Term& object) {
    colour_may_change(object);
    set_keyed_fact(lit_obj_is, 1, {object, kind});
}

// The highlight of an element that is gone reads as none (session_facts.h).
bool get_highlit_obj(const Term& kind, const Term& object, Cont k) {
    return facts().enumerate(Term::compound(lit_obj_is, {object, kind}),
                             [&] { return !names_gone_element(object) && k(); });
}

bool get_highlit_obj(const Term& kind, const Term& object) {
    return get_highlit_obj(kind, object, [] { return true; });
}

void forget_highlit_obj(const Term& kind, const Term& object) {
    const Term record = Term::compound(lit_obj_is, {object, kind});
    if (object.deref().is_var()) {
        TrailScope undo;
        facts().enumerate(record, [&] {
            colour_may_change(object);
            return false;
        });
    } else {
        colour_may_change(object);
    }
    facts().retractall(record);
}

void provide_highlight() {
    hooks::forget_highlit_obj.fill([](const Term& kind, const Term& object) { forget_highlit_obj(kind, object); });
    hooks::get_highlit_obj.fill(
        [](const Term& kind, const Term& object, Cont k) { return get_highlit_obj(kind, object, k); });
}

}  // namespace eng
