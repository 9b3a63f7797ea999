// The arguments of a call compiled one by one with the expression walk:
// their units, values, make blocks and prerequisites collected, and their
// context paths combined into the one the call is evaluated in.  For a
// fragment function each argument is also bound to its formal parameter,
// a component of the fragment's submodel: the parameter's array dimensions
// take the argument's outermost loops, and its new function node records
// formal_parameter(ExtraLoops, SharedLoops) in place of an equation.
#pragma once

#include "terms/term.h"

namespace eng {

// The seventeen arguments of make_subexps/17, in order.
struct ArgumentWalk {
    Term args;           // the argument expressions, in call order
    Term owner;          // the node the arguments are walked for; a fragment's submodel
    Term targets;        // handed to every argument's walk
    Term path;           // the reference context path, also the one contexts are combined against
    Term path_info;      // the path substitution shared by every argument's walk
    Term inst_in;        // the intermediates made so far
    Term element_loops;  // the array-building loops, recorded for formal parameters
    Term phase;
    Term name_gen;
    Term units;          // out: one per argument
    Term inst_out;       // out
    Term specs;          // per argument: a formal parameter's caption, or unbound
    Term context0;       // the context of an empty argument list
    Term context;        // out: the combined context
    Term makes;          // out: the last argument's blocks first
    Term extras;         // out: the last argument's prerequisites first
    Term values;         // out: one per argument
};

// make_subexps/17: walks the arguments in call order, then combines their
// contexts from the last back, the last with Context0.  Raises
// input_name_deref_fail when the owner has no part with a parameter's
// caption, fragment_arg_needs_more_dims when an argument has fewer loops
// than its parameter dimensions, and cannot_combine_argument_dimensions(
// Rest), Rest the arguments from the one that does not fit those after it;
// the walk's errors pass through.  Fails, leaving no binding, when a walk
// fails, a parameter has no units, or the given lists differ in length.
// The nodes and properties made for formal parameters stay.
bool make_subexps(const ArgumentWalk& walk);

}  // namespace eng
