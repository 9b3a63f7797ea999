// The instances of a compartment: its level, the initial value that shares
// the level's storage, and the rate store that integrates its flows.
//
//   instance(internal, st(Node), none, R, diffs-Dims)     the rate store
//   instance(compartment, Node, with_phase(Ph, [],
//       (T ++ stage_incr(R, Ph, FlowChange, Bounds, Min, Max)) ++ SquirtChange),
//       T, Units-Dims)
//
// Bounds is 1 for a lower bound plus 2 for an upper one, Min and Max 0 when
// absent; Ph is left open for the phase that later stages give it.
#pragma once

#include "compiler/component_dispatch.h"

namespace eng {

// The compartment alternative of instance_of/5 (Class, Node, Path,
// Instances, Patterns).  The init node is the implicit function node
// (parameter code 0: the start of the influence into the compartment,
// which must exist once the code is read) or the compartment itself; its
// units, dimensions and bounds (min_val, max_val, '' counting as absent)
// are the compartment's.  Code 0 gives [StI, CompI], its init_function
// pattern meeting the function node's own instance; code 1 gives the
// default value of the compartment as a leading init_function instance,
// code 2 use_param_state there.  The patterns are the init_function one,
// then those of the flows, then those of the squirts.  Commits for codes
// 0 and 2; passes when code 1 has no default value.
KindOutcome compartment_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                                 const Term& patterns);

}  // namespace eng
