// The menu entries that make sense only with a selection, recomputed for
// a model after every change of selection, and the small relations behind
// the window goals: a window brought to the front, caption editing ended
// on request, every highlight removed, Save enabled after the run
// settings changed.
#pragma once

#include "terms/term.h"

namespace eng {

// set_selection_abilities/1 (Model): through update_ability/5 with item
// `none`, in this order: file {Save selection as...}, edit Cut and Copy
// with flag A; edit Delete, {Reroute links} and {Align to grid} with flag
// B; edit Properties... with flag P.  The chosen set is the elements
// inside Model (Model itself left out) at level 0 (A = B = 1), else those
// at level 1 (A = 0, B = 1), else Model alone (A = B = 0); P is 1 when it
// is one element not of sort no_properties.  Always succeeds.
void set_selection_abilities(const Term& model);

// prioritize_window/1 (Window): Window becomes the current window.
void prioritize_window(const Term& window);

// embrace/2 (Window, Element or 0): the selection entries of Window's
// model recomputed and, unless Element is 0, Element's caption put into
// editing.  Fails, changing nothing, when Window shows no model.
bool embrace(const Term& window, const Term& element);

// abandon/0: commits the caption being edited; fails when it is refused.
bool abandon();

// abandon_eqn/0: does nothing.
void abandon_eqn();

// remove_highlights/0: every element lit when it starts gets its normal
// colour back and loses its highlight.
void remove_highlights();

// run_settings_tweaked/1 (Model): Save enabled in the windows of Model
// and of the models around it.
void run_settings_tweaked(const Term& model);

}  // namespace eng
