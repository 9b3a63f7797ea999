// Tcl lists to and from the front end.  The engine never parses a list that
// the front end gives it: chop_list hands the text back and asks for its
// length and each element, so the front end's own list rules decide.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// chop_list/2: the elements of a Tcl list text, in order, as the front end
// splits them.  Fails (empty) when the front end's count is not a whole
// number from 0 up.
std::optional<std::vector<std::string>> chop_list(std::string_view text);

// get_elts_from_tcl/3: elements First .. Count-1 of the list held in the
// front end's choppingForProlog.
std::vector<std::string> get_elts_from_tcl(int64_t first, int64_t count);

// A list as one braced word of its elements' words, nested lists nested;
// a term that is no list is the one word element_word gives it.
Term list_word(const Term& t, FunctionRef<std::string(const Term&)> element_word);

// bracketize/2: a list gives the braced list of its bracketized elements,
// [] gives {}, any other term its printed text in braces.
Term bracketize(const Term& t);

// safe_list/2: a list gives the braced list of the safe_list words of its
// elements ([] gives {}); any other term its printed text escaped by argify.
Term safe_list(const Term& t);

// new_chop_list/4 (with Current [] and Depth 0): splits a list text in the
// engine, left to right; raises "Incomplete argument ~s at end of line" when
// the last element is not followed by a blank at depth 0.
std::vector<std::string> new_chop_list(std::string_view text);

// pl_chop_list/2: splits a list text in the engine, a blank separating
// where the braces after it balance; empty when no reading balances.
std::optional<std::vector<std::string>> pl_chop_list(std::string_view text);

}  // namespace eng
