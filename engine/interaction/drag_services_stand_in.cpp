// Stand-ins for the drag and ghost services until the pointer drag provides
// them; each is replaced in place by its real version.
#include "interaction/moving_selection.h"
#include "interaction/pointer_drag.h"

#include "interaction/deletion_marking.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "session/highlight.h"

namespace eng {

bool drag(const Term&, const Term&) { return false; }

bool drag_to(const Term&, const Term&, const Term&) { return false; }

bool move_something() { return true; }

bool moves_with_seln(const Term& model, const Term& component) {
    TrailScope undo;
    if (!get_highlit_obj(Term::integer(0), component) || !find_all_comps(model, component)) return false;
    if (is_of_sort(component, Term::atom("box"))) return true;
    const Term source = Term::var(), host = Term::var();
    return local_ends(component, source, host) && moves_with_seln(model, source) && moves_with_seln(model, host);
}

}  // namespace eng
