// Default parameter names that follow a caption.  An equation names each
// input by the name stored in the influence's role list, use(RoleRef,
// Location, Name, Type); a Name not written usr(Name) is a default made
// from the source's caption.  When that caption changes, the role list,
// the equation term (`value`) and the equation text (`spec`) of the
// component fed take the new default name together.
#pragma once

#include "terms/term.h"

namespace eng {

// update_default_refs_in_eqns/1 (Element): for each component whose
// equation depends on Element's presence (presence_affects/2, each once),
// with the input links of its implicit function node that come through
// Element: the uses of Element's role list are renewed (update_role/4),
// the value rewritten (swap_def_params/4, outermost first), the spec text
// rewritten name by name when there is one, and the new role list stored
// on Element.  A component without such links, role, value or new name is
// passed over with nothing stored for it.  A value without a spec still
// gets its value and the role list rewritten, so that the two keep
// agreeing.  Logged.  Always succeeds.
void update_default_refs_in_eqns(const Term& element);

// update_role/4 (Use, Links, Used, NewUse): a use whose name is not usr(_)
// and is the parameter name of a link in Links (the first) gets the
// default name of that link's role texts, made unique against the open
// list Used and added to it, bracketed for the link's source type; any
// other use stays as it is.  Fails when no name can be made.
bool update_role(const Term& use, const Term& links, const Term& used, const Term& new_use);

// swap_def_params/4 ([OldRole, NewRole], Sub, New, Again): Sub is the name
// of a use in OldRole and New the name of the use in NewRole with the same
// role reference, location and type (the first of each); Again is 0.
// Fails for any other Sub, an unbound one included.
bool swap_def_params(const Term& roles, const Term& sub, const Term& new_name, const Term& again);

}  // namespace eng
