// Stand-in for the diagram interaction service that the upgrade of older
// model files uses, until the interaction provides it: a component's
// dimensions spread on, which for now only marks the model's program out
// of date.
#pragma once

#include "terms/term.h"

namespace eng {

// spread_dims/1 (Component): marks the generated program of the model the
// component lies in out of date (model refinement c_new 0).  Spreading the
// dimensions themselves, and the questions it may ask, are not done here.
// Fails for a component outside any model.
bool spread_dims(const Term& component);

// Start-up: the upgrade steps reach it through its hook.
void provide_upgrade_services_stand_in();

}  // namespace eng
