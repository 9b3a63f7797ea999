// The window records of the editing session: which model each window
// shows, the display depths of each window, the current window and the
// flag under which nothing is drawn, with the size of a new top-level
// model's drawing area.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "terms/trail.h"

namespace eng {

// create_window/2 (Window, Model): Window shows Model, replacing what it
// showed; the pair goes after every other pair.
void create_window(const Term& window, const Term& model);

// destroy_window/1 (Window): forgets what Window shows, and that it is the
// current window when it is; its display depths stay.
void destroy_window(const Term& window);

// kill_windows/0: forgets what every window shows.
void kill_windows();

// shows_model/2 (Window, Model): each matching pair, the oldest first;
// none while the display is suspended.
bool shows_model(const Term& window, const Term& model, Cont k);
bool shows_model(const Term& window, const Term& model);  // the first answer, its bindings kept

// The windows that show Model, as a snapshot (shows_model/2 in order).
std::vector<Term> windows_showing(const Term& model);

// The windows that show the top-level model Top or a model inside it, as
// a snapshot in the same order.
std::vector<Term> windows_within(Atom top);

// Every window of windows_within/1 drawn again from the model, each as far
// as it can be: after changes taken back under the drawing.  Never raises,
// so that the error that led to it is the one reported.
void redraw_windows_within(Atom top) noexcept;

// The model of every window's pair, in order, as a snapshot: the pairs of
// a suspended display too, and a model that is gone from the store.
std::vector<Term> models_in_windows();

// The windows recorded as showing Model, the display suspended or not.
std::vector<Term> windows_recorded_for(const Term& model);

// set_display_depth/3 (Window, Key, Value): replaces one display depth.
// forget_display_depths/1 (Window): a window that goes has none.
void set_display_depth(const Term& window, const Term& key, const Term& value);
void forget_display_depths(const Term& window);
// get_display_depth/3 (Window, Key, Value): for the export drawing
// `ToSVG`, 32 for every key (sections too) and no fact is read; otherwise
// each matching fact, in the order set, with no default.
bool get_display_depth(const Term& window, const Term& key, const Term& value, Cont k);
bool get_display_depth(const Term& window, const Term& key, const Term& value);  // the first answer

// make_current/1, find_current/1: the current window.
void make_current(const Term& window);
bool find_current(const Term& window);

// suspend_display/0: true while any suspend_display fact holds.  A model
// made for a hidden window sets the flag once for the rest of the session
// (suspend_display_once); an isolated save adds one more and takes one
// away when done (assert_suspend_display, retract_suspend_display).
bool suspend_display();
void suspend_display_once();
void assert_suspend_display();
void retract_suspend_display();

// get_initial_window_size/2: 800 by 480.
std::pair<int64_t, int64_t> get_initial_window_size();
bool get_initial_window_size(const Term& width, const Term& height);

// Start-up: model editing reaches these records through its hooks.
void provide_session_windows();

}  // namespace eng
