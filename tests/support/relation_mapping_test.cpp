/*
 * Checks the mapping of relations over lists by all and foreach, the collecting of answers by
 * any_setof and mybagof, and some smaller list, term and prompt helpers. Relations registered as
 * goals write their calls to one shared log, so the tests can compare which calls were made, and
 * in what order, as well as what was bound. Goals with several answers are written as callables
 * that take a continuation: it returns true to accept an answer and false to ask for the next. The
 * fixture registers the relations and empties the log before each test.
 */
#include <gtest/gtest.h>

#include <regex>
#include <vector>

#include "support/answer_sets.h"
#include "support/atom_helpers.h"
#include "text/code_stream.h"
#include "terms/error.h"
#include "terms/goals.h"
#include "text/operators.h"
#include "terms/order.h"
#include "support/relation_mapping.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::Parsed;
using testing::parse;
using testing::term;
using testing::text;

// What the test relations were called with, in order; unbound variables
// written as _.
std::vector<std::string>& calls() {
    // The log is one static object that outlives each test, so it has to be cleared before a new
    // run is compared.
    static std::vector<std::string> log;
    return log;
}

// A term's text with every unbound variable written as _.
std::string shape(const Term& t) { return std::regex_replace(text(t), std::regex("_[0-9A-Z]+"), "_"); }

// The term is stored as text at the moment of the call, so variables bound later still show as _
// in the log.
void note(const Term& t) { calls().push_back(shape(t)); }

std::string joined_calls() {
    std::string out;
    for (const std::string& c : calls()) out += (out.empty() ? "" : " ") + c;
    return out;
}

// Relations that all/3 and foreach/3 map in these tests.
void register_test_relations() {
    // rm_pair(A, B): notes A-B; fails for A = stop.
    register_goal("rm_pair", 2, [](const Term& g) {
        // Noting comes before the test for stop, so that the failing call is logged too.
        note(Term::compound("-", {g.arg(0), g.arg(1)}));
        return !g.arg(0).is_atom(Atom("stop"));
    });
    // rm_tag(A, T): notes A and binds T to f(A).
    register_goal("rm_tag", 2, [](const Term& g) {
        note(g.arg(0));
        return unify(g.arg(1), Term::compound("f", {g.arg(0)}));
    });
    // Binds its second argument to a list of two, which gives rm_append something to concatenate:
    // 1, 2, 3 become [1,1], [2,2], [3,3] and then [1,1,2,2,3,3].
    register_goal("rm_dup", 2, [](const Term& g) { return unify(g.arg(1), Term::list({g.arg(0), g.arg(0)})); });
    register_goal("rm_same", 2, [](const Term& g) { return unify(g.arg(0), g.arg(1)); });
    // Binds nothing, so folds placed after it receive unbound elements and their results show _ in
    // those places.
    register_goal("rm_rec", 3, [](const Term& g) {
        note(g);
        return true;
    });
    // rm_next(Seed, Next): the stepper, Next = Seed + 1.
    register_goal("rm_next", 2, [](const Term& g) {
        note(Term::compound("step", {g.arg(0)}));
        return unify(g.arg(1), Term::integer(g.arg(0).as_int() + 1));
    });
    // rm_f and rm_g (A, Acc, New): folds, New = f(A, Acc) or g(A, Acc).
    for (const char* name : {"rm_f", "rm_g"}) {
        // Skipping the three characters of rm_ leaves f or g as the functor. The atom is captured
        // by value because the goal is called long after this loop has ended.
        const Atom f(name + 3);
        register_goal(name, 3, [f](const Term& g) {
            note(Term::compound(f, {g.arg(0)}));
            return unify(g.arg(2), Term::compound(f, {g.arg(0), g.arg(1)}));
        });
    }
    register_goal("rm_append", 3, [](const Term& g) { return append(g.arg(0), g.arg(1), g.arg(2)); });
}

