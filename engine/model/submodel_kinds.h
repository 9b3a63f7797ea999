// How a submodel is multiplied, and the relation links that end at it.
// The class refinement multiplication_spec of a submodel is a list of
// settings Key = Value; type (population, records or derived) and
// interpretation (returned as stored: rect_grid/2, hex_grid/2 ...) are
// read here.  A submodel without the refinement has none of the kinds.
#pragma once

#include "terms/trail.h"

namespace eng {

// The multiplication_spec holds type = population, records or derived.
bool is_population(const Term& submodel);
bool by_record(const Term& submodel);
bool from_value(const Term& submodel);

// is_conditional(S): a relation runs straight into S and its chain ends
// there (once, and then nothing more), else once for each direct part of
// S of class condition.
bool is_conditional(const Term& submodel, Cont k);
bool is_conditional(const Term& submodel);

// variable_size(S): is_population(S), then is_conditional(S); a submodel
// that is both succeeds twice.
bool variable_size(const Term& submodel, Cont k);
bool variable_size(const Term& submodel);

// builtin_nbr_refs(S, V): each setting interpretation = V of S's
// multiplication_spec.
bool builtin_nbr_refs(const Term& submodel, const Term& value, Cont k);
bool builtin_nbr_refs(const Term& submodel, const Term& value);

// list_links(S, Links): the base sections of the relation chains that end
// at S, highest reference number first; [] when there are none, and for
// anything but a submodel.  Numbering the links (find_reference with the
// link unbound) appends the entries missing from the references of S and
// of the submodels enclosing it.
bool list_links(const Term& submodel, const Term& links);

// get_base_sections(Pairs, Sections): for each Link-Number of the list,
// the first of Link and the sections before it (first section first) that
// starts at the node where Link's chain starts.  Fails when a pair has
// none.
bool get_base_sections(const Term& pairs, const Term& sections);

}  // namespace eng
