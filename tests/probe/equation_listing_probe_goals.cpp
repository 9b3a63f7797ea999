// Probe goals over the equation listing: the submodels listed for a model,
// their paths and kinds, the entries of each submodel, and the stream sent
// to the front end.
#include <vector>

#include "menus/equation_listing.h"
#include "probe.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// Offers the equation listing's functions as goals, from the submodels down to the entries written
// for them. A returned term or list is unified with the goal's last argument, and one that may be
// absent goes through unify_found, which fails on nothing found before it tries to unify.
// Relations receive the continuation k instead and report their solutions through it.
bool unify_found(const Term& out, const std::optional<Term>& found) { return found && unify(out, *found); }

void register_equation_listing_probe_goals() {
    register_probe_goal("listed_submodels", 2, [](const Term& g) {
        return unify(g.arg(1), Term::list(listed_submodels(g.arg(0))));
    });
    register_probe_goal("display_submodels", 2, [](const Term& g) { return display_submodels(g.arg(0), g.arg(1)); });
    register_probe_goal("submodelpath", 2, [](const Term& g) { return unify_found(g.arg(1), submodelpath(g.arg(0))); });
    register_probe_goal("submodel_type", 2,
                        [](const Term& g) { return unify_found(g.arg(1), submodel_type(g.arg(0))); });
    register_probe_relation("role_from_base", 3,
                            [](const Term& g, Cont k) { return role_from_base(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_relation("write_eqn_term", 5, [](const Term& g, Cont k) {
        return write_eqn_term(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), k);
    });
    // Collects the first argument's value for the solutions of the second. Returning false turns a
    // solution down, so solve goes on to the next; the copy is needed because bindings are undone
    // on the way. With no solution the third argument is unified with the empty list, so the goal
    // can still succeed.
    register_probe_goal("mysetof", 3, [](const Term& g) {
        std::vector<Term> found;
        solve(g.arg(1), [&] {
            found.push_back(copy_term(g.arg(0)));
            return false;
        });
        sort_terms(found, true);
        return unify(g.arg(2), Term::list(found));
    });
    register_probe_goal("make_min_max_line", 2,
                        [](const Term& g) { return unify(g.arg(1), make_min_max_line(g.arg(0))); });
    register_probe_goal("get_flows", 3,
                        [](const Term& g) { return unify_found(g.arg(2), get_flows(g.arg(0), g.arg(1))); });
}

const ProbeArea area(&register_equation_listing_probe_goals);

}  // namespace
}  // namespace eng::probe
