// Nodes that a load placed but never finished.  A node gets its place from
// one record (roots, its parent's node record, the arc record of the line
// it sits on) and its class from its own node record; when that record is
// missing or refused, the node would stand in the model without a class,
// which no save can write.  Such nodes are taken out again, with what
// hangs on them, so that whatever a load keeps saves and loads back whole.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// Removes every node below target that has no class, with its parts, the
// arcs at it and the nodes placed on those arcs; gives the identifiers of
// the classless nodes removed, in the order they were found.
std::vector<Term> drop_unfinished_nodes(const Term& target);

}  // namespace eng
