// Top-level models: the parts of root, and the one an element lies in.
#include "model/containment.h"
#include "model/drawing_containment.h"

#include "model_query_test_support.h"

namespace eng::testing {
namespace {

using ToplevelModelsTest = ModelQueryTest;

// The enumerating form answers the newest part of root first, hence Second before First, and Sub
// does not appear because its container is First. Root itself is refused too.
TEST_F(ToplevelModelsTest, PartsOfRootAreTopLevelModels) {
    const Term first = node("First", "submodel", A("root"));
    const Term sub = node("Sub", "submodel", first);
    const Term second = node("Second", "submodel", A("root"));
    EXPECT_TRUE(is_toplevel(first));
    EXPECT_TRUE(is_toplevel(second));
    EXPECT_FALSE(is_toplevel(sub));
    EXPECT_FALSE(is_toplevel(A("root")));
    const Term model = V();
    EXPECT_EQ(labels(model, [&](Cont k) { return is_toplevel(model, k); }), (Strings{"Second", "First"}));
}

// Model is its own top-level model, so the climb must stop at the element whose container is root.
// From valve it passes through pipe, an arc, to Sub and then to Model.
TEST_F(ToplevelModelsTest, TheTopLevelModelOfAnElementIsTheOuterContainerBelowRoot) {
    const Term model = node("Model", "submodel", A("root"));
    const Term sub = node("Sub", "submodel", model);
    const Term inner = node("Inner", "variable", sub);
    const Term fn = node("Fn", "function", sub);
    const Term link = arc("link", fn, inner, "influence");
    // A node placed on a line is found through the line's home.
    const Term source = node("Source", "compartment", sub), sink = node("Sink", "compartment", sub);
    const Term pipe = arc("pipe", source, sink, "flow");
    const Term valve = node("Valve", "function", pipe);
    for (const Term& e : {model, sub, inner, link, pipe, valve}) {
        const auto top = toplevel_model(e.as_atom());
        ASSERT_TRUE(top) << label(e);
        EXPECT_EQ(label(Term(*top)), "Model") << label(e);
    }
    // Root has nothing above it to answer with, and a name that was never made an element gives an
    // empty result, just like root.
    EXPECT_FALSE(toplevel_model(Atom("root")));
    EXPECT_FALSE(toplevel_model(Atom("node99999")));
}

}  // namespace
}  // namespace eng::testing
