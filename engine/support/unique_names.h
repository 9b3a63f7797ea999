// Names made of a prefix and a number (node00001, arc00001, .mswindow00001,
// comp7), numbered by one counter per prefix for the whole session.  The
// counters are facts genint(Prefix, Last) in the fact store, Last being the
// last number handed out; they are never saved, and only
// restart_name_counter sets one back.
#pragma once

#include <cstdint>
#include <optional>
#include <type_traits>

#include "terms/trail.h"

namespace eng {

// build_name/4: the prefix's text followed by the number's digits,
// zero-padded on the left to Width digits when Width is bound (a width over
// 10 counts as 10; longer numbers are never cut), name-converted (so the
// prefix '' gives a number).  A bound Width that is no integer raises a type
// error, as does a prefix that is neither an atom nor a number.
Term build_name(const Term& prefix, int64_t number, const Term& width);

// unique_name/3: offers the prefix's names for Last + 1, Last + 101,
// Last + 201, ... while the previous offer is below 100000, binding Name to
// each and asking k; k rejects a name as taken by returning false.  The
// counter holds the offer that is open, and so the one finally taken.
// When every offer is rejected it fails, and the counter keeps the number it
// held before the request.  An unbound prefix raises an instantiation error.
bool unique_name(const Term& prefix, const Term& name, const Term& width, Cont k);
// unique_name/2: width 5.
bool unique_name(const Term& prefix, const Term& name, Cont k);

// The first offer that `is_free` accepts (the first offer, when it accepts
// every name); empty when it rejects them all.
std::optional<Term> unique_name_where(const Term& prefix, const Term& width,
                                      FunctionRef<bool(const Term& name)> is_free);
template <class IsFree>
    requires std::is_invocable_r_v<bool, IsFree&, const Term&>
std::optional<Term> unique_name(const Term& prefix, const Term& width, IsFree&& is_free) {
    return unique_name_where(prefix, width, is_free);
}

// Sets the counter of Prefix to Last, as if Last were the number handed
// out last: the node and arc store numbers its identifiers again from a
// free slot once the counter has passed its last one.
void restart_name_counter(const Term& prefix, int64_t last);

// wake/0: does nothing; the model compiler calls it between two steps.
inline bool wake() { return true; }

}  // namespace eng
