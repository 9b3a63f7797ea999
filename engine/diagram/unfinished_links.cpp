/*
 * Draws the link or box that a pointer gesture is still making. draw_links clears the session's
 * records, routes the main section in the container's frame, lets draw_up_links record the
 * sections inside submodels at both ends, and records the main one last. draw_incomplete then
 * reads the records back and sends each section to the current window in that window's frame.
 * draw_rubberband reads its box from the same records, so links and boxes share one store. What is
 * sent carries a tag, by which the two removal functions find it again.
 */
#include "diagram/unfinished_links.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "diagram/drawing_styles.h"
#include "diagram/link_termination.h"
#include "diagram/node_drawing.h"
#include "diagram/route_shapes.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "editing/interface_services.h"
#include "editing/model_lookups.h"
#include "frontend/canvas_drawing.h"
#include "frontend/canvas_editing.h"
#include "model/drawing_containment.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using lookups::first_value;

const Atom in_a("in"), out_a("out"), minus_a("-"), flow_a("flow"), influence_a("influence"), relation_a("relation"),
    incomplete_a("incomplete"), unfinished_line_a("unfinished_line"), unfinished_component_a("unfinished_component"),
    square_a("square");

Term I(int64_t i) { return Term::integer(i); }

std::optional<Term> current_window() {
    return first_value([](const Term& w) { return hooks::find_current(w); });
}

bool window_shows(const Term& window, const Term& model) {
    // The scope is never kept, so this is a pure test that leaves no bindings behind.
    TrailScope undo;
    return hooks::shows_model(window, model, [] { return true; });
}

// The main section in the container's frame, by the ends it joins: a
// component, the free pointer, or a side of the container's drawing area
// (an empty chain).
std::optional<Term> main_route(const Term& type, const Term& container, const std::vector<Term>& start,
                               const std::vector<Term>& finish) {
    const Term start_path = Term::list(start), finish_path = Term::list(finish);
    // Only the finish is tested for a free point; the emptiness test must come first, as front()
    // needs an element.
    const bool finish_is_point = !finish.empty() && is_free_point(finish.front());
    return first_value([&](const Term& r) {
        // A start component means the link leaves it: to the container's side when the finish is
        // empty, to the pointer, or to another component.
        if (!start.empty()) {
            if (finish.empty()) return route_parent_child_link(type, Term(out_a), container, start_path, r);
            if (finish_is_point) return route_part_link(type, Term(out_a), start_path, finish.front(), r);
            return route_link(type, start_path, finish_path, r);
        }
        // With both chains empty there is no end to route from, so there is no section.
        if (finish.empty()) return false;
        if (finish_is_point) return route_interior_part_link(type, Term(in_a), container, finish.front(), r);
        return route_parent_child_link(type, Term(in_a), container, finish_path, r);
    });
}

// An end chain turned into an end path, outermost first.
std::optional<std::vector<Term>> end_path(const Term& chain) {
    std::vector<Term> items;
    if (!list_to_vector(chain, items)) return std::nullopt;
    // Afterwards front() is the element the main section meets, and the later ones lead inwards
    // from it.
    std::reverse(items.begin(), items.end());
    return items;
}

std::optional<Term> route_end(const Term& route, bool finish) {
    std::vector<Term> points;
    if (!list_to_vector(route, points) || points.empty()) return std::nullopt;
    // Routes list the finish end first, so the finish is the front and the start the back.
    return finish ? points.front() : points.back();
}

// One side of the link inside its submodels: the path after the element
// the main section meets, from the main route's end at that element.
bool draw_side(const Term& type, const std::vector<Term>& path, bool in, const Term& window_model,
               const Term& route) {
    // An empty path is a side of the container itself, with nothing inside to draw.
    if (path.empty()) return true;
    const std::optional<Term> meets = route_end(route, in);
    // The first element becomes the outer frame and only those after it are walked. A path of one
    // element, such as a free pointer, leaves an empty rest and adds no section.
    return meets && draw_up_links(type, Term::list(std::vector<Term>(path.begin() + 1, path.end())),
                                  Term(in ? in_a : out_a), window_model, path.front(), *meets);
}

