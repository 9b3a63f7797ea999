/*
 * Turns the pending routes drawn by the pointer into the curves of newly made link sections. The
 * work runs in two passes over a chain: the first places border nodes and records a point for each
 * route, the second sets the curves, redraws the sections and opens a caption. The list of records
 * is all that passes between them, and the order matters because curves are measured from end
 * points read in the second pass. The two arithmetic functions at the end serve these passes and
 * are also offered to other code through hooks.
 */
#include "interaction/drawn_routes.h"

#include <optional>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/drawing_styles.h"
#include "diagram/drawn_moves.h"
#include "diagram/link_routes.h"
#include "editing/border_nodes.h"
#include "frontend/canvas_editing.h"
#include "interaction/collected_answers.h"
#include "interaction/deletion_marking.h"
#include "interaction/links_follow.h"
#include "interaction/selection_colours.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_chains.h"
#include "modelfiles/service_hooks.h"
#include "session/gesture_state.h"
#include "session/session_windows.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

// Both terms are copies, since the bindings they were read through are undone when the first pass
// leaves a section.
struct NewRoute {
    Term section;
    Term point;  // the drawn route's second point, in the section's home
};

bool is_kind(const Term& kind, const char* name) { return kind.deref().is_atom(Atom(name)); }
bool transfers(const Term& kind) { return is_kind(kind, "flow") || is_kind(kind, "squirt"); }

// Section, then the sections before it in its chain, first section first.
std::vector<Term> sections_back_from(const Term& section) {
    std::vector<Term> sections{section.deref()};
    const Term earlier = Term::var();
    for (const Term& s : collected_answers(earlier, [&](Cont k) { return sequence(earlier, section, k); }))
        sections.push_back(s);
    return sections;
}

// Each pending route drawn in Home, in recorded order, as its points.
std::vector<std::vector<Term>> routes_in(const Term& home) {
    const Term route = Term::var();
    std::vector<std::vector<Term>> routes;
    for (const Term& r : collected_answers(route, [&](Cont k) {
             return get_incomplete(Term::compound("-", {home, route}), k);
         })) {
        std::vector<Term> points;
        // Routes of fewer than two points are dropped, because record_routes reads the second
        // point without checking for it.
        if (list_to_vector(r, points) && points.size() >= 2) routes.push_back(points);
    }
    return routes;
}

// A border node at a section's end takes the place around Home's drawing
// area at which the drawn route reached it.
void place_border_node(const Term& node, const Term& point, const Term& home) {
    const Term extent = Term::var(), along = Term::var();
    TrailScope undo;
    if (!border_node(node) || !get_shape(home, Term::atom("internal_extent"), extent)) return;
    if (!get_posn_around(point, extent, along)) return;
    // The old place is cleared only once the new one is known, so a node whose home has no extent,
    // or a point that is not numbers, keeps the place it had.
    clear_shape(node, Term::atom("along"));
    set_shape(node, Term::atom("along"), along);
}

// First pass: one record per pending route of the section's home, the
// newest in front, and its border nodes placed.
void record_routes(const Term& section, std::vector<NewRoute>& records) {
    const Term home = Term::var(), start = Term::var(), finish_host = Term::var();
    TrailScope undo;
    if (!draws_inside(section, home) || !local_ends(section, start, finish_host)) return;
    for (const std::vector<Term>& points : routes_in(home)) {
        // Inserting in front reverses the walk: for a section S with one earlier section P and a
        // route in the home of each, S is recorded first and the list ends as P, S.
        records.insert(records.begin(), NewRoute{copy_term(section), copy_term(points[1])});
        // The start node takes the last point and the finish node the first, so the points are
        // taken to run from the finish back to the start.
        place_border_node(start, points.back(), home);
        place_border_node(finish_host, points.front(), home);
    }
}

std::optional<Term> end_point(const Term& section, const char* end) {
    const Term centre = Term::var();
    TrailScope undo;
    if (!get_end_pt(section, Term::atom(end), Term::var(), centre, Term::var())) return std::nullopt;
    return copy_term(centre);
}

std::optional<Term> curve_for(const Term& kind, const NewRoute& record) {
    // Flows and squirts take this fixed pair whatever was drawn; the recorded point counts only
    // for the other kinds.
    if (transfers(kind)) return Term::list({Term::integer(550), Term::integer(1000)});
    const std::optional<Term> start = end_point(record.section, "start"), finish = end_point(record.section, "finish");
    if (!start || !finish) return std::nullopt;
    const Term curve = Term::var();
    TrailScope undo;
    if (!relativize_centre(*start, *finish, record.point, curve)) return std::nullopt;
    return copy_term(curve);
}

// The one section of the chain whose caption opens for editing.
bool takes_caption(const Term& kind, const Term& section, const Term& base) {
    if (is_kind(kind, "relation")) {
        TrailScope undo;
        return get_boundary_end(section, Term::atom("true"));
    }
    return transfers(kind) && identical(section, base);
}

void apply_route(const Term& kind, const NewRoute& record, const Term& base, const Term& window) {
    const std::optional<Term> curve = curve_for(kind, record);
    // A record without a curve is passed over before anything is cleared, so that section keeps
    // its old curve and the remaining records are still applied.
    if (!curve) return;
    clear_shape(record.section, Term::atom("curve"));
    set_shape(record.section, Term::atom("curve"), *curve);
    redisplay(record.section);
    make_links_follow(record.section);
    if (!takes_caption(kind, record.section, base)) return;
    give_focus(record.section);
    do_colours(record.section, Term::atom("seln"));
    // The window stays unbound when no current one was found; the caption then has the focus but
    // no text is selected.
    if (!window.deref().is_var()) select_text(window, record.section);
}

}  // namespace

bool reuse_route(const Term& kind, const Term& section) {
    const Term window = Term::var(), base = Term::var();
    TrailScope undo;
    find_current(window);
    // A chain without a base section uses the given section in its place, so that the comparison
    // in takes_caption still has something to match.
    if (!find_base(section, base)) unify(base, section);
    std::vector<NewRoute> records;
    for (const Term& s : sections_back_from(section)) record_routes(s, records);
    // This waits until each section of the chain has been recorded, so the end points are read
    // after the border nodes have been placed.
    for (const NewRoute& record : records) apply_route(kind, record, base, window);
    return true;
}

bool get_posn_around(const Term& point, const Term& box, const Term& position) {
    const std::optional<Point> p = point_of(point);
    const std::optional<Box> b = box_of(box);
    return p && b && unify(position, Term::integer(along_of_point(*b, *p)));
}

bool relativize_centre(const Term& end_a, const Term& end_b, const Term& point, const Term& relative) {
    const std::optional<Point> a = point_of(end_a), b = point_of(end_b), p = point_of(point);
    if (!a || !b || !p) return false;
    // For ends (0, 0) and (100, 40) the middle is (50, 20), so the point (60, 50) gives [10.0,
    // 30.0].
    return unify(relative, Term::list({Term::flt(p->x - (a->x + b->x) / 2), Term::flt(p->y - (a->y + b->y) / 2)}));
}

void provide_drawn_routes() {
    hooks::relativize_centre.fill(relativize_centre);
    hooks::get_posn_around.fill(get_posn_around);
}

}  // namespace eng
