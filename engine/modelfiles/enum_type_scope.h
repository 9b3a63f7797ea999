// The enumeration types that a node sees: those declared in the
// `enum_types` class refinement of the node itself and of every node that
// contains it.
#pragma once

#include "terms/trail.h"

namespace eng {

// ancestor_has_enum_type/2 (Node, Type): every element of the enum_types
// lists of Node and of each node containing it (contains/2 order: Node
// first, then outward), each list in its stored order, that unifies with
// Type; Type may be partly bound (Name-Members with Members unbound).
// Fails when there is none, and for a Node that is not an atom.
bool ancestor_has_enum_type(const Term& node, const Term& type, Cont k);
bool ancestor_has_enum_type(const Term& node, const Term& type);  // the first answer, its bindings kept

}  // namespace eng
