/*
 * Carries changes of a window's size or visible area over to the model it shows. Both window goals
 * look the model up first and return false before touching anything when there is none. A grown
 * canvas then has its links re-attached, a step that undo and redo reach through the hook. Links
 * are collected into a vector before any is moved, so a move cannot disturb the search that found
 * it.
 */
#include "interaction/window_areas.h"

#include <optional>
#include <vector>

#include "diagram/canvas_growth.h"
#include "diagram/component_boxes.h"
#include "editing/component_links.h"
#include "interaction/collected_answers.h"
#include "interaction/links_follow.h"
#include "interaction/new_links.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "model/link_vocabulary.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/step_drawing_hooks.h"

namespace eng {

namespace {

std::optional<Term> model_of(const Term& window) {
    const Term model = Term::var();
    TrailScope undo;
    if (!shows_model(window, model)) return std::nullopt;
    return model.deref();
}

// Matches to(from(node), other) for links leaving the node and to(from(other), node) for links
// arriving; the unbound other accepts any far end.
std::vector<Term> links_at(const Term& node, bool starting) {
    const Term link = Term::var(), other = Term::var();
    const Term ends = starting ? Term::compound("to", {Term::compound("from", {node}), other})
                               : Term::compound("to", {Term::compound("from", {other}), node});
    return collected_answers(link, [&](Cont k) { return is_connector(link, ends, k); });
}

void follow_each(const std::vector<Term>& links) {
    for (const Term& link : links) {
        // One scope per link, so bindings left by one move do not reach the next.
        TrailScope undo;
        move_link(link);
    }
}

}  // namespace

bool resize_top_win(const Term& window, const Term& width, const Term& height) {
    const std::optional<Term> model = model_of(window);
    if (!model) return false;
    return change_shape(*model, Term::atom("bounding_box"),
                        Term::list({Term::integer(0), Term::integer(0), width, height}));
}

bool adjust_display_area(const Term& window, const Term& area) {
    const std::optional<Term> model = model_of(window);
    if (!model) return false;
    const Term before = Term::var();
    TrailScope undo;
    if (!get_shape(*model, Term::atom("internal_extent"), before)) return false;
    const Term extent = before.deref();
    // The canvas grows before the links move; a failed growth returns with no link touched.
    if (!expand_canvas(*model, area)) return false;
    tweak_link_connections(*model, extent);
    return true;
}

void tweak_link_connections(const Term& object, const Term&) {
    const Term part = Term::var();
    const std::vector<Term> parts = collected_answers(part, [&](Cont k) { return find_all_comps(object, part, k); });
    for (const Term& b : parts) {
        // A link joining two border nodes is found from each end, and so is moved twice.
        if (!border_node(b)) continue;
        follow_each(links_at(b, true));
        follow_each(links_at(b, false));
    }
    const Term link = Term::var();
    follow_each(collected_answers(link, [&](Cont k) { return find_all_links(object, link, k); }));
}

bool multi_level_mode() {
    const Term cls = Term::var();
    TrailScope undo;
    // An add of another sort does not settle the answer: the ghost mode is still asked.
    if (doing_add(cls) && is_class_of_sort(cls, Term::atom("line"))) return true;
    return get_mode(Term::atom("ghost"));
}

bool multi_object_mode() { return multi_level_mode(); }

void provide_window_areas() {
    hooks::tweak_link_connections.fill(
        [](const Term& object, const Term& extent) { tweak_link_connections(object, extent); });
}

}  // namespace eng
