#include "interaction/selection_colours.h"

#include "frontend/frontend_wrappers.h"
#include "interaction/deletion_marking.h"

namespace eng {

bool do_colours(const Term& object, const Term& mode) {
    const DeletionMode deletion = deletion_mode(tk_get_pref(Term::atom("deleteEndToEnd")));
    const Term& m = mode.deref();
    if (m.is_atom(Atom("seln")))
        highlight_deletes(object, deletion);
    else if (m.is_atom(Atom("base")))
        normalize_deletes(object, deletion);
    else
        return false;
    return true;
}

}  // namespace eng