class RelationMapping : public ::testing::Test {
protected:
    void SetUp() override {
        set_up_initial_state();
        register_test_relations();
        calls().clear();
    }
};

// To trace the rm_tag fold: the relation runs first over all positions and yields f(a), f(b),
// f(c). The fold then starts from z at the last position, giving f(f(c),z), and wraps that with
// f(f(b),...) and f(f(a),...), which is why the log shows the fold's calls in reverse after a b c.
// With two folds, g is called before f at each position because its spec stands later.
TEST_F(RelationMapping, AllMapsPositionByPosition) {
    const struct {
        const char* relation;
        const char* specs;
        const char* after;  // the specs once mapped, or nullptr when all/3 fails
        const char* calls;
    } cases[] = {
        // An empty build list: nothing is called.
        {"rm_pair", "[build([])]", "[build([])]", ""},
        // Only unbound build lists: the mapping over no positions.
        {"rm_pair", "[build(L),build(M)]", "[build([]),build([])]", ""},
        // An unbound list is built with what the calls bind.
        {"rm_tag", "[build([a,b]),build(Out)]", "[build([a,b]),build([f(a),f(b)])]", "a b"},
        // A partial list is extended to the bound one's length and closed.
        {"rm_pair", "[build([1,2,3]),build([x|T])]", "[build([1,2,3]),build([x,_,_])]", "1-x 2-_ 3-_"},
        // Unequal bound lengths: the common positions are called, then it fails.
        {"rm_pair", "[build([a,b]),build([1])]", nullptr, "a-1"},
        {"rm_pair", "[build([a]),build([1,2])]", nullptr, "a-1"},
        // The relation failing at the second of three positions.
        {"rm_pair", "[build([a,stop,c]),build(Out)]", nullptr, "a-_ stop-_"},
        // unify(X): one term for every call, bound by the first.
        {"rm_same", "[build([a,a]),unify(X)]", "[build([a,a]),unify(a)]", ""},
        {"rm_same", "[build([a,b]),unify(X)]", nullptr, ""},
        // A stepper runs before the relation of its position.
        {"rm_pair", "[build([a,b,c]),rm_next(0)]", "[build([a,b,c]),rm_next(0)]",
         "step(0) a-0 step(1) b-1 step(2) c-2"},
        // Folds: concatenation, over no positions, and a right fold, the last
        // position first and within a position the last spec first.
        {"rm_dup", "[build([1,2,3]),rm_append(All,[])]", "[build([1,2,3]),rm_append([1,1,2,2,3,3],[])]", ""},
        {"rm_dup", "[build([]),rm_append(All,[])]", "[build([]),rm_append([],[])]", ""},
        {"rm_tag", "[build([a,b,c]),rm_f(R,z)]", "[build([a,b,c]),rm_f(f(f(a),f(f(b),f(f(c),z))),z)]",
         "a b c f(f(c)) f(f(b)) f(f(a))"},
        {"rm_rec", "[build([a,b]),rm_f(R,z),rm_g(S,z)]", "[build([a,b]),rm_f(f(_,f(_,z)),z),rm_g(g(_,g(_,z)),z)]",
         "rm_rec(a,_,_) rm_rec(b,_,_) g(_) f(_) g(_) f(_)"},
        // A spec of no form fails before anything is called.
        {"rm_pair", "[build([a]),7]", nullptr, ""},
        {"rm_rec", "[build([a]),build([b]),h(1,2,3)]", nullptr, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.specs);
        calls().clear();
        const Term specs = term(c.specs);
        const bool ok = all(Term::atom("test"), Term::atom(c.relation), specs);
        // The calls are compared before the failing cases branch off, so those cases also show how
        // far the mapping got.
        EXPECT_EQ(joined_calls(), c.calls);
        if (!c.after) {
            EXPECT_FALSE(ok);
            // Parsing the text again gives variables with other names, so both sides go through
            // shape before they are compared.
            EXPECT_EQ(shape(specs), shape(term(c.specs))) << "a failure undoes its bindings";
            continue;
        }
        ASSERT_TRUE(ok);
        EXPECT_EQ(shape(specs), c.after);
    }
}

