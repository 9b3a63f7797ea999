// Forms that read a property of the running model where the equation is
// evaluated, rather than another component's value: whether the current
// instance was made by a channel or is new in this step, the time or time
// step of a phase, the position of the current element or instance along
// one of its dimensions, and keep(V), which passes V through uncompiled.
// Each becomes a value of the generated program directly, valid in the
// walk's own context, with no intermediate and no make block.
#pragma once

#include "expressions/expression_walk.h"

namespace eng {

// The walk's rule for the forms, in this order:
//   channel_is(C)      C a parameter reference, else
//                      needs_channel_parameter(C); the instance's channelId
//                      compared with the position of C's name in NameGen
//                      (added at its open end); waits for on_reset; fails
//                      unless C's loops end the context;
//   is_new_instance(X) is_new_instance(Pointer) of the innermost population
//                      loop of the context, else phase <= 0; waits for
//                      on_step;
//   time(K), dt(K)     any letter case; K 0 or '' for the walk's phase, else
//                      an integer from 0 to 7 in a trial compile or to the
//                      larger of 1 and the phase in a build, else
//                      bad_index_number(K, Name, Bound) with the name as
//                      written; the lower-case name of the phase, in the
//                      default time unit; waits for time;
//   keep(V)            V itself, its units open;
//   place_in(K)        the K-th index of the array-building loops,
//                      innermost first, in the type of the values it runs
//                      over;
//   index(K)           the K-th instance index of the context, innermost
//                      first; the path substitution becomes
//                      values_from_base(_), and the form fails where it is
//                      bound to another.
// For place_in and index, K must be an integer, else
// bad_index_number(K, index, 32), and pick an index, else
// index_number_out_of_range(K, Count).  An index that is still open becomes
// glob(_, _); a boolean index counts from 1, so its value is Index - 1.
RuleOutcome compile_model_property(const WalkCall& call);

}  // namespace eng
