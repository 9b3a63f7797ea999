#include "interaction/upgrade_services_stand_in.h"

#include "editing/parameters.h"
#include "model/drawing_containment.h"
#include "modelfiles/service_hooks.h"

namespace eng {

bool spread_dims(const Term& component) {
    const Term c = component.deref();
    if (!c.is_atom()) return false;
    const std::optional<Atom> model = toplevel_model(c.as_atom());
    return model && add_parameter(Term(*model), Term::integer(1), Term::atom("c_new"), Term::integer(0));
}

void provide_upgrade_services_stand_in() {
    hooks::spread_dims.fill(spread_dims);
}

}  // namespace eng
