// The window records of the editing session: which model each window
// shows, the display depths of each window, the current window and the
// flag under which nothing is drawn.  Stands in for the session's own
// records until that subsystem provides them.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "terms/trail.h"

namespace eng {

// create_window/2 (Window, Model): Window shows Model, replacing what it
// showed; the pair goes after every other pair.
void create_window(const Term& window, const Term& model);

// shows_model/2 (Window, Model): each matching pair in the order recorded;
// none while the display is suspended.
bool shows_model(const Term& window, const Term& model, Cont k);

// The windows that show Model, as a snapshot (shows_model/2 in order).
std::vector<Term> windows_showing(const Term& model);

// delete_window/1 (Window): forgets every record of the window (what it
// shows, its display depths, its being current) and closes it on the front
// end ("ZapWindow Window").
void delete_window(const Term& window);

// set_display_depth/3, get_display_depth/3 (Window, Kind, Depth).
void set_display_depth(const Term& window, const Term& kind, const Term& depth);
bool get_display_depth(const Term& window, const Term& kind, const Term& depth);

// make_current/1, find_current/1: the current window.
void make_current(const Term& window);
bool find_current(const Term& window);

// suspend_display/0: true while the flag holds; suspend_display_once sets
// it unless it holds.
bool suspend_display();
void suspend_display_once();

// get_initial_window_size/2: 800 by 480.
std::pair<int64_t, int64_t> get_initial_window_size();

// Start-up: model editing reaches these records through its hooks.
void provide_session_windows();

}  // namespace eng
