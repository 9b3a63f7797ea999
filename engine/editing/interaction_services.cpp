/*
 * Gives the declared hook its definition, constructed with its own name.
 */
#include "editing/interaction_services.h"

namespace eng::hooks {

Hook<Term(const Term& type, const Term& node)> insert_mem_list("insert_mem_list");

}  // namespace eng::hooks
