/*
 * Checks the helpers that join atoms and that merge, filter and cut lists. The calls that answer
 * by binding variables are parsed as whole terms and printed again afterwards, which shows every
 * binding at once. Other helpers return an optional term, empty on failure. Misuse of the joining
 * helpers raises an error, so the tests keep failing and raising apart.
 */
#include <gtest/gtest.h>

#include "support/atom_helpers.h"
#include "terms/error.h"
#include "text/operators.h"
#include "terms/order.h"
#include "helpers/parsed_terms.h"

namespace eng {
namespace {

using testing::Parsed;
using testing::parse;
using testing::term;
using testing::raised;
using testing::text;

using AtomHelpers = testing::TermsTest;

// Whichever argument is unbound is worked out from the other two. A worked-out name that reads as
// a number becomes that number, so '1' and '2' give the integer 12, and a sought A of 12 does not
// match the atom '12'.
TEST_F(AtomHelpers, AppendAtomsWorksOutTheSoughtArgument) {
    const struct {
        const char* call;  // f(A, B, C)
        const char* after; // the call once answered, "fail", or "raise"
    } cases[] = {
        {"f(abc,def,X)", "f(abc,def,abcdef)"},
        {"f(X,def,abcdef)", "f(abc,def,abcdef)"},
        {"f(abc,X,abcdef)", "f(abc,def,abcdef)"},
        {"f(X,xyz,abcdef)", "fail"},
        {"f(abc,X,xyzabc)", "fail"},
        {"f(X,abcdefg,abcdef)", "fail"},
        {"f(ab,c,abc)", "f(ab,c,abc)"},  // all given: A is sought and checked
        {"f(ab,c,abd)", "fail"},
        // The result goes through the name conversion.
        {"f('1','2',X)", "f('1','2',12)"},
        {"f(node,7,X)", "f(node,7,node7)"},
        {"f(a,2.5,X)", "f(a,2.5,'a2.5')"},
        {"f(X,5,15)", "f(1,5,15)"},
        {"f(X,'',-3)", "f(-3,'',-3)"},
        {"f('12',x,'12x')", "fail"},  // the sought A is the integer 12, not the atom
        {"f(X,Y,abc)", "raise"},
        {"f(f(1),b,X)", "raise"},
        {"f(a,X,[])", "fail"},  // [] is an atom whose text does not begin with a
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        const Term call = term(c.call);
        std::string after;
        try {
            // append_atoms binds the variables inside call, so printing call shows the answer in
            // place.
            after = append_atoms(call.arg(0), call.arg(1), call.arg(2)) ? text(call) : "fail";
        } catch (const EngineError& e) {
            EXPECT_EQ(text(e.term()), "'append_atoms called with more than one free arg'");
            after = "raise";
        }
        EXPECT_EQ(after, c.after);
    }
}

// The parts are joined from the right and converted at each step: '07' becomes 7, '0' with 7 is 07
// and again 7, and a with 7 is a7. Joining from the left would keep the zeros and give a007.
TEST_F(AtomHelpers, AppendAtomsOfAListNameConvertsEveryStep) {
    const std::pair<const char*, const char*> cases[] = {
        {"[]", "''"},
        {"_", "''"},
        {"[a,'0','07']", "a7"},
        {"['0','0','7']", "7"},
        {"[a,'1','2']", "a12"},
        {"[node,'_',3]", "node_3"},
        {"['Growth',' ',rate]", "'Growth rate'"},
    };
    for (const auto& [parts, joined] : cases) {
        const auto got = append_atoms(term(parts));
        ASSERT_TRUE(got) << parts;
        EXPECT_EQ(text(*got), joined) << parts;
    }
    // A term that is no proper list fails here, unlike an unbound one, which counts as empty.
    EXPECT_FALSE(append_atoms(term("foo")));
    EXPECT_FALSE(append_atoms(term("[a|b]")));
}

TEST_F(AtomHelpers, AppendAtomsOfAListRejectsFreeAndCompoundParts) {
    const Parsed p = parse("[a,Y,b]");
    try {
        append_atoms(p.term);
        FAIL() << "an unbound part must raise";
    } catch (const EngineError& e) {
        const Term& ball = e.term();
        ASSERT_TRUE(ball.is_cons());
        EXPECT_EQ(text(ball.arg(0)), "'Very bad! Tried to conc-atom-ate list including free variable'");
        // The ball is a two-element list: the message, then the rest of the input from the first
        // unbound part on, here [Y,b].
        const Term rest = ball.arg(1).arg(0);
        ASSERT_TRUE(rest.is_cons());
        EXPECT_TRUE(rest.arg(0).is_var());
        EXPECT_EQ(text(rest.arg(1)), "[b]");
    }
    EXPECT_EQ(raised([] { append_atoms(term("[a,f(x)]")); }), "'append_atoms called with more than one free arg'");
    // The compound part comes first in the list, yet the unbound one is reported. Only the first
    // ten characters are compared, since the ball also prints a variable.
    EXPECT_EQ(raised([] { append_atoms(term("[f(x),Y]")); }).substr(0, 10), "['Very bad") << "free parts are found first";
}

// An element of the first list is dropped if it occurs later in that list or in the second. In
// [a,b,a,c] with [c,d] the first a and the c go, leaving b and a in front. Duplicates inside the
// second list stay.
TEST_F(AtomHelpers, MergeListsPutsMissingElementsInFront) {
    const struct {
        const char* list1;
        const char* list2;
        const char* merged;
    } cases[] = {
        {"[a,b,a,c]", "[c,d]", "[b,a,c,d]"},
        {"[]", "[c,d,c]", "[c,d,c]"},
        {"[x,y]", "[]", "[x,y]"},
        {"[a,b]", "[a,b]", "[a,b]"},
        {"[f(X),g]", "[f(1)]", "[g,f(1)]"},  // X unifies with 1 and stays bound
    };
    for (const auto& c : cases) {
        const Term result = Term::var();
        ASSERT_TRUE(merge_lists(term(c.list1), term(c.list2), result)) << c.list1;
        EXPECT_EQ(text(result), c.merged) << c.list1;
    }
    const Term l2 = term("[c,d]");
    const Term same = Term::var();
    ASSERT_TRUE(merge_lists(term("[]"), l2, same));
    EXPECT_EQ(same.deref().compound_cell(), l2.compound_cell()) << "List2 itself, not a copy";

    const Parsed p = parse("[X]");
    // X is first bound to a while merging, and only then does [a] fail to match [b], so the
    // binding has to be undone.
    EXPECT_FALSE(merge_lists(p.term, term("[a]"), term("[b]")));
    EXPECT_TRUE(p["X"].is_var()) << "a failure undoes its bindings";
    EXPECT_FALSE(merge_lists(term("foo"), term("[a]"), Term::var()));
}

// The lists are merged from the last one back, so [c,d] stays as it is and only b and then a are
// put before it. The two x of [x,x] shrink to one.
TEST_F(AtomHelpers, MergeListsOfListsKeepsTheLastWhole) {
    EXPECT_EQ(text(*merge_lists(term("[[a,b],[b,c],[c,d]]"))), "[a,b,c,d]");
    EXPECT_EQ(text(*merge_lists(term("[[x,x],[y]]"))), "[x,y]");
    EXPECT_EQ(text(*merge_lists(term("[]"))), "[]");
}

// Removing something also sorts the rest and drops duplicates, so [c,b,a,c] without b is [a,c].
// Matching is by unification but leaves no binding behind: f(_) removes both f(1) and f(2).
TEST_F(AtomHelpers, SplitListsAndDelallGiveSortedSets) {
    EXPECT_EQ(text(*split_lists(term("[b]"), term("[c,b,a,c]"))), "[a,c]");
    EXPECT_EQ(text(*split_lists(term("[]"), term("[c,b]"))), "[c,b]") << "nothing removed: unsorted";
    EXPECT_EQ(text(*split_lists(term("[b,d]"), term("[d,c,b,a]"))), "[a,c]");
    EXPECT_EQ(text(*split_lists(term("[f(_)]"), term("[f(1),g,f(2)]"))), "[g]");
    EXPECT_EQ(text(*delall(term("[c,b,a,c]"), term("b"))), "[a,c]");
    EXPECT_EQ(text(*delall(term("[c,X,a]"), term("b"))), "[a,c]") << "an unbound element always goes";
    EXPECT_EQ(text(*delall(term("[a,b]"), Term::var())), "[]");
    EXPECT_FALSE(delall(term("[a|_]"), term("b")));
}

// The list must end in an unbound tail. A bare variable is such a list with no elements, while a
// closed list or an atom as tail fails.
TEST_F(AtomHelpers, GetGroundPartIsTheFrontOfAnOpenList) {
    EXPECT_EQ(text(*get_ground_part(term("[a,b|T]"))), "[a,b]");
    EXPECT_EQ(text(*get_ground_part(Term::var())), "[]");
    EXPECT_FALSE(get_ground_part(term("[a,b]")));
    EXPECT_FALSE(get_ground_part(term("[a|foo]")));
}

}  // namespace
}  // namespace eng
