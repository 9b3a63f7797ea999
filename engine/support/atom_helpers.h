// Joining and splitting atoms, and small set-like operations on lists, that
// names, paths and generated identifiers are built with all over the engine.
#pragma once

#include <optional>
#include <string>

#include "terms/term.h"

namespace eng {

// The text of an atom or a number (a number as the plain writer writes it),
// the text the name conversion turns back into the value.  Empty for any
// other term.
std::optional<std::string> atomic_text(const Term& t);

// append_atoms/3: C's text is A's followed by B's; whichever argument is
// sought is worked out from the other two and name-converted (joining '1'
// and '2' gives the integer 12).  The sought one is the first of A, B, C
// whose two others are atomic; when none is, the atom "append_atoms called
// with more than one free arg" is raised.  Fails when a given value, or the
// prefix or suffix to split off, does not match.
bool append_atoms(const Term& a, const Term& b, const Term& c);

// append_atoms/2: the parts joined from the last to the first, every
// intermediate result name-converted ([a, '0', '07'] gives a7); [] gives ''.
// An unbound element raises ['Very bad! Tried to conc-atom-ate list
// including free variable', Rest], Rest the list from that element on.  An
// unbound tail is closed with []; empty when parts is no list.
std::optional<Term> append_atoms(const Term& parts);

// merge_lists/3: List2 with the elements of List1 that do not unify with any
// of its elements put in front (the unification with a found element stays
// in force).  Of repeated elements of List1 the last stays.  Fails when
// List1 is no list or Result differs.  The signature suits all/3's folds.
bool merge_lists(const Term& list1, const Term& list2, const Term& result);

// merge_lists/2: the lists merged from the last to the first by
// merge_lists/3, so the last stands whole at the end.
std::optional<Term> merge_lists(const Term& lists);

// delall/3: the sorted set of the elements of List that do not unify with
// Element (binding nothing); empty when List is no proper list.
std::optional<Term> delall(const Term& list, const Term& element);

// split_lists/3: List after delall by each element of Remove, the last
// first; Remove = [] gives List unchanged.
std::optional<Term> split_lists(const Term& remove, const Term& list);

// get_ground_part/2: the elements in front of the unbound tail of an open
// list ([] for an unbound list); empty for a list that is not open.
std::optional<Term> get_ground_part(const Term& list);

}  // namespace eng
