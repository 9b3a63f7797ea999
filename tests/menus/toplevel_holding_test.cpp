// The top-level model that holds an element, in process, on the link
// model of the editing tests: T holds S, which holds the nested submodel
// R1 and the flow section fl2; the valve ffl sits on fl1 in T; T2 holds W.
#include <gtest/gtest.h>

#include "editing/link_model_fixture.h"
#include "menus/interface_files.h"

namespace eng::testing {
namespace {

using ToplevelHolding = LinkModel;

TEST_F(ToplevelHolding, EachElementClimbsToItsOwnTopLevelModel) {
    const struct {
        const char* what;
        Term element;
        const char* top;
    } cases[] = {
        {"a top-level model", t, "T"},
        {"a submodel", s, "T"},
        {"a nested submodel", r1_sub, "T"},
        {"a line in a submodel", fl2, "T"},
        {"a node placed on a line", ffl, "T"},
        {"a submodel of the second top-level model", w, "T2"},
    };
    for (const auto& c : cases) EXPECT_EQ(label(toplevel_holding(c.element)), c.top) << c.what;
}

TEST_F(ToplevelHolding, AnElementOutsideTheStoreIsItsOwn) {
    EXPECT_EQ(show(toplevel_holding(A("nowhere"))), "nowhere");
    EXPECT_EQ(show(toplevel_holding(I(7))), "7");
}

}  // namespace
}  // namespace eng::testing
