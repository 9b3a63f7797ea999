/*
 * Tests unification together with the trail, which records bindings so that they can be undone to
 * an earlier mark. unify may bind variables on either side, match only those of the pattern, and a
 * failed call takes its own bindings back. A binding is seen by every term that holds the
 * variable, whereas copy_term makes a term with variables of its own. Later tests use long, wide
 * or deeply nested terms, where a call per level or cell could exhaust the stack.
 */
#include <gtest/gtest.h>

#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

Term a(const char* text) { return Term::atom(text); }
Term i(int64_t v) { return Term::integer(v); }

TEST(Unify, BindsVariablesOnBothSides) {
    const Term x = Term::var(), y = Term::var();
    ASSERT_TRUE(unify(Term::compound("f", {x, a("b")}), Term::compound("f", {a("a"), y})));
    EXPECT_TRUE(x.is_atom(Atom("a")));
    EXPECT_TRUE(y.is_atom(Atom("b")));
}

TEST(Unify, IntegersAndFloatsNeverUnify) {
    EXPECT_FALSE(unify(i(2), Term::flt(2.0)));
    EXPECT_TRUE(unify(Term::flt(2.0), Term::flt(2.0)));
    // The two zeros are equal under the C++ operator ==, so unification has to tell them apart by
    // more than that.
    EXPECT_FALSE(unify(Term::flt(0.0), Term::flt(-0.0)));
}

TEST(Unify, FailureLeavesNoBinding) {
    const Term x = Term::var();
    // The first arguments agree once x is a, but b clashes with c, so that binding has to be taken
    // back.
    EXPECT_FALSE(unify(Term::compound("f", {x, a("b")}), Term::compound("f", {a("a"), a("c")})));
    EXPECT_TRUE(x.is_var());
}

TEST(Unify, UndoToMarkUnbindsLaterBindingsOnly) {
    const Term x = Term::var(), y = Term::var();
    ASSERT_TRUE(unify(x, a("early")));
    // The mark separates the two bindings: undoing to it opens y but leaves x, which was bound
    // earlier.
    const TrailMark m = trail().mark();
    ASSERT_TRUE(unify(y, Term::compound("g", {x})));
    EXPECT_TRUE(identical(y, Term::compound("g", {a("early")})));
    trail().undo_to(m);
    EXPECT_TRUE(y.is_var());
    EXPECT_TRUE(x.is_atom(Atom("early")));
}

TEST(Unify, YoungerVariableIsBoundToOlder) {
    const Term older = Term::var(), younger = Term::var();
    ASSERT_TRUE(unify(older, younger));
    // Had the binding gone the other way, younger would still lead to its own cell.
    EXPECT_EQ(younger.deref().var_cell(), older.var_cell());
}

TEST(Unify, BindingSeenByEveryHolder) {
    const Term x = Term::var();
    std::vector<Term> holders{x, Term::compound("h", {x})};
    ASSERT_TRUE(unify(x, i(42)));
    EXPECT_EQ(holders[0].as_int(), 42);
    EXPECT_EQ(holders[1].arg(0).as_int(), 42);
}

TEST(Unify, SharedVariableMustAgree) {
    const Term x = Term::var();
    // Both places hold one variable, so what the first gives x must also fit the second: a and b
    // clash, a and a agree.
    EXPECT_FALSE(unify(Term::compound("f", {x, x}), Term::compound("f", {a("a"), a("b")})));
    EXPECT_TRUE(unify(Term::compound("f", {x, x}), Term::compound("f", {a("a"), a("a")})));
}

TEST(Unify, LongListsUnifyIteratively) {
    std::vector<Term> left, right;
    for (int n = 0; n < 500000; ++n) {
        left.push_back(i(n));
        // Odd positions are open on the right side, so the last one, 499999, is bound only if
        // unification reaches the end of the list.
        right.push_back(n % 2 ? Term::var() : i(n));
    }
    const Term l = Term::list(left), r = Term::list(right);
    ASSERT_TRUE(unify(l, r));
    EXPECT_EQ(right[499999].as_int(), 499999);
}

TEST(Match, BindsOnlyThePatternSide) {
    const Term p = Term::var(), s = Term::var();
    // unify would succeed here by binding s to a, but s belongs to the subject, which match must
    // leave alone.
    EXPECT_FALSE(match(Term::compound("f", {a("a")}), Term::compound("f", {s})));
    EXPECT_TRUE(s.is_var());
    ASSERT_TRUE(match(Term::compound("f", {p}), Term::compound("f", {s})));
    // p is older than s, so unify would have bound s to p. match has to bind p in spite of the
    // ages.
    EXPECT_EQ(p.deref().var_cell(), s.var_cell());
    EXPECT_TRUE(s.is_var());
}

TEST(Match, RepeatedPatternVariableNeedsIdenticalParts) {
    const Term p = Term::var();
    const Term s1 = Term::var(), s2 = Term::var();
    // The first place gives p the value s1, and the second then compares s1 with s2. They are
    // different variables, and making them equal would mean binding the subject.
    EXPECT_FALSE(match(Term::compound("f", {p, p}), Term::compound("f", {s1, s2})));
    EXPECT_TRUE(p.is_var());
    EXPECT_TRUE(match(Term::compound("f", {p, p}), Term::compound("f", {s1, s1})));
}

