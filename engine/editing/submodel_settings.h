// The settings of one submodel as the submodel properties dialog shows
// them, and the readings of a submodel's own settings that the compilers
// and the menu commands ask for.  Everything here only reads the model.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// get_disag_params/2 (Submodel, Values): the seventeen values of the
// properties dialog, each read on its own with its default: fill colour
// (white, also for clear), fill image (none), image position (none),
// multiplication type (generated, also for derived), interpretation
// (none), fatness (required), count (each element dequoted; []), time step
// ('Default'), description (''), comment (''), own enumerated types
// without a grid neighbour type ([]), external procedure (none), include
// file (none), libraries ([]), equation units ('Default'), hide_contents
// (0), separate (0).  Fails when the fatness cannot be had, or when
// external_code lacks one of procedure, include and libraries.
bool get_disag_params(const Term& submodel, const Term& values);

// fatness_for/2: the width of the submodel's bounding_box over that of its
// internal_extent, as a float.  Empty when either is missing or not four
// numbers, and when the extent has no width (there is no scale to give).
std::optional<double> fatness_for(const Term& submodel);

// dequote_atom/2: Text without one pair of enclosing double quotes (the
// inside read as a number when it is one), or Text itself.
Term dequote_atom(const Term& text);

// time_step_for/3 (Submodel, Default, Step): the submodel's own step class
// refinement, else Default; nothing is inherited from enclosing levels.
// Fails only when Step does not unify with that value.
bool time_step_for(const Term& submodel, const Term& fallback, const Term& step);

}  // namespace eng
