// Ghosts made with the pointer: what a ghost may be, making one, and the
// follow-up when a component's ghost status changes.
#pragma once

#include "terms/term.h"
#include "terms/trail.h"

namespace eng {

// ghost_type/3 (Start, Type, Base): Start is (or is bound to) the line start
// object and Base is bound to its base; Type is the class of Base, then
// `cloud` when that class is `compartment`.  Calls k once per answer.
bool ghost_type(const Term& start, const Term& type, const Term& base, Cont k);

// reghost/2 (Ghost, Origin): Ghost becomes the ghost of the base that Origin
// stands for, joined from Origin, drawn, with its dependants brought up to
// date; no pending link is left drawn.
bool reghost(const Term& ghost, const Term& origin);

// change_ghosthood/1 (Component): the equations and colours that depend on
// Component's ghost status are brought up to date; always succeeds.
bool change_ghosthood(const Term& component);

}  // namespace eng
