// The equation listing of File > list_eqns: the engine sends the front end,
// submodel by submodel, a heading and then every equation of the submodel
// with its units, bounds and flows; the front end writes the text file
// from them.  The listing only reads the model.
#pragma once

#include <optional>

#include "terms/term.h"
#include "terms/trail.h"

namespace eng {

// display_submodels/2 (Number, Submodels): for each submodel in turn, its
// heading (`equationlisting_addsubmodel`), numbered from Number, then its
// entries (`equationlisting_addvariable`), each followed by
// `update idletasks`.  An error reply raises and ends the listing there.
bool display_submodels(const Term& number, const Term& submodels);

// The submodels listed for Model: each submodel drawn by itself that is
// Model or lies inside it, Model first, then depth first in the order of
// the parts of each level.
std::vector<Term> listed_submodels(const Term& model);

// File > list_eqns in Window: the front end starts its listing under the
// default name of the window's model with ".txt", then gets its contents.
// False when the window shows no model.
bool list_eqns(const Term& window);

// submodelpath/2 (Node, Path): the captions from the top-level model down
// to Node, joined by "/", with everything up to the first "/" dropped.
std::optional<Term> submodelpath(const Term& node);

// submodel_type/2 (Submodel, TypeText): the front end's text for the kind
// of the submodel (association, satellite, by record, population,
// conditional, array), '' for a single submodel.  A count that is not
// fixed raises submodel_size_variable.
std::optional<Term> submodel_type(const Term& submodel);

// role_from_base/3 (Submodel, RoleName, BasePath): in turn, for each named
// relation link that ends at the submodel, its name and the path of the
// node its chain starts from.
bool role_from_base(const Term& submodel, const Term& role, const Term& base, Cont k);

// write_eqn_term/5 (Submodel, Key, BoundsText, FlowsIn, FlowsOut): in turn,
// the entries of the submodel's components that carry an equation or are
// parameters; Key is key(Class, Caption, EquationText, Host).  Ghosts and
// components whose data lack a field give none.
bool write_eqn_term(const Term& submodel, const Term& key, const Term& bounds, const Term& flows_in,
                    const Term& flows_out, Cont k);

// make_min_max_line/2 (Node, BoundsText): "Minimum = V", "Maximum = V",
// both joined by ", ", or ''.
Term make_min_max_line(const Term& node);

// get_flows/3 (Compartment, Direction, Captions): the captions of the flows
// that end at (in) or start from (out) the compartment, then its ghosts.
std::optional<Term> get_flows(const Term& compartment, const Term& direction);

}  // namespace eng