// The section inside `outer` from `p`, already in outer's frame, to the
// first element of `rest`.
std::optional<Term> inner_route(const Term& type, bool in, const std::vector<Term>& rest, const Term& p) {
    const Term& h = rest.front();
    return first_value([&](const Term& r) {
        // A component needs the routing that ends at its edge; a free point is joined to P
        // directly.
        if (!is_free_point(h)) return route_part_link(type, Term(in ? in_a : out_a), Term::list(rest), p, r);
        // The shape depends on which end is the start: going in, the link runs from P to H, going
        // out from H to P.
        return in ? shape_route(type, p, h, r) : shape_route(type, h, p, r);
    });
}

// The records of the drawing in progress, as a snapshot: drawing sends
// commands, which may change them.
std::vector<Term> incomplete_records() {
    std::vector<Term> records;
    const Term part = Term::var();
    hooks::get_incomplete(part, [&] {
        // The copy outlives the binding of `part`, which changes with each record; returning false
        // asks for the next.
        records.push_back(copy_term(part));
        return false;
    });
    return records;
}

// Sends one section in its window route with the command of the type's
// style.
void send_section(const Term& window, const Term& style, const Term& route, const Term& fatness) {
    // The tag is what remove_old_incomplete looks for, so a section sent without it would stay on
    // the canvas.
    const Term code = I(1), key(incomplete_a), tags = Term::list({Term(unfinished_line_a)});
    // A style other than these three sends nothing.
    if (style.is_atom(flow_a))
        flow(window, route, code, fatness, key, tags);
    else if (style.is_atom(influence_a))
        influence(window, route, code, fatness, key, tags);
    else if (style.is_atom(relation_a))
        relation(window, route, code, fatness, key, tags);
}

// One recorded section drawn in the current window, through the model `m`
// that is or holds its container, when the window shows m.
void draw_section_through(const Term& type, const Term& m, const Term& container, const Term& route) {
    const std::optional<Term> window = current_window();
    if (!window || !window_shows(*window, m)) return;
    // The translation leads from the model shown down to the container, so undoing it brings the
    // route out into the window's frame. The line's fatness comes from the same translation. A
    // step without an answer skips the section quietly.
    const std::optional<Term> translation =
        first_value([&](const Term& t) { return translate_between(m, container, Term::var(), t); });
    if (!translation) return;
    const std::optional<Term> window_route =
        first_value([&](const Term& r) { return untranslate(route, *translation, r); });
    const std::optional<Term> fatness =
        window_route ? first_value([&](const Term& f) { return find_fatness(*translation, f); }) : std::nullopt;
    const std::optional<Term> style =
        fatness ? first_value([&](const Term& s) { return use_style_for(type, s); }) : std::nullopt;
    if (style) send_section(*window, *style, *window_route, *fatness);
}

}  // namespace

bool draw_links(const Term& type, const Term& container, const Term& start_chain, const Term& finish_chain) {
    // Clearing comes first, or the sections of the previous pointer position would be drawn again
    // with the new ones. A call that fails further on has therefore already dropped the old
    // records.
    hooks::clear_incomplete();
    const std::optional<std::vector<Term>> start = end_path(start_chain);
    const std::optional<std::vector<Term>> finish = start ? end_path(finish_chain) : std::nullopt;
    if (!finish) return false;
    const std::optional<Term> route = main_route(type, container, *start, *finish);
    if (!route) return false;
    const std::optional<Term> window = current_window();
    const std::optional<Term> window_model =
        window ? first_value([&](const Term& m) { return hooks::shows_model(*window, m, [] { return true; }); })
               : std::nullopt;
    if (!window_model) return false;
    // The sides come after the main route because they continue from its two ends: the start side
    // from its last point, the finish side from its first.
    if (!draw_side(type, *start, false, *window_model, *route)) return false;
    if (!draw_side(type, *finish, true, *window_model, *route)) return false;
    // Records are read oldest first, so the main section is drawn after those inside the
    // submodels.
    hooks::add_incomplete(Term::compound(minus_a, {container, *route}));
    draw_incomplete(type);
    return true;
}

