#include "session/highlight.h"

#include "editing/session_services.h"
#include "modelfiles/service_hooks.h"
#include "terms/fact_store.h"

namespace eng {

bool get_highlit_obj(const Term& level, const Term& element, Cont k) {
    return facts().enumerate(Term::compound("lit_obj_is", {element, level}), k);
}

bool get_highlit_obj(const Term& level, const Term& element) {
    return facts().first(Term::compound("lit_obj_is", {element, level}));
}

void forget_highlit_obj(const Term& level, const Term& element) {
    facts().retractall(Term::compound("lit_obj_is", {element, level}));
}

void provide_highlight() {
    hooks::forget_highlit_obj.fill([](const Term& level, const Term& element) { forget_highlit_obj(level, element); });
    hooks::get_highlit_obj.fill(
        [](const Term& level, const Term& element, Cont k) { return get_highlit_obj(level, element, k); });
}

}  // namespace eng
