/*
 * Rewrites a term by offering its nodes to a rule, before their parts (top_down) or after them
 * (bottom_up), and records each accepted replacement as a var_pair. rewrite and rewrite_parts call
 * each other down the term, while offer consults the rule and keeps its bindings only on
 * acceptance. Records gather in a slot vector shared by the whole walk, and pairs lists them at
 * the end. The entry points wrap the walk in a trail scope, so a failed rewrite leaves no bindings
 * behind; the later ones take the rule as a goal to call.
 */
#include "equations/subexpression_rewrite.h"

#include <vector>

#include "support/relation_mapping.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom var_pair_atom("var_pair");
const Atom top_down("top_down");
const Atom bottom_up("bottom_up");
const Atom equals("=");
const Atom size_atom("size");
const Atom param_atom("param");

bool is_leaf(const Term& t) {
    // These terms are still offered to the rule as wholes; only their arguments are left alone.
    return !t.is_compound() || t.is_compound(size_atom, 1) || t.is_compound(size_atom, 2) ||
           t.is_compound(param_atom, 5);
}

// The shape (Name = Value, Body), in which Name is local to the term.
bool is_local_binding(const Term& t) { return t.is_compound(atoms::comma, 2) && t.arg(0).is_compound(equals, 2); }

Term var_pair(const Term& old, const Term& replacement) { return Term::compound(var_pair_atom, {old, replacement}); }

enum class AgainIs { zero, one, open, other };

AgainIs read_again(const Term& again) {
    const Term& a = again.deref();
    if (a.is_var()) return AgainIs::open;
    if (a.is_int() && a.as_int() == 0) return AgainIs::zero;
    if (a.is_int() && a.as_int() == 1) return AgainIs::one;
    return AgainIs::other;
}

// One traversal.  Every node reserves a slot for its own record before its
// parts add theirs, so records come out in traversal order (a node's record
// before its parts') without moving anything; a dropped record just leaves
// its slot unused.
class Walk {
public:
    Walk(RewriteRule rule, const Term& extra, const Term& mode) : rule_(rule), extra_(extra), mode_(mode) {}

    // False when the rewrite fails; the caller undoes the bindings.
    bool rewrite(const Term& term, Term& out) {
        const Term e = term.deref();
        Term replacement, again;
        if (offer(e, top_down, replacement, again)) return accepted_top_down(e, replacement, again, out);
        // The slot is remembered by index because the parts append to the same vector and may move
        // its storage.
        const std::size_t own = slots_.size();
        slots_.push_back({});
        Term s;
        if (!rewrite_parts(e, own + 1, s)) return false;
        // The rule sees the node with its parts already rewritten, and the record names that form,
        // not the original. Again is not read here: the replacement is final.
        if (offer(s, bottom_up, replacement, again)) {
            slots_[own] = {var_pair(s, replacement), true};
            out = replacement;
        } else {
            out = s;
        }
        return true;
    }

    Term pairs() const {
        std::vector<Term> records;
        for (const Slot& slot : slots_)
            if (slot.used) records.push_back(slot.record);
        return Term::list(records);
    }

private:
    struct Slot {
        Term record;
        bool used = false;
    };

    // The rule's verdict on sub with the mode tested against `position`: an
    // unbound mode is bound for the attempt and freed again on rejection.
    bool offer(const Term& sub, Atom position, Term& replacement, Term& again) {
        const Term mode = mode_.deref();
        if (!mode.is_var() && !mode.is_atom(position)) return false;
        TrailScope scope;
        // When the rule accepts, this binding stays, so the first accepted replacement settles the
        // mode for the remaining nodes.
        if (mode.is_var()) bind(mode, Term(position));
        replacement = Term::var();
        again = Term::var();
        if (!rule_(extra_, sub, replacement, again)) return false;
        scope.keep();
        return true;
    }

    bool accepted_top_down(const Term& e, const Term& replacement, const Term& again, Term& out) {
        const AgainIs how = read_again(again);
        // An Again that is bound to anything but 0 or 1 fails the whole rewrite, not just this
        // node.
        if (how == AgainIs::other) return false;
        if (how == AgainIs::zero) {
            slots_.push_back({var_pair(e, replacement), true});
            out = replacement;
            return true;
        }
        // Counts replacements rewritten inside one another, not the depth of the term. A rule that
        // turns a into a with Again 1 would otherwise recurse without end.
        if (depth_ >= max_rewrite_depth) raise_exception(Term::compound("rewrite_too_deep", {e}));
        const std::size_t own = slots_.size();
        // Taken after the rule has accepted, so undoing to it drops what the failed inner rewrite
        // bound but keeps the replacement's own bindings.
        const TrailMark mark = trail().mark();
        slots_.push_back({});
        ++depth_;
        Term s;
        const bool rewritten = rewrite(replacement, s);
        --depth_;
        if (!rewritten) {
            if (how != AgainIs::open) return false;
            // An Again left open counts as 0 when the replacement cannot be
            // rewritten.
            trail().undo_to(mark);
            slots_.resize(own);
            slots_.push_back({var_pair(e, replacement), true});
            out = replacement;
            return true;
        }
        // merge_lists/3 of the one record with the replacement's records.
        const Term record = var_pair(e, s);
        bool present = false;
        // Only the replacement's own records are compared, those after this node's slot. If one of
        // them unifies, the slot stays unused and the record appears once.
        for (std::size_t i = own + 1; i < slots_.size() && !present; ++i)
            present = slots_[i].used && unify(record, slots_[i].record);
        if (!present) slots_[own] = {record, true};
        out = s;
        return true;
    }

