// One component of one level turned into what the generated program stores
// or computes for it: its instance terms, and the instance patterns that
// tie them to the instances of other components.
#pragma once

#include "terms/term.h"

namespace eng {

// How a kind-specific builder ended: it did not apply (the next
// alternative is tried), it built the instances, or it failed after
// committing (the component fails).
enum class KindOutcome { passed, built, failed };

// A builder of the instances of one family of components: (Class, Node,
// Path, Instances, Patterns).  A builder that passes leaves no binding.
using KindBuilder = KindOutcome (*)(const Term& cls, const Term& node, const Term& path, const Term& instances,
                                    const Term& patterns);

// The function nodes that carry an equation (function_instances.h).
KindOutcome function_node_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                                   const Term& patterns);
// Compartments (stock_instances.h); immigration, reproduction and losses
// (channel_instances.h).
KindOutcome compartment_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                                 const Term& patterns);
KindOutcome channel_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                             const Term& patterns);
KindOutcome loss_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                          const Term& patterns);

// The builders of the stocks and channels and of the function nodes that
// carry an equation, filled with the code that makes those instances; a
// test or benchmark may put its own in.  An empty slot passes.
struct KindBuilders {
    KindBuilder compartment = compartment_instance;      // class compartment
    KindBuilder channel = channel_instance;              // classes immigration and reproduction
    KindBuilder function_node = function_node_instance;  // class function, with an equation
    KindBuilder loss = loss_instance;                    // class loss
};
KindBuilders& kind_builders();

// instance_of/5 (Class, Node, Path, Instances, Patterns): the first
// alternative that succeeds, in this order: a cloud or state gives
// nothing; a ghost or secondary flow section is an alias of its base; a
// parameter variable or event gets its default value; compartments;
// immigration and reproduction; a function node with an equation; any
// other function node is an alias of its host; a flow or squirt shares its
// function node's storage; losses; a variable, condition, creation, alarm
// or event shares the storage of the node that starts its first connected
// arc, incoming first, and without any arc is removed from the model as an
// orphan (the user is told; it gives nothing).  Fails when no alternative
// takes the component or a committed one fails.
bool instance_of(const Term& cls, const Term& node, const Term& path, const Term& instances, const Term& patterns);

}  // namespace eng
