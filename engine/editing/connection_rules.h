// Connection rules: while the user draws a link, may a link of a type
// start at the element under the pointer, and may it end there.  The
// answer combines a connection table per drawing style with tests on the
// model: a different component, no U-turn across a border just crossed,
// ends that are not full, no flow between two complete flows, no circular
// membership through relations, no influence drawn twice.  Refusal is
// failure; nothing here changes the model or binds an argument.
#pragma once

#include <span>

#include "terms/trail.h"

namespace eng {

// One row of a connection table: a link type with the classes it may
// start and finish at.
struct ConnectionRow {
    Atom type;
    std::span<const Atom> starts, finishes;
};

// The table of the drawing style: `sd`, or the one every other style
// shares.
std::span<const ConnectionRow> connection_table(Atom style);

// can_connect/3 (Type, StartClass, FinishClass): some row of the current
// style's table for Type lists both classes; open arguments enumerate the
// combinations row by row, starts before finishes.
bool can_connect(const Term& type, const Term& start_class, const Term& finish_class, Cont k);
bool can_connect(const Term& type, const Term& start_class, const Term& finish_class);

// can_start/2 (Type, Element): a link of Type may begin at Element, a
// component or a section of Type that the new link continues.
bool can_start(const Term& type, const Term& element);

// can_finish/3 (Type, Start, Finish): a link of Type that begins at Start
// may end at Finish.
bool can_finish(const Term& type, const Term& start, const Term& finish);

// u_turn/3 (Type, Start, Finish): the new link would turn back across the
// submodel border that the section of Type it continues (Start) or joins
// (Finish) has crossed.
bool u_turn(const Term& type, const Term& start, const Term& finish);

// different/2 (A, B): some base of A is not a base of B.
bool different(const Term& a, const Term& b);

// membership_depends/2 (A, B): A is an ancestor of B by containment or by
// relation, directly or through further ancestors; containers are tried
// before the origins of relation chains ending at B.
bool membership_depends(const Term& a, const Term& b);

}  // namespace eng
