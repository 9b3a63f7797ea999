/*
 * Draws components in windows, takes them away again and closes windows. Drawing goes through
 * display, which picks the routine for the component's sort and, for an opened submodel, is called
 * again by display_contents for each part one level deeper. find_relevant_windows works the other
 * way, from a component to the windows where it can appear. Redraws and the forgetting of closed
 * windows can be recorded as owed work, so that one cut short is finished later by the handlers
 * registered in provide_window_drawing.
 */
#include "diagram/window_drawing.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "diagram/caption_drawing.h"
#include "diagram/caption_focus.h"
#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_depths.h"
#include "diagram/drawn_colours.h"
#include "diagram/follow_hooks.h"
#include "diagram/highlights.h"
#include "diagram/link_drawing.h"
#include "diagram/node_drawing.h"
#include "diagram/session_access.h"
#include "diagram/view_translations.h"
#include "dialog/build_services.h"
#include "editing/border_services.h"
#include "frontend/canvas_drawing.h"
#include "frontend/canvas_editing.h"
#include "frontend/model_run_commands.h"
#include "frontend/protocol.h"
#include "frontend/session_commands.h"
#include "frontend/window_commands.h"
#include "model/class_catalogue.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom text_a("text"), box_a("box"), line_a("line"), submodel_a("submodel"), hide_contents_a("hide_contents");
const Atom centre_a("centre"), caption_offset_a("caption_offset");

// The containers are copied into a vector because each binding is undone when the search moves on
// or the scope closes. Callers can then draw or bind variables without a search still open.
std::vector<Term> containers_of(const Term& component) {
    std::vector<Term> containers;
    const Term container = Term::var();
    TrailScope undo;
    find_all_comps(container, component, [&] {
        containers.push_back(copy_term(container));
        return false;
    });
    return containers;
}

// Each window with the model it shows (Window may be given).
std::vector<std::pair<Term, Term>> shown_models(const Term& window) {
    std::vector<std::pair<Term, Term>> shown;
    const Term model = Term::var();
    TrailScope undo;
    hooks::shows_model(window, model, [&] {
        shown.emplace_back(copy_term(window), copy_term(model));
        return false;
    });
    return shown;
}

bool is_current(const Term& window) {
    TrailScope undo;
    return hooks::find_current(window);
}

// Draws a text at its centre. The size is 100 and the options [0] unless caption_offset is a list
// headed by a positive number; then that head is the size and the rest of the list the options.
bool display_text(const Term& window, const Term& component, const Term& depth, const Term& translation) {
    if (!draws_at(window, Term(text_a), depth)) return false;
    const Term centre = Term::var(), fatness = Term::var(), key = Term::var();
    if (!get_shape(component, Term(centre_a), centre)) return false;
    const auto xy = geometry::coordinates(centre, 2);
    if (!xy || !find_fatness(translation, fatness) || !get_flash(component, key)) return false;
    drawn_with_key(component, key);
    Term size = Term::integer(100), options = Term::list({Term::integer(0)});
    const Term stored = Term::var();
    if (get_shape(component, Term(caption_offset_a), stored) && stored.deref().is_cons()) {
        const Term& first = stored.deref().arg(0);
        if (geometry::gnumber(first) && geometry::above(first, Term::integer(0))) {
            size = first;
            options = stored.deref().arg(1);
        }
    }
    // The size acts as a percentage of the fatness: size 150 with fatness 2 gives 3.
    const Term scaled = geometry::divided(geometry::times(size, fatness), Term::integer(100));
    // Both corners are the centre, so the caption gets a box without width or height.
    const Term box = geometry::box((*xy)[0], (*xy)[1], (*xy)[0], (*xy)[1]);
    return add_caption(window, component, Term(text_a), box, translation, scaled, options, key);
}

// The contents sit one level deeper than the submodel, so the depth test is made for depth + 1. A
// recurse value other than the integer 1 draws the box alone.
bool shows_contents(const Term& window, const Term& component, const Term& depth, const Term& recurse) {
    const Term& r = recurse.deref();
    return r.is_int() && r.as_int() == 1 && has_class(component, Term(submodel_a)) &&
           !get_shape(component, Term(hide_contents_a), Term::integer(1)) &&
           draws_at(window, Term(submodel_a), geometry::plus(depth, Term::integer(1)));
}

