// Stand-ins for the services of the rest of the pointer interaction that
// the presses call, until the colours, the entry goals and the drags
// provide them.  Each is replaced in place by its real version.
#pragma once

#include "terms/hooks.h"
#include "terms/term.h"

namespace eng {


// doing_add/1 (Class): the class of the pending instant_link/1 fact, else
// in mode `add` the tool box's class.
bool doing_add(const Term& cls);

// multi_level_mode/0: a link class is being added, or the mode is `ghost`.
bool multi_level_mode();

// make_terminator/3 (Class, Model, Start): for a flow or squirt pressed in
// a submodel, a cloud added at the current coordinates (Start left unbound
// when refused); for an influence in a model with a function, that
// function node, made when missing; otherwise Model.  Never fails.
void make_terminator(const Term& cls, const Term& model, const Term& start);

// drag/2 (X, Y): the pointer drag; fails until the drags are built.
bool drag(const Term& x, const Term& y);

// The services a press on an object calls.
// drag_to/3 (X, Y, Target): one drag step over Target; fails until the
// drags are built.
bool drag_to(const Term& x, const Term& y, const Term& target);

// moves_with_seln/2 (Model, Component): Component, drawn in Model, is at
// level 0 and is a box, or a link whose source and destination host both
// move with the selection.  Component bound.
bool moves_with_seln(const Term& model, const Term& component);

// resnap/2 (Model, Which): would bring Model's components onto the grid;
// nothing moves until the window areas provide it.  Always succeeds.
void resnap(const Term& model, const Term& which);

namespace hooks {
// set_cursor_for/1 (Mode): the canvas cursor for an editing mode, set by
// the menu commands, which fill it at start-up.
extern Hook<void(const Term& mode)> set_cursor_for;
}  // namespace hooks

}  // namespace eng
