// The walk's rule for a parameter reference: param(Ref, Units, Loops,
// PathSub, ExtraPrereqs) as the context-path insertion made it, compiled
// into its value, units, context and the prerequisites of the block that
// reads it.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// Takes every param/5 term.  Each reference is compiled from a fresh copy
// of itself, so two uses of one parameter get loop variables of their own.
// A reference whose path substitution differs from the one the expression
// shares becomes an intermediate, make_inter(Reference, Name).  Otherwise
// its units are those of the reference (1 for a physical unit where the
// component's equations carry no units), its context its loops, and it
// waits for made_at(Name, Where) unless it reads what the equation defines
// (the first name of Targets) or its units are diffs or a delay's class
// template.  A value of an enumeration the component cannot see raises
// no_local_defn_for_type(Enum, Comp).
RuleOutcome compile_parameter_reference(const WalkCall& call);

}  // namespace eng
