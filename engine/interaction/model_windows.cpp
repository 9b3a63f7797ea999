#include "interaction/model_windows.h"

#include "editing/session_services.h"
#include "model/graphics_vocabulary.h"
#include "session/session_windows.h"
#include "support/unique_names.h"
#include "terms/unify.h"

namespace eng {

bool new_window_for(const Term& model, const Term&, const Term& window, const Term&, const Term&) {
    const std::optional<Term> name =
        unique_name(Term::atom(".mswindow"), Term::integer(5), [](const Term&) { return true; });
    if (!name) return false;
    {
        TrailScope scope;
        if (!has_graphical_attribute(model, Term::compound("of", {Term::atom("internal_extent"), Term::var()})))
            return false;
    }
    if (!unify(window, *name)) return false;
    create_window(window, model);
    make_current(window);
    return true;
}

void provide_model_windows() {
    hooks::new_window_for.fill(
        [](const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag) {
            return new_window_for(model, top, window, depths, flag);
        });
}

}  // namespace eng
