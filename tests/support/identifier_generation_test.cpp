/*
 * Exercises generate_name, ensure_unused and the checks around them against a used list, whose
 * closed front holds the names taken and whose unbound tail receives the next ones. Tests build
 * their terms from text, ask for a name, then read back both the name bound and the front of the
 * list. As a name is taken by binding the tail, the trail decides what counts as taken, and
 * undoing to a mark frees whatever was added after it. The final test covers count_to, which needs
 * no terms.
 */
#include <gtest/gtest.h>

#include <vector>

#include "support/atom_helpers.h"
#include "terms/error.h"
#include "support/identifier_generation.h"
#include "text/operators.h"
#include "terms/trail.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::Parsed;
using testing::parse;
using testing::term;
using testing::raised;
using testing::text;

using IdentifierGeneration = testing::TermsTest;

// The names taken so far: the closed front of the used list.
std::string taken(const Term& used) { return text(*get_ground_part(used)); }

// The used list starts as a bare variable, which serves as a list with no names yet, and all three
// calls share it. The name variable must be new on each pass, because a name already bound raises
// an exception.
TEST_F(IdentifierGeneration, RepeatedTextGetsNumberedSuffixes) {
    const Term used = Term::var();
    std::vector<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const Term name = Term::var();
        ASSERT_TRUE(generate_name(term("c"), term("'Growth rate'"), name, used));
        names.push_back(text(name));
    }
    EXPECT_EQ(names, (std::vector<std::string>{"'Growth_rate'", "'Growth_rate_0'", "'Growth_rate_1'"}));
    EXPECT_EQ(taken(used), "['Growth_rate','Growth_rate_0','Growth_rate_1']");
    EXPECT_TRUE(get_ground_part(used)) << "the list stays open for the next name";
}

// Unusable characters each become an underscore: in '3 trees' the leading digit and the blank both
// change, giving __trees, while 42 loses only its first digit and gives _2. Text of blanks alone
// becomes anon for tcl. The language atom must match exactly, so C fails where c succeeds. Every
// case gets its own empty used list, so no suffix can appear.
TEST_F(IdentifierGeneration, TextIsMadeAnIdentifierOfTheTarget) {
    const struct {
        const char* lang;
        const char* text;
        const char* name;  // nullptr: generate_name fails
    } cases[] = {
        {"c", "'3 trees'", "'__trees'"},
        {"tcl", "'   '", "anon"},
        {"prolog", "'a-b'", "a_b"},
        {"c", "f(x)", "f_x_"},
        {"c", "42", "'_2'"},
        {"java", "abc", nullptr},
        {"C", "abc", nullptr},
    };
    for (const auto& c : cases) {
        const Term name = Term::var();
        const bool ok = generate_name(term(c.lang), term(c.text), name, Term::var());
        ASSERT_EQ(ok, c.name != nullptr) << c.lang << " " << c.text;
        if (ok) {
            EXPECT_EQ(text(name), c.name) << c.text;
        }
    }
}

// A candidate is accepted only when it and its joined form with each extension are free, and then
// all of them are appended. In the second half Fish itself is free but Fishcount is taken, so the
// whole family moves on to Fish_0.
TEST_F(IdentifierGeneration, ExtendedFormsMustAllBeFree) {
    const Term ext = term("[type,made,meta,count]");
    const Term used = Term::var();
    const Term name = Term::var();
    ASSERT_TRUE(generate_name(term("c"), term("'Fish'"), name, used, ext));
    EXPECT_EQ(text(name), "'Fish'");
    EXPECT_EQ(taken(used), "['Fish','Fishtype','Fishmade','Fishmeta','Fishcount']");

    const Parsed p = parse("[a,'Fishcount'|T]");
    const Term other = Term::var();
    ASSERT_TRUE(ensure_unused(term("'Fish'"), other, p.term, ext));
    EXPECT_EQ(text(other), "'Fish_0'");
    EXPECT_EQ(taken(p.term), "[a,'Fishcount','Fish_0','Fish_0type','Fish_0made','Fish_0meta','Fish_0count']");
}

