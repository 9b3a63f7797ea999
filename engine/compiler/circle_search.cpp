/*
 * Walks backwards through blocks that are still unordered until one repeats, and returns the
 * repeated stretch as the circle. The given path is reversed into a vector so that its end is the
 * head of the walk. Each round asks chosen_predecessor for one block, then either closes the
 * circle or appends the block. The vector and the identity set must grow together, since the set
 * tells that a circle exists and the vector tells which blocks form it.
 */
#include "compiler/circle_search.h"

#include <algorithm>
#include <optional>
#include <unordered_set>
#include <vector>

#include "compiler/block_order.h"
#include "compiler/converted_blocks.h"
#include "compiler/dependency_linking.h"
#include "terms/error.h"

namespace eng {

namespace {

const Atom enumerate("enumerate");

const void* identity_of(const BlockView& b) { return b.info().compound_cell(); }

// The predecessor the walk goes on with: the first unordered one that
// enumerates a submodel's members, else the first unordered one.
std::optional<Term> chosen_predecessor(const Term& block) {
    std::optional<Term> first;
    std::optional<Term> enumerating;
    const Term candidate = Term::var();
    // Returning false asks for the next predecessor, so a plain one is only remembered while the
    // search for an enumerating one goes on.
    order(candidate, block, [&] {
        const Term& p = candidate.deref();
        if (!not_yet_ordered(p)) return false;
        if (!first) first = p;
        if (p.arg(0).is_compound(enumerate, 1)) {
            enumerating = p;
            return true;
        }
        return false;
    });
    return enumerating ? enumerating : first;
}

[[noreturn]] void raise_ordering_failure(const Term& block) {
    const Term target = Term::var();
    unfinished_in(block, target);
    raise_exception(Term::compound("ordering_failure", {target}));
}

}  // namespace

Term find_circle(const Term& path) {
    std::vector<Term> walked;  // the path, oldest first
    if (!list_to_vector(path, walked)) {
        if (path.is_var()) throw_instantiation_error();
        throw_type_error("list", path.deref());
    }
    if (walked.empty())
        throw EngineError(error_term(Term::compound("domain_error", {Term::atom("non_empty_list"), Term(atoms::nil)})));
    std::reverse(walked.begin(), walked.end());
    std::unordered_set<const void*> on_path;
    // Each entry is replaced by its converted term, so that the path and the identities taken from
    // it refer to the same block.
    for (Term& b : walked) {
        const BlockView v = converted_block(b);
        b = v.term();
        on_path.insert(identity_of(v));
    }
    for (;;) {
        const Term& head = walked.back();
        const std::optional<Term> next = chosen_predecessor(head);
        if (!next) raise_ordering_failure(head);
        const BlockView p(*next);
        if (on_path.count(identity_of(p))) {
            std::vector<Term> circle{p.term()};
            // With a, b, c walked oldest first and a chosen again, this gives [a, c, b]. The loop
            // has no end test: it relies on the set holding only blocks that are in the vector.
            for (auto it = walked.rbegin(); !same_block(*it, p.term()); ++it) circle.push_back(*it);
            return Term::list(circle);
        }
        on_path.insert(identity_of(p));
        walked.push_back(p.term());
    }
}

}  // namespace eng
