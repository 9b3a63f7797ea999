/*
 * Turns a mode atom into one marking call, giving both calls the same deletion mode.
 */
#include "interaction/selection_colours.h"

#include "frontend/frontend_wrappers.h"
#include "interaction/deletion_marking.h"

namespace eng {
namespace {

const Atom seln_a("seln"), base_a("base");

}  // namespace

bool do_colours(const Term& object, const Term& mode) {
    const DeletionMode deletion = deletion_mode(tk_get_pref(Term::atom("deleteEndToEnd")));
    const Term& m = mode.deref();
    if (m.is_atom(seln_a))
        highlight_deletes(object, deletion);
    else if (m.is_atom(base_a))
        normalize_deletes(object, deletion);
    else
        return false;
    // True says only that the mode was known; the marking calls' outcome is not reported.
    return true;
}

}  // namespace eng
