/*
 * Unifies, matches and copies terms and finds their variables. unify and match take a trail mark
 * first and undo to it on failure, while success leaves the bindings for the caller to keep or
 * undo. copy_term uses the trail only as scratch space and undoes its links before returning.
 * Apart from term_variables, which keeps its own stack, the walks loop on a compound's last
 * argument, so long lists do not deepen recursion.
 */
#include "terms/unify.h"

#include <bit>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "terms/trail.h"

namespace eng {
namespace {

// Callers compare the tags first, since b is read as whatever kind a has. An Int and a Float thus
// never meet here, and 1 does not unify with 1.0.
bool same_atomic(const Term& a, const Term& b) {
    switch (a.tag()) {
    case Kind::Atom: return a.as_atom() == b.as_atom();
    case Kind::Int: return a.as_int() == b.as_int();
    // Bit equality: -0.0 and 0.0 differ, a NaN equals itself.
    case Kind::Float: return std::bit_cast<uint64_t>(a.as_float()) == std::bit_cast<uint64_t>(b.as_float());
    default: return false;
    }
}

void bind_older(const Term& x, const Term& y) {
    // x and y are distinct unbound variables.
    if (x.var_cell()->age < y.var_cell()->age)
        bind(y, x);
    else
        bind(x, y);
}

// Pairs of arguments still to unify, last in first out: on the machine
// stack while few, so that unifying a small term allocates nothing.
class PairStack {
public:
    bool empty() const { return count_ == 0; }
    void emplace_back(const Term* a, const Term* b) {
        if (count_ < local_size)
            local_[count_] = {a, b};
        else
            more_.push_back({a, b});
        ++count_;
    }
    std::pair<const Term*, const Term*> back() const {
        // count_ covers both stores: the 33rd pair is the first in more_, and once it is popped
        // the top is local_[31] again. The stack must not be empty.
        const Pair& p = count_ > local_size ? more_.back() : local_[count_ - 1];
        return {p.a, p.b};
    }
    void pop_back() {
        if (count_ > local_size) more_.pop_back();
        --count_;
    }

private:
    struct Pair {
        const Term* a;
        const Term* b;
    };
    static constexpr std::size_t local_size = 32;
    Pair local_[local_size];  // left uninitialized: only the pushed pairs are read
    std::vector<Pair> more_;
    std::size_t count_ = 0;
};

bool unify_pairs(const Term& a0, const Term& b0) {
    PairStack todo;
    const Term* pa = &a0;
    const Term* pb = &b0;
    for (;;) {
        const Term& a = pa->deref();
        const Term& b = pb->deref();
        bool next_from_stack = true;
        if (a.tag() == Kind::Var) {
            if (b.tag() == Kind::Var) {
                if (a.var_cell() != b.var_cell()) bind_older(a, b);
            } else {
                bind(a, b);
            }
        } else if (b.tag() == Kind::Var) {
            bind(b, a);
        } else if (a.tag() != b.tag()) {
            return false;
        } else if (a.tag() != Kind::Compound) {
            if (!same_atomic(a, b)) return false;
        } else {
            const CompoundCell* ca = a.compound_cell();
            const CompoundCell* cb = b.compound_cell();
            if (ca != cb) {
                if (ca->name != cb->name || ca->arity != cb->arity) return false;
                // Pushed from the second-last down to the first, so the first is popped soonest.
                // For f(A,B,C) with atomic arguments, B and then A are pushed, and the loop
                // handles C, A, B.
                for (uint32_t i = ca->arity - 1; i-- > 0;) todo.emplace_back(&ca->args()[i], &cb->args()[i]);
                // Go on with the last arguments directly: lists stay flat.
                pa = &ca->args()[ca->arity - 1];
                pb = &cb->args()[cb->arity - 1];
                next_from_stack = false;
            }
        }
        if (next_from_stack) {
            if (todo.empty()) return true;
            std::tie(pa, pb) = todo.back();
            todo.pop_back();
        }
    }
}

}  // namespace

bool unify(const Term& a, const Term& b) {
    const TrailMark m = trail().mark();
    if (unify_pairs(a, b)) return true;
    trail().undo_to(m);
    return false;
}

namespace {

void collect_vars(const Term& t, std::unordered_set<const VarCell*>& vars) {
    const Term* p = &t;
    for (;;) {
        const Term& d = p->deref();
        if (d.tag() == Kind::Var) {
            vars.insert(d.var_cell());
            return;
        }
        // The flag is worked out from the arguments as stored, so a ground cell holds not even a
        // bound variable and can be skipped whole.
        if (d.tag() != Kind::Compound || d.compound_cell()->ground) return;
        const CompoundCell* c = d.compound_cell();
        for (uint32_t i = 0; i + 1 < c->arity; ++i) collect_vars(c->args()[i], vars);
        p = &c->args()[c->arity - 1];
    }
}

bool match_pairs(const Term& p0, const Term& s0, const std::unordered_set<const VarCell*>& pattern_vars) {
    const Term* pp = &p0;
    const Term* ps = &s0;
    for (;;) {
        const Term& p = pp->deref();
        const Term& s = ps->deref();
        // Only variables found in the pattern beforehand may be bound; one met again derefs to its
        // value, which is compared instead. Pattern f(X,X) against f(1,2) binds X to 1, then
        // compares 1 with 2 and fails.
        if (p.tag() == Kind::Var && pattern_vars.count(p.var_cell())) {
            bind(p, s);
            return true;
        }
        if (p.tag() != s.tag()) return false;
        if (p.tag() == Kind::Var) return p.var_cell() == s.var_cell();
        if (p.tag() != Kind::Compound) return same_atomic(p, s);
        const CompoundCell* cp = p.compound_cell();
        const CompoundCell* cs = s.compound_cell();
        if (cp == cs) return true;
        if (cp->name != cs->name || cp->arity != cs->arity) return false;
        for (uint32_t i = 0; i + 1 < cp->arity; ++i)
            if (!match_pairs(cp->args()[i], cs->args()[i], pattern_vars)) return false;
        pp = &cp->args()[cp->arity - 1];
        ps = &cs->args()[cs->arity - 1];
    }
}

}  // namespace

bool match(const Term& pattern, const Term& subject) {
    std::unordered_set<const VarCell*> pattern_vars;
    // Collected before the first bind: afterwards this walk would pass through bound pattern
    // variables into the subject.
    collect_vars(pattern, pattern_vars);
    const TrailMark m = trail().mark();
    if (match_pairs(pattern, subject, pattern_vars)) return true;
    trail().undo_to(m);
    return false;
}

namespace {

// Copies while each original variable is bound, on the trail, to its
// fresh counterpart; a variable younger than the copy is such a counterpart.
// The bindings are undone when the copy is done.
struct Copier {
    // Read before copying starts, so variables made by this Copier have at least this age and
    // earlier ones less.
    uint64_t first_fresh_age = variable_age_now();

