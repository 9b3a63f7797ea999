#include "expressions/intermediate_references.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <unordered_map>
#include <vector>

#include "expressions/context_paths.h"
#include "expressions/subexpression_tests.h"
#include "support/atom_helpers.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {

namespace {

const Atom instance("instance"), internal("internal"), inter("inter"), minus("-"), arr("arr"), made_at("made_at");
const Atom last("last"), in_preceding("in_preceding"), in_progenitor("in_progenitor"), cleared("cleared");
const Atom later("later"), this_step("this_step"), lastvalue("lastvalue"), choose("choose"), nonnull("nonnull");
const Atom random_a("random"), sm("sm");

bool is_intermediate(const Term& t) {
    const Term& i = t.deref();
    return i.is_compound(instance, 5) && i.arg(0).is_atom(internal) && i.arg(1).is_compound(inter, 3) &&
           i.arg(4).is_compound(minus, 2);
}

// Some tail of Loops unifies with Tail; an unbound Loops (or tail) becomes
// Tail itself.
bool ends_with(const Term& loops, const Term& tail) {
    for (Term p = loops;; p = p.deref().arg(1)) {
        {
            TrailScope attempt;
            if (unify(p, tail)) {
                attempt.keep();
                return true;
            }
        }
        if (!p.deref().is_cons()) return false;
    }
}

Term read_value(const Term& key, const Term& inter_path, const Term& storage, const Term& indices) {
    const Term& path = inter_path.deref();
    if (key.deref().is_compound(in_progenitor, 1) && path.is_cons() && path.arg(0).is_compound(sm, 4) &&
        path.arg(0).arg(0).is_atom()) {
        const Term progen = Term::var();
        append_atoms(path.arg(0).arg(0), Term::atom("progen"), progen);
        return Term::compound(choose, {Term::compound(nonnull, {Term::compound(arr, {Term(), progen, Term(atoms::nil)})}),
                                       Term::compound(arr, {progen, storage, indices}), Term::integer(0)});
    }
    const Term pointer = Term::var();
    if (!pointer_from(path, pointer)) return Term::var();
    return Term::compound(arr, {pointer, storage, indices});
}

Term waits(const Term& key, const Term& storage, const Term& context, const Term& path) {
    const Term& k = key.deref();
    if (k.is_compound(last, 1)) return Term::list({storage});
    if (k.is_compound(in_preceding, 1) || k.is_compound(in_progenitor, 1)) {
        const Atom mark = k.is_compound(in_preceding, 1) ? later : this_step;
        return Term::list(
            {Term::compound(made_at, {Term::compound(cleared, {storage}), context}),
             Term::compound(made_at, {Term::compound(mark, {Term::compound(lastvalue, {storage})}), path})});
    }
    return Term::list({Term::compound(made_at, {storage, context})});
}

// The name and arity of a key, for the index.
bool functor_of(const Term& key, uint64_t& out) {
    const Term& k = key.deref();
    if (!k.is_atom() && !k.is_compound()) return false;
    out = (static_cast<uint64_t>(k.name().index()) << 8) ^ k.arity();
    return true;
}

// The keys of the intermediates of the lists asked about, by functor.
// Lists grow at their front and share their older part, so the index
// follows one chain of list cells, oldest first, each at its depth: a list
// that extends the chain adds its new entries, one that is an older part
// of it reads the entries up to its own depth, and one that branches off
// drops the entries above the branch first.
class KeyIndex {
public:
    struct Entry {
        std::size_t depth;
        Term instance;
    };

    // The entries of `list` under `functor`, oldest first, and the depth of
    // the list: only entries up to that depth belong to it.
    std::pair<const std::vector<Entry>*, std::size_t> lookup(const Term& list, uint64_t functor) {
        std::vector<Term> fresh;
        std::size_t known = 0;
        for (Term p = list.deref(); p.is_cons(); p = p.arg(1).deref()) {
            const auto found = depth_of_.find(p.compound_cell());
            if (found != depth_of_.end()) {
                known = found->second;
                break;
            }
            fresh.push_back(p);
        }
        std::size_t depth = known;
        if (!fresh.empty()) {
            truncate(known);
            for (auto it = fresh.rbegin(); it != fresh.rend(); ++it) add(*it);
            depth = chain_.size();
        }
        const auto found = by_functor_.find(functor);
        return {found == by_functor_.end() ? nullptr : &found->second, depth};
    }

private:
    void truncate(std::size_t depth) {
        while (chain_.size() > depth) {
            depth_of_.erase(chain_.back().cell.compound_cell());
            if (chain_.back().indexed) by_functor_[chain_.back().functor].pop_back();
            chain_.pop_back();
        }
    }
    void add(const Term& cell) {
        Link link{cell, false, 0};
        const Term& inst = cell.arg(0);
        if (is_intermediate(inst) && functor_of(inst.deref().arg(2), link.functor)) {
            link.indexed = true;
            by_functor_[link.functor].push_back(Entry{chain_.size() + 1, inst});
        }
        chain_.push_back(link);
        depth_of_[cell.compound_cell()] = chain_.size();
    }