// The callable receives one argument per spec, in order: the item, the current seed, the element
// to fold and the element of counts. The seed passed is the value before stepping, so the first
// call sees 1. Merging from the right turns [c,d], [b,c] and [a,b] into [a,b,c,d], with shared
// members kept once.
TEST_F(RelationMapping, AllInCppTakesCallablesAndFoldsWithMergeLists) {
    // The items' property lists merged into one, as the model compiler does.
    const Term items = term("[[a,b],[b,c],[c,d]]");
    const Term merged = Term::var();
    const Term counts = Term::var();
    std::vector<int64_t> seeds;
    const bool ok = all(
        [&](std::span<const Term> args) {
            seeds.push_back(args[1].as_int());
            return unify(args[2], args[0]) && unify(args[3], Term::integer(args[1].as_int() * 10));
        },
        {ArgSpec::build(items),
         ArgSpec::step(Term::integer(1), [](const Term& s, const Term& n) { return unify(n, Term::integer(s.as_int() + 1)); }),
         ArgSpec::fold(merged, Term(atoms::nil),
                       [](const Term& a, const Term& acc, const Term& r) { return merge_lists(a, acc, r); }), ArgSpec::build(counts)});
    ASSERT_TRUE(ok);
    EXPECT_EQ(seeds, (std::vector<int64_t>{1, 2, 3}));
    EXPECT_EQ(text(merged), "[a,b,c,d]");
    EXPECT_EQ(text(counts), "[10,20,30]");
}

// The exception comes at the second of three positions, so c is never reached. The counter is
// ordinary C++ state that the trail does not touch and stays at 2, while the binding of out is
// undone.
TEST_F(RelationMapping, AllPassesExceptionsThroughAndKeepsEarlierEffects) {
    const Term out = Term::var();
    int called = 0;
    auto raising = [&](std::span<const Term> args) -> bool {
        ++called;
        if (args[0].is_atom(Atom("boom"))) raise_exception(Term::atom("boom"));
        return unify(args[1], args[0]);
    };
    EXPECT_THROW(all(raising, {ArgSpec::build(term("[a,boom,c]")), ArgSpec::build(out)}), EngineError);
    EXPECT_EQ(called, 2);
    EXPECT_TRUE(out.is_var()) << "the trail is undone as the exception passes";
}

TEST_F(RelationMapping, AnySetofIsSortedSetOrEmpty) {
    // Builds a goal whose answers bind x to each member in turn. The inner lambda captures by
    // value because it outlives the parameters, and it stops as soon as the continuation accepts
    // an answer.
    auto members = [](const Term& x, const Term& list) {
        return [x, list](Cont k) {
            std::vector<Term> items;
            list_to_vector(list, items);
            for (const Term& item : items)
                if (offer([&] { return unify(x, item); }, k)) return true;
            return false;
        };
    };
    const Term x = Term::var();
    EXPECT_EQ(text(any_setof(x, members(x, term("[]")))), "[]");
    // The set is sorted and drops the second b, while the bag below keeps both the order and the
    // repeat. Neither fails when there are no answers; each gives [].
    EXPECT_EQ(text(any_setof(x, members(x, term("[b,a,b]")))), "[a,b]");
    EXPECT_EQ(text(mybagof(x, members(x, term("[]")))), "[]");
    EXPECT_EQ(text(mybagof(x, members(x, term("[b,a,b]")))), "[b,a,b]");
    EXPECT_TRUE(x.is_var());
}

