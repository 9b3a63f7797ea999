/*
 * Defines the hook object, constructed with its own name as text.
 */
#include "codegen/dialog_services.h"

namespace eng::hooks {

Hook<std::optional<std::pair<Term, Term>>(const Term& ind_spec)> index_names_and_sizes("index_names_and_sizes");

}  // namespace eng::hooks
