#include "interaction/object_press.h"

#include <cmath>
#include <optional>
#include <vector>

#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawing_forms.h"
#include "diagram/drawn_moves.h"
#include "diagram/highlights.h"
#include "diagram/hit_tests.h"
#include "diagram/link_routes.h"
#include "diagram/route_approaches.h"
#include "diagram/view_translations.h"
#include "diagram/window_drawing.h"
#include "editing/implicit_functions.h"
#include "editing/model_lookups.h"
#include "editing/new_components.h"
#include "editing/parameters.h"
#include "frontend/canvas_editing.h"
#include "frontend/frontend_wrappers.h"
#include "interaction/canvas_press.h"
#include "interaction/caption_commit.h"
#include "interaction/deletion_marking.h"
#include "interaction/edit_menu.h"
#include "interaction/grid_snapping.h"
#include "interaction/placement.h"
#include "interaction/new_links.h"
#include "interaction/pending_links.h"
#include "interaction/menu_hooks.h"
#include "interaction/moving_selection.h"
#include "interaction/pointer_drag.h"
#include "interaction/selection_abilities.h"
#include "interaction/selection_colours.h"
#include "interaction/snapping.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/hosts_and_ghosts.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

using geometry::minus;

const Atom clicked_obj_is_a("clicked_obj_is"), currently_moving_set_a("currently_moving_set"),
    ghostly_move_a("ghostly_move");

bool code_below(const Term& code, int64_t n) {
    const Term& c = code.deref();
    return (c.is_int() && c.as_int() < n) || (c.is_float() && c.as_float() < static_cast<double>(n));
}

bool code_is(const Term& code, int64_t n) {
    const Term& c = code.deref();
    return (c.is_int() && c.as_int() == n) || (c.is_float() && c.as_float() == static_cast<double>(n));
}

std::optional<double> number(const Term& t) {
    const Term& v = t.deref();
    if (v.is_int()) return static_cast<double>(v.as_int());
    if (v.is_float()) return v.as_float();
    return std::nullopt;
}

// The two coordinates of a point [X, Y].
std::optional<std::vector<Term>> xy(const Term& point) {
    std::vector<Term> items = lookups::list_items(point);
    if (items.size() != 2) return std::nullopt;
    return items;
}

bool in_phase(const char* phase) { return get_phase(Term::atom(phase)); }

// The point of a press in the frame that Translation leads into.
std::optional<Term> model_point(const Term& x, const Term& y, const Term& translation) {
    return lookups::first_value([&](const Term& p) { return translate(Term::list({x, y}), translation, p); });
}

// A press while a submodel is being added: the drag stretches its box from
// the point, and the release makes it inside the element's model.
bool start_submodel_box(const Term& point, const Term& model) {
    const std::optional<std::vector<Term>> p = xy(point);
    if (!p) return false;
    set_start_coords((*p)[0], (*p)[1]);
    set_current_coords((*p)[0], (*p)[1]);
    set_line_start_obj(model);
    return advance_phase_to(Term::atom("action_choice"));
}

// A press on a submodel that started a move moves the compass point of its
// box nearest the press, the start point whole grid steps from it.
void border_move(const Term& element, const Term& point) {
    if (!in_phase("moving") || !find_type(element, Term::atom("submodel"))) return;
    const std::optional<std::vector<Term>> p = xy(point);
    const Term edge = Term::var(), anchor = Term::var();
    TrailScope undo;
    if (!p || !get_closest_edge(element, point, edge, anchor)) return;
    const std::optional<std::vector<Term>> e = xy(anchor);
    if (!e) return;
    const std::optional<Term> offset =
        snap_to_grid(Term::list({minus((*e)[0], (*p)[0]), minus((*e)[1], (*p)[1])}));
    const std::optional<std::vector<Term>> s = offset ? xy(*offset) : std::nullopt;
    if (!s) return;
    set_start_coords(minus((*e)[0], (*s)[0]), minus((*e)[1], (*s)[1]));
    advance_phase_to(Term::compound("moving_border", {edge.deref()}));
}

