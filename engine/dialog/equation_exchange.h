// The equation dialog exchange.  Once the dialog of an equation holder is
// open, the front end sends tk_interactively_parse(Holder), and the engine
// runs turn after turn: it asks for the user's reply (interact_equation),
// has it judged (reply_validation.h) and acts on the judgement: a warning,
// a new input list, a changed table or an edited rule kept for the next
// turns, or an accepted equation or rule list stored on the model, which
// ends the exchange.  An empty reply ends it without storing.
//
// Between turns the exchange keeps the inputs, the table data ('' for
// none) and, for a state, its rule forms (rule_forms.h).  Two facts serve
// the judging: def_unit_and_index_type_list_are(Units-Dims, IndexTypes)
// for the whole exchange (the host's default units and dimensions, each
// unbound without defaults, and one index type per index meaning of the
// holder) and table_data_is(TableData) while one reply with table data is
// judged.  Each is gone when its exchange or judging ends, however it
// ends, and only its own: a nested exchange leaves the outer one's.
#pragma once

#include "terms/term.h"

namespace eng {

// interactively_parse/1 (Holder): the whole exchange.  True when it ends
// with an empty reply or a stored acceptance; false when the holder has no
// host, its stored rules do not pair up, or a reply gets no judgement (a
// reply of a length no page gives).  A front end's error raises.
bool interactively_parse(const Term& holder);

// handle_eqn_interaction/4 (Holder, Inputs, TableData, RuleForms): the
// turns from this state to the end of the exchange.  A raise while a reply
// is judged becomes the warning bad_syntax('Equation', Raised).  Storing is
// one edit: a store that fails anywhere (the node's settling, rules whose
// units or dimensions do not combine, a refused property) leaves the model
// as it was, and the next turn follows without a word.
bool handle_eqn_interaction(const Term& holder, const Term& inputs, const Term& table_data, const Term& rule_forms);

// tk_interactively_parse/1: the front end's goal, interactively_parse/1.
// An exchange started outside the dialog's commands (the dialog closed at
// once, the goal sent afterwards) closes its own move: what it stored, and
// what exchanges nested in it stored, becomes one undo step of the model
// that draws the holder's host.
bool tk_interactively_parse(const Term& holder);

// Start-up: the front end's goal tk_interactively_parse/1.
void provide_equation_exchange();

}  // namespace eng
