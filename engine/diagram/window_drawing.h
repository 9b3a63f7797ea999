// Windows and drawing a component: the windows that show a component's
// container, with the depth and translation of its frame in each; drawing
// one component there (an open submodel's contents in drawing groups
// below it); taking drawn items off again; redrawing, closing and asking
// windows, and the run clean-up commands.
#pragma once

#include <functional>
#include <vector>

#include "terms/trail.h"

namespace eng {

// find_relevant_windows/4 (Component, Window, Depth, Translation): each
// window in which a container of the component is reachable through open
// submodels, with the depth and translation of that container's frame;
// containers in drawing order, windows in the order recorded.  Nothing
// while the display is suspended.
bool find_relevant_windows(const Term& component, const Term& window, const Term& depth, const Term& translation,
                           Cont k);
bool find_relevant_windows(const Term& component, const Term& window, const Term& depth, const Term& translation);

// display/5 (Window, Component, Depth, Translation, Recurse): draws a text
// box, node or link; with Recurse 1 an open submodel's contents too, each
// part in a drawing group.  Then applies the component's highlight again.
// Fails when a text box or link is not shown here or drawing fails.
bool display(const Term& window, const Term& component, const Term& depth, const Term& translation,
             const Term& recurse);

// off/1 (Component): deletes the component's items in every relevant
// window.  Always succeeds.
bool off(const Term& component);

// kill_recursive/2 (Window, Component): deletes the items of everything
// drawn inside the component, depth first, then the component's own.
bool kill_recursive(const Term& window, const Term& component);

// redraw_window/1 (Window): clears the window and draws its model from the
// top, with what a drag under way keeps on the canvas (follow_hooks.h).
// Always succeeds; sends nothing when it shows no model.  A redraw
// that raises (memory ran out) leaves the window owed a redraw
// (support/owed_work.h), drawn whole as a goal ends with room.
bool redraw_window(const Term& window);

// Every window that shows a model owed a redraw: where a clean-up could
// not even find the windows it was to draw again.  Asks for no memory.
void owe_every_redraw() noexcept;

// A clean-up's redraw: the windows `listed` gives drawn again whole, each
// on the room kept aside and begun again where that runs short; every
// window owed a redraw when even listing them runs short.  Never raises.
void redraw_windows(const std::function<std::vector<Term>()>& listed) noexcept;

// A window forgotten is owed nothing.
void forget_owed_redraw(const Term& window) noexcept;

// delete_window/1 (Window): closes the window (ZapWindow) and, once the
// front end has heard that, forgets it (where even the room kept aside
// runs short of that, the forgetting is owed and the goal raises); where
// memory runs short before the command goes out the window stays whole
// and counted.  When it was
// the current window, none is current afterwards and a caption in editing
// stops being edited (give_focus with {}, heard by the windows left).
bool delete_window(const Term& window);

// get_group_from_gui/3 (Window, [X1, Y1, X2, Y2], Items): the front end's
// items inside the box.
bool get_group_from_gui(const Term& window, const Term& box, const Term& items);

// scrub_run/2 (Model, Flag) and kill_helpers/1 (Model): the run clean-up
// commands ScrubRun and DestroyHelpers.
bool scrub_run(const Term& model, const Term& flag);
bool kill_helpers(const Term& model);

// Start-up: fills the hooks through which earlier folders draw, take items
// off, close windows and clean up runs, and the finishers of the redraws
// and forgettings owed.
void provide_window_drawing();

}  // namespace eng
