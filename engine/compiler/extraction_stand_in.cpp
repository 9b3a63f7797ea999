/*
 * Moves the caller's lists straight into the result and ignores the last three arguments; the
 * count is a fresh variable.
 */
#include "compiler/extraction_stand_in.h"


namespace eng {

LookupRewrite rewrite_member_lookup(std::vector<std::vector<Term>> phase_lists, std::vector<Term> openings,
                                    std::vector<Term> closings, const Term&, const Term&, const Term&) {
    return {std::move(phase_lists), std::move(openings), std::move(closings), Term::var()};
}

}  // namespace eng
