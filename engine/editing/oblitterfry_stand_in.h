// Stand-in for the removal of a node that model editing offers the model
// compiler.  It follows the contract of oblitterfry/1 through the logged
// model vocabulary; the editing subsystem's own version replaces it.
#pragma once

#include "terms/term.h"

namespace eng {

// oblitterfry/1 (Node): removes a node without parts: its class
// refinements and model refinements, the arcs connected to it, its
// graphical attributes, its membership in its parent, its class and its
// record, each change logged.  Fails, changing nothing, for a node that has parts or
// that is no node.
bool oblitterfry(const Term& node);

}  // namespace eng
