// What the link-chain verbs (links across borders, severed links) ask of
// later folders: the routes and graphical attributes of the drawing, and
// the placing, recolouring and deleting of the diagram interaction.  The
// diagram and the interaction (or their stand-ins) fill these hooks at
// start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// get_link_route/2 (Arc, Route): the arc's route, a list of [X, Y] points
// in the coordinates of the level that holds it, finish end first; false
// when it cannot be worked out.
extern Hook<bool(const Term& arc, const Term& route)> get_link_route;

// clear_shape/2 (Element, Key): removes one graphical attribute, logged;
// false, changing nothing, when the element has none under Key.
extern Hook<bool(const Term& element, const Term& key)> clear_shape;

// off/1 (Element): takes the element's drawn items off every window.
extern Hook<void(const Term& element)> off;

// move_link/1 (Arc): routes and redraws the arc and the links attached to
// it.
extern Hook<void(const Term& arc)> move_link;

// spread_colour/2 (Element, Mode): recolours the element and everything
// its status affects; with mode dims their dimensions are checked too.
extern Hook<void(const Term& element, const Term& mode)> spread_colour;

// insert_variable/5 (Level, X, Y, Class, Node): places the existing Node
// at the free place nearest (X, Y) in Level's drawing area; false,
// changing nothing, when there is none.
extern Hook<bool(const Term& level, const Term& x, const Term& y, const Term& cls, const Term& node)>
    insert_variable;

// delete_by_dlg/1 (Element): deletes the element as a user's deletion of
// it does.
extern Hook<bool(const Term& element)> delete_by_dlg;

}  // namespace eng::hooks