// With a class being added: a link starts at the element, a cloud becomes
// a compartment, or the press counts as a press on the canvas of the
// element's model, in each window that shows it until one takes it.
bool add_at_object(const Term& cls, const Term& point, const Term& element, const Term& code) {
    if (!finish_old_edit(Term::atom("none"))) return false;
    if (is_class_of_sort(cls, Term::atom("line"))) {
        do_linear(cls, element);
        return true;
    }
    if (is_of_sort(element, Term::atom("cloud")) && cls.deref().is_atom(Atom("compartment")) &&
        cloud_to_comp(element))
        return true;
    const std::optional<Term> model = lookups::drawn_in(element);
    if (!model) return false;
    const Term window = Term::var(), depth = Term::var(), translation = Term::var();
    return find_relevant_windows(element, window, depth, translation,
                                 [&] { return click_in(window, point, translation, depth, *model, code); });
}

// The selection step of mode `select`; false when the press deselected the
// element or pressed a top-level model, so that no drag follows.
bool selection_step(const Term& element, const Term& code) {
    if (code_is(code, 1)) {
        if (deselectable(element)) {
            do_colours(element, Term::atom("base"));
            return false;
        }
        do_colours(element, Term::atom("seln"));
        return true;
    }
    if (deselectable(element)) return true;
    new_selection(element);
    if (is_toplevel(element)) return false;
    do_colours(element, Term::atom("seln"));
    return true;
}

// The parts of the model that move with the selection, gathered from the
// selection rather than from the whole model, sorted.
std::vector<Term> moving_set(const Term& model) {
    std::vector<Term> set;
    const Term c = Term::var();
    moves_with_seln(model, c, [&] {
        set.push_back(c.deref());
        return false;
    });
    sort_terms(set, true);
    return set;
}

// A move of the selection: the selected parts of the element's model snap
// to the grid, the start point with them; a quick drag is noted; the parts
// that move are tagged for the front end.  False when nothing moves.
bool move_selection(const Term& element, const std::vector<Term>& p) {
    const std::optional<Term> model = lookups::drawn_in(element);
    if (!model) return false;
    resnap(*model, Term::integer(1));
    if (const std::optional<Term> snapped = snap_to_grid(Term::list({p[0], p[1]})))
        if (const std::optional<std::vector<Term>> s = xy(*snapped)) set_start_coords((*s)[0], (*s)[1]);
    if (compare(tk_get_pref(Term::atom("quickDrag")), Term::integer(0)) != 0) {
        facts().retractall(Term::compound(ghostly_move_a, {Term::var(), Term::var()}));
        facts().assertz(Term::compound(ghostly_move_a, {p[0], p[1]}));
    }
    const std::vector<Term> set = moving_set(*model);
    if (set.empty()) return false;
    for (const Term& member : set) tag_movable(member);
    facts().assertz(Term::compound(currently_moving_set_a, {Term::list(set)}));
    advance_phase_to(Term::atom("moving"));
    return true;
}

// A link end on a submodel border within the pick radius of the press: the
// destination end first.
bool border_end(const Term& element, const Term& point) {
    const Term source = Term::var(), host = Term::var();
    TrailScope undo;
    if (!local_ends(element, source, host)) return false;
    for (const auto& [end, phase] : {std::pair{host, "moving_finish"}, std::pair{source, "moving_start"}}) {
        const Term form = Term::var();
        TrailScope attempt;
        if (get_drawing_form(end, Term::atom("border"), form) && near(point, form))
            return advance_phase_to(Term::atom(phase));
    }
    return false;
}

