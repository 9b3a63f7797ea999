// Loop index names and the condition names of a conditional submodel.
#include "compiler/loop_names.h"

#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"

namespace eng::testing {
namespace {

// A name is fill plus a number that starts at the length of the outer list, whatever its entries
// are: with [none, i] outside, A and B become fill2 and fill3.
TEST(LoopNames, IndicesAreNumberedFromTheCountOfOuterIndices) {
    set_up_initial_state();
    const struct {
        const char *indices, *outer, *named;
    } cases[] = {
        {"[A, B]", "[]", "[fill0,fill1]"},
        {"[A, B]", "[none, i]", "[fill2,fill3]"},
        {"[glob(G, x)]", "[o]", "[fill1]"},
        {"[]", "[o]", "[]"},
    };
    for (const auto& c : cases) {
        const Term indices = term(c.indices);
        ASSERT_TRUE(name_loop_vars(indices, term(c.outer))) << c.indices;
        std::vector<Term> items, names;
        ASSERT_TRUE(list_to_vector(indices, items));
        // Naming binds the variables inside the parsed term, so the names are read back from that
        // same term, as the first argument of each index.
        for (const Term& i : items) names.push_back(i.deref().arg(0));
        EXPECT_EQ(text(Term::list(names)), c.named) << c.indices;
    }
    // An index that already holds a second field keeps it.
    const Term named = term("[glob(G, x)]");
    ASSERT_TRUE(name_loop_vars(named, term("[]")));
    EXPECT_EQ(text(named), "[glob(fill0,x)]");
    // Refused are an atom, an index that already has a name, and a compound other than glob/2.
    for (const char* bad : {"[x]", "[glob(fill9, _)]", "[f(A)]"}) EXPECT_FALSE(name_loop_vars(term(bad), term("[]"))) << bad;
}

TEST(ConditionNames, OnlyConditionInstancesWithAFunctionGiveTheirNames) {
    set_up_initial_state();
    std::vector<Term> children;
    ASSERT_TRUE(list_to_vector(term("[instance(condition, n1, function, elt(a, c2, b), u),"
                                    " instance(condition, n2, id_function, elt(a, c3, b), u),"
                                    " instance(variable, n3, function, elt(a, c4, b), u),"
                                    " instance(condition, n4, function, elt(a, c1, b), u)]"),
                               children));
    // Only n1 and n4 are both a condition and a function. The name is the middle argument of elt,
    // and the order is that of the children, not sorted.
    EXPECT_EQ(text(Term::list(cond_test_in(children))), "[c2,c1]");
}

}  // namespace
}  // namespace eng::testing
