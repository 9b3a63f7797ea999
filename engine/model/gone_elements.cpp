#include "model/gone_elements.h"

#include "model/database.h"
#include "model/identifiers.h"

namespace eng {

bool names_gone_element(const Term& t) {
    const Term& v = t.deref();
    if (!v.is_atom()) return false;
    const Atom id = v.as_atom();
    // Every node in the model has its class and every arc its type; taking
    // an element away takes them with it.
    if (node_number(id)) return !structure::node_class(id);
    if (arc_number(id)) return !structure::arc_type(id);
    return false;
}

}  // namespace eng
