// Index meanings: what each array dimension of a component's context
// stands for.  ind_spec(Owner, Number, Meaning, Role): Owner the quoted
// caption of the submodel that owns the dimension, followed, for a
// dimension brought in through relation links, by one text
// ` in role "R" for "S"` per link passed (nearest the owner first);
// Number its position among the owner's sizes from 1; Meaning pop for a
// population, records for records or derived instances, else the size;
// Role none for the owner's own dimensions, else the first section of the
// relation link into the submodel being listed.
//
// Listing the links of a submodel numbers them in its references, so a
// listing may append entries there (logged model changes).
#pragma once

#include "terms/term.h"

namespace eng {

// list_index_meanings/2 (Node, Meanings): the local meanings of Node, then
// those of each level it is drawn in, up to its top-level model; a node
// that counts as outside skips its container's level.  [] for root; fails
// for anything but an atom.
// A variable size raises submodel_size_variable(Caption).
bool list_index_meanings(const Term& node, const Term& meanings);

// list_local_index_meanings/2 (Submodel, Meanings): the submodel's own
// meanings (its last size first), then those its incoming relation links
// bring in, link by link in list_links/2 order.  [] for anything but a
// submodel.  A link that leads back to a submodel whose meanings are
// being listed adds nothing, so a cycle of relation links, which the
// connection rules never draw, cannot make the listing endless.
bool list_local_index_meanings(const Term& submodel, const Term& meanings);

// get_link_exits/2 (Arc, exits(Arc, Submodels)): the submodels the
// relation link leaves from its from-node on its way to its end, from the
// from-node outward below the lowest submodel that holds both; [From]
// when From itself holds the end.
bool get_link_exits(const Term& arc, const Term& exits);

// list_link_index_meanings/3 (Owner, ExitsList, Meanings): for each
// exits(Arc, Submodels) in turn and each of its submodels in order, the
// local meanings of that submodel, each given Arc as its role and the
// text of Arc's role for Owner.
bool list_link_index_meanings(const Term& owner, const Term& exits_list, const Term& meanings);

// append_base_role/3 (Meaning, [Arc, Text], NewMeaning): Text appended to
// the Owner (an atom still), Arc as the Role.
bool append_base_role(const Term& meaning, const Term& arc_text, const Term& new_meaning);

// list_node_index_meanings/3 (Owner, Sizes, Meanings): one own meaning per
// size, from the last size to the first: Number k for the k-th size,
// Role none.
bool list_node_index_meanings(const Term& owner, const Term& sizes, const Term& meanings);

}  // namespace eng