// The first gap is used, not the number after the highest: x and x_0 are taken, so x_1 is given
// although x_2 is in the list.
TEST_F(IdentifierGeneration, SuffixesSkipEveryTakenName) {
    const Term used = term("[x,x_0,x_2|_]");
    const Term name = Term::var();
    ASSERT_TRUE(ensure_unused(term("x"), name, used, term("[]")));
    EXPECT_EQ(text(name), "x_1");
}

TEST_F(IdentifierGeneration, AppendingIsUndoneWithTheTrail) {
    const Term used = term("[int,double|_]");
    // The mark has to follow the building of the list and precede the call, so that the undo
    // unbinds the tail holding double_0 and nothing else.
    const TrailMark mark = trail().mark();
    ASSERT_TRUE(generate_name(term("c"), term("double"), Term::var(), used));
    EXPECT_EQ(taken(used), "[int,double,double_0]");
    trail().undo_to(mark);
    EXPECT_EQ(taken(used), "[int,double]");
}

// The mark lies between taking x and taking y. After the undo y comes back without a suffix, which
// would not happen if names were remembered anywhere that outlives the undo.
TEST_F(IdentifierGeneration, ANameUndoneIsFreeAgain) {
    const Term used = term("[int|_]");
    ASSERT_TRUE(generate_name(term("c"), term("x"), Term::var(), used));
    const TrailMark mark = trail().mark();
    ASSERT_TRUE(generate_name(term("c"), term("y"), Term::var(), used));
    trail().undo_to(mark);
    const Term again = Term::var(), next = Term::var();
    ASSERT_TRUE(generate_name(term("c"), term("y"), again, used));
    ASSERT_TRUE(generate_name(term("c"), term("x"), next, used));
    EXPECT_EQ(text(again), "y");
    EXPECT_EQ(text(next), "x_0") << "x, taken before the mark, stays taken";
    EXPECT_EQ(taken(used), "[int,x,y,x_0]");
}

// After the undo the list is [int,flow] again, so numbering resumes at flow_0; a counter kept
// across the undo would give flow_3.
TEST_F(IdentifierGeneration, SuffixesFreedByUndoAreFoundAgain) {
    const Term used = term("[int|_]");
    auto next_flow = [&] {
        const Term name = Term::var();
        // EXPECT_TRUE is needed here, since a gtest ASSERT returns without a value and this lambda
        // returns a string.
        EXPECT_TRUE(generate_name(term("c"), term("flow"), name, used));
        return text(name);
    };
    EXPECT_EQ(next_flow(), "flow");
    const TrailMark mark = trail().mark();
    EXPECT_EQ(next_flow(), "flow_0");
    EXPECT_EQ(next_flow(), "flow_1");
    EXPECT_EQ(next_flow(), "flow_2");
    trail().undo_to(mark);
    EXPECT_EQ(next_flow(), "flow_0");
    EXPECT_EQ(next_flow(), "flow_1");
    EXPECT_EQ(taken(used), "[int,flow,flow_0,flow_1]");
}

// With extension t, x_0 is refused because x_0t is taken, and x_1 is given. The search without
// extensions must start afresh to find x_0, not go on from where the first one ended.
TEST_F(IdentifierGeneration, SuffixesTakenForOneSetOfExtensionsAreFreeForAnother) {
    const Term used = term("[x,x_0t|_]");
    const Term with_t = Term::var(), bare = Term::var();
    ASSERT_TRUE(ensure_unused(term("x"), with_t, used, term("[t]")));
    ASSERT_TRUE(ensure_unused(term("x"), bare, used, term("[]")));
    EXPECT_EQ(text(with_t), "x_1");
    EXPECT_EQ(text(bare), "x_0") << "only x_0t was taken";
}

