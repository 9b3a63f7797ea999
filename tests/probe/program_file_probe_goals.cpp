// Probe goals over the program file writer, the evaluation procedures and
// the model compiler's stages that they run.  Writers write into a stream
// of output_of/3.
#include "codegen/evaluation_procedures.h"
#include "codegen/program_file.h"
#include "compiler/extraction_walk_stand_in.h"
#include "compiler/program_stages.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/unify.h"
#include "probe.h"
#include "probe_output.h"

namespace eng::probe {
namespace {

// Argument 0 of the goal names the language, so the arity counts it and fn reads its own arguments
// from g.arg(1) on.
void register_in_language(std::string_view name, unsigned arity, std::function<bool(Language, const Term&)> fn) {
    register_probe_goal(name, arity, [fn = std::move(fn)](const Term& g) {
        const auto language = language_named(g.arg(0));
        return language && fn(*language, g);
    });
}

std::vector<Term> list_arg(const Term& t) {
    std::vector<Term> items;
    // Only a wholly unbound argument is an instantiation error; any other term that list_to_vector
    // refuses, such as the atom foo, is a type error. No partly filled vector is returned.
    if (!list_to_vector(t, items)) {
        if (t.deref().is_var()) throw_instantiation_error();
        throw_type_error("list", t.deref());
    }
    return items;
}

void register_program_file_goals() {
    // The stream is looked up before protected_build starts, so a wrong stream term raises its
    // error with nothing written. When the build fails, the goal fails.
    register_in_language("protected_build", 5, [](Language l, const Term& g) {
        return protected_build(l, probe_output_stream(g.arg(1)), g.arg(2), g.arg(3), g.arg(4));
    });
    register_in_language("make_exit_proc", 3, [](Language l, const Term& g) {
        make_exit_proc(l, g.arg(1), probe_output_stream(g.arg(2)));
        return true;
    });
    register_probe_relation("uses_ext_proc", 2,
                            [](const Term& g, Cont k) { return uses_ext_proc(g.arg(0), g.arg(1), k); });
    register_probe_goal("send_to_dest", 2, [](const Term& g) {
        send_to_dest(probe_output_stream(g.arg(0)), list_arg(g.arg(1)));
        return true;
    });
    register_probe_goal("program_used_names", 2,
                        [](const Term& g) { return unify(g.arg(1), program_used_names(g.arg(0))); });
    // The one argument is the output: identifier_string takes no input, and unify_found turns an
    // empty result into failure.
    register_probe_goal("identifier_string", 1,
                        [](const Term& g) { return unify_found(g.arg(0), identifier_string()); });
    register_probe_goal("program_includes", 3, [](const Term& g) {
        const auto files = program_includes(g.arg(0), list_arg(g.arg(1)));
        return files && unify(g.arg(2), Term::list(*files));
    });
}

void register_evaluation_procedure_goals() {
    register_in_language("build_submodel_functions", 8, [](Language l, const Term& g) {
        // The frame is filled by position from arguments 2, 5 and 6, which do not lie together in
        // the goal. build_eval_proc below takes the same three members from 1, 4 and 5, one place
        // earlier, as it has no number in argument 1.
        const ProcedureFrame frame{g.arg(2), g.arg(5), g.arg(6)};
        return build_submodel_functions(l, int_arg(g.arg(1)), g.arg(3), g.arg(4), frame,
                                        probe_output_stream(g.arg(7)));
    });
    register_in_language("build_eval_proc", 7, [](Language l, const Term& g) {
        const ProcedureFrame frame{g.arg(1), g.arg(4), g.arg(5)};
        build_eval_proc(l, g.arg(2), list_arg(g.arg(3)), frame, probe_output_stream(g.arg(6)));
        return true;
    });
    register_probe_goal("generate_graph_handlers", 2, [](const Term& g) {
        const auto calls = generate_graph_handlers(g.arg(0));
        return calls && unify(g.arg(1), Term::list(*calls));
    });
}

void register_program_stage_goals() {
    // prepare_program_blocks(Model, Step, Used, prepared(N, Merged,
    // Constants, Includes, Blocks, UpdateBlocks))
    register_probe_goal("prepare_program_blocks", 4, [](const Term& g) {
        const auto p = prepare_program_blocks(g.arg(0), g.arg(1), g.arg(2));
        // The result goes back as one prepared/6 term, so a single argument carries it and a test
        // can pick out parts by unification. The phase count and the includes are made into an
        // integer and a list; the other four members go in as they are.
        return p && unify(g.arg(3), Term::compound("prepared", {Term::integer(p->phase_count), p->merged_model,
                                                                p->constants, Term::list(p->includes),
                                                                p->blocks, p->update_blocks}));
    });
    // order_program_blocks(PhaseSlots, All, Update, OrderedUpdate, OrderedAll)
    register_probe_goal("order_program_blocks", 5, [](const Term& g) {
        const auto o = order_program_blocks(int_arg(g.arg(0)), g.arg(1), g.arg(2));
        // The outputs come in the opposite order to the inputs: all blocks and then the update
        // blocks go in, the ordered update and then the ordered whole come out.
        return o && unify(g.arg(3), Term::list(o->update)) && unify(g.arg(4), Term::list(o->all));
    });
    register_probe_goal("extract_assignments_stand_in", 11, [](const Term& g) {
        return extract_assignments_stand_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6),
                                            g.arg(7), g.arg(8), g.arg(9), g.arg(10));
    });
}

void register_program_file_probe_goals() {
    // outcome_of(Goal, Outcome): Outcome is succeeded or failed, so that a
    // failed writer's text can still be read through output_of/3.
    register_probe_goal("outcome_of", 2, [](const Term& g) {
        // In output_of(S, outcome_of(G, O), T) a G that fails gives O = failed while outcome_of
        // itself succeeds, so output_of goes on to unify T with what G had written. An exception
        // from G is not caught here and still passes through.
        return unify(g.arg(1), Term::atom(call_goal(g.arg(0)) ? "succeeded" : "failed"));
    });
    register_program_file_goals();
    register_evaluation_procedure_goals();
    register_program_stage_goals();
}

const ProbeArea area(&register_program_file_probe_goals);

}  // namespace
}  // namespace eng::probe
