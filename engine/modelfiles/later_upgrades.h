// The helpers of the upgrade steps for model text that program versions
// 5.0 to 6.0 wrote (the steps themselves are declared with the rest of the
// chain in upgrade_steps.h).
#pragma once

#include <string>

#include "terms/term.h"

namespace eng {

// posn_if_needed/2 (Node, Point): a link end without a position of its own
// (a submodel without bounding_box, a variable or cloud without centre)
// gets centre Point and becomes a border node.  Fails for any other node.
bool posn_if_needed(const Term& node, const Term& point);

// Integers beyond 2^28 - 1 in either direction are too large for tables.
inline constexpr int64_t largest_table_int = 268435455;

// floatify_large_ints/3 (Term, NewTerm, Flag): Term with every large integer
// in it, at any depth of nested lists, turned into the float of the same
// value; Flag is bound to 1 when one was turned, else left unbound.
bool floatify_large_ints(const Term& term, const Term& new_term, const Term& flag);

// dequote_ET/2 (Name, Plain): an enumeration name written in double quotes
// without them (a number when the inside reads as one); anything else
// stays as it is.
Term dequote_ET(const Term& name);

// dequote_ET_units/2 (Type, NewType): the enumeration of an a(Enum) base
// and every array size of Type dequoted.
Term dequote_ET_units(const Term& type);

// dequote_role_ETs/2 (Use, NewUse): use(RoleRef, Location, Name, Type) with
// its Type dequoted; fails for any other term.
bool dequote_role_ETs(const Term& use, const Term& new_use);

// update_per_record_bracket_style/1 (Target): the inputs that come from a
// per-record submodel in Target take the parameter name their input link
// gives, in the influence's role, the equation and its text.  Always fails,
// its changes made.
bool update_per_record_bracket_style(const Term& target);

// replace_substrings/4 on texts: Text with each occurrence of Old that
// stands as whole identifier tokens replaced by New.  At an end where Old
// begins or ends with a letter, digit or underscore, the character next to
// the occurrence must be none of these (so x in max(x) is found, but not
// the x of max).  One pass from left to right, going on after each New put
// in, so New may contain Old.  An empty Old changes nothing.
std::string replace_substrings(const std::string& old_text, const std::string& text, const std::string& new_text);

}  // namespace eng