// For a the values arrive as 2, 2, 1 and for b as 3, 1. As sets they become [1,2] and [1,3], and
// the groups come in the order of K, so a is first although the first answer belongs to b.
TEST_F(RelationMapping, FreeVariablesSplitTheAnswersIntoGroups) {
    // Answers K-V; V is collected and K, free, splits them.
    const Parsed p = parse("[b-3,a-2,b-1,a-2,a-1]");
    const Term k = Term::var(), v = Term::var();
    auto pairs = [&](Cont next) {
        std::vector<Term> items;
        list_to_vector(p.term, items);
        for (const Term& item : items)
            if (offer([&] { return unify(Term::compound("-", {k, v}), item); }, next)) return true;
        return false;
    };
    const Term set = Term::var();
    std::vector<std::string> groups;
    any_setof(v, k, pairs, set, [&] {
        groups.push_back(text(k) + ":" + text(set));
        return false;
    });
    EXPECT_EQ(groups, (std::vector<std::string>{"a:[1,2]", "b:[1,3]"}));

    // This form takes no continuation: it settles on the first group and leaves k bound to a.
    const Term bag = mybagof(v, k, pairs);
    EXPECT_EQ(text(k) + ":" + text(bag), "a:[2,2,1]") << "the first group, its answers in order";

    const Term none = Term::var();
    // As k is still bound to a, only the three a pairs are answers here, which is enough to keep
    // the set from being [].
    EXPECT_FALSE(any_setof(v, Term::var(), pairs, term("[]"), [] { return true; }))
        << "an empty Set fails when the goal has answers";
    EXPECT_TRUE(any_setof(v, Term::var(), [](Cont) { return false; }, none, [] { return true; }));
}

// Only the first element binds the caller's Y, to f(1). Elements 2 and 3 need copies in which Y is
// unbound, since f(2) could not unify with f(1) and the whole call would fail.
TEST_F(RelationMapping, ForeachUsesFreshCopiesAfterTheFirstElement) {
    register_goal("rm_seen", 2, [](const Term& g) {
        note(g.arg(0));
        return !g.arg(0).is_atom(Atom("stop")) && unify(g.arg(1), Term::compound("f", {g.arg(0)}));
    });
    const Parsed p = parse("rm_seen(X,Y)");
    ASSERT_TRUE(foreach(p["X"], term("[1,2,3]"), p.term));
    EXPECT_EQ(joined_calls(), "1 2 3");
    EXPECT_EQ(text(p["Y"]), "f(1)") << "the first element runs the caller's own goal";

    calls().clear();
    // A second parse is needed because X and Y of the first are bound by now. After the failure
    // the same goal is used once more with an empty list, which succeeds without a call.
    const Parsed q = parse("rm_seen(X,Y)");
    EXPECT_FALSE(foreach(q["X"], term("[1,stop,3]"), q.term));
    EXPECT_EQ(joined_calls(), "1 stop") << "the calls made before the failure stay made";
    EXPECT_TRUE(foreach(q["X"], term("[]"), q.term));
}

// A belongs to the first element and B to the second. Refusing pp retries the goal for the last
// element first, giving pq, and only when that has no answers left does A move on to q. Once all
// four are refused the call fails and A is unbound again.
TEST_F(RelationMapping, ForeachGivesFurtherAnswersLastElementFirst) {
    // Template X-Y over [1-A, 2-B]; the goal choose(Y) gives p, then q.
    const Parsed p = parse("f(X-Y, [1-A,2-B], choose(Y))");
    auto choose = [](const Term& goal, Cont k) {
        for (const char* value : {"p", "q"})
            if (offer([&] { return unify(goal.arg(0), Term::atom(value)); }, k)) return true;
        return false;
    };
    std::vector<std::string> answers;
    EXPECT_FALSE(foreach(p.term.arg(0), p.term.arg(1), p.term.arg(2), choose, [&] {
        answers.push_back(text(p["A"]) + text(p["B"]));
        return false;
    }));
    EXPECT_EQ(answers, (std::vector<std::string>{"pp", "pq", "qp", "qq"}));
    EXPECT_TRUE(p["A"].is_var());
}

