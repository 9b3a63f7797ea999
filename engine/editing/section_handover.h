// Section hand-over: when an arc is cut into two sections at a submodel
// border, or the sections of a chain are joined back into one arc, the ties
// of one arc pass to another: the continuations before and after it, its
// own attributes, and the `references` entries that number relation links
// crossing a submodel's border.  Every change goes through the logged model
// vocabulary; nothing is drawn.
#pragma once

#include "terms/term.h"

namespace eng {

// copy_local_attributes/2 (Old, New): New gets Old's type, then each of
// Old's arc attributes, then each of its graphical attributes, in the
// store's order.  Fails, changing nothing, when Old has no type or New
// refuses one of them (a type or a value under one of the keys already).
bool copy_local_attributes(const Term& old_arc, const Term& new_arc);

// switch_start_equivalences/2 (Old, New): each predecessor of Old becomes
// New's instead.  Always succeeds.
bool switch_start_equivalences(const Term& old_arc, const Term& new_arc);

// switch_finish_equivalences/2 (Old, New): each successor of Old follows
// New instead.  Always succeeds.
bool switch_finish_equivalences(const Term& old_arc, const Term& new_arc);

// copy_start_equivalences/2 (Old, New): New follows Old's predecessor too
// (dropping its own); Old keeps it.  Always succeeds.
bool copy_start_equivalences(const Term& old_arc, const Term& new_arc);

// kill_equivalences/1 (Arc): removes every continuation into Arc, then
// every one out of it.  Always succeeds.
bool kill_equivalences(const Term& arc);

// change_references/3 (Node, Old, New): when New is a relation and Node
// has `references`, Node's entries for Old name New instead.  Always
// succeeds.
bool change_references(const Term& node, const Term& old_arc, const Term& new_arc);

// swap_all_refs/4 (Refs, Old, New, Result): Refs with every local(Old) and
// ancestor(Old) entry naming New instead, each in its place; an improper
// tail is kept as it is.  Pure; fails only when Result does not unify.
bool swap_all_refs(const Term& refs, const Term& old_arc, const Term& new_arc, const Term& result);

}  // namespace eng
