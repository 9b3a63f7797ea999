// Stand-in for the index meanings and role tests of model editing that the
// expression compiler reads: the dimension records of a submodel and
// whether a role arrow is exclusive.  It follows their contracts with the
// least the compiler needs; the editing subsystem's own versions replace it.
#pragma once

#include "terms/term.h"

namespace eng {

// list_local_index_meanings/2: the ind_spec(Owner, Number, Meaning, Link)
// records of the submodel's own dimensions, last dimension first (Owner
// its caption in double quotes, Meaning pop for a population, records for
// a submodel sized by records or by value, else the size spec; Link
// none), followed, for each relation link that ends at it, by the records
// of the submodel the link starts from, each with that link as Link and
// the link's role text added to its Owner.  [] for anything but a
// submodel.  A chain of links that comes back to a submodel already being
// listed adds nothing more.
bool list_local_index_meanings(const Term& submodel, const Term& records);

// is_exclusive_role/1: the name host of the role arc has the arc attribute
// exclusive of 1.
bool is_exclusive_role(const Term& role);

}  // namespace eng
