// Input links: the inputs of a component's equation, one per reading of
// each influence drawn into it.
//
//   input_link(id(Arc, RoleRef, Location), RoleTexts, Name, SourceType,
//              UseType)
//
// Arc is the influence section arriving at the equation holder (the
// implicit function node of the component's base, or of one of its
// ghosts) or at a submodel; RoleRef and Location say how the source is
// reached (see unit_readings.h); RoleTexts come from rel_path_name/5;
// Name is the parameter name stored for the reading, bracketed for the
// array layers of SourceType, or open; SourceType is the source's units
// wrapped in the dimensions it carries on arrival; UseType the type the
// destination uses it in.  ids(Source, Relation) names the source and
// the relation crossed.
//
// Kinds: continuous (sources not of sort discrete: the parameters),
// identified (the same, only readings with a stored name) and discrete
// (sources of sort discrete: the triggers).
#pragma once

#include "terms/trail.h"

namespace eng {

// get_all_links/4 (Holder, Kind, ids(Source, Relation), InputLink): each
// input link of Holder of the Kind: the sections of valid_input/3, then,
// for a submodel, each section ending at it; influences only; each of
// their readings, passed by the role switches of the influence's name
// host (a negative role reference only when in enabled_roles, any other
// unless in suppressed_roles) and by check_ET_consistency/3.  Listing may
// number relation links in a submodel's references (logged changes).
bool get_all_links(const Term& holder, const Term& kind, const Term& ids, const Term& input_link, Cont k);

// valid_input/3 (Holder, Kind, Arc): Holder an implicit function node:
// each section ending at the function node of its host's base, then at
// that of each ghost of the base, whose chain starts at a host suiting
// Kind.
bool valid_input(const Term& holder, const Term& kind, const Term& arc, Cont k);

// get_link_source_data/7 (Arc, Holder, Source, SourceType, Relation,
// RoleRef, Location): each reading of the section into Holder.  Source is
// the base of the chain's start, or for a creation, immigration,
// reproduction or loss channel its equation holder.
bool get_link_source_data(const Term& arc, const Term& holder, const Term& source, const Term& source_type,
                          const Term& relation, const Term& role_ref, const Term& location, Cont k);

// check_ET_consistency/3 (SourceType, Source, Holder): every enumerated
// type of SourceType (its base's enumeration, then each size) has the
// same definition seen from Source and from Holder.  At the first that
// differs the user is warned (enum_type_mix, button ok) and it fails,
// whatever the answer.
bool check_ET_consistency(const Term& source_type, const Term& source, const Term& holder);

// list_evt_captions/2 (Holder, Captions): 'reset...' followed by the path
// text of each discrete input link, the links in standard order without
// repeats.  Never fails.
bool list_evt_captions(const Term& holder, const Term& captions);

// find_node_with_data/3 (Node, Base, Holder): Node's base and that base's
// equation holder: its implicit function node, else the base itself.
bool find_node_with_data(const Term& node, const Term& base, const Term& holder);

// get_spec_units/2 (Holder, Units): the holder's units class refinement,
// else its units attribute (a line holding its own equation), else any.
bool get_spec_units(const Term& holder, const Term& units);

// get_exogenous_node/2 (Submodel, Node): for each link equivalence
// Prev-Next of Submodel whose Prev ends at Submodel, the node Next ends
// at.
bool get_exogenous_node(const Term& submodel, const Term& node, Cont k);

}  // namespace eng
