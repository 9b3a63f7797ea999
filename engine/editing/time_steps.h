// The time step a submodel's equations are computed at.  A stand-in that
// holds the one reading the program writer needs until the editing of
// submodel properties arrives.
#pragma once

#include "terms/term.h"

namespace eng {

// time_step_for/3 (Submodel, Default, Phase): Phase is the submodel's class
// refinement step when it has one, else Default.  Fails only when Phase
// does not unify with that value.
bool time_step_for(const Term& submodel, const Term& fallback, const Term& phase);

}  // namespace eng
