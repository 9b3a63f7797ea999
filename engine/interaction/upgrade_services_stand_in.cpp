/*
 * Computes two positions from plain coordinates and puts both functions into the hooks.
 */
#include "interaction/upgrade_services_stand_in.h"

#include "editing/border_nodes.h"
#include "modelfiles/service_hooks.h"
#include "terms/unify.h"

namespace eng {

// With A (0, 0), B (10, 20) and P (7, 4), R is [2.0, -6.0]; an argument that is no point fails.
bool relativize_centre(const Term& a, const Term& b, const Term& p, const Term& r) {
    const auto pa = point_of(a), pb = point_of(b), pp = point_of(p);
    if (!pa || !pb || !pp) return false;
    return unify(r, Term::list({Term::flt(pp->x - (pa->x + pb->x) / 2), Term::flt(pp->y - (pa->y + pb->y) / 2)}));
}

// Fails when either argument cannot be read.
bool get_posn_around(const Term& point, const Term& box, const Term& along) {
    const auto p = point_of(point);
    const auto b = box_of(box);
    return p && b && unify(along, Term::integer(along_of_point(*b, *p)));
}

void provide_upgrade_services_stand_in() {
    hooks::relativize_centre.fill(relativize_centre);
    hooks::get_posn_around.fill(get_posn_around);
}

}  // namespace eng
