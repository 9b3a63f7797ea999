// The editing session's own state besides windows, highlights, gestures,
// phases and box sizes: the file of each top-level model, the halo of
// value propagation, the model level of the latest press, the editing
// mode, the class chosen for adding, the running model, the drawing
// layers and the session files being replayed.  Single-valued getters fail
// while nothing is stored and are tests when given a bound argument;
// setters replace and never fail.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// model_file/2, keyed by Model: the file a top-level model was opened from
// or last saved to.
void set_model_file(const Term& model, const Term& file);
void clear_model_file(const Term& model);
// get_model_file/2 (Model, File): each matching pair, in the order set.
bool get_model_file(const Term& model, const Term& file, Cont k);
bool get_model_file(const Term& model, const Term& file);  // the first answer, its bindings kept
// The file recorded for Model, when it has one, as a copy.
std::optional<Term> model_file_of(const Term& model);

// halo_is/2, keyed by Direction (`back`, `fwd`): how many steps of value
// propagation are lit.  Both are 0 from the engine's start.  The window of
// set_halo/3 is accepted and not used: one halo holds for every window.
void set_halo(const Term& window, const Term& direction, const Term& count);
// get_halo/2 (Direction, Count): each matching fact, in the order set.
bool get_halo(const Term& direction, const Term& count, Cont k);
bool get_halo(const Term& direction, const Term& count);  // the first answer, its bindings kept

// The model level of the latest press: current_depth_is/1 (its nesting
// depth below the window's model), current_node_is/1 (the innermost open
// submodel under it) and translation_is/1 ([Dx, Dy, Sx, Sy] from window
// coordinates into that submodel's frame).
void set_current_depth(const Term& depth);
bool get_current_depth(const Term& depth);
void set_current_node(const Term& node);
bool get_current_node(const Term& node);
void set_translation(const Term& translation);
bool get_translation(const Term& translation);

// running_model_is/1: the model whose generated program is being run.
void set_running_model(const Term& model);
bool get_running_model(const Term& model);

// mode_is/1: the editing mode (`none`, `select`, `add`, `move`, `ghost`,
// `snap`).
void set_mode(const Term& mode);
bool get_mode(const Term& mode);

// adding_object_is/1: the class that a press adds in mode `add`.
void set_adding_object(const Term& cls);
bool get_adding_object(const Term& cls);

// depth_list_is/1: the six drawing layers, each a list of kinds whose
// first kind is the display-depth key of the layer.
bool depth_list_is(const Term& layers);

// running_session/3 (Model, Stream, IdPairs), keyed by Model: a session
// file being replayed into Model, positioned after the last step read,
// with the identifier pairs reached there.  Each matching fact, in order.
// A model has one session: one set in place of another ends the other,
// its file closed.  end_running_session/1: the model's session ends, its
// file closed (the model closed, emptied, or gone).  take_running_session/1:
// the fact taken away while its file stays open, for the Redo that reads
// the next step from it.
bool running_session(const Term& model, const Term& stream, const Term& id_pairs, Cont k);
void set_running_session(const Term& model, const Term& stream, const Term& id_pairs);
void end_running_session(const Term& model);
void take_running_session(const Term& model);

// Start-up: the build requests set the running model through their hook.
void provide_session_state();

}  // namespace eng
