/*
 * Registers a front-end goal that makes a top-level model and sends its node and window back as
 * one braced pair.
 */
#include "interaction/desktop_entry.h"

#include "editing/desktop.h"
#include "frontend/command_parts.h"
#include "frontend/frontend_wrappers.h"
#include "support/unique_names.h"
#include "terms/goals.h"
#include "terms/unify.h"

namespace eng {

bool tk_make_desktop_node(const Term& hidden) {
    const Term window = Term::var();
    // Only the integer 0 leaves the window unbound; any other value, even an atom, binds it to a
    // generated name first.
    if (!hidden.deref().is_int() || hidden.deref().as_int() != 0) {
        const std::optional<Term> name =
            unique_name(Term::atom("dummy"), Term::integer(5), [](const Term&) { return true; });
        if (!name || !unify(window, *name)) return false;
    }
    const Term node = Term::var();
    return make_desktop_for_front_end(node, window, [&] { tk_callback(braced(Term::list({node, window}))); });
}

void provide_desktop_entry() {
    register_goal("tk_make_desktop_node", 1, [](const Term& g) { return tk_make_desktop_node(g.arg(0)); });
}

}  // namespace eng
