/*
 * Ties one stored fact to its owner's lifetime through a handle.
 */
#include "dialog/exchange_facts.h"

namespace eng {

OwnedFact::OwnedFact(const Term& fact) : held_(facts().asserta_held(fact)) {}

OwnedFact::~OwnedFact() { facts().retract_held(held_); }

}  // namespace eng
