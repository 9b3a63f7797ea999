/*
 * Maps a relation over several lists in lock step, and finds answers over single lists by
 * backtracking. The mapping holds one running term per argument spec: each round first tests
 * whether the lists can all end here, then takes one argument from each spec and calls the
 * relation. Fold steps are only queued meanwhile and run after the last round. The form over terms
 * parses its specs into the same objects and joins that loop. Relations with several answers take
 * a continuation and move to their next choice when it returns false.
 */
#include "support/relation_mapping.h"

#include <optional>
#include <vector>

#include "terms/error.h"
#include "terms/goals.h"
#include "terms/lists.h"
#include "text/reader.h"
#include "terms/unify.h"

namespace eng {

ArgSpec ArgSpec::build(Term list) { return ArgSpec(Form::build, std::move(list)); }

ArgSpec ArgSpec::unify(Term value) { return ArgSpec(Form::unify, std::move(value)); }

ArgSpec ArgSpec::step(Term seed, Stepper next) {
    ArgSpec spec(Form::step, std::move(seed));
    spec.stepper_ = std::move(next);
    return spec;
}

// Result is kept as the spec's term, so all() starts with it as the running accumulator, although
// the fold binds it last.
ArgSpec ArgSpec::fold(Term result, Term init, Folder folder) {
    ArgSpec spec(Form::fold, std::move(result));
    spec.init_ = std::move(init);
    spec.folder_ = std::move(folder);
    return spec;
}

namespace {

// The completion test of one position: every build list at its end (an
// unbound one closed with []) and every fold's accumulator unified with its
// Init.  Its bindings are undone when it fails.
bool all_done(std::span<const ArgSpec> specs, const std::vector<Term>& state) {
    // The test binds while it looks, so a failed one must leave no trace: with specs build(L) and
    // build([a]), L unbound, L is closed with [] before [a] proves unfinished, and has to be open
    // again for split_args to extend it.
    TrailScope scope;
    for (std::size_t i = 0; i < specs.size(); ++i) {
        const Term& s = state[i].deref();
        switch (specs[i].form()) {
            case ArgSpec::Form::build:
                if (s.is_var()) {
                    bind(s, Term(atoms::nil));
                } else if (!s.is_nil()) {
                    return false;
                }
                break;
            case ArgSpec::Form::fold:
                // After at least one position this is the fresh acc_after of the latest one, so it
                // simply takes Init, from which the queued folds then start.
                if (!unify(s, specs[i].init())) return false;
                break;
            case ArgSpec::Form::unify:
            case ArgSpec::Form::step:
                break;
        }
    }
    scope.keep();
    return true;
}

// One fold step owed by a position: Folder(arg, acc_after, acc).
struct FoldStep {
    std::size_t spec;
    Term arg, acc_after, acc;
};

// Takes the arguments of one position and moves the state on; calls the
// steppers.  False when a build list is at its end or a stepper fails.
bool split_args(std::span<const ArgSpec> specs, std::vector<Term>& state, std::vector<Term>& args,
                std::vector<FoldStep>& folds) {
    for (std::size_t i = 0; i < specs.size(); ++i) {
        switch (specs[i].form()) {
            case ArgSpec::Form::build: {
                const Term& s = state[i].deref();
                // An open list grows by one cell with a fresh element, which the relation may
                // bind, and a fresh tail for the next position.
                if (s.is_var()) bind(s, Term::cons(Term::var(), Term::var()));
                if (!s.is_cons()) return false;
                args[i] = s.arg(0);
                state[i] = Term(s.arg(1));
                break;
            }
            case ArgSpec::Form::unify:
                args[i] = specs[i].term();
                break;
            case ArgSpec::Form::step: {
                const Term next = Term::var();
                // The next seed is computed before the relation sees the current one, even at the
                // last position: three positions from seed 1 with a successor stepper pass 1, 2
                // and 3 but also compute 4. A stepper that cannot go past its last seed therefore
                // fails the whole mapping.
                if (!specs[i].stepper()(state[i], next)) return false;
                args[i] = state[i];
                state[i] = next;
                break;
            }
            case ArgSpec::Form::fold: {
                args[i] = Term::var();
                const Term acc_after = Term::var();
                // The accumulators are chained through fresh variables: this step's acc is what
                // the position before left as acc_after, or Result at the first.
                folds.push_back({i, args[i], acc_after, state[i]});
                state[i] = acc_after;
                break;
            }
        }
    }
    return true;
}

// A spec term as all/3 over terms reads it; empty for a term of no form.
std::optional<ArgSpec> spec_from_term(const Term& spec) {
    static const Atom build("build"), unify_("unify");
    const Term& s = spec.deref();
    if (!s.is_compound()) return std::nullopt;
    const Atom f = s.name();
    if (s.arity() == 1) {
        if (f == build) return ArgSpec::build(s.arg(0));
        if (f == unify_) return ArgSpec::unify(s.arg(0));
        return ArgSpec::step(s.arg(0), [f](const Term& seed, const Term& next) {
            return call_goal(Term::compound(f, {seed, next}));
        });
    }
    // Any name with two arguments is a fold, build and unify included; those names are special
    // only with one argument.
    if (s.arity() == 2) {
        return ArgSpec::fold(s.arg(0), s.arg(1), [f](const Term& arg, const Term& acc, const Term& new_acc) {
            return call_goal(Term::compound(f, {arg, acc, new_acc}));
        });
    }
    return std::nullopt;
}

bool foreach_from(const Term& tmpl, const Term& list, const Term& goal, GoalRunner run, Cont k) {
    const Term& l = list.deref();
    if (l.is_var()) return offer([&] { return unify(l, Term(atoms::nil)); }, k);
    if (l.is_nil()) return k();
    if (!l.is_cons()) return false;
    // Copied before the unification below binds the template. Variables still unbound are renamed
    // too: for template X, list [1,2] and goal p(X,Y), the goals are p(1,Y) and p(2,Y1), so only
    // the first can bind the caller's Y.
    const Term next = copy_term(Term::compound(atoms::comma, {tmpl, goal}));
    const TrailMark m = trail().mark();
    if (unify(tmpl, l.arg(0)) &&
        run(goal, [&] { return foreach_from(next.arg(0), l.arg(1), next.arg(1), run, k); }))
        return true;
    // Reached when the element does not match or no answer of the goal satisfied the rest; its
    // bindings go before the caller tries another answer.
    trail().undo_to(m);
    return false;
}

}  // namespace

bool all(MappedRelation relation, std::span<const ArgSpec> specs) {
    TrailScope scope;
    std::vector<Term> state;
    state.reserve(specs.size());
    for (const ArgSpec& spec : specs) state.push_back(spec.term());
    std::vector<Term> args(specs.size());
    std::vector<FoldStep> folds;
    // For build([a,b]) and fold(R, I) the rounds queue (V1, A1, R) and (V2, A2, A1), and the final
    // test sets A2 to I. Run backwards, the folds get A1 from V2 and I, then R from V1 and A1.
    // With no specs the test holds at once and the relation is never called.
    while (!all_done(specs, state)) {
        if (!split_args(specs, state, args, folds)) return false;
        if (!relation(args)) return false;
    }
    // Positions last first, and within a position the specs last first.
    for (auto it = folds.rbegin(); it != folds.rend(); ++it)
        if (!specs[it->spec].folder()(it->arg, it->acc_after, it->acc)) return false;
    scope.keep();
    return true;
}

bool all(const Term&, const Term& relation, const Term& specs) {
    std::vector<Term> spec_terms;
    if (!list_to_vector(specs, spec_terms)) return false;
    std::vector<ArgSpec> parsed;
    for (const Term& s : spec_terms) {
        auto spec = spec_from_term(s);
        if (!spec) return false;
        parsed.push_back(std::move(*spec));
    }
    // Checked only after the specs, so a malformed spec fails quietly even where the relation is
    // unbound or no atom.
    const Term& r = relation.deref();
    if (r.is_var()) throw_instantiation_error();
    if (!r.is_atom()) throw_type_error("atom", r);
    const Atom name = r.as_atom();
    return all(
        [name](std::span<const Term> args) {
            return call_goal(args.empty() ? Term(name) : Term::compound(name, args));
        },
        parsed);
}

bool append(const Term& front, const Term& back, const Term& whole) {
    std::vector<Term> items;
    if (!list_to_vector(front, items)) return false;
    // Back becomes the tail as it stands and need not be a list: [a,b] and an unbound T give
    // [a,b|T].
    return unify(whole, Term::list(items, back));
}

bool foreach(const Term& tmpl, const Term& list, const Term& goal, GoalRunner run, Cont k) {
    return foreach_from(tmpl, list, goal, run, k);
}

bool foreach(const Term& tmpl, const Term& list, const Term& goal) {
    // Once a goal has answered, a failure further along the list does not ask it for another
    // answer; the whole foreach fails.
    return foreach(
        tmpl, list, goal, [](const Term& g, Cont k) { return call_goal(g) && k(); }, [] { return true; });
}

Term replace_in_list(const Term& old, const Term& list, const Term& replacement) {
    return substitute(old, list, replacement);
}

bool delete_member(const Term& element, const Term& list, const Term& rest, Cont k) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return false;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const bool satisfied = offer(
            [&] {
                if (!unify(element, items[i])) return false;
                std::vector<Term> others(items);
                // Removed by position from a copy, so duplicates each give an answer: deleting a
                // from [a,b,a] offers [b,a], then [a,b]. The items stay whole for the next turn.
                others.erase(others.begin() + static_cast<std::ptrdiff_t>(i));
                return unify(rest, Term::list(others));
            },
            k);
        if (satisfied) return true;
    }
    return false;
}

