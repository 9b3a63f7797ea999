// The intermediates lists of a level, indexed for the walk's look-ups.  A
// level's list grows at its front as one equation after another is
// compiled, and each equation asks it, many times over, for the entries
// whose key may match an expression or that are stored under a name.
// Reading the whole list for each question would make an equation cost
// more the later it comes in the level; the index answers from the entries
// that can match.  An entry is looked at when it may be
//   instance(internal, _, Key, Storage, _)
// and the index hands out a superset of the entries that match: the caller
// still tests each one it is handed, as it would while reading the list.
#pragma once

#include "terms/function_ref.h"
#include "terms/term.h"

namespace eng {

// The list cells of List whose entry may have a key that unifies with Sub,
// newest first (the order of the list), each handed to k until k is
// satisfied; true when it was.  The entry is the head of the cell.
bool entries_keyed_like(const Term& list, const Term& sub, FunctionRef<bool(const Term& cell)> k);

// The same for the cells whose entry may be stored under the atom Storage.
bool entries_stored_as(const Term& list, const Term& storage, FunctionRef<bool(const Term& cell)> k);

// List is a proper list, ending in [].
bool closed_list(const Term& list);

}  // namespace eng
