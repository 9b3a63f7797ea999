/*
 * Runs a goal through all its answers, keeps a copy of each, and turns the copies into a list. The
 * forms without a witness collect under a dummy [] and use the copies as they come. The forms with
 * one pass them through group_by_witness, so that answers agreeing on the witness end up together,
 * before a group's instances are listed. The set forms then sort and drop duplicates, while the
 * bag forms keep answer order.
 */
#include "support/answer_sets.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

// One answer: the witness and template instances, copied together so that
// variables they share stay shared.
struct Answer {
    Term witness, instance;
};

// The false handed back to the goal asks for its next answer, so the run ends only when the goal
// has none left. The copy has to be taken inside the callback, while the answer's bindings are in
// force.
std::vector<Answer> collect(const Term& witness, const Term& tmpl, Solutions goal) {
    std::vector<Answer> answers;
    const Term pair = Term::compound(atoms::minus, {witness, tmpl});
    goal([&] {
        const Term copy = copy_term(pair);
        answers.push_back({copy.arg(0), copy.arg(1)});
        return false;
    });
    return answers;
}

// True when a and b are equal up to a consistent renaming of variables.
bool variant(const Term& a, const Term& b, std::unordered_map<VarCell*, VarCell*>& ab,
             std::unordered_map<VarCell*, VarCell*>& ba) {
    const Term& x = a.deref();
    const Term& y = b.deref();
    if (x.is_var() || y.is_var()) {
        if (!x.is_var() || !y.is_var()) return false;
        // Both directions are needed to keep the renaming one to one. For f(X,Y) against f(A,A),
        // ab takes X to A and Y to A without complaint, but ba already holds A to X when Y
        // arrives, so the test fails.
        auto [i, new_x] = ab.emplace(x.var_cell(), y.var_cell());
        auto [j, new_y] = ba.emplace(y.var_cell(), x.var_cell());
        return i->second == y.var_cell() && j->second == x.var_cell();
    }
    if (!x.is_compound() || !y.is_compound()) return identical(x, y);
    if (x.name() != y.name() || x.arity() != y.arity()) return false;
    for (unsigned k = 0; k < x.arity(); ++k)
        if (!variant(x.arg(k), y.arg(k), ab, ba)) return false;
    return true;
}

bool variant(const Term& a, const Term& b) {
    std::unordered_map<VarCell*, VarCell*> ab, ba;
    return variant(a, b, ab, ba);
}

// The answers split into groups of variant witnesses, the groups in the
// standard order of the witnesses and each group's answers in answer order.
// The members of a group share the first member's witness variables.
std::vector<std::vector<Answer>> group_by_witness(std::vector<Answer> answers) {
    // Stability keeps answers with equal witnesses in answer order, which the bag forms rely on.
    std::stable_sort(answers.begin(), answers.end(),
                     [](const Answer& p, const Answer& q) { return compare(p.witness, q.witness) < 0; });
    std::vector<std::vector<Answer>> groups;
    std::vector<bool> taken(answers.size(), false);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        if (taken[i]) continue;
        std::vector<Answer>& group = groups.emplace_back();
        // Witnesses that are variants but hold different variables need not be neighbours after
        // sorting, so the scan covers all later answers, and taken keeps an answer out of a second
        // group.
        for (std::size_t j = i; j < answers.size(); ++j) {
            if (taken[j] || !variant(answers[i].witness, answers[j].witness)) continue;
            taken[j] = true;
            unify(answers[j].witness, answers[i].witness);
            group.push_back(answers[j]);
        }
    }
    return groups;
}

std::vector<Term> instances(const std::vector<Answer>& group) {
    std::vector<Term> out;
    out.reserve(group.size());
    for (const Answer& a : group) out.push_back(a.instance);
    return out;
}

}  // namespace

Term any_setof(const Term& tmpl, Solutions goal) {
    std::vector<Term> set = instances(collect(Term(atoms::nil), tmpl, goal));
    sort_terms(set, true);
    return Term::list(set);
}

bool any_setof(const Term& tmpl, const Term& witness, Solutions goal, const Term& set, Cont k) {
    const auto groups = group_by_witness(collect(witness, tmpl, goal));
    // The witness stays unbound here, as there is no value to give it.
    if (groups.empty()) return offer([&] { return unify(set, Term(atoms::nil)); }, k);
    for (const auto& group : groups) {
        std::vector<Term> members = instances(group);
        sort_terms(members, true);
        if (offer([&] { return unify(witness, group.front().witness) && unify(set, Term::list(members)); }, k))
            return true;
    }
    return false;
}

Term mybagof(const Term& tmpl, Solutions goal) { return Term::list(instances(collect(Term(atoms::nil), tmpl, goal))); }

Term mybagof(const Term& tmpl, const Term& witness, Solutions goal) {
    const auto groups = group_by_witness(collect(witness, tmpl, goal));
    if (groups.empty()) return Term(atoms::nil);
    unify(witness, groups.front().front().witness);
    return Term::list(instances(groups.front()));
}

}  // namespace eng
