#include "session/highlight.h"

#include "model/containment.h"
#include "modelfiles/service_hooks.h"
#include "terms/fact_store.h"

namespace eng {

bool get_highlit_obj(const Term& level, const Term& element, Cont k) {
    return facts().enumerate(Term::compound("lit_obj_is", {element, level}), k);
}

bool get_highlit_obj(const Term& level, const Term& element) {
    return facts().first(Term::compound("lit_obj_is", {element, level}));
}

bool is_toplevel(const Term& model) { return is_part_of(model, Term::atom("root")); }

void provide_highlight() {
    hooks::get_highlit_obj.fill(
        [](const Term& level, const Term& element, Cont k) { return get_highlit_obj(level, element, k); });
    hooks::is_toplevel.fill([](const Term& model) { return is_toplevel(model); });
}

}  // namespace eng
