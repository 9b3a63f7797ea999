// The expression walk: one expression of an equation compiled into what
// the block that uses it needs.  Its result is
//   part_result(ValueContext, Makes, Extra, Value)
// ValueContext the context path in which Value is valid ([] everywhere),
// Makes the make blocks of the intermediates the expression needs, Extra
// the prerequisites the using block must wait for, Value the compiled
// value term.  A make block is make(Target, Prerequisites, ContextPath,
// Phase, Actions).  The intermediates list holds
//   instance(internal, inter(Path, Scope, OwnLoops), Key, Storage, Units - Dims)
//   instance(constant, Targets, Data, Storage, Units - Dims)
// and grows through the walk and from one equation of a level to the next.
//
// The walk tries its rules in a fixed order and commits to the first whose
// form matches and whose guard holds: a failure after that fails the whole
// walk.  Check failures are raised as build error terms, the offending
// expression first.  The walk reads the model and changes it only where a
// fragment function's call hangs the fragment's model under the calling
// node.
#pragma once

#include "terms/term.h"

namespace eng {

// The twelve arguments of make_intermediates/12, in order.
struct WalkCall {
    Term expr;         // the expression to compile
    Term comp;         // the node whose equation it is
    Term targets;      // storage names; the first is what the equation defines
    Term context;      // the context path the expression is evaluated in
    Term path_sub;     // the path substitution its direct references share
    Term inst_in;      // the intermediates made so far
    Term build_loops;  // the array-building loops open around it
    Term phase;        // the block's phase, or dummy in a trial compile
    Term name_gen;     // the storage names in use at the level (open list)
    Term units;        // out: the value's units
    Term inst_out;     // out: inst_in with the new intermediates
    Term result;       // out: part_result/4
};

// How a rule met an expression: it did not take it, or it took it and
// then succeeded or failed.
enum class RuleOutcome { not_taken, succeeded, failed };

// make_intermediates/12: succeeds once with the outputs bound; fails when
// the committed rule fails, leaving no binding behind.  A form no rule
// takes raises undecipherable_operand(Expr, Comp); walks nested more than
// a thousand deep raise expression_too_deep(1000).
bool make_intermediates(const WalkCall& call);

// The same walk on another expression, every other argument unchanged.
WalkCall with_expression(const WalkCall& call, const Term& expr);

// Binds a rule's outputs: the units, the intermediates out and the result.
bool walk_result(const WalkCall& call, const Term& units, const Term& inst_out, const Term& value_context,
                 const Term& makes, const Term& extra, const Term& value);

}  // namespace eng
