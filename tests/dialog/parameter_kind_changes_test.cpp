// Applying a parameter kind: the function node kept, deleted or made, and
// param_type set on the node that holds the equation afterwards.
#include <gtest/gtest.h>

#include "dialog/parameter_kind_changes.h"
#include "model/parameter_kinds.h"
#include "opening_model_fixture.h"
#include "session/drawing_style.h"

namespace eng::testing {
namespace {

class ParameterKindChanges : public OpeningModelTest {
public:
    void TearDown() override {
        change_style(A("sd"));
        OpeningModelTest::TearDown();
    }
    static std::string kind_of_host(const Term& host) {
        const Term k = V();
        return is_parameter(host, k) ? text(k) : "none";
    }
    static std::string param_type(const Term& node) {
        const Term v = V();
        return has_class_refinement(node, of("param_type", v)) ? text(v) : "''";
    }
    static bool has_function_node(const Term& host) { return implicit_function(host, V()); }
    std::string changed(const Term& holder, int64_t kind) {
        const auto out = update_parameterhood(holder, I(kind));
        return out ? label(*out) : "none";
    }
};

TEST_F(ParameterKindChanges, AVariableBecomesItsOwnHolderAsAFixedParameterAndBack) {
    const Term v = component("v", "variable");
    EXPECT_EQ(changed(fn_of(v), 2), "v");
    EXPECT_FALSE(has_function_node(v));
    EXPECT_EQ(param_type(v), "file");
    EXPECT_EQ(kind_of_host(v), "2");

    // The new node's caption is asked of the front end.
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(8));
    const auto back = update_parameterhood(v, I(0));
    ASSERT_TRUE(back);
    EXPECT_TRUE(has_function_node(v));
    EXPECT_TRUE(identical(*back, fn_of(v)));
    EXPECT_EQ(param_type(*back), "''");
    EXPECT_EQ(kind_of_host(v), "0");
}

TEST_F(ParameterKindChanges, AVariableParameterOfTheFirstKindHasNoNodeNorParamType) {
    const Term v = component("v", "variable");
    EXPECT_EQ(changed(v, 1), "v");
    EXPECT_FALSE(has_function_node(v));
    EXPECT_EQ(param_type(v), "''");
    EXPECT_EQ(kind_of_host(v), "1");
}

TEST_F(ParameterKindChanges, AnEventKeepsItsNodeAsAParameterOfTheFirstKind) {
    const Term e = component("e", "event");
    const Term fn = fn_of(e);
    EXPECT_EQ(changed(fn, 1), "e_fn");
    EXPECT_EQ(param_type(fn), "file");
    EXPECT_EQ(kind_of_host(e), "1");
    EXPECT_EQ(changed(fn, 2), "e");
    EXPECT_FALSE(has_function_node(e));
    EXPECT_EQ(param_type(e), "''");
}

// The kind in force, a ghost and a class that cannot be an input are
// left as they are, the holder given back.
TEST_F(ParameterKindChanges, NothingChangesWhereTheKindIsInForceOrCannotBeSet) {
    const Term v = component("v", "variable");
    const Term original = component("o", "variable");
    const Term ghost = named("g", "variable", top);
    arc("o>g", original, ghost, "influence");
    const Term creation = component("cr", "creation");
    drain_log();
    EXPECT_EQ(changed(fn_of(v), 0), "v_fn");
    EXPECT_EQ(changed(ghost, 2), "g");
    EXPECT_EQ(changed(fn_of(creation), 2), "cr_fn");
    EXPECT_TRUE(nothing_logged());
}

TEST_F(ParameterKindChanges, AnUnreadableKindOrOneWithoutRowFailsChangingNothing) {
    const Term v = component("v", "variable");
    const Term odd = component("w", "variable", {{"param_type", "sometimes"}});
    drain_log();
    EXPECT_EQ(changed(fn_of(v), 5), "none");
    EXPECT_EQ(changed(fn_of(odd), 2), "none");
    EXPECT_TRUE(has_function_node(v));
    EXPECT_TRUE(nothing_logged());
}

// Outside the style sd no function node can be made: a kind that needs
// one is refused, param_type included.
TEST_F(ParameterKindChanges, AKindThatNeedsANodeIsRefusedWhereNoneCanBeMade) {
    const Term v = component("v", "variable");
    EXPECT_EQ(changed(fn_of(v), 2), "v");
    change_style(A("cld"));
    drain_log();
    ScriptedFrontEnd fe;
    EXPECT_EQ(changed(v, 0), "none");
    EXPECT_EQ(fe.commands(), Strings{});
    EXPECT_FALSE(has_function_node(v));
    EXPECT_EQ(param_type(v), "file");
    EXPECT_TRUE(nothing_logged());
    EXPECT_EQ(changed(v, 1), "v");
    EXPECT_EQ(param_type(v), "''");
}

}  // namespace
}  // namespace eng::testing
