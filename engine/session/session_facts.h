// The two shapes of session fact.  A single-valued relation holds at most
// one fact: setting it replaces every fact of the relation.  A keyed
// relation holds at most one fact per key (its leading arguments): setting
// it replaces the key's facts and puts the new one after all others, so
// that enumeration follows the order in which keys were last set.  Setters
// validate nothing.
#pragma once

#include <initializer_list>

#include "terms/term.h"

namespace eng {

// Replaces every fact name(...) of the arity of `args` with name(args).
void set_single_fact(Atom name, std::initializer_list<Term> args);

// The stored fact unified with name(args), its bindings kept; false while
// none is stored or when a bound argument differs.
bool get_single_fact(Atom name, std::initializer_list<Term> args);

// Removes the facts whose first `keys` arguments match those of `args`,
// then adds name(args) after every other fact of the relation.
void set_keyed_fact(Atom name, std::size_t keys, std::initializer_list<Term> args);

}  // namespace eng
