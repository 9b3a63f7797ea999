#include "model/gone_elements.h"

#include "model/database.h"
#include "model/identifiers.h"

namespace eng {

bool names_gone_element(const Term& t) {
    const Term& v = t.deref();
    if (!v.is_atom()) return false;
    const Atom id = v.as_atom();
    if (node_number(id)) return !structure::container(id);
    if (arc_number(id)) return !structure::ends(id);
    return false;
}

}  // namespace eng
