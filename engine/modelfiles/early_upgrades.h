// The rewrite rules and helpers of the upgrade steps for model text that
// program versions before 5.0 wrote (the steps themselves are declared with
// the rest of the chain in upgrade_steps.h).
#pragma once

#include "terms/term.h"

namespace eng {

// Rewrite rules, each called as Rule(Extra, Sub, New, Again) by
// replace_subexps; each fails when Sub is not its shape.

// graph/9 with a points argument last: the first argument moves to the end
// and 1 is put in as the new seventh.
bool shuffle_graph_args(const Term& extra, const Term& sub, const Term& new_term, const Term& again);
// index/1 and makearray/2 become fresh placeholders for inds_to_places/2.
bool arr_ind(const Term& extra, const Term& sub, const Term& new_term, const Term& again);
// graph/10 with a points argument becomes graph(X); Extra gets its table data.
bool tabulate_graph_args(const Term& extra, const Term& sub, const Term& new_term, const Term& again);
// Any term named true or false becomes the quoted boolean atom; Extra dummy.
bool update_old_booleans(const Term& extra, const Term& sub, const Term& new_term, const Term& again);
// table([A1, ..., An]) becomes table(A1, ..., An), table([]) the atom table.
bool separate_table_args(const Term& extra, const Term& sub, const Term& new_term, const Term& again);
// !(X) becomes not(X).
bool lose_excs(const Term& extra, const Term& sub, const Term& new_term, const Term& again);

// inds_to_places/2 (var_pair(Old, Place), Depth): binds the placeholder that
// arr_ind/4 left for Old, numbering the indices of the enclosing makearray
// terms as place_in(I) and the component's own indices from 1.
bool inds_to_places(const Term& pair, const Term& depth);

// trim_heads/2: a non-empty list loses its first element and each remaining
// element is trimmed the same way; anything else stays.
Term trim_heads(const Term& list);

}  // namespace eng
