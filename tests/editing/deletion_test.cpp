// Deletion: the three verbs that take elements out of the model, the
// removal of implicit function nodes, and the windows closed on the way.
#include <gtest/gtest.h>

#include <algorithm>

#include "editing/deletion.h"
#include "helpers/scripted_front_end.h"
#include "input_link_fixture.h"
#include "model/change_log.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// T (drawing area 800 x 480) holds the compartment c (with its function
// node) and the cloud cl with the flow f from cl into c; the valve fv is
// f's function node, placed on the line.
class Deletion : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 800, 480}));
        c = with_function("c", "compartment", top);
        shape(c, "centre", Ints({300, 100}));
        cl = named("cl", "cloud", top);
        shape(cl, "centre", Ints({100, 100}));
        f = drawn_arc("f", cl, c, "flow");
        fv = node("fv", "function", f);
        drain_log();
    }
    void TearDown() override {
        facts().retractall(F("model_in", {V(), V()}));
        facts().retractall(A("suspend_display"));
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    static bool exists(const Term& element) {
        return is_part_of(element, V()) || is_connector(element, ends(V(), V()));
    }
    // The drained log, undone, must give back the model as it was.
    static void expect_log_undoes_to(const Strings& before) {
        undo_entries(drain_log());
        EXPECT_EQ(model_snapshot(40), before);
    }
    // The same where a node is removed: undoing puts its place back among
    // its container's parts and arcs, but last rather than where it was.
    static void expect_log_undoes_to_same_facts(Strings before) {
        undo_entries(drain_log());
        Strings after = model_snapshot(40);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before);
    }

    Term c, cl, f, fv;
};

TEST_F(Deletion, DeletingAFlowFromACloudTakesItsValveAndTheCloudButNotTheCompartment) {
    const Strings before = model_snapshot(40);
    ASSERT_TRUE(do_delete(f));
    EXPECT_FALSE(exists(f));
    EXPECT_FALSE(exists(fv));
    EXPECT_FALSE(exists(cl));
    EXPECT_TRUE(exists(c));
    EXPECT_TRUE(exists(fn_of(c)));
    expect_log_undoes_to(before);
}

TEST_F(Deletion, AnInfluenceSourceLeftFloatingGoesUnlessSomethingHoldsIt) {
    struct Case {
        const char* name;
        bool with_min_val, with_function, with_other_arc;
        bool source_stays;
    };
    const Case cases[] = {
        {"bare variable", false, false, false, false},
        {"variable with min_val", true, false, false, true},
        {"variable with a function node", false, true, false, true},
        {"variable with another influence", false, false, true, true},
    };
    for (const Case& k : cases) {
        const Term src = k.with_function ? with_function("src", "variable", top) : named("src", "variable", top);
        if (k.with_min_val) refine(src, "min_val", I(0));
        if (k.with_other_arc) drawn_arc("other", src, cl, "influence");
        const Term in = drawn_arc("in", src, fn_of(c), "influence");
        drain_log();
        const Strings before = model_snapshot(40);
        ASSERT_TRUE(do_delete(in)) << k.name;
        EXPECT_FALSE(exists(in)) << k.name;
        EXPECT_EQ(exists(src), k.source_stays) << k.name;
        EXPECT_TRUE(exists(fn_of(c))) << k.name;
        expect_log_undoes_to(before);
        // Clear the case away for the next one.
        if (exists(src)) {
            EXPECT_TRUE(do_delete(src)) << k.name;
        }
        drain_log();
    }
}

TEST_F(Deletion, DeletingANodeTakesEveryArcAtItAndLeavesTheFarEndsFloating) {
    const Term v = named("v", "variable", top);
    const Term in = drawn_arc("in", v, fn_of(c), "influence");
    drain_log();
    const Strings before = model_snapshot(40);
    ASSERT_TRUE(fast_delete(c));
    EXPECT_FALSE(exists(c));
    EXPECT_FALSE(exists(f));
    EXPECT_FALSE(exists(fv));  // not left on a line that is gone
    EXPECT_FALSE(exists(in));
    EXPECT_TRUE(exists(cl));  // floating now, but a node's deletion leaves it
    EXPECT_TRUE(exists(v));
    expect_log_undoes_to_same_facts(before);
}

TEST_F(Deletion, AnArcAcrossNoBorderIsDeletedByBothVerbsAlike) {
    const Term v = named("v", "variable", top);
    const Term in = drawn_arc("in", v, fn_of(c), "influence");
    drain_log();
    const Strings before = model_snapshot(40);
    ASSERT_TRUE(fast_delete(in));
    const std::vector<Term> fast = drain_log();
    EXPECT_FALSE(exists(in));
    EXPECT_FALSE(exists(v));
    undo_entries(fast);
    ASSERT_EQ(model_snapshot(40), before);
    ASSERT_TRUE(do_delete(in));
    EXPECT_EQ(shown(drain_log()), shown(fast));
}

}  // namespace
}  // namespace eng::testing
