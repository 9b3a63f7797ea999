// Applying a relation along lists: all/3 calls a relation once per list
// position with arguments taken in lock step from several argument specs;
// foreach/3 runs a goal once per element with fresh variables; and the small
// list relations that go with them.
#pragma once

#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "terms/trail.h"

namespace eng {

class TermReader;

// One argument of the relation that all/3 maps, in argument order.
class ArgSpec {
public:
    // F(Seed, Next): gives the seed of the next position (first answer only).
    using Stepper = std::function<bool(const Term& seed, const Term& next)>;
    // F(Arg, Acc, NewAcc): one step of a right fold.
    using Folder = std::function<bool(const Term& arg, const Term& acc, const Term& new_acc)>;

    // build(List): the next element at each position; where List runs into
    // an unbound part a fresh element is added, and the list is closed with
    // [] when the mapping ends.
    static ArgSpec build(Term list);
    // unify(Term): the same term at every position, so bindings one call
    // makes inside it are seen by the later calls.
    static ArgSpec unify(Term value);
    // F(Seed): the current seed; F(Seed, Next) is called before the mapped
    // relation of each position.
    static ArgSpec step(Term seed, Stepper next);
    // F(Result, Init): a fresh variable per position, for the relation to
    // bind; at the end Result is folded from Init by F, the last position
    // first.
    static ArgSpec fold(Term result, Term init, Folder folder);

    enum class Form { build, unify, step, fold };
    Form form() const { return form_; }
    const Term& term() const { return term_; }  // the list, value, seed or Result
    const Term& init() const { return init_; }
    const Stepper& stepper() const { return stepper_; }
    const Folder& folder() const { return folder_; }

private:
    ArgSpec(Form form, Term term) : form_(form), term_(std::move(term)) {}
    Form form_;
    Term term_;
    Term init_;
    Stepper stepper_;
    Folder folder_;
};

// The mapped relation: called with one argument per spec; its first answer
// counts.
using MappedRelation = FunctionRef<bool(std::span<const Term> args)>;

// all/3: calls the relation at each position until every build list is at
// its end, then runs the folds.  Fails when a call or a stepper fails, or
// when bound build lists differ in length (after the calls of the common
// positions, whose effects stay); a failure undoes the bindings made.  With
// no bound build list the mapping is over no positions.  Exceptions pass
// through.
bool all(MappedRelation relation, std::span<const ArgSpec> specs);
inline bool all(MappedRelation relation, std::initializer_list<ArgSpec> specs) {
    return all(relation, std::span<const ArgSpec>(specs.begin(), specs.size()));
}

// all/3 over terms: Relation is an atom, each spec a term classified as
// build(List), unify(Term), another F(Seed) (a stepper), or F(Result, Init)
// (a fold); the relation, steppers and folds are called through call_goal.
// A spec of no such form makes it fail before anything is called.  Module
// only says where the relation lives.
bool all(const Term& module, const Term& relation, const Term& specs);

// append/3 for a proper first list: Whole is Front followed by Back.  Fails
// when Front is no proper list.  The fold append(Result, []) concatenates.
bool append(const Term& front, const Term& back, const Term& whole);

// Runs a goal term, calling k once per answer.
using GoalRunner = FunctionRef<bool(const Term& goal, Cont k)>;

// foreach/3: for each element of List in order, Template is unified with it
// and Goal run; the first element uses the caller's Template and Goal, each
// later one a copy of both taken before the previous goal ran.  Answers are
// not committed: k is asked for each combination, the last element's goal
// giving its further answers first.
bool foreach(const Term& tmpl, const Term& list, const Term& goal, GoalRunner run, Cont k);
// The same with each goal run by call_goal (one answer each), committed.
bool foreach(const Term& tmpl, const Term& list, const Term& goal);

// replace_in_list/4: List with every element that unifies with Old replaced
// by New; each unification stays in force (an unbound Old is bound by the
// first element).
Term replace_in_list(const Term& old, const Term& list, const Term& replacement);

// delete_member/3: Rest is List without one element that unifies with
// Element, the first such element first, a later one on each further answer.
bool delete_member(const Term& element, const Term& list, const Term& rest, Cont k);

// unify_all/2: every element of a proper list unified with Term; a failure
// undoes them all.
bool unify_all(const Term& term, const Term& list);

// wrap/3: Term is Name(Argument); with Name unbound, Term is taken apart.
bool wrap(const Term& argument, const Term& name, const Term& term);

// y_or_n/1: reads terms until one is y or n (an unbound term counts as y),
// writing "Please answer y. or n.: " to `out` after every other one, and
// unifies Answer with it.  Fails at the end of the input.
bool y_or_n(TermReader& in, std::string& out, const Term& answer);

}  // namespace eng
