// Stored roles: the input links the user accepted in the equation dialog,
// kept on each influence section as its attribute role, a list of
// use(RoleRef, Location, Name, UseType) with usr(Name) for a name the user
// set; and the renumbering of those records, and of the references lists
// of nested submodels, when a submodel's relation links are reordered.
#pragma once

#include <cstdint>

#include "terms/term.h"

namespace eng {

// update_links_and_vars/1: each influence section named by a link of the
// accepted list gets as role the use/4 terms of its links, in list order;
// sections the list does not name keep theirs.  Logged; one edit, so a
// refused store (a link that is no input link, an arc that cannot take the
// attribute) changes nothing and fails.
bool update_links_and_vars(const Term& links);

// make_role/2 (InputLink, Use): the use/4 term of one accepted input link.
// Its name stays plain only when the link, unchanged in every field, is in
// the list that get_input_info/2 last handed out and the arc's role does
// not already mark that reading's name as the user's; otherwise it becomes
// usr(Name).  Fails for anything but an input link.
bool make_role(const Term& input_link, const Term& use);

// sort_for_link/4 (Links, Arc, Mine, Rest): the links whose id names Arc
// and the others, each in list order.  Fails for anything but a proper
// list.
bool sort_for_link(const Term& links, const Term& arc, const Term& mine, const Term& rest);

// make_role_first/1: Arc names a relation link.  The other relation links
// that end where Arc's chain ends get can_lookup 0 on their name hosts;
// then that submodel's references are reordered so that Arc's entry comes
// last, and every numeric reference into the list follows: the ancestor
// entries of its submodels and the role references of the influences into
// its function nodes, those on its flows and squirts included.  Every
// change is logged.  Always fails: it is run for its effect.
bool make_role_first(const Term& arc);

// roll_ref/4: the new position of the entry at N once the Shift entries
// after the moved one come first: N + Shift, less Total when that reaches
// Total.
int64_t roll_ref(int64_t n, int64_t shift, int64_t total);

// roll_match/4: Term with its first argument renumbered by roll_ref when
// that is an integer of 0 or more (ancestor(I), a use/4 with a position);
// any other term unchanged.
Term roll_match(const Term& term, int64_t shift, int64_t total);

}  // namespace eng
