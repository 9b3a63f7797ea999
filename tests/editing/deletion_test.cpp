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
    // The log is drained last, so a test that reads it sees only the changes it makes itself.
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
    // Both facts are taken from the fact store here rather than in the tests, so a test that stops
    // half way at an ASSERT doesn't leave them behind for the next one.
    void TearDown() override {
        facts().retractall(F("model_in", {V(), V()}));
        facts().retractall(A("suspend_display"));
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    // A missing attribute gives "none", while one that is present gives its printed value, such as
    // "[0,0,800,480]".
    static std::string graphic_of(const Term& element, const char* key) {
        const Term value = V();
        return has_graphical_attribute(element, of(key, value)) ? show(value) : "none";
    }
    // A node counts as existing while it is part of some container, an arc while it has a pair of
    // ends. Either one is enough, so the same check serves both kinds of element.
    static bool exists(const Term& element) {
        return is_part_of(element, V()) || is_connector(element, ends(V(), V()));
    }
    // The drained log, undone, must give back the model as it was.
    static void expect_log_undoes_to(const Strings& before) {
        // Draining empties the log, so this can be called once for each recorded change; what the
        // test drained earlier is not undone.
        undo_entries(drain_log());
        EXPECT_EQ(model_snapshot(40), before);
    }
    // The same where a node is removed: undoing puts its place back among
    // its container's parts and arcs, but last rather than where it was.
    static void expect_log_undoes_to_same_facts(Strings before) {
        // Both snapshots are sorted before they are compared, so a fact that has moved is accepted
        // but one that is lost, added or doubled still shows. The parameter is a copy, which
        // leaves the caller's snapshot in its own order.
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
    // The cloud had no link but f and goes with it, while the compartment at the other end stays
    // with its function node.
    EXPECT_FALSE(exists(cl));
    EXPECT_TRUE(exists(c));
    EXPECT_TRUE(exists(fn_of(c)));
    // The comparison that minds the order can be used although nodes were removed: cl was the last
    // node SetUp put into top and fv the only one it put on f, so being put back last is their old
    // place.
    expect_log_undoes_to(before);
}

TEST_F(Deletion, AnInfluenceSourceLeftFloatingGoesUnlessSomethingHoldsIt) {
    struct Case {
        const char* name;
        bool with_min_val, with_function, with_other_arc;
        bool source_stays;
    };
    // Each row after the first gives the source exactly one thing to hold it, so a failure points
    // to the rule that broke. The min_val is 0, which shows that a zero value holds the source as
    // well.
    const Case cases[] = {
        {"bare variable", false, false, false, false},
        {"variable with min_val", true, false, false, true},
        {"variable with a function node", false, true, false, true},
        {"variable with another influence", false, false, true, true},
    };
    for (const Case& k : cases) {
        const Term src = k.with_function ? with_function("src", "variable", top) : named("src", "variable", top);
        if (k.with_min_val) refine(src, "min_val", I(0));
        // This arc runs to the cloud and not to c, so it is untouched when "in" goes and src still
        // has an influence leaving it.
        if (k.with_other_arc) drawn_arc("other", src, cl, "influence");
        const Term in = drawn_arc("in", src, fn_of(c), "influence");
        // Drained after the case is built, so that the undo below takes back the deletion and not
        // the building of src.
        drain_log();
        const Strings before = model_snapshot(40);
        ASSERT_TRUE(do_delete(in)) << k.name;
        EXPECT_FALSE(exists(in)) << k.name;
        EXPECT_EQ(exists(src), k.source_stays) << k.name;
        EXPECT_TRUE(exists(fn_of(c))) << k.name;
        expect_log_undoes_to(before);
        // Clear the case away for the next one.
        if (exists(src)) {
            // The undo has brought src back even in the case where the deletion took it, so it has
            // to be removed here before the next round makes another node of that name.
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
    // This influence ends at c's function node and not at c itself, so the arcs of the nodes
    // within c have to be followed too.
    EXPECT_FALSE(exists(in));
    EXPECT_TRUE(exists(cl));  // floating now, but a node's deletion leaves it
    EXPECT_TRUE(exists(v));
    // c was put into top before cl and v, so undoing its removal places it after them; only the
    // sorted comparison can match.
    expect_log_undoes_to_same_facts(before);
}

TEST_F(Deletion, AnArcAcrossNoBorderIsDeletedByBothVerbsAlike) {
    const Term v = named("v", "variable", top);
    const Term in = drawn_arc("in", v, fn_of(c), "influence");
    drain_log();
    const Strings before = model_snapshot(40);
    ASSERT_TRUE(fast_delete(in));
    // The entries are kept because they are needed twice, to undo the first deletion and to
    // compare with the log of the second.
    const std::vector<Term> fast = drain_log();
    EXPECT_FALSE(exists(in));
    EXPECT_FALSE(exists(v));
    undo_entries(fast);
    // The two logs can be compared only if both deletions start from the same model, so the test
    // stops here if the undo did not restore it.
    ASSERT_EQ(model_snapshot(40), before);
    ASSERT_TRUE(do_delete(in));
    EXPECT_EQ(shown(drain_log()), shown(fast));
}

TEST_F(Deletion, AnEmptySubmodelShownInAWindowHasItClosed) {
    const Term s = named("S", "submodel", top);
    create_window(A(".w1"), s);
    create_window(A(".w2"), top);
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(1));
    ASSERT_TRUE(do_delete(s));
    EXPECT_FALSE(exists(s));
    // Just the window on S is closed; .w2 shows top, which stays in the model, and is left open.
    EXPECT_EQ(fe.commands(), (std::vector<std::string>{"ZapWindow .w1"}));
    EXPECT_TRUE(windows_showing(s).empty());
    EXPECT_EQ(windows_showing(top).size(), 1u);
}

TEST_F(Deletion, WithTheDisplaySuspendedNoVerbClosesAWindow) {
    const Term s = named("S", "submodel", top);
    const Term inner = named("R", "submodel", s);
    create_window(A(".w1"), s);
    create_window(A(".w2"), inner);
    suspend_display_once();
    drain_log();
    ScriptedFrontEnd fe;
    // This verb empties S and leaves S itself in place. It has to come first, since fast_delete
    // refuses a submodel that still has contents.
    EXPECT_TRUE(superfast_delete(s));
    EXPECT_FALSE(exists(inner));
    EXPECT_TRUE(fast_delete(s));
    const Term other = named("O", "submodel", top);
    create_window(A(".w3"), other);
    EXPECT_TRUE(do_delete(other));
    EXPECT_TRUE(fe.commands().empty());
}

TEST_F(Deletion, EmptyingAModelRemovesNestedSubmodelsAndClosesEachWindow) {
    const Term s = named("S", "submodel", top);
    const Term r = named("R", "submodel", s);
    const Term x = with_function("x", "variable", r);
    const Term y = named("y", "variable", r);
    drawn_arc("xy", x, y, "influence");
    create_window(A(".ws"), s);
    create_window(A(".wr"), r);
    // This fact lies beside the model in the fact store, and the check near the end shows that
    // emptying top clears it as well.
    facts().assertz(F("lit_obj_is", {top, I(0)}));
    drain_log();
    const Strings before = model_snapshot(40);
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(2));
    ASSERT_TRUE(superfast_delete(top));
    for (const Term& gone : {c, cl, f, fv, s, r, x, y}) EXPECT_FALSE(exists(gone)) << label(gone);
    // Emptying removes what top holds but keeps top and its drawing area, unlike the other two
    // verbs, which remove the element they are given.
    EXPECT_TRUE(exists(top));
    EXPECT_EQ(graphic_of(top, "internal_extent"), "[0,0,800,480]");
    // R is removed before S, inside it.
    EXPECT_EQ(fe.commands(), (std::vector<std::string>{"ZapWindow .wr", "ZapWindow .ws"}));
    EXPECT_FALSE(facts().first(F("lit_obj_is", {top, V()})));
    expect_log_undoes_to_same_facts(before);
}

TEST_F(Deletion, ASubmodelWithContentsIsNotDeletedAndNothingChanges) {
    const Term s = named("S", "submodel", top);
    // The refinement gives S something that could be lost if a verb began to strip it before
    // noticing the contents.
    refine(s, "units", A("kg"));
    const Term inside = with_function("inside", "variable", s);
    drain_log();
    const Strings before = model_snapshot(40);
    EXPECT_FALSE(fast_delete(s));
    EXPECT_FALSE(do_delete(s));
    EXPECT_FALSE(fast_delete(A("no_such_thing")));
    EXPECT_TRUE(exists(inside));
    EXPECT_TRUE(exists(fn_of(inside)));
    // The empty log and the equal snapshot are both needed: the snapshot alone would miss a change
    // made and then reversed, the log alone one that was never recorded.
    EXPECT_FALSE(anything_done());
    EXPECT_EQ(model_snapshot(40), before);
}

TEST_F(Deletion, RemovingImplicitNodesTakesTheValveOfAFlowAndLeavesOthersAlone) {
    const Term v = named("v", "variable", top);
    const Term in = drawn_arc("in", v, fv, "influence");
    drain_log();
    const Strings before = model_snapshot(40);
    EXPECT_TRUE(delete_implicit_node(cl));  // no function node: nothing
    EXPECT_FALSE(anything_done());
    EXPECT_TRUE(delete_implicit_node(f));
    EXPECT_FALSE(exists(fv));
    EXPECT_FALSE(exists(in));
    EXPECT_TRUE(exists(f));
    // v is now a bare variable without any arc, which do_delete on the influence would have
    // removed; taking out a function node leaves such a source alone.
    EXPECT_TRUE(exists(v));
    expect_log_undoes_to_same_facts(before);
}

TEST_F(Deletion, DeletingTheInnerSectionOfALinkLeavingASubmodelGivesItANewStart) {
    const Term s = named("S", "submodel", top);
    // S covers 200 by 200 in T while its inside measures 400 by 300, so positions inside it are on
    // another scale than those outside.
    shape(s, "bounding_box", Ints({400, 200, 600, 400}));
    shape(s, "internal_extent", Ints({0, 0, 400, 300}));
    const Term u = with_function("u", "variable", s);
    shape(u, "centre", Ints({100, 100}));
    const Term bo = named("bo", "border", s);
    shape(bo, "along", I(0));
    const Term inner = drawn_arc("inner", u, bo, "influence");
    const Term outer = drawn_arc("outer", s, fn_of(c), "influence");
    // Tied together, the two sections make one link from u across the border of S to c's function
    // node.
    tie(inner, outer);
    drain_log();
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(10));
    ASSERT_TRUE(do_delete(inner));
    EXPECT_FALSE(exists(inner));
    EXPECT_FALSE(exists(bo));
    const Term start = V(), cls = V();
    // The outer section survives, but its start is no longer S: it is a new variable in top that
    // carries the name of u, the node the link came from.
    ASSERT_TRUE(is_connector(outer, ends(start, V())));
    EXPECT_TRUE(is_part_of(start, top));
    ASSERT_TRUE(has_class(start, cls));
    EXPECT_EQ(show(cls), "variable");
    const Term name = V();
    ASSERT_TRUE(has_class_refinement(start, of("name", name)));
    EXPECT_EQ(show(name), "u");
    // u has a function node, which holds it in the model although its influence is gone.
    EXPECT_TRUE(exists(u));
}

}  // namespace
}  // namespace eng::testing
