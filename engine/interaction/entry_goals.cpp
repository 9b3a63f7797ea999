#include "interaction/entry_goals.h"

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "frontend/protocol.h"
#include "interaction/canvas_press.h"
#include "interaction/caption_commit.h"
#include "interaction/context_search.h"
#include "interaction/double_clicks.h"
#include "interaction/edit_menu.h"
#include "interaction/gesture_changes.h"
#include "interaction/gesture_completion.h"
#include "interaction/gesture_goals.h"
#include "interaction/info_queries.h"
#include "interaction/menu_hooks.h"
#include "interaction/object_press.h"
#include "interaction/pointer_drag.h"
#include "interaction/release.h"
#include "interaction/selection_abilities.h"
#include "interaction/selection_colours.h"
#include "interaction/window_areas.h"
#include "interaction/whole_choices.h"
#include "interaction/window_resizes.h"
#include "model/change_log.h"
#include "model/drawing_containment.h"
#include "model/fresh_identifiers.h"
#include "session/abandoned_moves.h"
#include "session/autosave_records.h"
#include "session/box_sizes.h"
#include "session/move_end.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_redo.h"
#include "support/standing_steps.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/goals.h"

namespace eng {

namespace {

const Atom log_interaction_a("log_interaction"), moved_something_a("moved_something");

bool commit() { return finish_old_edit(Term::atom("none")); }

// A two-click link still waiting for its finish is given up, with the
// start cloud its press made.  Always true.
bool abandon_link() {
    cancel_two_click_op();
    return true;
}

// A press in mode select that changed the model (it snapped the
// selection to the grid) leaves the change to its release, which closes it
// as one step with whatever the drag moves.  A press that changed nothing
// records nothing.
template <class Press>
bool snapping_press(Press press) {
    const std::size_t before = changes_to_record();
    const bool answer = press();
    if (changes_to_record() != before && get_mode(Term::atom("select")) && !facts().first(Term(moved_something_a)))
        facts().assertz(Term(moved_something_a));
    return answer;
}

bool numbers(const Term& x, const Term& y) { return x.deref().is_number() && y.deref().is_number(); }

bool shows_a_model(const Term& window) {
    TrailScope undo;
    return window.deref().is_atom() && shows_model(window, Term::var());
}

// A press needs a window that shows a model and a point of numbers.
bool pressable(const Term& window, const Term& x, const Term& y) { return numbers(x, y) && shows_a_model(window); }

// The handler with log_interaction/0 around it: one copy removed only
// when it succeeds.
template <class Handler>
bool logged(Handler handler) {
    facts().asserta(Term(log_interaction_a));
    if (!handler()) return false;
    facts().retract(Term(log_interaction_a));
    return true;
}

// The top-level model of the window a goal works in: the window it names,
// else the current one.
std::optional<Term> working_model(const Term& window) {
    TrailScope undo;
    Term w = window.deref();
    if (!w.is_atom()) {
        const Term current = Term::var();
        if (!find_current(current)) return std::nullopt;
        w = current.deref();
    }
    const Term model = Term::var();
    if (!w.is_atom() || !shows_model(w, model) || !model.deref().is_atom()) return std::nullopt;
    const std::optional<Atom> top = toplevel_model(model.deref().as_atom());
    if (!top) return std::nullopt;
    return Term(*top);
}

// A gesture or command that needs a node or arc identifier the run has
// no longer is refused whole: when nothing to record was pending for its
// model as it began (the marks the engine derives aside, which it works
// out again when they are wanted), every change it made is withdrawn (an
// edit that raises takes its own changes back in any case), and the user
// is told why.  It fails, as a press refused for want of room does.  What other
// models left pending stays.  The question is answered from the change
// log's counts: a press walks no pending entry.
template <class Handler>
bool refusing_spent_identifiers(const Term& window, Handler handler) {
    const std::optional<Term> top = working_model(window);
    const bool nothing_pending = top ? !move_to_record(*top) : !move_to_record();
    try {
        return handler();
    } catch (const EngineError& e) {
        if (!is_identifiers_used_up(e.term())) throw;
        if (nothing_pending) {
            if (top) restart_move(*top);
            else restart_move();
        }
        tell_identifiers_used_up(e.term().deref().arg(0));
        return false;
    }
}

// The same in the current window.
template <class Handler>
bool refusing_spent_identifiers(Handler handler) {
    return refusing_spent_identifiers(Term::var(), handler);
}

template <class Step>
bool step_in_listed_window(const Term& index, const Term& windows, Step step) {
    const Term& i = index.deref();
    std::vector<Term> listed;
    if (!i.is_int() || i.as_int() < 0 || !list_to_vector(windows, listed)) return false;
    if (static_cast<std::size_t>(i.as_int()) >= listed.size()) return false;
    return step(listed[static_cast<std::size_t>(i.as_int())], windows);
}

// A press first ends the move that a scroll or resize left waiting, then
// begins its gesture.  What the press changes waits for its release; a
// press that raises takes it back with the error, the gesture's session
// facts first, so that no gesture is left under way, and the windows of
// its model are drawn again (gesture_goals.h).
// Once that step stands, a press that runs out of memory fails rather
// than answer an error, which would deny the step.
template <class Press>
bool owning_press(const Term& window, Press press) {
    return answering_once_stood(steps_stood(), false, [&] {
        finish_window_resize();
        const std::optional<Term> top = working_model(window);
        begin_gesture(top);
        const OwnChanges pressing(top.value_or(Term::var()));
        const GestureFactsKept facts;
        return refusing_spent_identifiers(window, press);
    });
}

// A motion stands whole or not at all, as a press does: one that raises
// leaves the model, the gesture and what the windows draw where the last
// motion left them.
template <class Motion>
bool owning_motion(Motion motion) {
    const std::optional<Term> top = working_model(Term::var());
    const OwnChanges moving(top.value_or(Term::var()));
    const GestureFactsKept facts;
    return refusing_spent_identifiers(motion);
}

}  // namespace

bool tk_click(const Term& window, const Term& x, const Term& y, const Term& code) {
    if (!pressable(window, x, y)) return false;
    prioritize_window(window);
    return owning_press(window, [&] { return snapping_press([&] { return click(x, y, code); }); });
}

bool tk_click_obj(const Term& window, const Term& kind, const Term& x, const Term& y, const Term& element,
                  const Term& code) {
    if (!pressable(window, x, y)) return false;
    prioritize_window(window);
    const Term& k = kind.deref();
    return owning_press(window, [&] {
        if (k.is_atom(Atom("click"))) return snapping_press([&] { return click_obj(x, y, element, code); });
        if (k.is_atom(Atom("clicktext"))) return snapping_press([&] { return click_text(x, y, element, code); });
        if (k.is_atom(Atom("doubleclick"))) return logged([&] { return doubleclick_obj(x, y, element); });
        return false;
    });
}

bool tk_doubleclick(const Term&, const Term& x, const Term& y, const Term&) {
    if (!numbers(x, y)) return false;
    return owning_press(Term::var(), [&] { return logged([&] { return doubleclick(x, y); }); });
}

bool tk_drag(const Term& x, const Term& y) {
    return numbers(x, y) && owning_motion([&] { return drag(x, y); });
}

bool tk_unclick(const Term&, const Term&) { return refusing_spent_identifiers([] { return unclick(); }); }

// A menu entry first ends the move that a scroll or resize left waiting
// and commits the caption in editing.  Whatever the command then meets,
// the goal is answered exit, but for a refused commit: an error only where
// nothing of the goal stood, memory having run out before any step of it.
bool tk_menu(const Term& window, const Term& menu, const Term& item) {
    const OutsideGesture outside;
    return answering_once_stood(steps_stood(), true, [&] {
        if (!window.deref().is_atom(Atom(".hi.canvas"))) finish_window_resize();
        if (!commit()) return false;
        abandon_link();
        refusing_spent_identifiers(window, [&] { return hooks::menu_handle(window, menu, item); });
        return true;
    });
}

namespace {

// A tool or mode chosen: the caption in editing is committed first, then
// a link waiting for its finish is given up and the choice made, whole or
// not at all (whole_choices.h).  Once the commit's step stood, the choice
// can no longer be left undone: it is made, now or as work owed.
template <class Choose>
bool committed_then(OwedWork kind, const Term& chosen, Choose choose) {
    const std::size_t stood = steps_stood();
    if (!answering_once_stood(stood, true, [] { return commit(); })) return false;
    std::optional<OwedChoice> owed;
    if (steps_stood() != stood && chosen.deref().is_atom()) owed = OwedChoice{kind, chosen.deref().as_atom()};
    return chosen_whole([&] { return abandon_link() && choose(); }, owed);
}

// A choice owed: made again whole, the mode it found put back first.
template <class Choose>
void make_owed_choice(Atom mode_found, Choose choose) {
    if (mode_found != Atom()) set_mode(Term(mode_found));
    abandon_link();
    choose();
}

}  // namespace

bool tk_menu_select(const Term& cls, const Term& source) {
    if (!source.deref().is_atom(Atom("from_box"))) return false;
    return committed_then(OwedWork::tool_chosen, cls, [&] { return hooks::menu_select(cls); });
}

bool tk_mode_select(const Term& mode) {
    return committed_then(OwedWork::mode_chosen, mode, [&] { return hooks::mode_select(mode); });
}

bool tk_bar_edit_menu(const Term& window) { return bar_edit_menu(window); }

bool tk_undo(const Term& index, const Term& windows) {
    return step_in_listed_window(index, windows, [](const Term& w, const Term& ws) { return hooks::undo_edit(w, ws); });
}

bool tk_redo(const Term& index, const Term& windows) {
    return step_in_listed_window(index, windows, [](const Term& w, const Term& ws) { return hooks::redo_edit(w, ws); });
}

bool tk_get_params(const Term& window, const Term& element) { return get_params(window, element); }

bool tk_get_triggers(const Term& window, const Term& element) { return get_triggers(window, element); }

bool tk_context_find(const Term& window, const Term& text, const Term& field) {
    return context_find(window, text, field);
}

bool tk_embrace(const Term& window, const Term& element) {
    if (!shows_a_model(window)) return false;
    prioritize_window(window);
    return embrace(window, element);
}

bool tk_abandon() { return abandon(); }

bool tk_abandon_eqn() {
    abandon_eqn();
    return true;
}

bool tk_resize_top_win(const Term& window, const Term& width, const Term& height) {
    const OutsideGesture outside;
    return resize_top_win(window, width, height);
}

bool tk_set_new_size(const Term& model, const Term& kind, const Term& size, const Term& anchor) {
    set_box_size(model, kind, size, anchor, Term::integer(0));
    return true;
}

bool tk_change_size(const Term& model, const Term& kind, const Term& size, const Term& anchor) {
    tk_set_new_size(model, kind, size, anchor);
    return hooks::change_size(model, kind);
}

bool tk_change_enum_type(const Term& model, const Term& text) { return hooks::change_enum_type(model, text); }

bool tk_run_settings_tweaked(const Term& model) {
    run_settings_tweaked(model);
    return true;
}

bool tk_kill_everything(const Term& any) { return hooks::kill_everything(any); }

bool tk_certain_death_node(const Term& window) { return hooks::certain_death_node(window); }

bool tk_do_colours(const Term& element, const Term& mode) { return do_colours(element, mode); }

bool tk_append_to_log(const Term& model, const Term& record) { return append_to_log(model, record); }

bool log_interaction() { return facts().first(Term(log_interaction_a)); }

void provide_entry_goals() {
    provide_whole_choices();
    provide_gesture_goals();
    finish_owed_work_by(OwedWork::mode_chosen, [](Atom mode, Atom found) {
        if (mode != Atom()) make_owed_choice(found, [&] { return hooks::mode_select(Term(mode)); });
    });
    finish_owed_work_by(OwedWork::tool_chosen, [](Atom cls, Atom found) {
        if (cls != Atom()) make_owed_choice(found, [&] { return hooks::menu_select(Term(cls)); });
    });
    // A release refused for want of memory before it began ends its
    // gesture all the same: the person's button is up.
    goal_refused.fill([](std::string_view goal_text) {
        const std::size_t start = goal_text.find_first_not_of(" \t");
        if (start != std::string_view::npos && goal_text.substr(start).starts_with("tk_unclick("))
            withdraw_lost_release();
    });
    register_goal("tk_click", 4, [](const Term& g) { return tk_click(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_goal("tk_click_obj", 6, [](const Term& g) {
        return tk_click_obj(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_goal("tk_doubleclick", 4,
                  [](const Term& g) { return tk_doubleclick(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_goal("tk_drag", 2, [](const Term& g) { return tk_drag(g.arg(0), g.arg(1)); });
    register_goal("tk_unclick", 2, [](const Term& g) { return tk_unclick(g.arg(0), g.arg(1)); });
    register_goal("tk_menu", 3, [](const Term& g) { return tk_menu(g.arg(0), g.arg(1), g.arg(2)); });
    register_goal("tk_menu_select", 2, [](const Term& g) { return tk_menu_select(g.arg(0), g.arg(1)); });
    register_goal("tk_mode_select", 1, [](const Term& g) { return tk_mode_select(g.arg(0)); });
    register_goal("tk_bar_edit_menu", 1, [](const Term& g) { return tk_bar_edit_menu(g.arg(0)); });
    register_goal("tk_undo", 2, [](const Term& g) { return tk_undo(g.arg(0), g.arg(1)); });
    register_goal("tk_redo", 2, [](const Term& g) { return tk_redo(g.arg(0), g.arg(1)); });
    register_goal("tk_get_info", 3, [](const Term& g) { return tk_get_info(g.arg(0), g.arg(1), g.arg(2)); });
    register_goal("tk_get_params", 2, [](const Term& g) { return tk_get_params(g.arg(0), g.arg(1)); });
    register_goal("tk_get_triggers", 2, [](const Term& g) { return tk_get_triggers(g.arg(0), g.arg(1)); });
    register_goal("tk_context_find", 3, [](const Term& g) { return tk_context_find(g.arg(0), g.arg(1), g.arg(2)); });
    register_goal("tk_embrace", 2, [](const Term& g) { return tk_embrace(g.arg(0), g.arg(1)); });
    register_goal("tk_abandon", 0, [](const Term&) { return tk_abandon(); });
    register_goal("tk_abandon_eqn", 0, [](const Term&) { return tk_abandon_eqn(); });
    register_goal("tk_resize_top_win", 3,
                  [](const Term& g) { return tk_resize_top_win(g.arg(0), g.arg(1), g.arg(2)); });
    register_goal("tk_visible", 5,
                  [](const Term& g) { return tk_visible(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_goal("tk_set_new_size", 4,
                  [](const Term& g) { return tk_set_new_size(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_goal("tk_change_size", 4,
                  [](const Term& g) { return tk_change_size(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_goal("tk_change_enum_type", 2, [](const Term& g) { return tk_change_enum_type(g.arg(0), g.arg(1)); });
    register_goal("tk_run_settings_tweaked", 1, [](const Term& g) { return tk_run_settings_tweaked(g.arg(0)); });
    register_goal("tk_off_window", 2, [](const Term& g) { return tk_off_window(g.arg(0), g.arg(1)); });
    register_goal("tk_kill_everything", 1, [](const Term& g) { return tk_kill_everything(g.arg(0)); });
    register_goal("tk_certain_death_node", 1, [](const Term& g) { return tk_certain_death_node(g.arg(0)); });
    register_goal("tk_do_colours", 2, [](const Term& g) { return tk_do_colours(g.arg(0), g.arg(1)); });
    register_goal("tk_append_to_log", 2, [](const Term& g) { return tk_append_to_log(g.arg(0), g.arg(1)); });
    register_goal("tcl_export_graphics", 2, [](const Term& g) { return tcl_export_graphics(g.arg(0), g.arg(1)); });
    register_goal("tk_in_days", 1, [](const Term& g) { return tk_in_days(g.arg(0)); });
    register_goal("log_interaction", 0, [](const Term&) { return log_interaction(); });
}

}  // namespace eng
