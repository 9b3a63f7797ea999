// Judging one reply of the equation dialog.  The number of texts in the
// reply says which page of the dialog answered, and each page has its own
// checks; the judgement is one outcome term for the dialog exchange to act
// on:
//   eqn_accepted(Kind, Value, LocalFns, Spec, Units, TableMark, Min, Max,
//                Description, Comment, Inputs)       an equation to store;
//   rule_list_accepted(Trigger, EffectText, EffectValue, Units-Dims, Kind,
//                      Min, Max, Description, Comment, Inputs)
//                                                    a state's rules to store;
//   new_effect_accepted(Trigger, EffectText, EffectValue, Units-Dims)
//                                                    one rule edited;
//   input_list_changed_to(Inputs)                    inputs renamed, or kept
//                                                    after a cancelled question;
//   table_spec_changed_to(TableData)                 a new table_data record;
//   user_advice_generated(Message)                   a refusal to show.
// Nothing of a reply is stored here.  The one change to the model is the
// deletion of an unused input that the user confirms while an equation is
// judged, which stands whatever the outcome.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/term.h"

namespace eng {

// update_equation/4 (Holder, Inputs, Reply, Outcome).  Holder is the
// equation holder whose dialog is open, Inputs the dialog's input_link/5
// records, Reply its texts:
//   2  table page      the table settings, data
//   3  input rename    input number, parameter name, units
//   5  rule outcome    effect, trigger, units, two texts not read
//   7  equation        equation, units, parameter kind, description,
//                      comment, minimum, maximum
//   8  rule entry      effect, trigger, units, parameter kind, description,
//                      comment, minimum, maximum
// Empty (no outcome) for any other number of texts, and in the cases each
// page names.  Equations and rules read the exchange's fact
// def_unit_and_index_type_list_are(DefaultUnits-DefaultDims, IndexTypes)
// and give no outcome without it.  What a step raises and does not catch
// passes on; the exchange shows it as advice.
std::optional<Term> update_equation(const Term& holder, const Term& inputs, const std::vector<std::string>& reply);

}  // namespace eng
