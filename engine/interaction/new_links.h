// Where the pointer meets the editing verbs when something is added: which
// class is being added, the node at which a new link really begins or
// ends, and the finished link added with the routes drawn for it.
#pragma once

#include "terms/term.h"

namespace eng {

// doing_add/1 (Class): the class of the first instant_link/1 fact, the
// mode not looked at; else, in mode `add`, the class chosen for adding.
// Fails when nothing is being added.
bool doing_add(const Term& cls);

// make_terminator/3 (Kind, Object, Terminator): by the first case that
// applies: a flow or squirt on a submodel with current coordinates: a
// cloud added there, drawn, the terminator (none when it is refused); an
// influence on a component of sort has_function: its implicit function
// node, made when missing; otherwise Object itself.  Always succeeds,
// Terminator perhaps left unbound.
void make_terminator(const Term& kind, const Term& object, const Term& terminator);

// tie_ends/3 (Kind, Start, Finish): link_ends/4 adds the link, then its
// sections take the routes drawn for it (reuse_route/2).  Fails when the
// link cannot be made.
bool tie_ends(const Term& kind, const Term& start, const Term& finish);

}  // namespace eng
