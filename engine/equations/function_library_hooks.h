// What the function library loader asks of the equation dialog, whose
// function list it writes descriptions for: naming the type variables of a
// signature and writing its argument types.  The equation dialog (or its
// stand-in) fills these at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "terms/hooks.h"

namespace eng::hooks {

// spell_out/2 (Types, N): binds the unbound type variables of the list
// Types to typeN, typeN+1 and so on; false when Types is no proper list.
extern Hook<bool(const Term& types, int64_t n)> spell_out;

// make_arg_list/2 (Types, Codes): the types written and joined by ", ";
// empty when Types is no proper list.
extern Hook<std::optional<std::string>(const Term& types)> make_arg_list;

}  // namespace eng::hooks