void display_contents(const Term& window, const Term& component, const Term& depth, const Term& translation) {
    const Term inner_depth = geometry::plus(depth, Term::integer(1));
    Term inner = identity_translation();
    // At inner depth 0 the parts belong to the window's own model, whose frame is the window's, so
    // the identity stays. Deeper down the submodel's boxes supply the step; without them no part
    // is drawn, yet display still succeeds for the submodel itself.
    if (!geometry::same_value(inner_depth, Term::integer(0))) {
        inner = Term::var();
        if (!add_to_translation(translation, component, inner)) return;
    }
    for (const Term& part : drawing_contents_of(component)) {
        DrawingGroup group(window);
        {
            // Bindings made for one part are undone before the next. The result is ignored, so a
            // part that cannot be drawn does not hold up the others.
            TrailScope undo;
            display(window, part, inner_depth, inner, Term::integer(1));
        }
        group.end();
    }
    update_tk();
}

}  // namespace

// Tries every container of the component against every window listed, and offers k the depth and
// translation of the container's frame, in which the component lies. When k answers true the
// search stops and the bindings stay; otherwise they are undone before the next pair. A window can
// come up more than once if the component has several containers.
bool find_relevant_windows(const Term& component, const Term& window, const Term& depth, const Term& translation,
                           Cont k) {
    if (hooks::display_suspended()) return false;
    const std::vector<std::pair<Term, Term>> shown = shown_models(window);
    for (const Term& container : containers_of(component)) {
        for (const auto& [w, model] : shown) {
            const TrailMark mark = trail().mark();
            if (translate_between(model, container, depth, translation) && unify(window, w) && k()) return true;
            trail().undo_to(mark);
        }
    }
    return false;
}

bool find_relevant_windows(const Term& component, const Term& window, const Term& depth, const Term& translation) {
    return find_relevant_windows(component, window, depth, translation, [] { return true; });
}

// The sorts are tested in turn and a component of none of them fails. Contents follow only after
// the submodel's own box has been drawn, and a recorded highlight is put on last, when there is
// something drawn to carry it.
bool display(const Term& window, const Term& component, const Term& depth, const Term& translation,
             const Term& recurse) {
    if (has_class(component, Term(text_a))) {
        if (!display_text(window, component, depth, translation)) return false;
    } else if (is_of_sort(component, Term(box_a))) {
        if (!display_in(window, component, depth, translation)) return false;
        if (shows_contents(window, component, depth, recurse))
            display_contents(window, component, depth, translation);
    } else if (is_of_sort(component, Term(line_a))) {
        if (!display_link_in(window, component, depth, translation)) return false;
    } else {
        return false;
    }
    if (const auto level = recorded_level(component)) highlight(component, *level);
    return true;
}

// The windows are collected first and the deleting starts after the search has ended. While the
// display is suspended none are found, but the component is still noted as no longer drawn.
bool off(const Term& component) {
    std::vector<Term> windows;
    {
        const Term window = Term::var();
        TrailScope undo;
        find_relevant_windows(component, window, Term::var(), Term::var(), [&] {
            windows.push_back(copy_term(window));
            return false;
        });
    }
    for (const Term& window : windows) kill_featured(window, component);
    no_longer_drawn(component);
    return true;
}

// Parts go before the component that holds them, to any depth. Only the result for the component
// itself is returned.
bool kill_recursive(const Term& window, const Term& component) {
    for (const Term& part : drawing_contents_of(component)) kill_recursive(window, part);
    return kill_featured(window, component);
}

bool redraw_window(const Term& window) {
    const Term& w = window.deref();
    // Owed until the window is drawn whole: a redraw is asked for because
    // the window may show other than its model.
    if (w.is_atom()) owe_work(OwedWork::redraw, w.as_atom());
    const auto shown = shown_models(window);
    if (!shown.empty()) {
        const Term model = shown.front().second;
        clear_display(window);
        update_tk();
        TrailScope undo;
        // Depth -1 stands for the model as a whole: display_contents adds 1, so its parts are
        // drawn at depth 0 with the identity translation.
        display(window, model, Term::integer(-1), identity_translation(), Term::integer(1));
        hooks::drag_drawn_again(window);
    }
    // Reached also when the window shows no model, as there is then nothing to draw. An exception
    // above skips it, which leaves the redraw owed.
    if (w.is_atom()) settle_work(OwedWork::redraw, w.as_atom());
    return true;
}

