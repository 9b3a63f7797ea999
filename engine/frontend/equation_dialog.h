// The equation dialog: the function list it offers, opening and filling
// it, the inputs of the component it edits, and the exchange that the
// front end runs while the user writes an equation.  A front-end error
// raises.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/term.h"

namespace eng {

// prepare_equation/1: AttackGlobalVariable equation (fnDefs) <defs>, the
// function descriptions bracketized.
bool prepare_equation(const Term& defs);

// create_equation/5: create_equation <win> {<kind>} <caption> <index
// names> <enum types>, the last three made safe.  Each command of the
// dialog is also to be had as a command term, to be sent whole.
bool create_equation(const Term& window, const Term& kind, const Term& caption, const Term& index_names,
                     const Term& enum_types);
Term create_equation_command(const Term& window, const Term& kind, const Term& caption, const Term& index_names,
                             const Term& enum_types);

// fill_equation/8: fill_equation <equation> <units> <dims> {<param kind>}
// <description> <comment> {<min>} {<max>}.
bool fill_equation(const Term& equation, const Term& units, const Term& dims, const Term& param_kind,
                   const Term& description, const Term& comment, const Term& min, const Term& max);
Term fill_equation_command(const Term& equation, const Term& units, const Term& dims, const Term& param_kind,
                           const Term& description, const Term& comment, const Term& min, const Term& max);

// get_from_list/2: one item per input record input_link(Id, RoleTexts,
// ParameterName, SourceType, UseType), in order, each a command word:
// {{<role texts>} {<parameter name>} {<base units>} {<sizes>}}, the sizes
// joined by commas.  Empty when Inputs is not a proper list of such records
// with a role_texts term.
std::optional<std::vector<Term>> get_from_list(const Term& inputs);

// fill_inputs/1: fill_inputs {<items>}; false, with nothing sent, when
// get_from_list fails.
bool fill_inputs(const Term& inputs);

// fill_table/3: fill_table <holder> <items> <text>, the items bracketized.
bool fill_table(const Term& holder, const Term& items, const Term& text);
Term fill_table_command(const Term& holder, const Term& items, const Term& text);

// interact_equation/1: interact_equation; the reply's list elements, as
// the front end splits them (empty when its split fails).
std::optional<std::vector<std::string>> interact_equation();

// RedoChangeOfCause <units> <dims>: the units and dimension sizes of the
// rule effect just accepted, the units' printed text as one word and the
// sizes as one braced list ({} for none).
bool redo_change_of_cause(const Term& units, const Term& dims);

// destroy_equation/0.
bool destroy_equation();
Term destroy_equation_command();

// Commands that open a dialog the front end then runs (create_equation
// to destroy_equation), sent whole or not at all for want of memory: each
// is made into its line before the first goes out, so that memory running
// short sends none, and the dialog is never opened without the command
// that ends its opening.
void send_whole(const std::vector<Term>& commands);

}  // namespace eng
