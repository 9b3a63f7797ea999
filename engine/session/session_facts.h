// The two shapes of session fact.  A single-valued relation holds at most
// one fact: setting it replaces every fact of the relation.  A keyed
// relation holds at most one fact per key (its leading arguments): setting
// it replaces the key's facts and puts the new one after all others, so
// that enumeration follows the order in which keys were last set.  Setters
// validate nothing.
//
// A fact that names an element outlives the command that set it, and a
// later command may take the element away (deleted, cut, undone, replaced
// by a file, its submodel dissolved, its model closed).  Such a fact reads
// as absent from then on, so that the next gesture acts as for no element
// and never on one that is gone; and it is forgotten before the store
// gives identifiers out again, so that it never comes to name another
// element under the same identifier.
#pragma once

#include <initializer_list>

#include "terms/term.h"

namespace eng {

// Replaces every fact name(...) of the arity of `args` with name(args).
void set_single_fact(Atom name, std::initializer_list<Term> args);

// The stored fact unified with name(args), its bindings kept; false while
// none is stored or when a bound argument differs.
bool get_single_fact(Atom name, std::initializer_list<Term> args);

// get_single_fact of a relation whose one argument names an element
// (moving_obj_is/1, say): false while that element is gone.
bool get_element_fact(Atom name, const Term& element);

// Forgets every fact of the session relations that name elements (the
// objects of the gesture, the current node, the highlights, the caption
// focus, the latest press's object and point) that names one gone from
// the model.
void forget_gone_elements();

// Removes the facts whose first `keys` arguments match those of `args`,
// then adds name(args) after every other fact of the relation.
void set_keyed_fact(Atom name, std::size_t keys, std::initializer_list<Term> args);

}  // namespace eng
