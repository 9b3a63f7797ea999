// Stand-in for the diagram interaction's deletion on a dialog's request,
// as the link chain verbs use it, until the interaction provides it: the
// element is deleted alone, without the marking of whole link chains.
#pragma once

#include "terms/term.h"

namespace eng {

// delete_by_dlg/1 (Element): fast_delete/1 of the element.
bool delete_by_dlg(const Term& element);

// Start-up: model editing reaches it through its hook.
void provide_deletion_stand_in();

}  // namespace eng
