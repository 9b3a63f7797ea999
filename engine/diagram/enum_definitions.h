// The definition of an enumerated type as one node sees it: the nearest
// enum_types declaration on the way up from the node.
#pragma once

#include "terms/term.h"

namespace eng {

// insert_mem_list/3 (Type, Node, Definition): [false, true] for boolean;
// else, when Node's enum_types class refinement holds a pair Name-Values
// with Type the name between double quotes or a(Name), the list of Name
// followed by Values; else the same asked of the container in which Node
// is drawn; [] once `root` is passed without a match.  One answer.
Term insert_mem_list(const Term& type, const Term& node);
bool insert_mem_list(const Term& type, const Term& node, const Term& definition);

// Start-up: model editing reaches the definitions through its hook.
void provide_enum_definitions();

}  // namespace eng
