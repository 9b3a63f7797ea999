// Stand-in for the lookup rewrite of a member generation, which the
// ordering calls and which for now changes nothing.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// The lookup rewrite of a member generation: the phase lists, openings and
// closings to use in place of the given ones, and the number of lookup
// values (unset when nothing was rewritten).  The stand-in rewrites
// nothing: it hands its inputs back and leaves the count unset.
struct LookupRewrite {
    std::vector<std::vector<Term>> phase_lists;
    std::vector<Term> openings;
    std::vector<Term> closings;
    Term count;
};
LookupRewrite rewrite_member_lookup(std::vector<std::vector<Term>> phase_lists, std::vector<Term> openings,
                                    std::vector<Term> closings, const Term& submodel, const Term& pointer,
                                    const Term& index_values);

}  // namespace eng