// The window's model is handed down by the caller; each section needs only
// its own frame.
bool draw_up_links(const Term& type, const Term& rest, const Term& direction, const Term&, const Term& outer,
                   const Term& point) {
    const bool in = direction.is_atom(in_a);
    if (!in && !direction.is_atom(out_a)) return false;
    std::vector<Term> path;
    if (!list_to_vector(rest, path)) return false;
    // Before each turn `meets` is in the frame outside `holder`; the turn moves it inside. For
    // outer A and rest [B, C], the first turn records the section in A as far as B, the second the
    // section in B as far as C.
    Term holder = outer, meets = point;
    for (std::size_t level = 0; level < path.size(); ++level) {
        const std::optional<Term> step =
            first_value([&](const Term& t) { return add_to_translation(identity_translation(), holder, t); });
        const std::optional<Term> p =
            step ? first_value([&](const Term& q) { return translate(meets, *step, q); }) : std::nullopt;
        // The remaining path is passed whole, not just its first element, because route_part_link
        // takes the path as a list.
        const std::vector<Term> inner(path.begin() + static_cast<std::ptrdiff_t>(level), path.end());
        const std::optional<Term> route = p ? inner_route(type, in, inner, *p) : std::nullopt;
        const std::optional<Term> next = route ? route_end(*route, in) : std::nullopt;
        if (!next) return false;
        hooks::add_incomplete(Term::compound(minus_a, {holder, *route}));
        holder = inner.front();
        // The section's far end is where the next one starts, which keeps the line joined across
        // the submodel's border.
        meets = *next;
    }
    return true;
}

bool draw_incomplete(const Term& type) {
    for (const Term& record : incomplete_records()) {
        // A record that is not Container-Route with an atom as container is passed over; a rubber
        // band's box shares the store.
        if (!record.is_compound(minus_a, 2) || !record.arg(0).is_atom()) continue;
        const Term container = record.arg(0), route = record.arg(1);
        // Each enclosing model is tried, but only one that the current window shows gets the
        // section.
        for (Atom m : enclosing(container.as_atom())) draw_section_through(type, Term(m), container, route);
    }
    return true;
}

bool remove_old_incomplete() {
    // Drawing goes to the current window only, yet removal visits each window showing a model, so
    // a line is found even after the current window has changed. The records stay, and finding
    // nothing still counts as success.
    for (const Term& window : windows_showing_models()) kill_featured(window, Term(unfinished_line_a));
    return true;
}

bool draw_rubberband(const Term& kind) {
    // Only the first record is used, and it must be the box, in the frame of the view being worked
    // in.
    const std::optional<Term> box =
        first_value([](const Term& b) { return hooks::get_incomplete(b, [] { return true; }); });
    const std::optional<Term> window = box ? current_window() : std::nullopt;
    const std::optional<Term> translation =
        window ? first_value([](const Term& t) { return hooks::get_translation(t); }) : std::nullopt;
    const std::optional<Term> window_box =
        translation ? first_value([&](const Term& b) { return untranslate(*box, *translation, b); }) : std::nullopt;
    if (!window_box) return false;
    // A square is drawn with weight 0; other kinds take the fatness that belongs to the view's
    // translation.
    const std::optional<Term> weight =
        kind.is_atom(square_a) ? std::optional<Term>(I(0))
                               : first_value([&](const Term& f) { return find_fatness(*translation, f); });
    if (!weight) return false;
    // The unfinished_component tag is the handle by which remove_old_rubberband deletes this box.
    return submodel(*window, *window_box, I(1), *weight, Term::atom("clear"), Term::atom("none"), Term::atom("none"),
                    I(0), I(0), Term::atom("white"), I(100), Term(incomplete_a),
                    Term::list({Term(unfinished_component_a), Term::atom("/background/")}));
}

bool remove_old_rubberband() {
    const std::optional<Term> window = current_window();
    // Unlike the removal of lines, this looks in the current window alone, and fails when there is
    // none.
    return window && kill_featured(*window, Term(unfinished_component_a));
}

void provide_unfinished_links() {
    hooks::remove_old_incomplete.fill([] { return remove_old_incomplete(); });
}

}  // namespace eng