// A bow tie within 100 thousandths of the press along the route, else the
// middle segment of a two-bend route.
bool bowtie_or_kink(const Term& element, const Term& point) {
    if (!is_of_sort(element, Term::atom("has_bowtie"))) return false;
    const std::optional<Term> route = lookups::first_value([&](const Term& r) { return get_link_route(element, r); });
    if (!route) return false;
    const std::optional<Term> along = lookups::first_value(
        [&](const Term& a) { return closest_centre(point, *route, Term::var(), Term::var(), a); });
    const std::optional<double> pos = along ? number(*along) : std::nullopt;
    if (!pos) return false;
    const std::optional<Term> tie = lookups::first_value([&](const Term& a) {
        const Term fn = Term::var();
        return implicit_function(element, fn) && get_shape(fn, Term::atom("along"), a);
    });
    const std::optional<double> at = tie ? number(*tie) : std::nullopt;
    if (at && std::fabs(*pos - *at) < 100) return advance_phase_to(Term::atom("moving_bowtie"));
    if (lookups::list_items(*route).size() == 4 && std::fabs(*pos - 500) < 167)
        return advance_phase_to(Term::atom("moving_kink"));
    return false;
}

// What the drag after a select-mode press does, the first test that holds.
bool drag_choice(const Term& element, const Term& point, const std::vector<Term>& p) {
    if (deselectable(element)) return move_selection(element, p);
    if (border_end(element, point)) return true;
    if (bowtie_or_kink(element, point)) return true;
    if (is_of_sort(element, Term::atom("curved"))) return advance_phase_to(Term::atom("moving_spline"));
    add_incomplete(Term::list({p[0], p[1], p[0], p[1]}));
    return advance_phase_to(Term::atom("rubberband"));
}

bool select_press(const Term& point, const Term& element, const Term& code) {
    const std::optional<std::vector<Term>> p = xy(point);
    set_moving_obj(element);
    set_start_coords((*p)[0], (*p)[1]);
    if (!finish_old_edit(Term::atom("none"))) return false;
    give_focus(Term::atom("{}"));
    if (!selection_step(element, code)) return false;
    return drag_choice(element, point, *p);
}

// Mode `ghost`: the element becomes the original of the alias the drag
// places, carried by the offsets of its box from the press.
bool ghost_pick(const Term& point, const Term& element) {
    if (is_ghost(element) || !is_of_sort(element, Term::atom("can_be_ghost"))) return false;
    const std::optional<std::vector<Term>> p = xy(point);
    if (!p) return false;
    advance_phase_to(Term::atom("action_choice"));
    highlight(element, Term::integer(1));
    set_line_start_obj(element);
    const std::optional<Term> form =
        lookups::first_value([&](const Term& f) { return get_drawing_form(element, Term::var(), f); });
    const std::vector<Term> box = form ? lookups::list_items(*form) : std::vector<Term>{};
    if (box.size() != 4) return false;
    set_border_offsets(minus((*p)[0], box[0]), minus((*p)[1], box[1]), minus(box[2], (*p)[0]),
                       minus(box[3], (*p)[1]));
    return true;
}

bool each_fact(const Term& pattern, Cont k) { return facts().enumerate(pattern, k); }

}  // namespace

bool click_obj(const Term& x, const Term& y, const Term& element, const Term& code) {
    check_snap();
    facts().assertz(Term::compound(clicked_obj_is_a, {element}));
    const Term window = Term::var(), depth = Term::var(), translation = Term::var();
    if (!find_current(window) || !find_relevant_windows(element, window, depth, translation)) return false;
    const std::optional<Term> model = lookups::drawn_in(element);
    const std::optional<Term> point = model_point(x, y, translation);
    if (!model || !point) return false;
    set_original_click(x, y);
    save_params(translation, depth, *model);
    if (code_below(code, 2)) {
        const Term cls = Term::var();
        TrailScope undo;
        if (doing_add(cls) && cls.deref().is_atom(Atom("submodel"))) return start_submodel_box(*point, *model);
    }
    if (in_phase("targetting") && check_same_desktop(*model)) {
        advance_phase_to(Term::atom("dragging"));
        const Term mode = Term::var();
        if (get_mode(mode)) hooks::set_cursor_for(mode);
        const std::vector<Term> p = lookups::list_items(*point);
        if (drag_to(p[0], p[1], element)) return true;
        abandon_pending_link();
        return false;
    }
    if (code_below(code, 2)) {
        TrailScope undo;
        click_on(*point, element, code);
    }
    adjust_edit_menu(window, *model, element);
    set_selection_abilities(*model);
    border_move(element, *point);
    return true;
}

