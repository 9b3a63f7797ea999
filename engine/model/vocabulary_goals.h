// The model vocabulary as goals, for the front end and the probe.
#pragma once

namespace eng {

// Registers every word of the containment, class, graphical, link and
// link-chain vocabulary under its own name and arity.  A goal gives its
// first answer.
void register_model_vocabulary_goals();

}  // namespace eng
