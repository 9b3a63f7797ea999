/*
 * Turns a flat block list into one instruction list. The blocks are first hung on a tree of loop
 * levels; the root is then ordered phase by phase, and such passes are repeated and joined until
 * one adds nothing. The work binds variables inside the blocks, so the entry points hold a trail
 * scope and keep the bindings only on success.
 */
#include "compiler/assignment_order.h"

#include "compiler/block_order.h"
#include "expressions/context_paths.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {
const Atom vm_loop("vm_loop");
const Atom existence_tested("existence_tested");
const Atom top("top");
}  // namespace

std::optional<SubmodelOrder> order_submodel_assignments(int64_t phase, const Term& level_context, const Level& level,
                                                        const std::vector<Term>& tests) {
    SubmodelOrder result;
    const Term& context = level_context.deref();
    // The innermost context entry is the head of the list; an empty context, as order_all passes
    // for the root, can have no stop phase.
    const bool membership_loop = context.is_cons() && is_submodel_entry(context.arg(0), vm_loop, 4);
    TrailScope attempt;
    // The lists are indexed from phase -2: for phase 1 there are four, and lists[0] belongs to -2.
    // A stop at phase 0 leaves three.
    for (int64_t p = -2; p <= phase; ++p) {
        auto ordered = order_assignments(p, level_context, level, tests);
        if (!ordered) return std::nullopt;
        result.lists.push_back(std::move(*ordered));
        // Only the list just added needs looking at, since an earlier hit would have ended the
        // loop already.
        if (membership_loop && made_in(Term(existence_tested), context.arg(0), result.lists.back())) {
            result.stop = p;
            break;
        }
    }
    attempt.keep();
    return result;
}

// A phase that cannot be ordered makes the whole result empty, even after earlier passes
// succeeded. A pass with nothing to add ends the loop, and the instructions gathered so far are
// the answer.
std::optional<std::vector<Term>> order_all(int64_t free_phase, const Level& root, const std::vector<Term>& tests) {
    std::vector<Term> out;
    for (;;) {
        const auto phases = order_submodel_assignments(free_phase, Term(atoms::nil), root, tests);
        if (!phases) return std::nullopt;
        const auto pass = add_phase_conditions(phases->lists, -2, {});
        if (!pass || pass->empty()) return out;
        out.insert(out.end(), pass->begin(), pass->end());
    }
}

Level level_tree(const Term& blocks) {
    const auto list = entries_of(blocks);
    if (!list) {
        // An unbound argument and a term that is no list raise different errors, so the two cases
        // are told apart here.
        if (blocks.is_var()) throw_instantiation_error();
        throw_type_error("list", blocks.deref());
    }
    Level root{Term::var(), {}, {}, {}};
    for (const Term& b : *list) hang_on_tree(b, Term(atoms::nil), root);
    // The root's key stays an unbound variable while the blocks are hung and is bound to top only
    // afterwards.
    unify(root.key, Term(top));
    return root;
}

std::optional<std::vector<Term>> order_all_assignments(int64_t free_phase, const Term& blocks) {
    // Opened before the tree is built, so a failed ordering also undoes the bindings made while
    // hanging the blocks.
    TrailScope attempt;
    const auto list = entries_of(blocks);
    std::vector<Term> tests;
    // A term that is no list is not rejected at this point; level_tree raises the error for it.
    if (list)
        for (const Term& b : *list)
            if (is_existence_test(b)) tests.push_back(b.deref());
    const Level root = level_tree(blocks);
    auto ordered = order_all(free_phase, root, tests);
    if (ordered) attempt.keep();
    return ordered;
}

}  // namespace eng