    Term copy(const Term& t) {
        Term result;
        Term* slot = &result;
        const Term* p = &t;
        for (;;) {
            const Term& d = p->deref();
            if (d.tag() == Kind::Var) {
                // A variable met before leads through its link to its fresh counterpart, so
                // sharing survives: f(X,X) becomes f(Y,Y).
                if (d.var_cell()->age >= first_fresh_age) {
                    *slot = d;
                } else {
                    *slot = Term::var();
                    bind(d, *slot);
                }
                return result;
            }
            if (d.tag() != Kind::Compound || d.compound_cell()->ground) {
                *slot = d;  // nothing inside can change: share it
                return result;
            }
            const CompoundCell* c = d.compound_cell();
            CompoundCell* out = CompoundCell::make(c->name, c->arity);
            for (uint32_t i = 0; i + 1 < c->arity; ++i) out->args()[i] = copy(c->args()[i]);
            // make() sets the flag to true; left so, later walks would skip this cell and miss its
            // variables.
            out->ground = false;  // the last argument is filled in later
            *slot = CompoundCell::wrap(out);
            slot = &out->args()[c->arity - 1];
            p = &c->args()[c->arity - 1];
        }
    }
};

}  // namespace

Term copy_term(const Term& t) {
    if (t.known_ground()) return t.deref();
    // Undoes on return, after the result is made: the originals are unbound again, while the fresh
    // variables, never bound themselves, stay in the copy.
    TrailScope undo_links;
    Copier copier;
    return copier.copy(t);
}

bool is_ground(const Term& t) {
    const Term* p = &t;
    for (;;) {
        const Term& d = p->deref();
        if (d.tag() == Kind::Var) return false;
        // A false flag settles nothing, so the arguments are walked: f(X) with X bound to 1 is
        // ground though its flag is false.
        if (d.tag() != Kind::Compound || d.compound_cell()->ground) return true;
        const CompoundCell* c = d.compound_cell();
        for (uint32_t i = 0; i + 1 < c->arity; ++i)
            if (!is_ground(c->args()[i])) return false;
        p = &c->args()[c->arity - 1];
    }
}

void term_variables(const Term& t, std::vector<Term>& out) {
    std::unordered_set<const VarCell*> seen;
    std::vector<const Term*> todo{&t};
    while (!todo.empty()) {
        const Term& d = todo.back()->deref();
        todo.pop_back();
        if (d.tag() == Kind::Var) {
            if (seen.insert(d.var_cell()).second) out.push_back(d);
        } else if (d.tag() == Kind::Compound && !d.compound_cell()->ground) {
            const CompoundCell* c = d.compound_cell();
            // Pushed last to first so the leftmost is popped next, giving variables in order of
            // first appearance: f(X,g(Y,X)) yields X, Y.
            for (uint32_t i = c->arity; i-- > 0;) todo.push_back(&c->args()[i]);
        }
    }
}

}  // namespace eng
