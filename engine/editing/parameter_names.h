// Parameter names of a component's inputs.  An equation refers to each of
// its continuous inputs by a parameter name: the one stored on the
// influence when the user accepted it, else a default made from where the
// input comes from.  An input link is
//   input_link(id(Arc, RoleRef, Location), role_texts(PathText,
//              RelationSourceCaption, Location, RelationCaption),
//              ParameterName, SourceType, UseType)
// and an undecided ParameterName is an unbound variable.  Bare names are
// parameter names without the brackets of their array layers.
#pragma once

#include "terms/trail.h"

namespace eng {

// get_input_info/2 (Holder, Links): the continuous input links of Holder,
// sorted in the standard order without duplicates, every undecided name
// decided; [] when there is none.  The list also replaces the one
// remembered as input_links_were/1, so that the names the user changes
// can be told when the list comes back.  Fails only when Links does not
// unify with the list.
bool get_input_info(const Term& holder, const Term& links);

// decide_param_names/1: binds every undecided name of the links, in list
// order, each distinct from the names already set and from each other.
// Fails for anything but a proper list of input links.
bool decide_param_names(const Term& links);

// already_used_in/2 (Links, Used): the bare names of the links whose name
// is set (holds no variable), sorted without repeats, as a list with an
// open end that later names are appended to.
bool already_used_in(const Term& links, const Term& used);

// link_uses/2 (Links, Name): each bare name of a link whose name is set, in
// list order.
bool link_uses(const Term& links, const Term& name, Cont k);

// generate_new_name/2 (Link, Used): a link whose name is unbound gets the
// default bare name of its role texts with the brackets of its source
// type; any other input link is left alone.  Fails for anything but an
// input link.
bool generate_new_name(const Term& link, const Term& used);

// name_from_role_texts/3 (RoleTexts, Used, Name): the default bare name
// for an input with these role texts, made a legal equation name that Used
// does not hold, and appended to Used's open end.  Fails for anything but
// role_texts/4 and for a Used without an open end.
bool name_from_role_texts(const Term& role_texts, const Term& used, const Term& name);

}  // namespace eng
