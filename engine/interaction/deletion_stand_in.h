// Stand-in for the diagram interaction's deletion on a dialog's request,
// as the link chain verbs use it, until the interaction provides it: the
// element is deleted alone, without the marking of whole link chains; a
// submodel is dissolved into its parent first, as every deletion of one
// does.
#pragma once

#include "terms/term.h"

namespace eng {

// dissolve_component/1 (Submodel): empties a submodel into its parent
// model: every direct part moves up, the chains across its border are
// joined (decapsulate/3), and each link named is routed again with the
// links that follow it; then lines still being drawn are dropped.  The
// submodel node stays.  Fails, changing nothing, when decapsulate/3 fails.
bool dissolve_component(const Term& submodel);

// delete_by_dlg/1 (Element): a submodel inside a model is dissolved, then
// the element goes by fast_delete/1.
bool delete_by_dlg(const Term& element);

// Start-up: model editing reaches it through its hook.
void provide_deletion_stand_in();

}  // namespace eng
