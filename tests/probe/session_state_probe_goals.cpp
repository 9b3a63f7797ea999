// Probe goals over the session state: windows and display depths, the
// halo, the current window and level of a press, the mode, highlights,
// the scratch state of a gesture, the style, the interaction phase and
// the box sizes.  Getters that can give several answers are relations.
#include "editing/session_services.h"
#include "session/box_sizes.h"
#include "session/drawing_style.h"
#include "session/gesture_state.h"
#include "session/highlight.h"
#include "session/interaction_phase.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Puts the setters and getters of the session state within reach of probe scripts, holding nothing
// itself but two constant tables of names and function pointers. Setters go through effect,
// getters with one answer return their bool as the goal's result, and getters with several answers
// are relations that receive a continuation. Setter and getter pairs with a common signature are
// registered by looping over a table; the others are written out one by one. The last function
// calls every group, and `area` passes that function on.
void register_window_goals() {
    register_probe_goal("create_window", 2, effect([](const Term& g) { create_window(g.arg(0), g.arg(1)); }));
    register_probe_goal("destroy_window", 1, effect([](const Term& g) { destroy_window(g.arg(0)); }));
    register_probe_goal("kill_windows", 0, effect([](const Term&) { kill_windows(); }));
    register_probe_relation("shows_model", 2, [](const Term& g, Cont k) { return shows_model(g.arg(0), g.arg(1), k); });
    register_probe_goal("set_display_depth", 3,
                        effect([](const Term& g) { set_display_depth(g.arg(0), g.arg(1), g.arg(2)); }));
    register_probe_relation("get_display_depth", 3, [](const Term& g, Cont k) {
        return get_display_depth(g.arg(0), g.arg(1), g.arg(2), k);
    });
    register_probe_goal("make_current", 1, effect([](const Term& g) { make_current(g.arg(0)); }));
    register_probe_goal("find_current", 1, [](const Term& g) { return find_current(g.arg(0)); });
    // suspend_display returns a truth value of its own, so it is registered without effect and
    // that value decides whether the goal succeeds.
    register_probe_goal("suspend_display", 0, [](const Term&) { return suspend_display(); });
    register_probe_goal("get_initial_window_size", 2,
                        [](const Term& g) { return get_initial_window_size(g.arg(0), g.arg(1)); });
}

