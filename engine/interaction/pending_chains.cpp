#include "interaction/pending_chains.h"

#include <optional>
#include <vector>

#include "diagram/link_routes.h"
#include "diagram/view_translations.h"
#include "editing/link_sections.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Term& identity() {
    static const Term t = Term::list({Term::integer(0), Term::integer(0), Term::integer(1), Term::integer(1)});
    return t;
}

bool is_section_of(const Term& element, const Term& kind) {
    TrailScope undo;
    return find_type(element, kind);
}

std::optional<Term> home_of(const Term& section) {
    const Term home = Term::var();
    TrailScope undo;
    if (!draws_inside(section, home)) return std::nullopt;
    return copy_term(home);
}

// The child of Container on the way down to Element, when Container holds
// Element and is not Element itself.
std::optional<Term> child_towards(const Term& container, const Term& element) {
    const Term path = Term::var();
    TrailScope undo;
    if (identical(container, element) || !contains(container, element, path)) return std::nullopt;
    std::vector<Term> steps;
    if (!list_to_vector(path, steps) || steps.empty()) return std::nullopt;
    return copy_term(steps.back());
}

// The anchor of one end: where the section at that end goes on (into or
// out of a submodel), else the child of its home toward the other end,
// else its home; any other end is its own anchor.
std::optional<Term> anchor_of(const Term& end, const Term& other, const Term& kind, bool at_start) {
    if (!is_section_of(end, kind)) return end.deref();
    {
        const Term where = Term::var();
        TrailScope undo;
        if (at_start ? continues_in(end, where) : continues_from(end, where)) return copy_term(where);
    }
    const std::optional<Term> home = home_of(end);
    if (!home) return std::nullopt;
    if (const std::optional<Term> child = child_towards(*home, other)) return child;
    return home;
}

// The point where a section stops at that end of the chain: the first of
// its route (its finish) for the start side, the last for the finish side.
std::optional<Term> stopping_point(const Term& section, bool at_start) {
    const Term route = Term::var();
    TrailScope undo;
    std::vector<Term> points;
    if (!get_link_route(section, route) || !list_to_vector(route, points) || points.empty()) return std::nullopt;
    return copy_term(at_start ? points.front() : points.back());
}

std::optional<Term> carried(const Term& point, const Term& anchor, bool outward) {
    const Term step = Term::var(), moved = Term::var();
    TrailScope undo;
    const bool ok = outward ? subtract_from_translation(identity(), anchor, step)
                            : add_to_translation(identity(), anchor, step);
    if (!ok || !translate(point, step, moved)) return std::nullopt;
    return copy_term(moved);
}

// One end side: the path, or for a section the point it stops at.
std::optional<Term> side_of(const Term& end, const Term& anchor, const Term& path, const Term& kind, bool at_start) {
    if (!is_section_of(end, kind)) return path.deref();
    const std::optional<Term> point = stopping_point(end, at_start);
    const std::optional<Term> home = home_of(end);
    if (!point || !home) return std::nullopt;
    if (!identical(*home, anchor)) {
        const std::optional<Term> inside = carried(*point, anchor, false);
        if (!inside) return std::nullopt;
        return Term::list({*inside});
    }
    std::vector<Term> steps;
    if (!list_to_vector(path, steps) || steps.empty() || !identical(steps.front(), anchor)) return std::nullopt;
    const std::optional<Term> outside = carried(*point, anchor, true);
    if (!outside) return std::nullopt;
    steps.front() = *outside;
    return Term::list(steps);
}

struct Chain {
    Term common, start_side, finish_side;
};

std::optional<Chain> chain_between(const Term& kind, const Term& start, const Term& finish) {
    const std::optional<Term> start_anchor = anchor_of(start, finish, kind, true);
    const std::optional<Term> finish_anchor = anchor_of(finish, start, kind, false);
    if (!start_anchor || !finish_anchor) return std::nullopt;
    const Term common = Term::var(), start_path = Term::var(), finish_path = Term::var();
    TrailScope undo;
    if (!get_chain(*start_anchor, *finish_anchor, common, start_path, finish_path)) return std::nullopt;
    const std::optional<Term> s = side_of(start, *start_anchor, start_path, kind, true);
    const std::optional<Term> f = side_of(finish, *finish_anchor, finish_path, kind, false);
    if (!s || !f) return std::nullopt;
    return Chain{copy_term(common), copy_term(*s), copy_term(*f)};
}

}  // namespace

bool make_chain(const Term& kind, const Term& start, const Term& finish, const Term& common, const Term& start_side,
                const Term& finish_side) {
    const std::optional<Chain> chain = chain_between(kind, start, finish);
    return chain && unify(common, chain->common) && unify(start_side, chain->start_side) &&
           unify(finish_side, chain->finish_side);
}

}  // namespace eng
