/*
 * Takes one program file through the compiler in two calls. The first extracts the tree, sets
 * phases, gathers the update and limit-check blocks, runs the loop checks and writes the
 * enumeration steps; the second orders the resulting blocks and looks for circles. Stages pass
 * results to each other by binding fresh variables inside shared terms, so their sequence matters.
 * A stage that fails gives an empty result, while errors are raised and leave both functions at
 * once.
 */
#include "compiler/program_stages.h"

#include "compiler/assignment_order.h"
#include "compiler/block_order.h"
#include "compiler/circle_search.h"
#include "compiler/dependency_linking.h"
#include "compiler/enumeration_steps.h"
#include "compiler/extraction_walk_stand_in.h"
#include "compiler/level_extraction.h"
#include "compiler/loop_checks.h"
#include "compiler/phase_order.h"
#include "compiler/update_instructions.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance_atom("instance");
const Atom submodel_atom("submodel");
const Atom root_atom("root");
const Atom xrefs_atom("xrefs");

// The concatenation of the lists that `mark` gives for each block, in block
// order; empty when it fails for one.
template <class Mark>
std::optional<std::vector<Term>> marked(const std::vector<Term>& blocks, Mark mark) {
    std::vector<Term> out;
    for (const Term& b : blocks) {
        const std::optional<Term> list = mark(b);
        std::vector<Term> items;
        // A result that is not a proper list counts as a failure too, and drops what was gathered
        // so far.
        if (!list || !list_to_vector(*list, items)) return std::nullopt;
        out.insert(out.end(), items.begin(), items.end());
    }
    return out;
}

// The error for a block the ordering left unplaced: the targets of the
// circle of blocks through it, in the order find_circle/2 gives them.
Term circular_evaluation(const Term& unplaced) {
    std::vector<Term> circle;
    list_to_vector(find_circle(Term::list({unplaced})), circle);
    std::vector<Term> targets;
    for (const Term& block : circle) {
        // A fresh variable for each block, so that the target bound for one does not constrain the
        // next.
        const Term target = Term::var();
        unfinished_in(block, target);
        targets.push_back(target);
    }
    return Term::compound("circular_evaluation", {Term::list(targets)});
}

}  // namespace

std::optional<PreparedBlocks> prepare_program_blocks(const Term& model, const Term& step, const Term& used) {
    // The whole tree extracted as one level of the node root.
    const Term whole = Term::compound(
        instance_atom, {Term(submodel_atom), Term(root_atom),
                        Term::compound(xrefs_atom, {model, Term::var(), Term::var()}), Term::var(), Term::var()});
    const Term nil(atoms::nil);
    const Term phases = Term::var();
    const Term includes = Term::var();
    const Term intermediates = Term::var();
    const Term raw_blocks = Term::var();
    if (!extract_assignments_stand_in(whole, nil, nil, step, phases, nil, nil, used, includes, intermediates,
                                      raw_blocks))
        return std::nullopt;
    // Merging comes before the phase count is looked at, so a failed merge returns empty even for
    // a tree that has no phases.
    const std::optional<MergedInters> merged = merge_inters(intermediates, model);
    if (!merged) return std::nullopt;
    const Term& n = phases.deref();
    if (!n.is_int()) throw_type_error("integer", n);
    if (n.as_int() == 0) raise_exception(Term::atom("no_phases"));

    PreparedBlocks prepared;
    prepared.phase_count = n.as_int();
    prepared.merged_model = merged->model;
    prepared.constants = merged->constants;
    if (!list_to_vector(includes, prepared.includes)) return std::nullopt;

    // A block whose phase is still open gets the slot after the last real one: with N = 2 it
    // becomes 3.
    const std::optional<Term> phased = set_free_phases(raw_blocks, Term::integer(prepared.phase_count + 1));
    std::vector<Term> blocks;
    if (!phased || !list_to_vector(*phased, blocks)) return std::nullopt;
    const auto updates = marked(blocks, [](const Term& b) { return mark_update_insts(b); });
    if (!updates) return std::nullopt;
    auto checked = marked(blocks, [](const Term& b) { return std::optional<Term>(mark_limit_checks(b)); });
    // The loop checks receive the limit-check blocks first and the update blocks behind them,
    // although the updates were marked earlier.
    checked->insert(checked->end(), updates->begin(), updates->end());
    check_functions(*phased, n, Term::list(*checked));

    const auto pairs = marked(blocks, [](const Term& b) { return std::optional<Term>(get_vmsps(b)); });
    std::vector<Term> contexts;
    for (const Term& b : blocks) contexts.push_back(b.deref().arg(2));
    // Argument 2 of each block is its context path. The paths go in as shared terms, not as a
    // result to collect, so only success is tested here.
    if (!insert_enum_phases(Term::list(*pairs), Term::list(contexts))) return std::nullopt;

    prepared.blocks = *phased;
    prepared.update_blocks = Term::list(*updates);
    return prepared;
}

std::optional<OrderedProgram> order_program_blocks(int64_t phase_slots, const Term& all, const Term& update) {
    OrderedProgram ordered;
    auto update_order = order_all_assignments(phase_slots, update);
    if (!update_order) return std::nullopt;
    auto all_order = order_all_assignments(phase_slots, all);
    // Both orderings must succeed before circles are looked for: a failed ordering returns empty
    // and never raises circular_evaluation.
    if (!all_order) return std::nullopt;
    std::vector<Term> blocks;
    if (!list_to_vector(all, blocks)) throw_type_error("list", all.deref());
    // Blocks are tested in list order, so the first one left unordered decides which circle is
    // reported.
    for (const Term& b : blocks)
        if (not_yet_ordered(b)) raise_exception(circular_evaluation(b));
    ordered.update = std::move(*update_order);
    ordered.all = std::move(*all_order);
    return ordered;
}

}  // namespace eng
