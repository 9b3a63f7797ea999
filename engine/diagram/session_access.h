// What the drawing asks of the editing session: the windows and their
// display depths, the view being worked in, the mode, model files, box
// sizes and caption anchors, highlights and the drawing in progress.  The
// session comes later in the layering and fills these hooks at start-up.
// The highlight reader and the highlight forgetter are the hooks model text
// and model editing already use (hooks::get_highlit_obj in
// modelfiles/service_hooks.h, hooks::forget_highlit_obj in
// editing/session_services.h); the top-level test is is_toplevel/1 of the
// model store.
#pragma once

#include <vector>

#include "editing/session_services.h"
#include "modelfiles/service_hooks.h"
#include "terms/hooks.h"
#include "terms/trail.h"

namespace eng::hooks {

// shows_model/2 (Window, Model): each window and the model it shows
// (either may be given), in the order the windows were recorded; nothing
// while the display is suspended.
extern Hook<bool(const Term& window, const Term& model, Cont k)> shows_model;

// suspend_display/0 as a test: true while nothing is to be drawn.
extern Hook<bool()> display_suspended;

// destroy_window/1 (Window): forgets the window's window-to-model pair,
// and that it is the current window when it is.
extern Hook<void(const Term& window)> destroy_window;

// find_current/1 (Window): the current window.
extern Hook<bool(const Term& window)> find_current;

// get_display_depth/3 (Window, Key, Value): the window's display depth for
// a layer key, `caption` or `text`, or its `sections` setting; 32 for
// every key in the pseudo-window 'ToSVG'.  Fails when the window has none.
extern Hook<bool(const Term& window, const Term& key, const Term& value)> get_display_depth;

// depth_list_is/1 (Layers): the drawing layers, each a list of kinds whose
// first member is the layer's display-depth key.
extern Hook<bool(const Term& layers)> depth_list_is;

// get_translation/1 (Translation): the translation of the view being
// worked in.
extern Hook<bool(const Term& translation)> get_translation;

// get_mode/1 (Mode): the current editing mode.
extern Hook<bool(const Term& mode)> get_mode;

// get_model_file/2 (Model, File): the file recorded for the model.
extern Hook<bool(const Term& model, const Term& file)> get_model_file;

// get_box_size/3 (Element, Kind, Size): the box size of Kind in the
// top-level model that is or holds Element.
extern Hook<bool(const Term& element, const Term& kind, const Term& size)> get_box_size;

// get_text_offset/4 (Element, Kind, Anchor, Offset): the caption anchor
// and offset of Kind in the element's top-level model.
extern Hook<bool(const Term& element, const Term& kind, const Term& anchor, const Term& offset)> get_text_offset;

// set_highlit_obj/2 (Level, Element): records the element's highlight
// level, dropping any earlier one.
extern Hook<void(const Term& level, const Term& element)> set_highlit_obj;

// add_incomplete/1, get_incomplete/1, clear_incomplete/0: the records of
// the drawing in progress, oldest first.
extern Hook<void(const Term& part)> add_incomplete;
extern Hook<bool(const Term& part, Cont k)> get_incomplete;
extern Hook<void()> clear_incomplete;

}  // namespace eng::hooks

namespace eng {

// Every window that shows a model (shows_model/2 with both open), in the
// order the windows were recorded, as a snapshot: a command sent to one of
// them may change the window records.  None while the display is
// suspended.
std::vector<Term> windows_showing_models();

}  // namespace eng
