// What model editing asks of the model compiler, a later folder: whether a
// component's value is made outside its submodel's instances.  The
// compiler fills the hook at start-up.
#pragma once

#include "terms/hooks.h"

namespace eng::hooks {

// counts_as_outside/1 (Element): the element's host is a creation or
// immigration channel, whose value belongs to the level of the submodel
// that holds it.
extern Hook<bool(const Term& element)> counts_as_outside;

}  // namespace eng::hooks
