// The halo: the objects shown in the target colour (level 2) because they
// lie within a set number of influence steps upstream (`back`) or
// downstream (`fwd`) of a selected or marked object, with the base and the
// ghosts of each.  The two step counts are one setting for the whole
// session (halo_is/2), 0 and 0 at start: the halo is then an object's base
// and that base's ghosts.  Lighting never replaces a level: only objects
// without one are lit.
#pragma once

#include "terms/trail.h"

namespace eng {

// lit_by/2 (Source, Lit): Lit lies in Source's halo.  With Lit unbound
// (Source bound) the walks run from Source, upstream then downstream; with
// Lit bound they run from Lit the other way, so that an unbound Source
// gives every object that lights Lit.  Each object the walks reach (start
// first, each influence passed before what lies beyond it) gives its base
// and then that base's ghosts; Source itself is dropped.  Repeats are kept.
bool lit_by(const Term& source, const Term& lit, Cont k);
bool lit_by(const Term& source, const Term& lit);  // the first answer, its bindings kept

// update_halo/1 (Window): forgets every level 2, then lights the halo of
// each doomed object, in the order the levels were set.  Window is not
// used.  Always succeeds.
void update_halo(const Term& window);

}  // namespace eng
