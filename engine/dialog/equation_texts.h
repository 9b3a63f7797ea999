// The equation text of a component, as the equation dialog opens with it
// and as the information query and the equation listing show it: the text
// the user typed, the stored equation written out when there is no text,
// and for a state its rules as pairs of an event and the effect typed for
// it.
//
// A state keeps its rules as its holder's spec: on(Effect, Event), or
// several such terms joined right-nested by ','/2.  A rule pair is the list
// [Event, Effect] (the event first).
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// pick_equation/2 (Component, Text): for a state whose equation holder has
// a spec, the rule pairs of that spec (none when the spec is no rule
// term); for any other component of sort has_function, eqn_for/2 of its
// holder, or '' when that finds nothing.  Empty for a component of
// neither kind.
std::optional<Term> pick_equation(const Term& component);

// eqn_for/2 (Holder, Text): the holder's spec when that is an atom other
// than []; else its value written plainly as one atom (a number when the
// text reads as one).  Empty when it has neither.
std::optional<Term> eqn_for(const Term& holder);

// expand_spec/2 (RuleTerm, Pairs): the rule pairs of a rule term, in the
// order of the conjunction.  Empty for anything that is no rule term.
std::optional<Term> expand_spec(const Term& rules);

// list_evt_efct_pairs/3 (Pairs, Event, Entry): [Event, Effect], Effect
// from the first pair in Pairs for Event, '' when there is none (or Pairs
// is no list).
Term list_evt_efct_pairs(const Term& pairs, const Term& event);

}  // namespace eng
