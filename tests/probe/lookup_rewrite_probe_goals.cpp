// Probe goals over the lookup rewrite of a member generation: the values of
// a lookup chain, the pairing of loops with values, and the rule that
// replaces a generation's index references.  The rule is a plain goal, so
// replace_subexps/7 reaches it through the goal table.
#include "compiler/lookup_rewrite.h"
#include "probe.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

std::vector<Term> items(const Term& list) {
    std::vector<Term> out;
    if (!list_to_vector(list, out)) {
        if (list.is_var()) throw_instantiation_error();
        throw_type_error("list", list.deref());
    }
    return out;
}

void register_lookup_rewrite_probe_goals() {
    register_probe_goal("count_and_list_lookups", 3, [](const Term& g) {
        const LookupValues v = count_and_list_lookups(g.arg(0));
        return unify(g.arg(1), Term::integer(v.count)) && unify(g.arg(2), Term::list(v.values));
    });
    register_probe_goal("assign_and_test_limit", 5, [](const Term& g) {
        const auto paired = assign_and_test_limit(g.arg(0), items(g.arg(1)), items(g.arg(2)));
        return paired && unify(g.arg(3), Term::list(paired->assignments)) && unify(g.arg(4), paired->test);
    });
    register_probe_goal("indices_direct", 4,
                        [](const Term& g) { return indices_direct(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

const ProbeArea area(&register_lookup_rewrite_probe_goals);

}  // namespace
}  // namespace eng::probe
