// Opening the equation dialog on a component: everything the dialog shows
// is gathered first, reading the model only, and then handed to the front
// end in four commands: create_equation, fill_equation, fill_table and
// destroy_equation.  The exchange with the user that follows is started by
// the front end.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// do_equation_dialog/2 (Window, Holder): Holder an equation holder.  The
// dialog kind (rules_for for a state, cause_for for a discrete host,
// init_val_for for one of sort init_eval, else equation_for), the caption,
// the index texts and the enumeration types in scope go with
// create_equation; the equation (for a state, each event choice followed
// by the effect its rule gives, '' for none), the units and sizes, the
// parameter kind, the host's description and comment, and the bounds with
// fill_equation; the table page with fill_table.  False, with nothing
// sent, when the holder has no host, when pick_equation/2 finds no text
// for the host, or when no model that holds the holder yields its
// enumeration types (and when another reading fails).  A front end's
// error raises, the commands before it sent.
bool do_equation_dialog(const Term& window, const Term& holder);

// Whether do_equation_dialog/2 is waiting for one of its commands: an
// exchange the front end starts meanwhile belongs to the dialog, whose
// caller closes the move.
bool equation_dialog_commands_running();

// single_enquote_et_if_dubious/2 (Units, Out): for a member type a(Name),
// a(Name) itself when the text of Name reads back, whole, as a term that
// unifies with Name; else a(Q), Q the name in single quotes with each
// single quote and backslash inside it doubled, so that it reads back.
// Empty for any other term.
std::optional<Term> single_enquote_et_if_dubious(const Term& units);

// get_default_lower_limit/2, get_default_upper_limit/2 (Holder, Limit):
// '' (no bound) for every holder.
Term get_default_lower_limit(const Term& holder);
Term get_default_upper_limit(const Term& holder);

}  // namespace eng
