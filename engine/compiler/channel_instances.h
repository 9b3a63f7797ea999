// The instances of the population channels that draw on their function
// node's value: immigration and reproduction accumulate it from a random
// start, a loss tests it.
//
//   immigration, reproduction (target units 1, instances real):
//     instance(Class, Node, Expr, T, real-[])
//         Expr T + FnTarget when the function node has discrete inputs,
//         else with_phase(Ph, [], T + stage_incr(R, Ph, FnTarget, 0, 0, 0))
//     instance(init_function, Node, rand(0, 1), T, real-[])
//     instance(internal, st(Node), none, R, diffs-[])
//   loss:
//     instance(loss, Node, Expr, elt(Path, _, boolean-[]), boolean-[])
//         Expr rand(0, 1) < FnTarget with discrete inputs, else
//         with_phase(Ph, [], loses(FnTarget, Ph))
//
// Both give the one pattern instance(function, Fn, _, FnTarget, _), Fn the
// start of the first arc into the channel.
#pragma once

#include "compiler/component_dispatch.h"

namespace eng {

// The immigration and reproduction alternative of instance_of/5 (Class,
// Node, Path, Instances, Patterns).  Never commits: passes when no arc
// ends at the channel or a step fails.
KindOutcome channel_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                             const Term& patterns);

// The loss alternative of instance_of/5.  Passes when no arc ends at the
// loss; fails when the function node's value has dimensions or lies in
// another submodel than the loss, as its target would then be one that no
// instance has.
KindOutcome loss_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                          const Term& patterns);

}  // namespace eng
