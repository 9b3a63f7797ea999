#include "compiler/antecedent_search.h"

#include <vector>

#include "compiler/converted_blocks.h"
#include "compiler/looping_entries.h"
#include "terms/error.h"
#include "terms/unify.h"

namespace eng {

namespace {

// The slot's N-th element (1-based) if the mark of index N can still be
// set: the slot is unset, or a list whose N-th element is unset or lies
// beyond its open end.
bool can_mark(const Term& slot, int64_t n) {
    Term s = slot.deref();
    for (int64_t i = 1;; ++i) {
        if (s.is_var()) return true;
        if (!s.is_cons()) return false;
        if (i == n) return s.arg(0).is_var();
        s = s.arg(1).deref();
    }
}

void set_mark(const Term& slot, int64_t n) {
    Term s = slot.deref();
    for (int64_t i = 1;; ++i) {
        if (s.is_var()) {
            std::vector<Term> elements;
            for (int64_t j = i; j < n; ++j) elements.push_back(Term::var());
            elements.push_back(Term::integer(1));
            bind(s, Term::list(elements, Term::var()));
            return;
        }
        if (i == n) {
            bind(s.arg(0), Term::integer(1));
            return;
        }
        s = s.arg(1).deref();
    }
}

// The block's slot when it may be visited under mark index n.
const Term* visitable_slot(const Term& dependency, int64_t n) {
    if (!is_block(dependency)) return nullptr;
    const BlockView b(dependency);
    const Term* kind = b.info_field(0);
    const Term* slot = b.info_field(3);
    if (!kind || !slot || kind->is_var() || kind->is_atom(block_atoms::update)) return nullptr;
    return can_mark(*slot, n) ? slot : nullptr;
}

// Two converted blocks are equal when they are one block: references to a
// block share its info list.  Anything else unifies as usual; blocks are
// never unified field by field, since they may be cyclic.
bool same_block(const Term& dependency, const Term& other) {
    const Term a = other.deref();
    if (is_block(a) && a.arg(3).deref().is_cons()) {
        const Term& mine = dependency.deref().arg(3).deref();
        return mine.is_cons() && mine.compound_cell() == a.arg(3).deref().compound_cell();
    }
    return unify(dependency, a);
}

struct Test {
    enum { outside, same } kind;
    Term loopers, step;

    bool operator()(const Term& dependency, const Term& arg) const {
        if (kind == same) return same_block(dependency, arg);
        return outside_loop(dependency, loopers, step);
    }
};

Test test_named(const Term& name, const Term& arg) {
    const Term t = name.deref();
    if (t.is_var()) throw_instantiation_error();
    if (t.is_atom(Atom("="))) return {Test::same, {}, {}};
    if (!t.is_atom(Atom("outside_loop"))) throw_existence_error("procedure", Term::compound("/", {t, Term::integer(2)}));
    const Term pair = arg.deref();
    if (pair.is_var()) throw_instantiation_error();
    if (!pair.is_compound(atoms::minus, 2)) throw_type_error("pair", pair);
    return {Test::outside, pair.arg(0), pair.arg(1)};
}

int64_t mark_index_of(const Term& n) {
    const Term i = n.deref();
    if (i.is_var()) throw_instantiation_error();
    if (!i.is_int()) throw_type_error("integer", i);
    if (i.as_int() < 1) throw_type_error("positive_integer", i);
    return i.as_int();
}

// The blocks still to search: those put in front, newest last, then the
// rest of the starting list.  Each holds the part of its dependency list
// not yet passed over; a dependency passed over never qualifies again
// within one search, since marks only grow while it runs.
class Frontier {
public:
    explicit Frontier(const Term& blocks) : start_(blocks.deref()) {}

    void put_in_front(const Term& block) { front_.push_back(BlockView(block).deps()); }

    // The next dependency that may be visited, with its slot; null when none is left.
    const Term* next(int64_t n, Term& dependency) {
        for (;;) {
            Term& deps = !front_.empty() ? front_.back() : start_deps_;
            while (deps.is_cons()) {
                dependency = deps.arg(0).deref();
                deps = deps.arg(1).deref();
                if (const Term* slot = visitable_slot(dependency, n)) return slot;
            }
            if (!front_.empty()) {
                front_.pop_back();
            } else if (start_.is_cons()) {
                const Term block = start_.arg(0).deref();
                start_ = start_.arg(1).deref();
                start_deps_ = is_block(block) ? BlockView(block).deps() : Term(atoms::nil);
            } else {
                return nullptr;
            }
        }
    }

private:
    Term start_;
    Term start_deps_{atoms::nil};
    std::vector<Term> front_;
};

}  // namespace

bool find_antecedent(const Term& blocks, const Term& test, const Term& mark_index, const Term& arg,
                     const Term& result, Cont k) {
    const Test passes = test_named(test, arg);
    const int64_t n = mark_index_of(mark_index);
    const TrailMark start = trail().mark();
    Frontier frontier(blocks);
    Term dependency;
    while (const Term* slot = frontier.next(n, dependency)) {
        set_mark(*slot, n);
        const TrailMark marked = trail().mark();
        if (passes(dependency, arg)) {
            if (same_block(dependency, result) && k()) return true;
            trail().undo_to(marked);
        } else {
            trail().undo_to(marked);
            frontier.put_in_front(dependency);
        }
    }
    trail().undo_to(start);
    return false;
}

}  // namespace eng