TEST(CopyTerm, KeepsSharingWithFreshVariables) {
    const Term x = Term::var(), y = Term::var();
    const Term original = Term::compound("f", {x, x, y});
    const Term copy = copy_term(original);
    ASSERT_TRUE(copy.arg(0).is_var());
    EXPECT_EQ(copy.arg(0).deref().var_cell(), copy.arg(1).deref().var_cell());
    EXPECT_NE(copy.arg(0).deref().var_cell(), copy.arg(2).deref().var_cell());
    EXPECT_NE(copy.arg(0).deref().var_cell(), x.var_cell());
    ASSERT_TRUE(unify(copy.arg(0), a("bound")));
    EXPECT_TRUE(x.is_var());
}

TEST(CopyTerm, FollowsBindingsOfTheOriginal) {
    const Term x = Term::var();
    ASSERT_TRUE(unify(x, a("v")));
    const Term copy = copy_term(Term::compound("f", {x}));
    // Undoing to 0 takes back every binding on the trail. The copy keeps v because it took the
    // value, not the variable.
    trail().undo_to(0);
    EXPECT_TRUE(x.is_var());
    EXPECT_TRUE(copy.arg(0).is_atom(Atom("v")));
}

TEST(Groundness, SeesThroughBindings) {
    const Term x = Term::var();
    const Term t = Term::compound("f", {Term::list({a("a"), x})});
    EXPECT_FALSE(is_ground(t));
    const TrailMark m = trail().mark();
    ASSERT_TRUE(unify(x, i(1)));
    // The same t changes its answer with x, so groundness has to follow the current bindings and
    // cannot be remembered from the earlier call.
    EXPECT_TRUE(is_ground(t));
    trail().undo_to(m);
    EXPECT_FALSE(is_ground(t));
}

TEST(TermVariables, EachOnceInOrder) {
    const Term x = Term::var(), y = Term::var();
    std::vector<Term> vars;
    term_variables(Term::compound("f", {y, Term::list({x, y})}), vars);
    // y comes first as the direct argument, x follows from the list, and the second y is not added
    // again.
    ASSERT_EQ(vars.size(), 2u);
    EXPECT_EQ(vars[0].var_cell(), y.var_cell());
    EXPECT_EQ(vars[1].var_cell(), x.var_cell());
}

TEST(Unify, WideAndDeepTermsUnifyArgumentByArgument) {
    // More arguments wait to be unified than the small stack holds.
    std::vector<Term> vars, values;
    for (int n = 0; n < 200; ++n) {
        vars.push_back(Term::var());
        values.push_back(Term::compound("g", {i(n), Term::list({i(n), a("x")})}));
    }
    // One argument is given on both sides, deep down a clash can happen.
    constexpr int given = 150;
    vars[given] = values[given];
    const Atom f("f");
    const Term open = Term::compound(f, vars), closed = Term::compound(f, values);
    {
        // The scope opens the 199 variables again at the end of the block, as the clash below
        // needs them unbound.
        TrailScope undo;
        ASSERT_TRUE(unify(open, closed));
        for (int n = 0; n < 200; ++n) EXPECT_TRUE(identical(vars[n], values[n])) << n;
    }
    // A clash deep in one argument undoes the bindings made for the others.
    std::vector<Term> clashing(values);
    // At position 150 the open term has x as the second list element and this one has y, so the
    // names, numbers and first list elements all agree before the clash.
    clashing[given] = Term::compound("g", {i(given), Term::list({i(given), a("y")})});
    const TrailMark m = trail().mark();
    EXPECT_FALSE(unify(open, Term::compound(f, clashing)));
    // The trail must be back at its old length as well, with no entries left over from the failed
    // attempt.
    EXPECT_EQ(trail().mark(), m);
    for (int n = 0; n < 200; ++n) {
        // Position 150 held a compound from the start, so it is no variable to check.
        if (n != given) {
            EXPECT_TRUE(vars[n].is_var()) << n;
        }
    }
}

TEST(TermLifetime, PartsOutliveTheTermsTheyWereTakenFrom) {
    const Term x = Term::var();
    Term part;
    {
        // Cells of every size, freed and made again while a part is held.
        std::vector<Term> churn;
        for (unsigned arity = 1; arity <= 12; ++arity) churn.push_back(Term::compound(Atom("w"), std::vector<Term>(arity, i(arity))));
        const Term whole = Term::list({Term::compound("f", {x, i(1)}), Term::compound("g", {a("y")})});
        // After the block, part is the only one of these terms still holding the f cell, as whole
        // is destroyed there.
        part = whole.arg(0);
        churn.clear();
        // These cells have the same sizes as those just freed, so memory given up too early would
        // probably be overwritten by them.
        for (unsigned arity = 1; arity <= 12; ++arity) churn.push_back(Term::compound(Atom("v"), std::vector<Term>(arity, a("z"))));
    }
    ASSERT_TRUE(part.is_compound(Atom("f"), 2));
    EXPECT_TRUE(identical(part.arg(1), i(1)));
    TrailScope undo;
    ASSERT_TRUE(unify(x, a("bound")));
    EXPECT_TRUE(part.arg(0).is_atom(Atom("bound"))) << "the held part still shares its variable";
}

TEST(TermLifetime, HugeTermsAreFreedWithoutDeepRecursion) {
    // A recursive free of three million cells would overflow the stack and
    // kill the test program.
    Term list(atoms::nil);
    for (int n = 0; n < 3'000'000; ++n) list = Term::cons(i(n), std::move(list));
    Term nested = a("leaf");
    for (int n = 0; n < 3'000'000; ++n) nested = Term::compound("s", {nested});
    // Dropping the last holder here runs the whole release at this point. A default Term is the
    // atom atoms::empty, which the checks below read back.
    list = Term();
    nested = Term();
    EXPECT_TRUE(list.is_atom(atoms::empty));
    EXPECT_TRUE(nested.is_atom(atoms::empty));
}

}  // namespace
}  // namespace eng
