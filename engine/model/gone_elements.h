// Records kept outside the model (the editing session's facts, say) name
// elements by identifier, and outlive the command that wrote them; a later
// command may take the element away.  This tells such a name from one of
// an element the model holds.
#pragma once

#include "terms/term.h"

namespace eng {

// Whether the term is a node identifier of no node with a class in the
// model, or an arc identifier of no arc with a type.  Any other term
// (`none`, `root`, a number) names nothing that could go.
bool names_gone_element(const Term& t);

}  // namespace eng
