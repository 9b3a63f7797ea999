// Probe goals over the members a population's channels make, and the
// instance pointers of a context path that a walk over members restores.
// The loop, population and existence instructions themselves are reached
// through do_assign_list/5 and do_assignment/5.  Writers write into a
// stream of output_of/3.
#include "codegen/channel_members.h"
#include "compiler/context_base_pointers.h"
#include "terms/unify.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

void register_statement_loops_probe_goals() {
    register_probe_goal("make_create_proc", 3, [](const Term& g) {
        return make_create_proc(g.arg(0), g.arg(1), probe_output_stream(g.arg(2)));
    });
    // add_for_channel(Channel, [Lang, Count, Context, Holder, ListEnd,
    // NewMember, Sub, CountValue, Indent, Used, Stream])
    register_probe_goal("add_for_channel", 2, [](const Term& g) {
        std::vector<Term> params;
        if (!list_to_vector(g.arg(1), params) || params.size() != 11) return false;
        OutputStream& stream = probe_output_stream(params.back());
        params.pop_back();
        return add_for_channel(g.arg(0), Term::list(params), stream);
    });
    register_probe_goal("get_base_ptrs", 3, [](const Term& g) {
        const auto found = get_base_ptrs(g.arg(0));
        return found && unify(g.arg(1), found->submodels) && unify(g.arg(2), found->pointers);
    });
}

const ProbeArea area(&register_statement_loops_probe_goals);

}  // namespace
}  // namespace eng::probe
