// How the equation dialog's function list writes a function's value types:
// the type variables named in turn, the argument types joined into one
// text.  The function library loader describes its functions the same way,
// through its hooks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// spell_out/2 (Types, N): from left to right, each type that is an unbound
// variable, and the sole argument of a one-argument type when that argument
// is an unbound variable, is bound to typeN, typeN+1 and so on; every other
// type is left as it is.  A variable met again, already named, keeps its
// name: a(E) twice reads a(type1) at both places.  False when Types is no
// proper list.
bool spell_out(const Term& types, int64_t n);

// make_arg_list/2 (Types, Codes): each type written plainly, joined by
// ", "; [] gives the empty text.  Empty when Types is no proper list.
std::optional<std::string> make_arg_list(const Term& types);

// Start-up: the function library loader names and writes types through
// these.
void provide_type_descriptions();

}  // namespace eng