bool unify_all(const Term& term, const Term& list) {
    std::vector<Term> items;
    if (!list_to_vector(list, items)) return false;
    // Bindings from one element hold for the next, so an unbound Term fails on [a,b]. An empty
    // list succeeds and binds nothing.
    TrailScope scope;
    for (const Term& item : items)
        if (!unify(term, item)) return false;
    scope.keep();
    return true;
}

bool wrap(const Term& argument, const Term& name, const Term& term) {
    const Term& n = name.deref();
    if (n.is_atom()) return unify(term, Term::compound(n.as_atom(), {argument}));
    if (!n.is_var()) throw_type_error("atom", n);
    const Term& t = term.deref();
    if (t.is_var()) throw_instantiation_error();
    if (t.arity() != 1) return false;
    // Two unifications must stand or fall together: Name is unbound again if Argument does not
    // match.
    TrailScope scope;
    if (!unify(name, Term(t.name())) || !unify(argument, t.arg(0))) return false;
    scope.keep();
    return true;
}

bool y_or_n(TermReader& in, std::string& out, const Term& answer) {
    static const Atom yes("y"), no("n"), end("end_of_file");
    for (;;) {
        const Term read = in.read().term;
        const Term& t = read.deref();
        // A capital Y typed as the answer reads as a variable, and so lands here.
        if (t.is_var()) return unify(answer, Term(yes));
        // An Answer already bound to the other choice makes this fail without asking again.
        if (t.is_atom(yes) || t.is_atom(no)) return unify(answer, t);
        if (t.is_atom(end)) return false;
        out += "Please answer y. or n.: ";
    }
}

}  // namespace eng