bool click_text(const Term& x, const Term& y, const Term& element, const Term& code) {
    if (get_mode(Term::atom("select")) && code_is(code, 0) && doomed(element)) {
        if (!finish_old_edit(element)) return false;
        give_focus(element);
        return true;
    }
    if (!click_obj(x, y, element, code)) return false;
    if (find_type(element, Term::atom("text"))) return true;
    const Term phase = Term::var();
    TrailScope undo;
    if (!get_phase(phase)) return false;
    const Term& now = phase.deref();
    const bool drags = now.is_atom(Atom("moving")) || now.is_atom(Atom("moving_kink")) ||
                       now.is_atom(Atom("moving_bowtie")) || now.is_atom(Atom("moving_spline")) ||
                       now.is_atom(Atom("rubberband")) || now.is_compound(Atom("moving_border"), 1);
    if (!drags) return false;
    const Term translation = Term::var();
    if (!get_translation(translation)) return false;
    const std::optional<Term> point = model_point(x, y, translation);
    const std::optional<std::vector<Term>> p = point ? xy(*point) : std::nullopt;
    if (!p) return false;
    set_start_coords((*p)[0], (*p)[1]);
    // The drag moves the caption pressed, whatever press set the moving
    // object last.
    set_moving_obj(element);
    return advance_phase_to(Term::atom("moving_text"));
}

bool click_on(const Term& point, const Term& element, const Term& code) {
    const Term cls = Term::var();
    {
        TrailScope undo;
        if (doing_add(cls)) return add_at_object(cls.deref(), point, element, code);
    }
    if (get_mode(Term::atom("select")) && xy(point)) return select_press(point, element, code);
    if (get_mode(Term::atom("ghost"))) return ghost_pick(point, element);
    return false;
}

bool cloud_to_comp(const Term& cloud) {
    const std::optional<Term> model = lookups::drawn_in(cloud);
    const std::optional<Term> centre =
        lookups::first_value([&](const Term& c) { return get_shape(cloud, Term::atom("centre"), c); });
    const std::optional<std::vector<Term>> c = centre ? xy(*centre) : std::nullopt;
    if (!model || !c) return false;
    off(cloud);
    if (!clear_shape(cloud, Term::atom("centre"))) return false;
    const Term compartment = Term::atom("compartment");
    if (!change_class(cloud, Term::atom("cloud"), compartment)) return false;
    add_implicit_function(cloud, Term::var());
    const std::optional<Term> caption = unique_name_for_new(*model, compartment);
    if (!caption || !add_parameter(cloud, Term::integer(0), Term::atom("name"), *caption)) return false;
    if (!insert_variable(*model, (*c)[0], (*c)[1], compartment, cloud)) return false;
    give_focus(cloud);
    do_colours(cloud, Term::atom("seln"));
    const Term window = Term::var();
    if (find_current(window)) select_text(window, cloud);
    return true;
}

bool deselectable(const Term& element) { return get_highlit_obj(Term::integer(0), element); }

bool clicked_obj_is(const Term& element, Cont k) {
    return each_fact(Term::compound(clicked_obj_is_a, {element}), k);
}

bool currently_moving_set(const Term& set, Cont k) {
    return each_fact(Term::compound(currently_moving_set_a, {set}), k);
}

bool ghostly_move(const Term& x, const Term& y, Cont k) {
    return each_fact(Term::compound(ghostly_move_a, {x, y}), k);
}

}  // namespace eng
