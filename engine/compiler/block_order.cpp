/*
 * Compares converted blocks by identity and lists what a block depends on. Blocks in a dependency
 * cycle are cyclic terms, so two of them are compared by the cell of their shared info list and
 * not by structure. match_entry builds on that test, and order offers each dependency through
 * match_entry to its continuation.
 */
#include "compiler/block_order.h"

#include "compiler/converted_blocks.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

// Null also for a block whose info is not a list cell, as there is then nothing to identify it by.
const Term* info_cell_of(const Term& t) {
    const Term& d = t.deref();
    if (!is_block(d)) return nullptr;
    const Term& info = d.arg(3).deref();
    return info.is_cons() ? &info : nullptr;
}

}  // namespace

// Two blocks that both lack an info list do not count as the same, even if they are one term.
bool same_block(const Term& a, const Term& b) {
    const Term* ia = info_cell_of(a);
    const Term* ib = info_cell_of(b);
    return ia && ib && ia->compound_cell() == ib->compound_cell();
}

bool match_entry(const Term& pattern, const Term& entry) {
    const Term& p = pattern.deref();
    const Term& e = entry.deref();
    if (p.is_var()) return unify(p, e);
    // This test must come before the general unification, which could run round a cyclic block
    // without end.
    if (info_cell_of(p)) return same_block(p, e);
    if (is_block(p) || !p.is_compound() || !e.is_compound()) return unify(p, e);
    // A wrapper of the entry: its arguments one by one, so that a block
    // inside is compared by identity.
    if (p.name() != e.name() || p.arity() != e.arity()) return false;
    // An early argument may bind variables before a later one fails: f(X, a) against f(1, b) binds
    // X to 1, then the mismatch of a and b must release X again.
    const TrailMark m = trail().mark();
    for (unsigned i = 0; i < p.arity(); ++i) {
        if (!(is_block(e.arg(i)) ? match_entry(p.arg(i), e.arg(i)) : unify(p.arg(i), e.arg(i)))) {
            trail().undo_to(m);
            return false;
        }
    }
    return true;
}

// The has_info test guards the read of field 3, which is dereferenced without a null check.
bool not_yet_ordered(const Term& block) {
    if (!is_block(block)) return false;
    const BlockView b(block);
    return b.has_info() && b.info_field(3)->is_var();
}

// Makes two passes over the same list. For the dependencies a, earlier(b), c the answers are a,
// earlier(b), c and then b, so a wrapper is offered whole before its content. The search stops as
// soon as k accepts an answer.
bool order(const Term& predecessor, const Term& block, Cont k) {
    const BlockView b = converted_block(block);
    const Term deps = b.deps();
    for (Term d = deps; d.is_cons(); d = d.arg(1).deref())
        if (offer([&] { return match_entry(predecessor, d.arg(0)); }, k)) return true;
    for (Term d = deps; d.is_cons(); d = d.arg(1).deref()) {
        const Term& e = d.arg(0).deref();
        if (e.is_compound(block_atoms::earlier, 1) && offer([&] { return match_entry(predecessor, e.arg(0)); }, k))
            return true;
    }
    return false;
}

}  // namespace eng
