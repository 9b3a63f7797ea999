// Caption focus: which component's caption was last put into text editing
// in every window, for the caption commit of the diagram interaction.  The
// record has_focus(Component), or has_focus({}) once caption editing was
// switched off, is kept here; give_focus/1 is its only writer.
#pragma once

#include "terms/trail.h"

namespace eng {

// give_focus/1 (Component, or {}): GoEdit to every window that shows a
// model (none while the display is suspended), then the focus record
// replaced by Component, even when no window heard the command.  Always
// succeeds.
bool give_focus(const Term& component);

// Ends the caption editing that a component's caption is in (give_focus
// with {}); sends nothing when none is.
void end_caption_editing();

// has_focus/1 (Component): the focus record; fails when there is none.
bool has_focus(const Term& component, Cont k);
bool has_focus(const Term& component);  // the first answer, its bindings kept

}  // namespace eng
