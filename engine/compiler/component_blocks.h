// The make blocks of one instance of a level: the block that collects a
// parameter's values from the running program, the main block that
// assigns the compiled expression (with the blocks of its intermediates),
// and the extra blocks some kinds need: a value join, a limit check, a
// compartment's squirt addition, a delayed magnitude's retraction from its
// pipe.
#pragma once

#include <vector>

#include "terms/term.h"

namespace eng {

// get_assignment/8 (Instance, Path, Phase, Swaps, InScope, Names,
// NewInstances, Blocks): the raw make blocks of Instance at the level
// whose context path is Path and whose phase is Phase; Swaps, InScope and
// Names go to the expression compiler as they are.  NewInstances is what
// the compile added after InScope ([] when there is no main block).
// Blocks: the collect block if any, the main block and its intermediates'
// blocks with their made-at waits connected, then the extra blocks; all
// share one context path.  Kinds without blocks (internal, aliases ...)
// give [] and [].  A plain-parameter level component (compartment,
// immigration, reproduction or state of parameter code 1 or 3) gets its
// update block and no value join; its initial-value instance is compiled
// by its own equation into init(Name) and gets the value join, so that one
// block makes each of init(Name), update(Name) and Name.  Fails when the
// expression compiler fails; using_own_value/1 and the compiler's errors
// pass through.  Fails too when a dimension of a collected parameter has
// no size.
bool get_assignment(const Term& instance, const Term& path, const Term& phase, const Term& swaps,
                    const Term& in_scope, const Term& names, const Term& new_instances, const Term& blocks);

// A block's target, prerequisites and compiled expression.
struct BlockForm {
    Term target, prerequisites, expr;
};

// The form of a magnitude's main block for event(Value, Trig) of Node,
// around the compiled prerequisites P: Trig is bound to
// trigger_magnitude('') and tested against 0 after one sum/1 per trigger
// dimension.  A delayed Value after(Delay, V, Pipe) goes into its pipe
// (target for_next_time(Name), waiting on Name); any other keys Name.
// Raises and fails as units_for_trigger_mag/2 does.
bool event_form(const Term& node, const Term& name, const Term& value, const Term& trig, const Term& p,
                BlockForm& form);

// The main block's actions and the extra blocks, from the compiled raw
// actions, for an instance of Kind and parameter code K whose expression
// was Expr: a limit check, a value join, an alarm's action value put into
// its loop entry, a compartment's squirts split off into a tipping block,
// a delayed magnitude's retraction from its pipe.  A raw list of another
// shape stays as it is.
struct FinalActions {
    Term actions;
    std::vector<Term> extras;
};
FinalActions final_actions(Atom kind, int64_t k, const Term& expr, const Term& name, const Term& raw,
                           const Term& path, const Term& context, const Term& level_phase, bool has_main);

// vars_only/2 (List, Out): List without its elements that are the atom
// none, in order; unbound elements stay.
Term vars_only(const Term& list);

}  // namespace eng
