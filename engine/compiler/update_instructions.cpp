#include "compiler/update_instructions.h"

#include <unordered_set>
#include <vector>

#include "compiler/converted_blocks.h"
#include "terms/error.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {

namespace {

using namespace block_atoms;

const Atom assign("assign");
const Atom plus("+");
const Atom stage_incr("stage_incr");
const Atom choose("choose");
const Atom happens("happens");
const Atom tipped("tipped");
const Atom checked("checked");

// Whether a term, with its bindings followed, is finite.  Iterative: the
// compound terms on the way down are a stack.
bool acyclic(const Term& t) {
    std::unordered_set<const CompoundCell*> open, done;
    std::vector<std::pair<const CompoundCell*, uint32_t>> stack;
    auto enter = [&](const Term& x) {
        const Term& d = x.deref();
        if (!d.is_compound() || d.compound_cell()->ground || done.count(d.compound_cell())) return true;
        if (!open.insert(d.compound_cell()).second) return false;
        stack.emplace_back(d.compound_cell(), 0);
        return true;
    };
    if (!enter(t)) return false;
    while (!stack.empty()) {
        auto& [cell, next] = stack.back();
        if (next == cell->arity) {
            open.erase(cell);
            done.insert(cell);
            stack.pop_back();
            continue;
        }
        if (!enter(cell->args()[next++])) return false;
    }
    return true;
}

// Unifies two sides of an assignment, unless that makes them infinite: an
// index I unified with I-1 is a shift, not a value that stays as it is.
bool unifies_finitely(const Term& a, const Term& b) {
    const TrailMark m = trail().mark();
    if (!unify(a, b)) return false;
    if (acyclic(a)) return true;
    trail().undo_to(m);
    return false;
}

// The one action of the list, when it holds exactly one.
const Term* only_action(const Term& actions) {
    const Term& a = actions.deref();
    if (!a.is_cons() || !a.arg(1).is_nil()) return nullptr;
    return &a.arg(0);
}

// The four tests of an update instruction, in their order.  The first two
// unify and keep what they bind, as a value assigned to itself joins its
// two sides.
bool is_update_instruction(const BlockView& b) {
    const Term* action = only_action(b.actions());
    if (!action || !action->is_compound(assign, 2)) return false;
    const Term& lhs = action->deref().arg(0);
    const Term& expr = action->deref().arg(1).deref();
    if (unifies_finitely(expr, lhs)) return true;
    if (expr.is_compound(plus, 2) && expr.arg(1).is_compound() && expr.arg(1).name() == stage_incr &&
        unifies_finitely(expr.arg(0), lhs))
        return true;
    if (expr.is_compound(choose, 3) && expr.arg(0).is_compound(happens, 1)) return true;
    return b.target().is_compound(tipped, 1);
}

// The block an entry names for step marking: a block itself, or the block
// inside later/1 or this_step/1.
const Term* marked_block(const Term& entry) {
    const Term& e = entry.deref();
    if (is_block(e)) return &e;
    if ((e.is_compound(later, 1) || e.is_compound(this_step, 1)) && is_block(e.arg(0))) return &e.arg(0).deref();
    return nullptr;
}

// A step to give: an integer.
const Term& step_value(const Term& step) {
    const Term& s = step.deref();
    if (s.is_var()) throw_instantiation_error();
    if (!s.is_int()) throw_type_error("integer", s);
    return s;
}

// Gives the entry's block the step when it has none; true when it did.
bool step_unstepped(const Term& entry, const Term& step, Term& block) {
    const Term* named = marked_block(entry);
    if (!named) return false;
    const BlockView b = converted_block(*named);
    const Term& own = *b.info_field(2);
    if (!own.is_var()) return false;
    bind(own, step.deref());
    block = b.term();
    return true;
}

}  // namespace

std::optional<Term> mark_update_insts(const Term& block) {
    const BlockView b = converted_block(block);
    const Term& kind = b.info_field(0)->deref();
    if (kind.is_atom(eval)) return Term(atoms::nil);
    if (!kind.is_var() && !kind.is_atom(update)) return std::nullopt;
    if (is_update_instruction(b)) {
        if (kind.is_var()) bind(kind, Term(update));
        return Term::list({b.term()});
    }
    if (!kind.is_var()) return std::nullopt;
    bind(kind, Term(eval));
    return Term(atoms::nil);
}

Term mark_limit_checks(const Term& block) {
    const BlockView b = converted_block(block);
    return b.target().is_compound(checked, 1) ? Term::list({b.term()}) : Term(atoms::nil);
}

Term mark_unstepped(const Term& entry, const Term& step) {
    step_value(step);
    Term block;
    return step_unstepped(entry, step, block) ? Term::list({block}) : Term(atoms::nil);
}

void update_antes_to_step(const Term& work, const Term& step) {
    step_value(step);
    std::vector<Term> start;
    if (!list_to_vector(work, start)) {
        if (work.is_var()) throw_instantiation_error();
        throw_type_error("list", work.deref());
    }
    // The work list with its front at the back.
    std::vector<Term> pending(start.rbegin(), start.rend());
    std::vector<Term> marked;
    while (!pending.empty()) {
        const BlockView h = converted_block(pending.back());
        pending.pop_back();
        marked.clear();
        Term block;
        for (Term d = h.deps(); d.is_cons(); d = d.arg(1).deref())
            if (step_unstepped(d.arg(0), step, block)) marked.push_back(block);
        pending.insert(pending.end(), marked.rbegin(), marked.rend());
    }
}

}  // namespace eng
