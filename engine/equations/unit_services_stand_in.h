// Stand-ins for two services of the unit layer that the dimension specs
// read: whether a name is a unit (defined_as_unit/2) and whether one value
// type may stand where another is wanted (promote_unit/2).  They hold the
// least the dimension specs need, with the interfaces the real services
// will have, so that swapping them in changes no caller.
#pragma once

#include "terms/function_ref.h"
#include "terms/trail.h"

namespace eng {

// One answer of a relation whose answers are terms; returns whether the
// caller is satisfied.
using TermAnswer = FunctionRef<bool(const Term& answer)>;

// defined_as_unit/2: the base units m, s, g, kg and day stand for
// themselves; a name of the prefix k (1000) or m (0.001) followed by a base
// unit stands for Factor*Base.  A base unit gives its own answer before any
// prefixed reading (kg: kg, then 1000*g).  No answer for anything else.
bool defined_as_unit(const Term& name, TermAnswer k);

// promote_unit/2: From may be used where To is wanted: From itself, then
// depth first through the promotion rows any -> boolean, a(_), n(_),
// uint64_t, real; boolean -> cond_spec; n(_) -> const_int; const_int ->
// int, const_ratio; const_ratio -> 1; int -> 1.  An unbound From is first
// bound to To, then to the left side of each row from which To is reached.
bool promote_unit(const Term& from, const Term& to, Cont k);
bool promote_unit(const Term& from, const Term& to);  // the first answer, its bindings kept

}  // namespace eng
