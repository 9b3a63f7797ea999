// The compile entry of a build: one component's equation, as instantiated,
// into what the component's make block needs.  Its references get their
// context paths, the expression is walked, the value is placed in the
// component's loops and converted into its units, and either an assignment
// is written or an intermediate that already computes the whole value
// takes the component's place.
#pragma once

#include "terms/term.h"

namespace eng {

// final_assignment/13 (Expr, Comp, Target, Substitutions, Step, Phase,
// InstIn, NameGen, Actions, OtherMakes, Context, Prerequisites, InstOut):
// Target is the component's elt(Path, Name, Units - Dims), Substitutions
// the path substitutions of its level, Step the term its time and dt
// references get, InstIn the level's intermediates so far and NameGen its
// storage names in use.  Gives the actions, context and prerequisites of
// the component's block, the make blocks of its intermediates and the
// grown intermediates list.  The component's own path is not bound by the
// compile.  An error while the references are rewritten or the expression
// is walked goes to report/2, which ends the build with aborted; so does a
// result whose units have other dimensions than the component's.  Fails,
// leaving no binding, when the walk fails.
bool final_assignment(const Term& expr, const Term& comp, const Term& target, const Term& substitutions,
                      const Term& step, const Term& phase, const Term& inst_in, const Term& name_gen,
                      const Term& actions, const Term& other_makes, const Term& context, const Term& prerequisites,
                      const Term& inst_out);

// The component's block when an intermediate already computes its whole
// value: Walked is the walk's part_result(_, Makes, Extra, Value), with
// Value arr(_, Inter, Indices) at exactly the component's Indices and Extra
// the one wait made_at(Inter, _); Inter is not assigned inside a population
// loop outside FinalContext; InstWalk holds Inter as an internal
// intermediate with the component's dimensions.  Inter is renamed to the
// component's storage name throughout Makes, and the block that then makes
// that name gives Block = block(Actions, OtherMakes, Context,
// Prerequisites, InstOut): its phase is not earlier than Phase, and none of
// its prerequisites is made by another block whose context does not end
// with its own.  Fails, leaving no binding, when any of this does not hold.
bool intermediate_in_place(const Term& target, const Term& phase, const Term& walked, const Term& inst_walk,
                           const Term& indices, const Term& final_context, const Term& block);

// assigned_in_vm_subloop/3 (Ref, Context, Makes): some block of Makes
// assigns to Ref (by unification) in a context that ends with Context and
// has, in front of it, a loop over a population's instances.  The first
// answer's bindings stay.
bool assigned_in_vm_subloop(const Term& ref, const Term& context, const Term& makes);

}  // namespace eng
