// What model text reading and writing ask of later subsystems: the
// progress box that their caller opened and the current selection.  The providers (the equation dialog and the
// editing session, or their stand-ins) fill these hooks at start-up.
#pragma once

#include "terms/hooks.h"
#include "terms/trail.h"

namespace eng::hooks {

// reassure_user/2 (Key, Arguments): shows the progress message Key with
// its arguments in the progress box.
extern Hook<void(const Term& key, const Term& arguments)> reassure_user;

// get_highlit_obj/2 (Level, Element): each element highlighted at Level
// (level 0 is the selection); with Element bound a test.
extern Hook<bool(const Term& level, const Term& element, Cont k)> get_highlit_obj;

// add_zeros/6 (Constant, Component, Phase, Values, Sizes, Units): reads an
// old table's current values as a list constant; the expression compiler
// fills it.
extern Hook<bool(const Term& constant, const Term& component, const Term& phase, const Term& values,
                 const Term& sizes, const Term& units)>
    add_zeros;


}  // namespace eng::hooks
