// The instance of an implicit function node that carries an equation: the
// equation rewritten against the instance tree, the patterns that bind its
// references, the trigger sum of its discrete inputs, and the kind chosen
// by the class of its host.
#pragma once

#include <optional>
#include <vector>

#include "compiler/component_dispatch.h"

namespace eng {

// What the kind selection sees of a function node.
struct FunctionNodeView {
    Term node, host, type, path;
    Term equation;          // the rewritten equation E
    Term trig;              // the trigger sum, 1 without one
    Term discrete_pairs;    // Ds, a sorted list of input pairs
    Term trigger_patterns;  // instance(_, Source, _, Target, _) per pair of Ds
    Term units, dims;
};

// What a kind row gives.  The main instance is made from Kind, Expr, Units
// (the node's own when none is set) and Name; `before_main` are the
// instances listed ahead of it; `tail` ends the patterns after those of
// the rewriting.
struct KindChoice {
    Term kind, expr;
    std::vector<Term> before_main;
    std::optional<Term> units;
    Term name = Term::var();
    std::optional<Term> tail;
    bool commits = true;
};

// A kind row of the hosts driven by triggers: false when the row fails.
using KindRow = bool (*)(const FunctionNodeView& view, KindChoice& choice);

// The rows themselves (trigger_kinds.h).
bool state_kind(const FunctionNodeView& view, KindChoice& choice);
bool event_kind(const FunctionNodeView& view, KindChoice& choice);
bool squirt_kind(const FunctionNodeView& view, KindChoice& choice);
bool condition_kind(const FunctionNodeView& view, KindChoice& choice);
bool alarm_kind(const FunctionNodeView& view, KindChoice& choice);
bool triggered_channel_kind(const FunctionNodeView& view, KindChoice& choice);

// The rows of the hosts whose kinds depend on triggers, bounds or their
// place, each tried where its host type (and further test) holds: a state;
// an event whose function node has parameter code 0 or 1; a squirt; a
// condition; an alarm; an immigration, reproduction or loss channel whose
// trigger sum is not 1.  An empty row fails the node, so such a host is
// never given a plain kind by mistake.
struct TriggerKindRows {
    KindRow state = state_kind;
    KindRow event = event_kind;
    KindRow squirt = squirt_kind;
    KindRow condition = condition_kind;
    KindRow alarm = alarm_kind;
    KindRow triggered_channel = triggered_channel_kind;
};
TriggerKindRows& trigger_kind_rows();

// The function-node alternative of instance_of/5 (Class, Node, Path,
// Instances, Patterns).  Passes for a node whose host is a ghost or
// missing, that has no value, or whose settings cannot be read before it
// commits.  A formal parameter gets a function instance with an open
// expression and no patterns.  Otherwise it commits once inputs are found
// or the trigger sum is formed, and at every kind row but "any other" and a
// condition that is no lookup.  Creations and compartments get an
// init_function of the rewritten equation, other hosts without a trigger
// row a function.  A name that the rewrite leaves bare raises
// bad_parameter(Caption, Name), the first in the rewrite's records.
KindOutcome function_node_instance(const Term& cls, const Term& node, const Term& path, const Term& instances,
                                   const Term& patterns);

}  // namespace eng