// The empty atom stands for all windows; finish_owed_redraw later splits it into one debt per
// window.
void owe_every_redraw() noexcept { owe_work(OwedWork::redraw, Atom()); }

void redraw_windows(const std::function<std::vector<Term>()>& listed) noexcept {
    std::vector<Term> windows;
    if (!run_on_spare_room([&] { windows = listed(); })) return owe_every_redraw();
    // The outcome needs no check: redraw_window notes its debt before drawing, so a failed window
    // remains owed while the rest are still tried.
    for (const Term& window : windows) run_on_spare_room([&] { redraw_window(window); });
}

void forget_owed_redraw(const Term& window) noexcept {
    const Term& w = window.deref();
    if (w.is_atom()) settle_work(OwedWork::redraw, w.as_atom());
}

namespace {

// A window owed a redraw drawn whole; owed by every window, each window
// that shows a model owed its own, which the same pass goes on to draw.
void finish_owed_redraw(Atom window, Atom) {
    if (window != Atom()) return (void)redraw_window(Term(window));
    // The list is made before the general debt is settled. If making it fails, that debt still
    // stands and no window is missed.
    const std::vector<Term> windows = windows_showing_models();
    settle_work(OwedWork::redraw, Atom());
    for (const Term& w : windows) owe_work(OwedWork::redraw, w.deref().as_atom());
}

}  // namespace

namespace {

// A closed window forgotten, and the caption typed in it no longer edited.
void forget_window(const Term& window) {
    // Asked before destroy_window, after which the session may no longer name this window as
    // current.
    const bool typed_in = is_current(window);
    hooks::destroy_window(window);
    // The caption commit reads the typed text from the current window: one
    // that is closed can no longer be asked, so the editing ends with it.
    if (typed_in) end_caption_editing();
}

void finish_forgetting(Atom window, Atom) { forget_window(Term(window)); }

// The window is forgotten once the front end has heard ZapWindow, whatever
// memory then meets: a forgetting that does not go through even so is
// owed, finished as a goal ends with room, and the goal's error.
void forget_closed_window(const Term& window) {
    if (run_on_spare_room([&] { forget_window(window); })) return;
    if (window.deref().is_atom()) owe_work(OwedWork::window_to_forget, window.deref().as_atom());
    throw std::bad_alloc();
}

}  // namespace

bool delete_window(const Term& window) {
    // The window stays counted until ZapWindow has gone out: one the front
    // end still shows is never forgotten.
    const std::uint64_t sent = commands_sent();
    try {
        tk_kill_window(window);
    } catch (...) {
        // A changed count means the command went out before the error, so the window is gone and
        // must be forgotten: 41 before and 42 now forgets it, 41 both times keeps it. The error is
        // passed on either way.
        if (commands_sent() != sent) forget_closed_window(window);
        throw;
    }
    forget_closed_window(window);
    return true;
}

// No answer from the front end fails, whereas an answer without items unifies with the empty list.
bool get_group_from_gui(const Term& window, const Term& box, const Term& items) {
    const auto found = tk_get_group_from_gui(window, box);
    if (!found) return false;
    std::vector<Term> words;
    for (const std::string& item : *found) words.push_back(Term::atom_from_internal(item));
    return unify(items, Term::list(words));
}

bool scrub_run(const Term& model, const Term& flag) { return tk_scrub_run(model, flag); }

bool kill_helpers(const Term& model) { return tk_kill_helpers(model); }

// Must run before the hooks are called or owed work is finished. The hooks for redrawing, off and
// deleting drop the result, while scrub_run hands its own back.
void provide_window_drawing() {
    hooks::redraw_window.fill([](const Term& window) { redraw_window(window); });
    hooks::off.fill([](const Term& component) { off(component); });
    hooks::delete_window.fill([](const Term& window) { delete_window(window); });
    hooks::scrub_run.fill([](const Term& model, const Term& flag) { return scrub_run(model, flag); });
    finish_owed_work_by(OwedWork::redraw, finish_owed_redraw);
    finish_owed_work_by(OwedWork::window_to_forget, finish_forgetting);
}

}  // namespace eng
