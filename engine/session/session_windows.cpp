/*
 * Records which model each window shows, how deep each window draws, which window is current and
 * whether drawing is suspended, all as facts in the store. The drawing side asks through
 * shows_model and the lists built on it, which give nothing during a suspension; the two lists
 * that must see every pair read the facts directly. Code that cannot call these functions reaches
 * them through the hooks filled by provide_session_windows at start-up.
 */
#include "session/session_windows.h"

#include <optional>

#include "diagram/window_drawing.h"
#include "editing/session_services.h"
#include "model/drawing_containment.h"
#include "model/vocabulary_terms.h"
#include "session/session_facts.h"
#include "support/owed_work.h"
#include "support/spare_room.h"
#include "terms/fact_store.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom model_in("model_in"), display_depth("display_depth"), current_window_is("current_window_is"),
    suspended("suspend_display"), export_drawing("ToSVG");

// The export drawing draws every kind at every nesting depth.
constexpr int64_t export_depth = 32;

constexpr int64_t initial_width = 800, initial_height = 480;

}  // namespace

void create_window(const Term& window, const Term& model) { set_keyed_fact(model_in, 1, {window, model}); }

// Window must be bound: an unbound variable would match every pair and the current window too.
void destroy_window(const Term& window) {
    facts().retractall(Term::compound(model_in, {window, Term::var()}));
    // A window that is gone is asked for nothing more, not even as the
    // current one.
    facts().retractall(Term::compound(current_window_is, {window}));
    forget_owed_redraw(window);
}

void kill_windows() {
    facts().retractall(Term::compound(model_in, {Term::var(), Term::var()}));
    // Nothing is owed to windows and models that are all gone.
    forget_owed_work();
}

bool shows_model(const Term& window, const Term& model, Cont k) {
    // The flag is read once, before the first pair, so a suspension that begins inside `k` does
    // not hold back the pairs still to come.
    if (suspend_display()) return false;
    return facts().enumerate(Term::compound(model_in, {window, model}), k);
}

bool shows_model(const Term& window, const Term& model) {
    return !suspend_display() && facts().first(Term::compound(model_in, {window, model}));
}

std::vector<Term> windows_showing(const Term& model) {
    std::vector<Term> windows;
    const Term window = Term::var();
    // Returning false asks for the next pair. The caller gets a finished list and may create or
    // destroy windows while walking it.
    shows_model(window, model, [&] {
        windows.push_back(window.deref());
        return false;
    });
    return windows;
}

std::vector<Term> windows_within(Atom top) {
    std::vector<Term> found;
    const Term window = Term::var(), shown = Term::var();
    shows_model(window, shown, [&] {
        // A shown term that is no atom is passed over. A window on a submodel counts as well,
        // since the comparison is made with the top-level model above what it shows.
        const std::optional<Atom> m = vocabulary::atom_of(shown.deref());
        if (m && toplevel_model(*m) == top) found.push_back(window.deref());
        return false;
    });
    return found;
}

std::vector<Term> models_in_windows() {
    std::vector<Term> models;
    const Term model = Term::var();
    // Reads the facts and not shows_model, which would give nothing during a suspension. A model
    // shown in two windows appears twice.
    facts().enumerate(Term::compound(model_in, {Term::var(), model}), [&] {
        models.push_back(model.deref());
        return false;
    });
    return models;
}

std::vector<Term> windows_recorded_for(const Term& model) {
    std::vector<Term> windows;
    const Term window = Term::var();
    facts().enumerate(Term::compound(model_in, {window, model}), [&] {
        windows.push_back(window.deref());
        return false;
    });
    return windows;
}

void set_display_depth(const Term& window, const Term& key, const Term& value) {
    // The key is the first two arguments, window and layer key together, so a new depth for one
    // layer leaves the window's other layers alone.
    set_keyed_fact(display_depth, 2, {window, key, value});
}

void forget_display_depths(const Term& window) {
    facts().retractall(Term::compound(display_depth, {window, Term::var(), Term::var()}));
}

bool get_display_depth(const Term& window, const Term& key, const Term& value, Cont k) {
    // The key is neither checked nor bound here, and a `value` already bound to anything but 32
    // fails.
    if (window.deref().is_atom(export_drawing))
        return offer([&] { return unify(value, Term::integer(export_depth)); }, k);
    return facts().enumerate(Term::compound(display_depth, {window, key, value}), k);
}

bool get_display_depth(const Term& window, const Term& key, const Term& value) {
    if (window.deref().is_atom(export_drawing)) return unify(value, Term::integer(export_depth));
    return facts().first(Term::compound(display_depth, {window, key, value}));
}

void make_current(const Term& window) { set_single_fact(current_window_is, {window}); }

bool find_current(const Term& window) { return get_single_fact(current_window_is, {window}); }

bool suspend_display() { return facts().first(Term(suspended)); }

// Adds no second fact when one is there, unlike assert_suspend_display, whose facts add up. With
// one fact from here, a save makes two and takes one back, and the display stays suspended.
void suspend_display_once() {
    if (!suspend_display()) assert_suspend_display();
}

void assert_suspend_display() { facts().assertz(Term(suspended)); }

void retract_suspend_display() { facts().retract(Term(suspended)); }

std::pair<int64_t, int64_t> get_initial_window_size() { return {initial_width, initial_height}; }

bool get_initial_window_size(const Term& width, const Term& height) {
    // Both sizes are bound or neither: with an unbound width and a height of 500, the width is
    // first bound to 800, the height then fails, and going back to the mark frees the width again.
    const TrailMark m = trail().mark();
    if (unify(width, Term::integer(initial_width)) && unify(height, Term::integer(initial_height))) return true;
    trail().undo_to(m);
    return false;
}

void provide_session_windows() {
    hooks::create_window.fill([](const Term& window, const Term& model) { create_window(window, model); });
    hooks::set_display_depth.fill(
        [](const Term& window, const Term& kind, const Term& depth) { set_display_depth(window, kind, depth); });
    // Filled with the form that adds at most one fact, so repeated requests through the hook do
    // not pile up.
    hooks::suspend_display.fill([] { suspend_display_once(); });
    hooks::initial_window_size.fill([] { return get_initial_window_size(); });
    hooks::windows_showing.fill([](const Term& model) { return windows_showing(model); });
    hooks::current_window.fill([]() -> std::optional<Term> {
        const Term window = Term::var();
        // The result is built before this scope undoes the binding of `window`, so the caller
        // receives the window itself and not a freed variable.
        TrailScope undo;
        if (!find_current(window)) return std::nullopt;
        return window.deref();
    });
}

// Hands over a function instead of a finished list, so that collecting the windows, which takes
// memory too, happens inside redraw_windows. An exception leaving this function would end the
// program. During a suspension the list is empty and nothing is drawn.
void redraw_windows_within(Atom top) noexcept {
    // Each window is drawn whole from the room kept aside, begun again
    // where that runs short, so that it draws the model whatever memory
    // is left.
    redraw_windows([&] { return windows_within(top); });
}

}  // namespace eng
