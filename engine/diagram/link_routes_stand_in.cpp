/*
 * Finds one point for each end node of a link and unifies the route with those two points, finish
 * first. The point comes from the first source that applies: a border node's position on its
 * submodel, a centre, the middle of a box, or the host's point. Model editing reaches the result
 * through hooks, which must be filled at start-up.
 */
#include "diagram/link_routes_stand_in.h"

#include <cmath>

#include "editing/border_nodes.h"
#include "editing/border_services.h"
#include "model/graph_reading.h"
#include "model/graphics_vocabulary.h"
#include "model/hosts_and_ghosts.h"
#include "model/vocabulary_terms.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom centre_a("centre"), bounding_box_a("bounding_box"), internal_extent_a("internal_extent"),
    along_a("along"), border_a("border"), of_a("of");

// The answer is copied because the scope undoes the binding of the query variable on return.
std::optional<Term> graphic(Atom element, Atom key) {
    const Term value = Term::var();
    TrailScope undo;
    if (!has_graphical_attribute(Term(element), Term::compound(of_a, {Term(key), value}))) return std::nullopt;
    return copy_term(value);
}

// Halves go to the even neighbour under the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
Term point_term(double x, double y) {
    return Term::list({Term::integer(static_cast<int64_t>(std::nearbyint(x))),
                       Term::integer(static_cast<int64_t>(std::nearbyint(y)))});
}

// A border node is settled by its along alone: if that or the parent's extent is missing, its
// centre and box are not tried.
std::optional<Term> point_of_node(Atom node, int depth = 0) {
    if (graph::has_class(node, border_a)) {
        const std::optional<Term> along = graphic(node, along_a);
        const std::optional<Atom> parent = graph::container(node);
        const std::optional<Term> extent = parent ? graphic(*parent, internal_extent_a) : std::nullopt;
        const std::optional<Box> area = extent ? box_of(*extent) : std::nullopt;
        if (!along || !along->is_int() || !area) return std::nullopt;
        const Point p = point_of_along(*area, along->as_int());
        return point_term(p.x, p.y);
    }
    if (const std::optional<Term> centre = graphic(node, centre_a)) return centre;
    if (const std::optional<Term> box = graphic(node, bounding_box_a))
        if (const std::optional<Box> b = box_of(*box)) return point_term((b->at(0) + b->at(2)) / 2, (b->at(1) + b->at(3)) / 2);
    // An implicit function node is drawn with its host; one host deep.
    if (depth > 0) return std::nullopt;
    const Term host = Term::var();
    TrailScope undo;
    if (!get_host(Term(node), host)) return std::nullopt;
    const std::optional<Atom> h = vocabulary::atom_of(host);
    // A node that is its own host has no further geometry to offer, so the search ends here.
    if (!h || *h == node) return std::nullopt;
    return point_of_node(*h, depth + 1);
}

}  // namespace

bool get_link_route(const Term& arc, const Term& route) {
    const std::optional<Atom> a = vocabulary::atom_of(arc);
    const std::optional<graph::Ends> ends = a ? graph::ends(*a) : std::nullopt;
    if (!ends) return false;
    const std::optional<Term> finish = point_of_node(ends->to), start = point_of_node(ends->from);
    return finish && start && unify(route, Term::list({*finish, *start}));
}

bool off(const Term&) { return true; }

void provide_link_routes_stand_in() {
    hooks::get_link_route.fill([](const Term& arc, const Term& route) { return get_link_route(arc, route); });
    hooks::off.fill([](const Term& element) { off(element); });
}

}  // namespace eng
