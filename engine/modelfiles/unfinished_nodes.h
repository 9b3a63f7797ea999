// Nodes that a load placed but never finished.  A node gets its place from
// one record (roots, its parent's node record, the arc record of the line
// it sits on) and its class from its own node record; when that record is
// missing or refused, the node would stand in the model without a class,
// which no save can write.  Such nodes are taken out again, with what
// hangs on them, so that whatever a load keeps saves and loads back whole.
#pragma once

#include <vector>

#include "modelfiles/id_mapping.h"

namespace eng {

// Removes every node that the load placed and left without a class, with
// its parts, the arcs at it and the nodes placed on those arcs; gives the
// identifiers of the classless nodes removed, in the order they were
// found.  The load's nodes are those below target in copy mode (the target
// was empty) and the nodes the mapping names, oldest pair first, in merge
// mode.
std::vector<Term> drop_unfinished_nodes(const Term& target, const IdMapping& mode);

}  // namespace eng
