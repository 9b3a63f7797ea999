// Storage names of intermediates: made as generate_name(c, Stem, Name,
// NameGen) makes them, from the stem alone or with the suffixes _0, _1 ...
// until the name is not yet in NameGen, and then added at its open end.
// A level's NameGen holds every name of the level, so the names already
// seen are remembered for the list asked about last, which is then only
// read from where it was left (names that an undo took off it dropped).
#pragma once

#include "terms/term.h"

namespace eng {

// The first free name from Stem, appended to NameGen and unified with Name.
// Fails when NameGen is closed; a list that holds anything but names is
// handed to generate_name/4 itself.
bool storage_name(const Term& stem, const Term& name_gen, const Term& name);

}  // namespace eng
