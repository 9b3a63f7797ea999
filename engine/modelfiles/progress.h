// Progress messages of the model files into the progress box that their
// caller opened (reassure_user/2 of the equation dialog, reached through a
// hook; until the dialog fills it, the message goes straight to the box).
#pragma once

#include "terms/hooks.h"

namespace eng {

extern Hook<void(const Term& key, const Term& arguments)> show_progress;

}  // namespace eng
