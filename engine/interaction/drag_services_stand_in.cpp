// Stand-ins for the drag and ghost services until the pointer drag provides
// them; each is replaced in place by its real version.
#include "interaction/ghosts.h"
#include "interaction/link_shape_drags.h"

#include "editing/ghost_ties.h"

namespace eng {

bool drag_bowtie(const Term&, const Term&, const Term&) { return false; }

bool drag_kink(const Term&, const Term&, const Term&) { return false; }

bool drag_spline(const Term&, const Term&, const Term&) { return false; }

bool drag_border_node(const Term&, const Term&, const Term&) { return false; }

bool ghost_type(const Term&, const Term&, const Term&, Cont) { return false; }

bool reghost(const Term& ghost, const Term& origin) { return make_ghost(ghost, origin, Term::var()); }

bool change_ghosthood(const Term&) { return true; }

}  // namespace eng
