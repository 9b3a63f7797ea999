// Stand-in for the selection entries of the File and Edit menus, until the
// entry goals of the pointer interaction provide them.  The later version
// replaces this function in place.
#pragma once

#include "terms/term.h"

namespace eng {

// set_selection_abilities/1 (Model): for Model, with Item `none`, through
// update_ability/5 and in this order: file {Save selection as...}, edit Cut
// and Copy (1 when a component inside Model, Model itself excluded, is
// selected, highlight level 0); edit Delete, {Reroute links} and {Align to
// grid} (1 when one is at level 0 or 1); edit Properties... (1 when the
// selection, that is the components inside Model at level 0, else those
// at level 1, else Model alone, is one element not of sort no_properties).
void set_selection_abilities(const Term& model);

}  // namespace eng
