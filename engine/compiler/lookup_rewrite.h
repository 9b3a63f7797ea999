// The lookup rewrite of a member generation.  A conditional submodel whose
// condition names its member by index values needs no pass over every
// combination of its generation loops: the blocks that compute the values
// move in front of the generation, and either the loops over the looked-up
// dimensions give way to assignments of the values (direct form) or the
// member is located from them (retrieval form).  The lookup block's own
// value becomes the test that the values are in range.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "compiler/phase_order.h"
#include "terms/term.h"

namespace eng {

// The generation's phase lists, openings and closings to use in place of
// the given ones, and the number of lookup values (unset when nothing was
// rewritten).
struct LookupRewrite {
    PhaseLists phase_lists;
    std::vector<Term> openings;
    std::vector<Term> closings;
    Term count;
};

// The rewrite of the generation of submodel `submodel`'s members, whose
// instance pointer is `pointer` and whose index values (one expression per
// index, outermost first) are the list `index_values`.  The lookup block is
// the first block, list by list and position by position, that assigns one
// arr/3 reference, depends on can_find_id(X), has a target other than none
// and is followed by another element of its list.  Without one the inputs
// come back unchanged.  The bindings of the loop indices stay on the trail,
// so revising the ordering that led here undoes them.
//
// Raises bad_instance_lookup(Caption), Caption that of the component that
// holds X, when the lookup values fit no split of the openings, and when
// the element after the lookup block is not the finish_level block of the
// level whose start moves in front of the generation: dropping anything
// else would lose an instruction and unbalance the sections.  Empty when
// the lookup expression cannot be rewritten.
std::optional<LookupRewrite> rewrite_member_lookup(PhaseLists phase_lists, std::vector<Term> openings,
                                                   std::vector<Term> closings, const Term& submodel,
                                                   const Term& pointer, const Term& index_values);

// count_and_list_lookups/3: the values of a lookup chain
// choose(1, V1, choose(1, V2, ... Vn)), and their number; any other
// expression is the one value.
struct LookupValues {
    int64_t count;
    std::vector<Term> values;
};
LookupValues count_and_list_lookups(const Term& expr);

// assign_and_test_limit/5: pairs each opening, an instruction block whose
// one action is open_index(Index, Bound), with a value V; L counts down
// from the number of pairs to 1.  Index is bound to arr('', ArrayName, [L])
// (the pairing fails when it stands for something else), the assignment
// assign(arr('', ArrayName, [L]), V) is made, and the condition
// (V > 0) && (V <= Limit) joins the test from the right, ended by 1.  Limit
// is arr(P, Nmade, []) for a bound pra_bound(P, N), else the bound.  Empty,
// with nothing left bound, when the lengths differ or a pairing fails.
struct LimitTest {
    std::vector<Term> assignments;
    Term test;
};
std::optional<LimitTest> assign_and_test_limit(const Term& array_name, const std::vector<Term>& openings,
                                               const std::vector<Term>& values);

// indices_direct/4, a rule of the top-down rewriter: with Extra
// [Pointer | IndexValues], ind(P, K) with P identical to Pointer becomes
// the K-th index value (from 0), not searched further (Again 0).  Fails for
// anything else.
bool indices_direct(const Term& extra, const Term& expr, const Term& replacement, const Term& again);

}  // namespace eng
