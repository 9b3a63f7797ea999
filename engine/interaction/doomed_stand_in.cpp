/*
 * Filters the highlights by level; one at another level answers false, which sends get_highlit_obj
 * on to the next.
 */
#include "interaction/doomed_stand_in.h"

#include "session/highlight.h"
#include "terms/unify.h"

namespace eng {

bool doomed(const Term& element, Cont k) {
    const Term kind = Term::var();
    return get_highlit_obj(kind, element, [&] {
        const Term& level = kind.deref();
        return level.is_int() && (level.as_int() == 0 || level.as_int() == 1) && k();
    });
}

bool doomed(const Term& element) {
    return doomed(element, [] { return true; });
}

}  // namespace eng
