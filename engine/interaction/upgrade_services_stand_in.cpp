#include "interaction/upgrade_services_stand_in.h"

#include <cmath>
#include <optional>

#include "editing/parameters.h"
#include "model/drawing_containment.h"
#include "modelfiles/service_hooks.h"
#include "terms/unify.h"

namespace eng {

namespace {

std::optional<double> number(const Term& t) {
    const Term d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return std::nullopt;
}

std::optional<std::pair<double, double>> point_of(const Term& t) {
    const Term d = t.deref();
    if (!d.is_compound(atoms::dot, 2)) return std::nullopt;
    const Term rest = d.arg(1).deref();
    if (!rest.is_compound(atoms::dot, 2) || !rest.arg(1).deref().is_atom(atoms::nil)) return std::nullopt;
    const std::optional<double> x = number(d.arg(0)), y = number(rest.arg(0));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

}  // namespace

bool relativize_centre(const Term& a, const Term& b, const Term& p, const Term& r) {
    const auto pa = point_of(a), pb = point_of(b), pp = point_of(p);
    if (!pa || !pb || !pp) return false;
    return unify(r, Term::list({Term::flt(pp->first - (pa->first + pb->first) / 2),
                                Term::flt(pp->second - (pa->second + pb->second) / 2)}));
}

bool get_posn_around(const Term& point, const Term& box, const Term& along) {
    const Term mid = Term::var();
    const auto p = point_of(point);
    if (!p || !hooks::middle(box, mid)) return false;
    const auto m = point_of(mid);
    if (!m) return false;
    const double turns = 1000 * std::atan2(p->second - m->second, p->first - m->first) / 6.28319;
    int64_t a = static_cast<int64_t>(std::nearbyint(turns)) % 1000;
    if (a < 0) a += 1000;
    return unify(along, Term::integer(a));
}

bool spread_dims(const Term& component) {
    const Term c = component.deref();
    if (!c.is_atom()) return false;
    const std::optional<Atom> model = toplevel_model(c.as_atom());
    return model && add_parameter(Term(*model), Term::integer(1), Term::atom("c_new"), Term::integer(0));
}

void provide_upgrade_services_stand_in() {
    hooks::relativize_centre.fill(relativize_centre);
    hooks::get_posn_around.fill(get_posn_around);
    hooks::spread_dims.fill(spread_dims);
}

}  // namespace eng
