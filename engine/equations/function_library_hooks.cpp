/*
 * Defines the two hook objects, each constructed with its own name.
 */
#include "equations/function_library_hooks.h"

namespace eng::hooks {

Hook<bool(const Term& types, int64_t n)> spell_out("spell_out");
Hook<std::optional<std::string>(const Term& types)> make_arg_list("make_arg_list");

}  // namespace eng::hooks
