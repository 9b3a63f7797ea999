// The stand-in program writer names an instance tree before its stages
// run: submodels first, each with its made counter's name reserved, then
// the components of each level, every name distinct.
#include <gtest/gtest.h>

#include "compiler/protected_build_stand_in.h"
#include "model/model_query_test_support.h"

namespace eng::testing {
namespace {

class TreeNamingTest : public ModelQueryTest {};

TEST_F(TreeNamingTest, SubmodelsThenComponentsEachGetADistinctIdentifier) {
    const Term top = node("Top", "submodel", A("root"));
    const Term fish = node("Fish", "submodel", top);
    name_node(fish, A("Fish"));
    const Term w = node("w", "variable", fish);
    name_node(w, A("w"));
    const Term x = node("x", "variable", top);
    name_node(x, A("x"));
    const Term y = node("y", "variable", top);
    name_node(y, A("x"));  // the same caption as x
    const Term z = node("z", "compartment", top);
    name_node(z, A("Growth rate"));
    const Term kept = node("kept", "variable", top);
    name_node(kept, A("kept"));

    const Term n_made = V(), n_w = V(), n_x = V(), n_y = V(), n_z = V(), id = V();
    auto component = [](const Term& kind, const Term& node, const Term& name) {
        return F("instance", {kind, node, V(), F("elt", {A("p"), name, V()}), V()});
    };
    const Term child_level = F("model", {Term::list({component(A("variable"), w, n_w)}), A("[]")});
    const Term child = F("instance", {A("submodel"), fish, F("xrefs", {child_level, A("[]"), A("[]")}), id, V()});
    const Term tree = F(
        "model", {Term::list({component(A("function"), F("n_made", {fish}), n_made), component(A("variable"), x, n_x),
                              component(A("variable"), y, n_y), component(A("compartment"), F("st", {z}), n_z),
                              component(A("variable"), kept, A("given"))}),
                  Term::list({child})});

    const Term used = name_tree(tree);
    EXPECT_EQ(show(Term::list({id, n_w, n_made, n_x, n_y, n_z})), "[Fish,w,Fishmade,x,x_0,Growth_rate_extras]");
    // The names taken, in order, on an open list that intermediates extend.
    std::vector<Term> taken;
    Term rest = used.deref();
    for (; rest.is_cons(); rest = rest.arg(1).deref()) taken.push_back(rest.arg(0));
    EXPECT_EQ(show(Term::list(taken)), "[Fish,Fishmade,w,x,x_0,Growth_rate_extras]");
    EXPECT_TRUE(rest.is_var());
}

}  // namespace
}  // namespace eng::testing
