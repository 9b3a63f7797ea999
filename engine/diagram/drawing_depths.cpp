/*
 * Decides what a window draws at a nesting depth and whether boxes overlap. Captions and text
 * compare one display depth, while other kinds walk the drawing layers in order until one holds
 * the kind. Bindings made while asking are undone, so the depth and section tests leave their
 * arguments as they found them. The point test widens the point to a box and reuses the overlap
 * test.
 */
#include "diagram/drawing_depths.h"

#include <vector>

#include "diagram/coordinates.h"
#include "diagram/session_access.h"
#include "model/link_chains.h"
#include "model/graph_reading.h"
#include "model/vocabulary_terms.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace geometry;

const Atom caption_a("caption"), text_a("text"), show_all_a("showAll"), show_terminal_a("showTerminal"),
    show_local_a("showLocal");

// The window's display depth for key is greater than depth.
bool deeper_than(const Term& window, const Term& key, const Term& depth) {
    const Term value = Term::var();
    TrailScope undo;
    if (!hooks::get_display_depth(window, key, value)) return false;
    return gnumber(value) && gnumber(depth) && above(value, depth);
}

bool holds(const std::vector<Term>& layer, const Term& kind) {
    for (const Term& member : layer)
        if (identical(member, kind)) return true;
    return false;
}

}  // namespace

bool draws_at(const Term& window, const Term& kind, const Term& depth) {
    const Term& k = kind.deref();
    if (k.is_atom(caption_a) || k.is_atom(text_a)) return deeper_than(window, k, depth);
    const Term layers = Term::var();
    TrailScope undo;
    return hooks::depth_list_is(layers) && draws_at(window, kind, layers, depth);
}

bool draws_at(const Term& window, const Term& kind, const Term& layers, const Term& depth) {
    std::vector<Term> walk;
    if (!list_to_vector(layers, walk)) return false;
    for (const Term& layer : walk) {
        std::vector<Term> members;
        if (!list_to_vector(layer, members) || members.empty()) return false;
        // Depth is checked before membership, so a layer that is too shallow hides itself and all
        // layers after it. With display depths 3 and 2, a kind in the second layer draws at depth
        // 1 but not at depth 2, since 2 is not above 2.
        if (!deeper_than(window, members.front(), depth)) return false;
        if (holds(members, kind)) return true;
    }
    return false;
}

bool right_section(const Term& link, const Term& setting) {
    const Term& s = setting.deref();
    // Answered before the ends are looked up, so showAll accepts even a link that has none.
    if (s.is_atom(show_all_a)) return true;
    const std::optional<Atom> a = vocabulary::atom_of(link);
    const std::optional<graph::Ends> ends = a ? graph::ends(*a) : std::nullopt;
    if (!ends) return false;
    TrailScope undo;
    if (s.is_atom(show_terminal_a)) return initiates(link, Term(ends->from)) || terminates(link, Term(ends->to));
    if (s.is_atom(show_local_a)) return connects(link, Term(ends->from), Term(ends->to));
    return false;
}

bool interferes(const Term& a, const Term& b) {
    // The comparisons are strict: [0, 0, 10, 10] and [10, 0, 20, 10] share only the edge x = 10,
    // and 10 < 10 fails.
    const auto p = coordinates(a, 4), q = coordinates(b, 4);
    return p && q && below((*p)[0], (*q)[2]) && below((*q)[0], (*p)[2]) && below((*p)[1], (*q)[3]) &&
           below((*q)[1], (*p)[3]);
}

bool near(const Term& point, const Term& box) {
    const auto p = coordinates(point, 2);
    if (!p) return false;
    const Term r = Term::integer(pick_radius);
    // The point (100, 100) becomes [92, 92, 108, 108], so a box starting at x = 107 can count as
    // near and one starting at 108 cannot.
    return interferes(geometry::box(minus((*p)[0], r), minus((*p)[1], r), plus((*p)[0], r), plus((*p)[1], r)), box);
}

bool line_dir_change_radius_is(const Term& radius) { return unify(radius, Term::integer(pick_radius)); }

}  // namespace eng
