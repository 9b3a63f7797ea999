// What model editing asks of the diagram interaction, a later folder: the
// definition of an enumerated type as one node sees it.  The diagram
// fills the hook at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// insert_mem_list/3 (Type, Node, Definition): the type's name followed by
// its values as seen from Node, [false, true] for boolean, [] when Node
// sees no such type.
extern Hook<Term(const Term& type, const Term& node)> insert_mem_list;

}  // namespace eng::hooks
