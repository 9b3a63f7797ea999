// Ghost ties: a ghost stands elsewhere in the model hierarchy for its
// base, and the influence chain from base to ghost (its ghost link) is the
// only record of the tie.  Tying builds that chain like any other link
// across borders; untying deletes the sections that serve that one ghost,
// so a chain that forks towards other ghosts keeps its shared sections.
#pragma once

#include <vector>

#include "terms/trail.h"

namespace eng {

// exists_for/3 (Section, From, To): the origin of Section's chain is From
// and To is the only end reachable forward from Section.  With Section
// open, each such section of a chain starting at From (or, From open,
// ending at To), in chain order.
bool exists_for(const Term& section, const Term& from, const Term& to, Cont k);
bool exists_for(const Term& section, const Term& from, const Term& to);

// remove_connection/2 (From, To): every section that serves only From-To,
// collected before any change and taken in the order of identifiers, loses
// the continuations leading on from it, is taken off the windows and
// deleted.  From and To themselves stay.  Always succeeds.
bool remove_connection_between(const Term& from, const Term& to);

// unmake_ghost/1 (Element): when Element stands for another element (its
// base), removes the connection base-Element and recolours the base.
// Always fails: it is run for its effect.
bool unmake_ghost(const Term& element);

// unghost/1 (Element): unmake_ghost/1 for its effect; always succeeds.
bool unghost(const Term& element);

// make_ghost/3 (Ghost, Base, Acting): unties Ghost, then, unless Base is
// '', joins Base to Ghost by a new influence link; Acting is its section
// that acts on Ghost.  All or nothing: when no link can be made, Ghost is
// still tied as before.
bool make_ghost(const Term& ghost, const Term& base, const Term& acting);

}  // namespace eng
