// Stand-in for the value-type service that the dimension specs read:
// whether one value type may stand where another is wanted
// (promote_unit/2).  It holds the least the dimension specs need, with the
// interface the real service will have.
#pragma once

#include "terms/function_ref.h"
#include "terms/trail.h"

namespace eng {

// promote_unit/2: From may be used where To is wanted: From itself, then
// depth first through the promotion rows any -> boolean, a(_), n(_),
// uint64_t, real; boolean -> cond_spec; n(_) -> const_int; const_int ->
// int, const_ratio; const_ratio -> 1; int -> 1.  An unbound From is first
// bound to To, then to the left side of each row from which To is reached.
bool promote_unit(const Term& from, const Term& to, Cont k);
bool promote_unit(const Term& from, const Term& to);  // the first answer, its bindings kept

}  // namespace eng
