#include "session/highlight.h"

#include "editing/session_services.h"
#include "model/gone_elements.h"
#include "modelfiles/service_hooks.h"
#include "session/session_facts.h"
#include "terms/fact_store.h"

namespace eng {
namespace {

const Atom lit_obj_is("lit_obj_is");

}  // namespace

void set_highlit_obj(const Term& kind, const Term& object) { set_keyed_fact(lit_obj_is, 1, {object, kind}); }

// The highlight of an element that is gone reads as none (session_facts.h).
bool get_highlit_obj(const Term& kind, const Term& object, Cont k) {
    return facts().enumerate(Term::compound(lit_obj_is, {object, kind}),
                             [&] { return !names_gone_element(object) && k(); });
}

bool get_highlit_obj(const Term& kind, const Term& object) {
    return get_highlit_obj(kind, object, [] { return true; });
}

void forget_highlit_obj(const Term& kind, const Term& object) {
    facts().retractall(Term::compound(lit_obj_is, {object, kind}));
}

void provide_highlight() {
    hooks::forget_highlit_obj.fill([](const Term& kind, const Term& object) { forget_highlit_obj(kind, object); });
    hooks::get_highlit_obj.fill(
        [](const Term& kind, const Term& object, Cont k) { return get_highlit_obj(kind, object, k); });
}

}  // namespace eng
