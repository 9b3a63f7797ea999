// The rules of a state.  A state's value is given by rules, one per
// trigger ('reset...' or the path text of an event that feeds it), each an
// effect that belongs to its trigger.  The model keeps them on the
// equation holder as spec (the texts) and value (the terms), each a chain
// of on(Effect, Trigger) terms: one on/2 term for one rule, a right-nested
// conjunction for several.  While the equation dialog is open they are a
// list of rule forms
//   ((Trigger-EffectText)-EffectValue)-(Units-Dims)
// EffectText the effect as typed, without backslashes ([] in a blank
// form), EffectValue its term ('' for no effect), Units-Dims the units of
// its value and its dimension sizes, outermost first (any-[] when not
// worked out).
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// extract_rule_forms/3 (Holder, Inputs, RuleForms): one form per current
// trigger of the holder's state, in trigger order: the stored rule of the
// trigger, its units and dimensions found by a trial compile of its effect,
// else the trigger's blank form.  Rules of triggers that no longer feed
// the state are left out.  Empty when the stored spec and value do not
// pair up.
std::optional<Term> extract_rule_forms(const Term& holder, const Term& inputs);

// convert_rule_format/3 (Spec, Value, Forms) in both directions.  With
// Spec or Value bound, they are split into forms whose Units-Dims are
// unbound: '' and '' give [], on/2 terms of the same trigger one form,
// conjunctions of such one form each; false for any other pair (different
// triggers at one place, chains of different length, a link that is no
// on/2 term).  With both unbound, they are built from Forms.
bool convert_rule_format(const Term& spec, const Term& value, const Term& forms);

// initialize_dims/3 (Form, Holder, Inputs): binds the form's Units-Dims to
// the units and dimensions of its effect, compiled on trial with the
// exchange's index types; any-[] when the compile reports an error or the
// form has no effect.  False outside an exchange.
bool initialize_dims(const Term& form, const Term& holder, const Term& inputs);

// select_current_triggers/3 (Forms, Triggers, RuleForms): for each trigger
// in order the first form of that trigger, or its blank form.
Term select_current_triggers(const Term& forms, const Term& triggers);

// update_rules/3 (RuleForms, NewForm, RuleForms1): NewForm first, then
// RuleForms without the first form of NewForm's trigger.
Term update_rules(const Term& rule_forms, const Term& new_form);

// combine_dims/2 (Forms, Units-Dims): the units all effects share, as the
// first value type of value/1 that takes them all, and the longest of
// their dimension lists, every other a tail of it.  any-[] for no forms;
// empty when the units or the dimensions do not combine.
std::optional<Term> combine_dims(const Term& forms);

// The forms that have an effect, in their order: those add_rule_specs_and_vals
// stores and combines.
Term rules_with_effects(const Term& rule_forms);

// add_rule_specs_and_vals/3 (Node, RuleForms, ArrayUnits): stores the forms
// that have an effect, in their order, as value and spec of Node at level
// 0 ('' removing them when none has), and gives their combined units with
// one array layer per dimension.  Empty, storing nothing, when the units
// or dimensions do not combine; empty too when a store is refused, what it
// stored left for the caller's edit to take back.
std::optional<Term> add_rule_specs_and_vals(const Term& node, const Term& rule_forms);

}  // namespace eng
