// Unit checks: whether a value of one array type may be used where another
// is expected.  The answer is [] or an error term naming the first
// disagreement, a message term the caller can show or act on:
//   mismatched_arrays(Expected, ExpectedSizes, UnitSizes)
//   unknown_unit(ExpectedBase)
//   bad_subexp_in_unit(Part, ExpectedBase)
//   bad_type_conversion(UnitBase, Kind)
//   needs_conversion(ExpectedShown, ExpectedBase, UnitBase)
//   mismatched_dimensions(ExpectedShown, ExpectedReduced, UnitBase, UnitReduced)
// ExpectedShown is real when the whole expected type is the number 1, else
// the expected type; Kind is the expected base when that is a value type
// (any, n(_), a(_), boolean, cond_spec, int, uint64_t), else real.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// check_unit/4 (Unit, Expected, Strictness, Error), in stages; the first
// error ends the check:
//   1. the size lists of the two types must agree;
//   2-3. the expected base is a value type, or a unit that reduces to base
//        units with a numeric factor;                    (strictness 0 stops)
//   5. the unit's base promotes to the kind with a scale of exactly 1;
//                                                         (strictness 1 stops;
//                                                          so does a value type)
//   7-8. the promoted unit converts into the expected base (strictness 2
//        stops), and by a factor of exactly one at any other strictness.
// Never raises an error of its own and binds nothing of its arguments.
Term check_unit(const Term& unit, const Term& expected, int64_t strictness);

// match_all_units/2: [] when every two neighbours agree at strictness 2,
// each earlier type taken as the unit and the next as the expected type;
// pairs are compared from the end of the list, and the first error found
// is the answer.  Empty (a failure) for an empty list.
std::optional<Term> match_all_units(const std::vector<Term>& types);

}  // namespace eng
