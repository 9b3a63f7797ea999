// What a component's own settings give the instantiation: its units and
// dimensions, its input pairs, its value clamped by its bounds, and the
// value of a parameter that nothing else sets.
#pragma once

#include "terms/trail.h"

namespace eng {

// get_units/3 (Node, Units, Dims): Units the base of Node's units class
// refinement (1 without one), Dims its array sizes resolved from Node with
// names taken bare.  Fails, or raises, as the resolution of a size does.
bool get_units(const Term& node, const Term& units, const Term& dims);

// try_conversion/4 (Term, From, To, Out): Term converted from From to To
// when they are commensurable (int counts as 1), else Term itself.  Never
// fails unless Out is bound to something else.
bool try_conversion(const Term& value, const Term& from, const Term& to, const Term& out);

// generate_input_pair/3 (Node, Kind, Pair): in turn, one
// input_pair(Name, Source, Target, Term) per input link of Kind (discrete
// or identified) into Node; Term is input(Location, Target, Relation,
// UseType) converted from the source's base units to those of use, in
// sofar/1 when the link's name host has use_sofar 1.  Name is the link's
// parameter name, else the first field of its role texts.
bool generate_input_pair(const Term& node, const Term& kind, const Term& pair, Cont k);

// apply_minmax/3 (Node, Expr, Out): Expr in max(Lo, Expr) for a min_val
// Lo other than '', that in min(Hi, _) for a max_val Hi other than ''.
bool apply_minmax(const Term& node, const Term& expr, const Term& out);

// choose_default_value/4 (Node, Units, Kind, Default): use_param_state for
// kind 2; else Node's stored value rewritten by process_expr/4 with no
// inputs, fragments or patterns; else 1 for an enumeration member, 0
// for boolean; else the midpoint of numeric min_val and max_val (truncated
// for int, a float otherwise).  Fails when none applies, a bound is no
// number included.
bool choose_default_value(const Term& node, const Term& units, const Term& kind, const Term& default_value);

}  // namespace eng