    bool rewrite_parts(const Term& e, std::size_t parts_from, Term& out) {
        if (is_leaf(e)) {
            out = e;
            return true;
        }
        if (e.is_cons()) {
            std::vector<Term> items;
            // A list goes element by element, so for [a, b] the rule is offered the whole list, a
            // and b, but not the tail [b]. That needs a proper list, hence the exception for
            // others.
            if (!list_to_vector(e, items)) raise_exception(Term::compound("tail_not_list", {e}));
            if (!rewrite_all(items)) return false;
            out = Term::list(items);
            return true;
        }
        if (is_local_binding(e)) {
            const Term name = e.arg(0).arg(0);
            // Name, value and body are offered separately; the = term that joins the first two is
            // not.
            std::vector<Term> parts{name, e.arg(0).arg(1), e.arg(1)};
            if (!rewrite_all(parts)) return false;
            // Uses the name as it was before the rewrite, since records hold old forms on their
            // left. Only the records go; the replacements stay in the result. Thus in a macro body
            // (x = a, x + a) the local x is not reported as an unused parameter.
            clobber(parts_from, name);
            out = Term::compound(atoms::comma, {Term::compound(equals, {parts[0], parts[1]}), parts[2]});
            return true;
        }
        std::vector<Term> args(e.arity());
        for (unsigned i = 0; i < e.arity(); ++i) args[i] = e.arg(i);
        if (!rewrite_all(args)) return false;
        out = Term::compound(e.name(), args);
        return true;
    }

    bool rewrite_all(std::vector<Term>& terms) {
        for (Term& t : terms) {
            Term rewritten;
            if (!rewrite(t, rewritten)) return false;
            t = rewritten;
        }
        return true;
    }

    // clobber_local_vars/3 over the records made since `from`.
    void clobber(std::size_t from, const Term& name) {
        for (std::size_t i = from; i < slots_.size(); ++i)
            if (slots_[i].used && unify(slots_[i].record.arg(0), name)) slots_[i].used = false;
    }

    RewriteRule rule_;
    // This and the mode are held by reference, so the caller's terms must outlive the walk.
    const Term& extra_;
    const Term& mode_;
    std::vector<Slot> slots_;
    int depth_ = 0;  // rewrites of replacements under way, one inside another
};

}  // namespace

std::optional<Rewritten> replace_subexps(const Term& expr, RewriteRule rule, const Term& extra, const Term& mode) {
    TrailScope scope;
    Walk walk(rule, extra, mode);
    Term result;
    if (!walk.rewrite(expr, result)) return std::nullopt;
    // On success the bindings must stay, because the result and the pairs may contain variables
    // that the rule bound.
    scope.keep();
    return Rewritten{walk.pairs(), result};
}

std::optional<Term> replace_subexps(const Term& expr, RewriteRule rule, const Term& extra) {
    std::optional<Rewritten> r = replace_subexps(expr, rule, extra, Term(top_down));
    if (!r) return std::nullopt;
    return r->result;
}

bool replace_subexps(const Term& expr, const Term& module, const Term& pred, const Term& extra, const Term& mode,
                     const Term& pairs, const Term& result) {
    auto goal_rule = [&](const Term& x, const Term& sub, const Term& replacement, const Term& again) {
        // Checked at each consultation of the rule, so a bad predicate name raises only once a
        // node is offered in a matching mode.
        const Term& name = pred.deref();
        if (name.is_var()) throw_instantiation_error();
        if (!name.is_atom()) throw_type_error("atom", name);
        return call_goal(Term::compound("><", {module, Term::compound(name.as_atom(), {x, sub, replacement, again})}));
    };
    // The inner call has already kept its bindings by the time pairs and result are unified; this
    // outer scope takes them back if either does not fit.
    TrailScope scope;
    const std::optional<Rewritten> r = replace_subexps(expr, goal_rule, extra, mode);
    if (!r || !unify(pairs, r->pairs) || !unify(result, r->result)) return false;
    scope.keep();
    return true;
}

bool replace_all_subexps(const Term& exprs, const Term& module, const Term& pred, const Term& extra, const Term& mode,
                         const Term& pairs, const Term& results) {
    auto rewrite_one = [&](std::span<const Term> a) {
        return replace_subexps(a[0], module, pred, extra, mode, a[1], a[2]);
    };
    // Each expression yields its own list of pairs, and append joins these into the one list that
    // pairs stands for.
    auto join = [](const Term& front, const Term& back, const Term& whole) { return append(front, back, whole); };
    return all(rewrite_one,
               {ArgSpec::build(exprs), ArgSpec::fold(pairs, Term(atoms::nil), join), ArgSpec::build(results)});
}

std::optional<Term> clobber_local_vars(const Term& pairs, const Term& name) {
    std::vector<Term> records;
    if (!list_to_vector(pairs, records)) return std::nullopt;
    std::vector<Term> kept;
    // Elements that are not var_pair terms are kept whatever the name.
    for (const Term& r : records)
        if (!(r.is_compound(var_pair_atom, 2) && unify(r.arg(0), name))) kept.push_back(r);
    return Term::list(kept);
}

bool swap_vars(const Term& rule_arg, const Term& sub, const Term& replacement, const Term& again) {
    static const Atom switch_("switch");
    const Term r = rule_arg.deref();
    // An unbound sub is refused because it would unify with the old term and be replaced wherever
    // it occurs.
    if (!r.is_compound(switch_, 2) || sub.is_var()) return false;
    TrailScope undo;
    // With switch(x, g(x)), x becomes g(x) and the 0 stops there; rewriting the replacement again
    // would meet x once more.
    if (!unify(sub, r.arg(0)) || !unify(replacement, r.arg(1)) || !unify(again, Term::integer(0))) return false;
    undo.keep();
    return true;
}

}  // namespace eng
