// What an accepted equation calls that the equation holder must keep track
// of: a table or graph of its own, whose data the holder then stores, and
// the functions of the user's function library it uses.
#pragma once

#include "terms/term.h"

namespace eng {

// table_ref/4, a top-down rule of the rewriting walk, called with
// got(UserFns, TableMark):
//   - a call of table or graph binds TableMark to 1; its arguments are not
//     visited (New stays unbound, Again 0);
//   - a call of a function the library defines, outside the category
//     Built-in, with as many parameters as the call has arguments (function
//     facts, then macros, then fragment functions), adds Name/Arity to the
//     open list UserFns unless it is there already, f('') counting as
//     arity 0; New is userfnsubbedhere over the call's arguments, walked
//     again (Again 1);
//   - anything else fails, and the walk goes into the arguments.
bool table_ref(const Term& got, const Term& sub, const Term& new_term, const Term& again);

}  // namespace eng