// An unbound old term takes the value of the first element, a, and keeps it, so the later a is
// replaced but b is not. If the binding were dropped after each element, b would match as well.
TEST_F(RelationMapping, ReplaceInListBindsOldAtTheFirstMatch) {
    EXPECT_EQ(text(replace_in_list(term("a"), term("[a,b,a]"), term("z"))), "[z,b,z]");
    const Term old = Term::var();
    EXPECT_EQ(text(replace_in_list(old, term("[a,b,a]"), term("z"))), "[z,b,z]");
    EXPECT_EQ(text(old), "a");
    EXPECT_EQ(text(replace_in_list(term("a"), term("[]"), term("z"))), "[]");
}

// Each answer leaves out one occurrence, not all of them: removing the first b gives [a,c,b],
// removing the second gives [a,b,c]. With no match there is no answer, so the call fails instead
// of giving the list unchanged.
TEST_F(RelationMapping, DeleteMemberRemovesEachMatchInTurn) {
    const Term rest = Term::var();
    std::vector<std::string> answers;
    EXPECT_FALSE(delete_member(term("b"), term("[a,b,c,b]"), rest, [&] {
        answers.push_back(text(rest));
        return false;
    }));
    EXPECT_EQ(answers, (std::vector<std::string>{"[a,c,b]", "[a,b,c]"}));
    EXPECT_FALSE(delete_member(term("x"), term("[a,b]"), rest, [] { return true; }));
}

// In [X,a,b] X is already bound to a when b fails to match, so that binding has to be undone. wrap
// works in both directions: it builds g(x) from its parts, or takes h(1) apart into h and 1, and
// it fails for a term with two arguments.
TEST_F(RelationMapping, UnifyAllAndWrap) {
    const Parsed p = parse("[X,a,X]");
    const Term t = Term::var();
    EXPECT_TRUE(unify_all(t, p.term));
    EXPECT_EQ(text(p["X"]), "a");
    const Parsed q = parse("[X,a,b]");
    EXPECT_FALSE(unify_all(Term::var(), q.term));
    EXPECT_TRUE(q["X"].is_var()) << "a failure undoes every unification";

    const Term w = Term::var();
    EXPECT_TRUE(wrap(term("x"), term("g"), w));
    EXPECT_EQ(text(w), "g(x)");
    const Term name = Term::var(), arg = Term::var();
    EXPECT_TRUE(wrap(arg, name, term("h(1)")));
    EXPECT_EQ(text(name) + text(arg), "h1");
    EXPECT_FALSE(wrap(arg, Term::var(), term("h(1,2)")));
}

// Each term read that is neither y nor n costs one prompt, so 1. 2. y. gives two. A variable
// unifies with y and counts as that answer. Reading n when y was given is a valid answer that does
// not match, so the call fails without asking again.
TEST_F(RelationMapping, YesOrNoAsksAgainUntilAnswered) {
    const struct {
        const char* input;
        const char* given;  // nullptr: Answer unbound
        bool ok;
        const char* answer;
        int prompts;
    } cases[] = {
        {"maybe. n.", nullptr, true, "n", 1},
        {"y.", nullptr, true, "y", 0},
        {"X.", nullptr, true, "y", 0},
        {"1. 2. y.", nullptr, true, "y", 2},
        {"n.", "y", false, "y", 0},
        {"maybe.", nullptr, false, "", 1},  // the input ends
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input);
        CodeStream stream(c.input);
        TermReader reader(stream);
        std::string out;
        const Term answer = c.given ? Term::atom(c.given) : Term::var();
        EXPECT_EQ(y_or_n(reader, out, answer), c.ok);
        // A call that fails with an unbound answer leaves no text to compare, so that case checks
        // only the result and the prompts.
        if (c.ok || c.given) {
            EXPECT_EQ(text(answer), c.answer);
        }
        std::string expected;
        for (int i = 0; i < c.prompts; ++i) expected += "Please answer y. or n.: ";
        EXPECT_EQ(out, expected);
    }
}

}  // namespace
}  // namespace eng