TEST_F(IdentifierGeneration, BoundNameAndVariableInUsedListRaise) {
    EXPECT_EQ(raised([] { generate_name(term("c"), term("abc"), term("free"), Term::var()); }),
              "['Attempt to generate new name already instantiated to',free]")
        << "even when the name is free";
    EXPECT_EQ(raised([] { generate_name(term("c"), term("abc"), Term::var(), term("[a,B|T]")); }),
              "['Cannot generate unique name from',abc,'with variable in used list!']");
    EXPECT_EQ(raised([] { ensure_unused(term("n"), Term::var(), term("[a|T]"), term("[x]")); }), "")
        << "an open tail is no variable in the list";
    // A name bound to part of a term can never be an atom.
    EXPECT_FALSE(ensure_unused(term("n"), term("f(X)"), Term::var(), term("[]")));
}

// With no open tail there is nowhere to record a name, so the call fails even for c, which is
// free, and the list is left as it was.
TEST_F(IdentifierGeneration, AClosedUsedListTakesNoName) {
    const Term used = term("[a,b]");
    EXPECT_FALSE(generate_name(term("c"), term("c"), Term::var(), used));
    EXPECT_FALSE(generate_name(term("c"), term("a"), Term::var(), used));
    EXPECT_EQ(text(used), "[a,b]");
}

// The tail T must stay unbound: a plain membership test by unification would bind it to a list
// starting with x and wrongly succeed. With no candidates the answer is false at once, and the
// variable B raises nothing.
TEST_F(IdentifierGeneration, SomethingUsedInLooksAtTheClosedFrontOnly) {
    const Parsed p = parse("[a,y|T]");
    EXPECT_TRUE(something_used_in(term("[x,y]"), p.term));
    EXPECT_FALSE(something_used_in(term("[x]"), p.term));
    EXPECT_TRUE(p["T"].is_var());
    EXPECT_FALSE(something_used_in(term("[]"), term("[a,B]")));
    EXPECT_EQ(raised([] { something_used_in(term("[q]"), term("[a,B]")); }),
              "['Cannot generate unique name from',q,'with variable in used list!']");
    EXPECT_TRUE(nuke_unless_grounded(term("[q]"), term("[a,b]")));
    EXPECT_FALSE(nuke_unless_grounded(term("[]"), term("[a|_]")));
    EXPECT_TRUE(nuke_if_grounded(term("f(_)")));
}

// The end is tested against the previous value, so the last one may pass it: 250 is below 300,
// hence 350 follows. The start is always given, even 5 with an end of 3. In the last case
// 9223372036854775805 is still below the end, but adding 5 would overflow int64_t, so the count
// stops there.
TEST_F(IdentifierGeneration, CountToGivesValuesWhileThePreviousIsBelowTo) {
    const struct {
        int64_t from, to, step;
        std::vector<int64_t> values;
    } cases[] = {
        {0, 3, 1, {0, 1, 2, 3}},
        {5, 3, 1, {5}},
        {0, 300, 100, {0, 100, 200, 300}},
        {150, 300, 100, {150, 250, 350}},
        {9223372036854775800, 9223372036854775807, 5, {9223372036854775800, 9223372036854775805}},
    };
    for (const auto& c : cases) {
        std::vector<int64_t> got;
        // Returning false asks for the next value, and count_to itself returns false once the
        // values run out; a true from the callback ends the count and is passed back.
        EXPECT_FALSE(count_to(c.from, c.to, c.step, [&](int64_t n) {
            got.push_back(n);
            return false;
        }));
        EXPECT_EQ(got, c.values) << c.from << " " << c.to << " " << c.step;
    }
    std::vector<int64_t> got;
    EXPECT_TRUE(count_to(0, 100, 1, [&](int64_t n) {
        got.push_back(n);
        return n == 2;
    }));
    EXPECT_EQ(got, (std::vector<int64_t>{0, 1, 2})) << "the count stops at the first satisfied value";
}

}  // namespace
}  // namespace eng
