/*
 * Recognises one shape of term and hands back the name inside it; the scope keeps the two output
 * bindings only when both unify, so a rejected term leaves none behind.
 */
#include "expressions/collapse_params.h"

#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

bool collapse_params(const Term&, const Term& sub, const Term& new_term, const Term& again) {
    static const Atom param("param"), arr("arr");
    const Term& s = sub.deref();
    if (!s.is_compound(param, 5) || !s.arg(0).is_compound(arr, 3)) return false;
    TrailScope undo;
    if (!unify(new_term, s.arg(0).arg(1)) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
