// The list of functions the equation dialog offers: one description per
// signature of every built-in function, then the function library's own,
// handed to the front end once when the session starts.
#pragma once

#include "terms/trail.h"

namespace eng {

// atomize_function/1 (Description): per row of the built-in function table,
// in table order, the atom "{Built-in {Category}} internal Name (Args)
// returns Result": the type variables named type1, type2 ... (result
// first), the argument types joined by ", ", the result written plainly.
// A row with a type variable of its own gives one description per value.
bool atomize_function(const Term& description, Cont k);

// pass_functions/1 (LibraryDescriptions): the built-in descriptions in the
// standard order of terms, each once, followed by the library's as given,
// sent as the front end's equation(fnDefs).  True once the front end has
// taken them; false, with nothing sent, when the library's are no proper
// list.
bool pass_functions(const Term& library_descriptions);

}  // namespace eng