    struct Link {
        Term cell;  // holds the cell, so that its address stays its own
        bool indexed;
        uint64_t functor;
    };
    std::vector<Link> chain_;
    std::unordered_map<const void*, std::size_t> depth_of_;
    std::unordered_map<uint64_t, std::vector<Entry>> by_functor_;
};

}  // namespace

bool refer_inter(const Term& inter_term, const Term& path, const Term& element_loops, const Term& units,
                 const Term& context, const Term& extra, const Term& value) {
    if (!is_intermediate(inter_term)) return false;
    const Term& i = inter_term.deref();
    const Term &inter_path = i.arg(1).arg(0), &own_loops = i.arg(1).arg(2), &key = i.arg(2), &storage = i.arg(3);
    const Term &inter_units = i.arg(4).arg(0), &dims = i.arg(4).arg(1);
    TrailScope undo;
    if (!unify(units, inter_units)) return false;
    const Term dim_loops = Term::var(), indices = Term::var();
    if (!make_inds_for(dims, Term::var(), dim_loops, indices)) return false;
    // The kept dimensions are indexed by the intermediate's own loops, the
    // element dimensions outside them by the loops that enclose the reader.
    const Term own_copy = copy_term(own_loops);
    const auto own_entries = entries_of(own_copy);
    if (!own_entries) return false;
    const Term outer = Term::var();
    if (!unify(dim_loops, Term::list(*own_entries, outer)) || !ends_with(element_loops, outer)) return false;
    const Term ctx = Term::list(*own_entries, inter_path);
    const Term v = read_value(key, inter_path, storage, indices);
    if (v.is_var() || !unify(context, ctx) || !unify(extra, waits(key, storage, ctx, path)) || !unify(value, v))
        return false;
    undo.keep();
    return true;
}

bool keep_name_in_context(const Term& submodel, const Term& inst) {
    if (!inst.deref().is_compound(instance, 5) || !inst.deref().arg(1).is_compound(inter, 3)) return true;
    Term scope = inst.deref().arg(1).arg(1);
    for (;; scope = scope.deref().arg(1)) {
        const Term& s = scope.deref();
        if (s.is_var()) return unify(s, Term::cons(submodel, Term::var()));
        if (!s.is_cons()) return true;
        TrailScope attempt;
        if (unify(s.arg(0), submodel)) {
            attempt.keep();
            return true;
        }
    }
}

bool prevent_inappropriate_reuse(const Term& inst) {
    if (!inst.deref().is_compound(instance, 5) || !inst.deref().arg(1).is_compound(inter, 3)) return true;
    Term scope = inst.deref().arg(1).arg(1);
    while (scope.deref().is_cons()) scope = scope.deref().arg(1);
    if (scope.deref().is_var()) return unify(scope, Term(atoms::nil));
    return true;
}

bool intermediates_keyed_like(const Term& list, const Term& key, FunctionRef<bool(const Term& inst)> k) {
    static KeyIndex index;
    uint64_t functor;
    if (!functor_of(key, functor)) return false;
    const auto [found, depth] = index.lookup(list, functor);
    if (!found) return false;
    // Newest first, from the newest entry the list holds.
    const auto end = std::upper_bound(found->begin(), found->end(), depth,
                                      [](std::size_t d, const KeyIndex::Entry& e) { return d < e.depth; });
    for (auto it = std::make_reverse_iterator(end); it != found->rend(); ++it)
        if (k(it->instance)) return true;
    return false;
}

RuleOutcome compile_reuse(const WalkCall& call) {
    const Term& expr = call.expr.deref();
    RuleOutcome outcome = RuleOutcome::not_taken;
    intermediates_keyed_like(call.inst_in, expr, [&](const Term& found) {
        const Term& inst = found.deref();
        if (!identical(inst.arg(2), expr) || inst.arg(3).is_var()) return false;
        {
            TrailScope test;
            if (contains_something(Term(random_a), expr, Term(atoms::nil))) return true;
        }
        TrailScope attempt;
        const Term context = Term::var(), extra = Term::var(), value = Term::var();
        if (!refer_inter(inst, call.context, call.build_loops, call.units, context, extra, value) ||
            !walk_result(call, call.units, call.inst_in, context, Term(atoms::nil), extra, value))
            return true;
        attempt.keep();
        outcome = RuleOutcome::succeeded;
        return true;
    });
    return outcome;
}

}  // namespace eng
