// What model editing asks of later folders: the drawing style and the
// window records of the editing session, the drawing of shapes and
// windows, and the opening of model windows.  The session, the diagram and
// the interaction (or their stand-ins) fill these hooks at start-up.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "terms/hooks.h"

namespace eng::hooks {

// The current drawing style: the first style stored, `sd` when none is.
extern Hook<Term()> current_style;

// set_initial_box_sizes/1 (TopModel): the default box sizes and caption
// anchors of a top-level model, replacing any it had.
extern Hook<void(const Term& model)> set_initial_box_sizes;

// get_initial_window_size/2: the width and height of a new top-level
// model's drawing area.
extern Hook<std::pair<int64_t, int64_t>()> initial_window_size;

// create_window/2 (Window, Model): Window shows Model, replacing what it
// showed.
extern Hook<void(const Term& window, const Term& model)> create_window;

// set_display_depth/3 (Window, Kind, Depth): replaces one display depth.
extern Hook<void(const Term& window, const Term& kind, const Term& depth)> set_display_depth;

// suspend_display/0: sets the flag under which nothing is drawn, unless it
// holds already.
extern Hook<void()> suspend_display;

// new_autosave/2 (Model, Name): the undo ring and autosave log of a new
// top-level model.
extern Hook<void(const Term& model, const Term& name)> new_autosave;

// shows_model/2 (Window, Model): the windows that show Model, in the order
// recorded; none while the display is suspended.
extern Hook<std::vector<Term>(const Term& model)> windows_showing;

// forget_highlit_obj/2 (Level, Element): removes Element's highlight
// records at Level; with Level open, at every level.
extern Hook<void(const Term& level, const Term& element)> forget_highlit_obj;

// delete_window/1 (Window): forgets the window's records and closes it on
// the front end.
extern Hook<void(const Term& window)> delete_window;

// set_shape/3 (Element, Key, Value): adds a graphical attribute as a
// logged change; false when the element has one under Key already.
extern Hook<bool(const Term& element, const Term& key, const Term& value)> set_shape;

// redraw_window/1 (Window): clears the window and draws its model again.
extern Hook<void(const Term& window)> redraw_window;

// new_window_for/5 (Model, TopModel, Window, Depths, Flag): opens a window
// for Model and binds Window to it; false when none can be opened.
extern Hook<bool(const Term& model, const Term& top, const Term& window, const Term& depths, const Term& flag)>
    new_window_for;

// find_current/1: the current window, if any.
extern Hook<std::optional<Term>()> current_window;

// withdraw_desktop/3 (Model, Window, CurrentBefore): a top-level model
// being made goes again with everything the session made for it: its
// windows (Window, when known, and any other that shows it; the front end
// told to close those it opened) and their display depths, the model's
// facts, box sizes, save status, ring and, last, its log; CurrentBefore
// is the current window again.  Runs while an error leaves a scope: it
// uses the room kept aside for that and never raises.
extern Hook<void(const Term& model, const std::optional<Term>& window, const std::optional<Term>& current_before)>
    withdraw_desktop;

}  // namespace eng::hooks

namespace eng {

// get_style/1 (Style): Style is the current drawing style; with Style
// given a test, which fails for any other style.
bool get_style(const Term& style);

}  // namespace eng