void register_model_state_goals() {
    register_probe_goal("set_model_file", 2, effect([](const Term& g) { set_model_file(g.arg(0), g.arg(1)); }));
    register_probe_goal("clear_model_file", 1, effect([](const Term& g) { clear_model_file(g.arg(0)); }));
    register_probe_relation("get_model_file", 2,
                            [](const Term& g, Cont k) { return get_model_file(g.arg(0), g.arg(1), k); });
    // Setting a halo takes three arguments, but reading one takes two and is a relation, so the
    // pair would fit neither of the tables used further down.
    register_probe_goal("set_halo", 3, effect([](const Term& g) { set_halo(g.arg(0), g.arg(1), g.arg(2)); }));
    register_probe_relation("get_halo", 2, [](const Term& g, Cont k) { return get_halo(g.arg(0), g.arg(1), k); });
    register_probe_goal("depth_list_is", 1, [](const Term& g) { return depth_list_is(g.arg(0)); });
    register_probe_relation("running_session", 3,
                            [](const Term& g, Cont k) { return running_session(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("change_style", 1, effect([](const Term& g) { change_style(g.arg(0)); }));
    register_probe_goal("get_style", 1, [](const Term& g) { return get_style(g.arg(0)); });
}

// The single-valued facts of one argument, each a setter and a getter.
void register_single_value_goals() {
    // A row fits only if the setter returns nothing and the getter is a plain test of one term. A
    // getter that needs a continuation has a different signature and must be registered by hand as
    // a relation.
    struct Single {
        const char* set;
        const char* get;
        void (*setter)(const Term&);
        bool (*getter)(const Term&);
    };
    // Each row yields two goals of arity 1, so the nine rows make eighteen. The first row, for
    // instance, registers set_current_depth/1 and get_current_depth/1. The names are given
    // separately from the functions, and nothing checks that they agree, so keep the four entries
    // of a row in step.
    static constexpr Single singles[] = {
        {"set_current_depth", "get_current_depth", set_current_depth, get_current_depth},
        {"set_current_node", "get_current_node", set_current_node, get_current_node},
        {"set_translation", "get_translation", set_translation, get_translation},
        {"set_running_model", "get_running_model", set_running_model, get_running_model},
        {"set_mode", "get_mode", set_mode, get_mode},
        {"set_adding_object", "get_adding_object", set_adding_object, get_adding_object},
        {"set_line_start_obj", "get_line_start_obj", set_line_start_obj, get_line_start_obj},
        {"set_moving_obj", "get_moving_obj", set_moving_obj, get_moving_obj},
        {"set_line_finish_obj", "get_line_finish_obj", set_line_finish_obj, get_line_finish_obj},
    };
    for (const Single& s : singles) {
        // The function pointer is copied into the lambda. Capturing `s` by reference instead would
        // tie the goal to a loop variable whose scope ends with each pass, while the goal is
        // called later.
        register_probe_goal(s.set, 1, effect([setter = s.setter](const Term& g) { setter(g.arg(0)); }));
        register_probe_goal(s.get, 1, [getter = s.getter](const Term& g) { return getter(g.arg(0)); });
    }
}

void register_gesture_goals() {
    // The same scheme as Single, for state made of two terms that are set and read together.
    struct Point {
        const char* set;
        const char* get;
        void (*setter)(const Term&, const Term&);
        bool (*getter)(const Term&, const Term&);
    };
    // Three rows give six goals of arity 2, such as set_start_coords/2 and get_start_coords/2.
    static constexpr Point points[] = {
        {"set_original_click", "get_original_click", set_original_click, get_original_click},
        {"set_start_coords", "get_start_coords", set_start_coords, get_start_coords},
        {"set_current_coords", "get_current_coords", set_current_coords, get_current_coords},
    };
    for (const Point& p : points) {
        register_probe_goal(p.set, 2, effect([setter = p.setter](const Term& g) { setter(g.arg(0), g.arg(1)); }));
        register_probe_goal(p.get, 2, [getter = p.getter](const Term& g) { return getter(g.arg(0), g.arg(1)); });
    }
    // Four offsets travel in one call, which matches neither table's signature, so this pair is
    // registered by hand.
    register_probe_goal("set_border_offsets", 4, effect([](const Term& g) {
                            set_border_offsets(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
                        }));
    register_probe_goal("get_border_offsets", 4, [](const Term& g) {
        return get_border_offsets(g.arg(0), g.arg(1), g.arg(2), g.arg(3));
    });
    register_probe_goal("add_incomplete", 1, effect([](const Term& g) { add_incomplete(g.arg(0)); }));
    // A relation, unlike the getters in the tables: add_incomplete takes one term per call, and a
    // script can ask here for each answer in turn.
    register_probe_relation("get_incomplete", 1, [](const Term& g, Cont k) { return get_incomplete(g.arg(0), k); });
    register_probe_goal("clear_incomplete", 0, effect([](const Term&) { clear_incomplete(); }));
}

void register_highlight_goals() {
    register_probe_goal("set_highlit_obj", 2, effect([](const Term& g) { set_highlit_obj(g.arg(0), g.arg(1)); }));
    register_probe_relation("get_highlit_obj", 2,
                            [](const Term& g, Cont k) { return get_highlit_obj(g.arg(0), g.arg(1), k); });
    // Both arguments are passed on, so the call names a particular pair, in contrast to
    // clear_incomplete above, which takes none.
    register_probe_goal("forget_highlit_obj", 2,
                        effect([](const Term& g) { forget_highlit_obj(g.arg(0), g.arg(1)); }));
}

void register_phase_goals() {
    register_probe_goal("initialize_phase", 0, effect([](const Term&) { initialize_phase(); }));
    register_probe_goal("get_phase", 1, [](const Term& g) { return get_phase(g.arg(0)); });
    // The bool from advance_phase_to becomes the goal's result, so a script can see a false answer
    // as failure. initialize_phase has no such answer and is wrapped in effect.
    register_probe_goal("advance_phase_to", 1, [](const Term& g) { return advance_phase_to(g.arg(0)); });
}

void register_box_size_goals() {
    register_probe_goal("set_initial_box_sizes", 1, effect([](const Term& g) { set_initial_box_sizes(g.arg(0)); }));
    register_probe_goal("set_box_size", 5, effect([](const Term& g) {
                            set_box_size(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
                        }));
    register_probe_relation("get_box_size", 3,
                            [](const Term& g, Cont k) { return get_box_size(g.arg(0), g.arg(1), g.arg(2), k); });
    // Reading is split into two relations of different arity, while set_box_size takes all five of
    // its arguments in one goal.
    register_probe_relation("get_text_offset", 4, [](const Term& g, Cont k) {
        return get_text_offset(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
}

// `area` knows only this function, so a new group of goals stays unregistered until it is called
// from here. The groups share no goal names.
void register_session_state_probe_goals() {
    register_window_goals();
    register_model_state_goals();
    register_single_value_goals();
    register_gesture_goals();
    register_highlight_goals();
    register_phase_goals();
    register_box_size_goals();
}

const ProbeArea area(&register_session_state_probe_goals);

}  // namespace
}  // namespace eng::probe
