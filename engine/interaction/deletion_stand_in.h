// Stand-in for the diagram interaction's deletion on a dialog's request,
// as the link chain verbs use it, until the interaction and the deletion
// verbs provide it: an arc is removed as the deletion of one arc removes
// it, without the chains beyond it.
#pragma once

#include "terms/term.h"

namespace eng {

// delete_by_dlg/1 (Element): for an arc, the nodes placed on it (its
// implicit function node), the continuations into it, the arc itself with
// the arcs at it, then each of its end nodes left floating.  Fails,
// changing nothing, for anything but an arc.
bool delete_by_dlg(const Term& element);

// Start-up: model editing reaches it through its hook.
void provide_deletion_stand_in();

}  // namespace eng
