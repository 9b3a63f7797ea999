// The inputs an accepted equation no longer uses: each influence that
// feeds the component although the equation refers to none of its
// parameter names is offered for deletion, one question at a time.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

struct InputUsage {
    Term remaining;  // the input records left
    Term outcome;    // [] when nothing is left to ask, continue on cancel
};

// check_param_usage/5 (Inputs, Allowed, Used, Remaining, Outcome).  Inputs
// are input_link/5 records; an arc counts as used when any of its records
// (sort_for_link/4) has its name in Used.  The first record in list order
// whose arc is unused decides: with Allowed [] the call fails; otherwise
// the user is asked unwanted_links(Source) (Allowed 0) or
// extra_links(Source) (Allowed 1), Source the first of the record's role
// texts, with icon question, parent fill_equation and the buttons ok and
// cancel.  On ok the arc's drawn items are taken off, the arc is deleted
// as a dialog deletes, and the records of the other arcs are checked again
// from the start; on cancel Remaining is the records in hand and Outcome
// continue.  Without an unused arc Remaining is Inputs and Outcome [].
// Empty for any other Allowed, for an answer that is neither ok nor
// cancel, and when the deletion is refused.
std::optional<InputUsage> check_param_usage(const Term& inputs, const Term& allowed, const Term& used);

}  // namespace eng
