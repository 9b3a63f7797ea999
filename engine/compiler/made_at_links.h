// Waits on values made in another loop nest.  The expression compiler
// writes such a wait as made_at(Key, KeyContext); here each one becomes a
// plain wait on Key where the block runs at the loop level that the two
// contexts share, or else a wait on a new actionless block placed at that
// level.
#pragma once

#include "terms/term.h"

namespace eng {

// connect_params/2 (Blocks, Out): the raw make blocks of one instance with
// every made_at(Key, KeyContext) prerequisite resolved, first block first
// and, within a block, first entry first.  The shared level is the common
// final segment of the two contexts' looping entries, entries compared as
// the very same terms.  A key later(V) is connected there only when the
// innermost shared loop is an alarm's submodel or an association with two
// or more base sides, else one loop deeper inside the block's own loops;
// with neither, using_own_value(V) is raised.  A block not at the level
// gets made_for(T, Key, N) (N the list's length at that moment) and is
// followed by make(made_for(T, Key, N), [Key], Section, Phase, []).  The
// replacement goes to the front of the prerequisites and the block to the
// front of the list.  A list without made_at/2 comes back as it is.  Reads
// only the fields of blocks, never a block whole.
Term connect_params(const Term& blocks);

}  // namespace eng
