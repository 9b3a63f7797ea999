// Deleting what is marked, in process: delete_net/1 over one small model
// whose selections are made through do_colours/2, kill_primitive/2 and
// deletable/3 on their own, and delete_by_dlg/1.  The preference
// deleteEndToEnd is answered by a scripted front end, then every other
// command (window titles) with an empty result.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/route_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/deletion.h"
#include "interaction/selection_colours.h"
#include "model/captions.h"
#include "model/drawing_containment.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/node_vocabulary.h"
#include "session/highlight.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using Commands = std::vector<std::string>;

// The model T, with the drawing area [0, 0, 400, 400]:
//   C1 -F1-> K1: a compartment's flow to a cloud with no other link;
//   C2: an unrelated compartment;
//   P -p1-> S1, S1/pb1 -p2-> X.fn: a variable feeding X inside the
//     submodel S1 (box [150, 150, 250, 250], area [0, 0, 100, 100]);
//   M -m-> X.fn inside S1; P and M have a minimum.
// The model U, another top-level model, holds the variable R.
class Deletion : public RouteModelTest {
public:
    void SetUp() override {
        RouteModelTest::SetUp();
        forget();
        shape(top, "internal_extent", "[0,0,400,400]");
        c1 = placed("C1", "compartment", 10, 10);
        k1 = placed("K1", "cloud", 60, 10);
        f1 = transfer("F1", c1, k1);
        valve = valve_of(f1);
        c2 = placed("C2", "compartment", 10, 50);
        p = placed("P", "variable", 100, 300);
        s1 = node("S1", "submodel", top);
        shape(s1, "bounding_box", "[150,150,250,250]");
        shape(s1, "internal_extent", "[0,0,100,100]");
        x = placed_in(s1, "X", "variable", 50, 50);
        xfn = node("X.fn", "function", s1);
        arc("X.fn>", xfn, x, "influence");
        const Term pb1 = node("pb1", "border", s1);
        shape(pb1, "along", "500");
        p1 = influence("p1", p, s1);
        p2 = influence("p2", pb1, xfn);
        tie(p1, p2);
        m = placed_in(s1, "M", "variable", 20, 20);
        mi = influence("m", m, xfn);
        u = node("U", "submodel", A("root"));
        r = placed_in(u, "R", "variable", 10, 10);
        for (const Term& e : {c1, k1, c2, p, x, m, r, s1}) name_node(e, A(label(e).c_str()));
        // With a minimum P and M are no bare variables: they stay when
        // their last link goes.
        for (const Term& e : {p, m}) EXPECT_TRUE(has_new_class_refinement(e, of("min_val", I(0))));
    }
    void TearDown() override {
        forget();
        RouteModelTest::TearDown();
    }
    static void forget() {
        kill_windows();
        facts().clear(Atom("lit_obj_is"), 2);
    }

    Term influence(const std::string& label, const Term& from, const Term& to) {
        const Term i = arc(label, from, to, "influence");
        shape(i, "curve", "[0,0]");
        return i;
    }
    static std::vector<std::string> answers(const char* preference, std::size_t extra = 24) {
        std::vector<std::string> replies{std::string("result:") + preference};
        for (std::size_t n = 0; n < extra; ++n) replies.push_back("result:");
        return replies;
    }
    static void select(const Term& element, const char* preference) {
        ScriptedFrontEnd fe({std::string("result:") + preference});
        ASSERT_TRUE(do_colours(element, A("seln")));
    }
    static bool delete_in(const Term& model, const char* preference) {
        ScriptedFrontEnd fe(answers(preference));
        return delete_net(model);
    }
    static bool there(const Term& element) {
        const Atom e = element.deref().as_atom();
        return graph::container(e) || graph::ends(e);
    }
    // The labels of the elements that have gone.
    Strings gone() {
        Strings out;
        for (const Term& e : {c1, k1, f1, valve, c2, p, s1, x, xfn, p1, p2, m, mi, u, r})
            if (!there(e)) out.push_back(label(e));
        std::sort(out.begin(), out.end());
        return out;
    }
    // Every highlight as label=level, sorted.
    Strings levels() {
        const Term level = V(), element = V();
        Strings out;
        get_highlit_obj(level, element, [&] {
            out.push_back(label(element) + "=" + label(level));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    // The nodes of a container made during the test, as class:caption.
    Strings new_parts(const Term& container, const std::vector<Atom>& before) {
        Strings out;
        for (Atom part : graph::parts(container.as_atom())) {
            if (std::find(before.begin(), before.end(), part) != before.end()) continue;
            const Term caption = V();
            const std::optional<Atom> cls = graph::class_of(part);
            out.push_back((cls ? cls->text() : "?") + ":" + (caption_for(Term(part), caption) ? show(caption) : "?"));
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    Term c1, k1, f1, valve, c2, p, s1, x, xfn, p1, p2, m, mi, u, r;
};

TEST_F(Deletion, TheDoomedElementsOfTheModelGoWithWhatTheyTakeAlong) {
    const struct {
        const char* what;
        std::vector<Term> selected;
        const char* preference;
        Strings gone;
    } cases[] = {
        {"a compartment takes its flow and the lone cloud", {c1}, "0", {"C1", "F1", "F1.valve", "K1"}},
        {"end to end: the variable takes every section of its chain", {p}, "1", {"P", "p1", "p2"}},
        {"section by section: only the section outside goes", {p}, "0", {"P", "p1"}},
        {"end to end: a submodel goes, the chain across its border is joined", {s1}, "1", {"S1", "p1"}},
        {"section by section: the sections on both sides of its border go", {s1}, "0", {"S1", "p1", "p2"}},
        {"a stray preference deletes section by section", {p}, "2", {"P", "p1"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        for (const Term& e : c.selected) select(e, c.preference);
        ASSERT_TRUE(delete_in(top, c.preference));
        Strings expected = c.gone;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(gone(), expected);
        EXPECT_EQ(levels(), Strings{});
    }
}

TEST_F(Deletion, ADeletedSubmodelLeavesItsContentsInItsParent) {
    select(s1, "1");
    ASSERT_TRUE(delete_in(top, "1"));
    for (const Term& e : {x, xfn, m}) EXPECT_TRUE(is_part_of(e, top)) << label(e);
    EXPECT_TRUE(is_connector(p2, ends(p, xfn)));
    EXPECT_TRUE(is_connector(mi, ends(m, xfn)));
}

TEST_F(Deletion, ACutChainIsRepairedOnlySectionBySection) {
    const std::vector<Atom> before = graph::parts(s1.as_atom());
    select(p, "1");
    ASSERT_TRUE(delete_in(top, "1"));
    EXPECT_EQ(new_parts(s1, before), Strings{});

    TearDown();
    SetUp();
    select(p, "0");
    ASSERT_TRUE(delete_in(top, "0"));
    EXPECT_EQ(gone(), (Strings{"P", "p1"}));
    // The section beyond the border now starts at a variable inside S1
    // captioned after P.
    const Term start = V(), caption = V();
    ASSERT_TRUE(is_connector(p2, ends(start, xfn)));
    EXPECT_TRUE(is_part_of(start, s1));
    EXPECT_EQ(graph::class_of(start.deref().as_atom()), Atom("variable"));
    ASSERT_TRUE(caption_for(start, caption));
    EXPECT_EQ(show(caption), "P");
}

TEST_F(Deletion, NothingDoomedInTheModelFailsAndChangesNothing) {
    select(r, "0");
    drain_log();
    EXPECT_FALSE(delete_in(top, "0"));
    EXPECT_TRUE(drain_log().empty());
    EXPECT_EQ(gone(), Strings{});
    EXPECT_EQ(levels(), Strings{"R=0"});
}

// A submodel whose drawing area has no height has no outward scale:
// deleting it raises half-way, after its link has gone.  The deletion takes
// back all it did; a change an earlier move left pending stays pending,
// alone.
TEST_F(Deletion, ADeletionThatRaisesChangesNothingAndLeavesEarlierChangesPending) {
    ASSERT_TRUE(change_shape(s1, A("internal_extent"), term("[0,0,100,0]")));
    select(s1, "0");
    drain_log();
    ASSERT_TRUE(change_shape(c2, A("centre"), Ints({20, 50})));
    create_window(A("w1"), top);
    std::vector<std::string> sent;
    const std::string error = raised([&] {
        ScriptedFrontEnd fe(answers("0", 200));
        try {
            delete_net(top);
        } catch (...) {
            sent = fe.commands();
            throw;
        }
    });
    EXPECT_TRUE(error.starts_with("error(evaluation_error(zero_divisor),")) << error;
    // The window, where the deletion erased the link, is cleared and drawn
    // again from the model as it was (in process nothing is drawn).
    EXPECT_EQ(sent, (Strings{"PrefValue custom(deleteEndToEnd) deleteEndToEnd", "w1 delete " + show(p1),
                             "ClearWindow w1", "update idletasks"}));
    EXPECT_EQ(gone(), Strings{});
    for (const Term& e : {x, xfn, m}) EXPECT_TRUE(is_part_of(e, s1)) << label(e);
    EXPECT_TRUE(is_connector(p1, ends(p, s1)));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(graphical_info(" + show(c2) + ",centre,[10,50]))",
                                           "add(graphical_info(" + show(c2) + ",centre,[20,50]))"}));
}

TEST_F(Deletion, TheModelItselfAndTheDoomedOfOtherModelsStay) {
    select(c2, "0");
    select(r, "0");
    set_highlit_obj(I(0), top);
    ASSERT_TRUE(delete_in(top, "0"));
    EXPECT_EQ(gone(), Strings{"C2"});
    EXPECT_TRUE(there(top));
    EXPECT_EQ(levels(), (Strings{"R=0", "T=0"}));
}

TEST_F(Deletion, EndToEndASectionOutsideTheModelGoesWithItsChain) {
    select(p, "1");
    ASSERT_TRUE(delete_in(s1, "1"));
    EXPECT_EQ(gone(), (Strings{"p1", "p2"}));  // P lies outside S1 and stays doomed
    EXPECT_EQ(levels(), Strings{"P=0"});
}

TEST_F(Deletion, AnInfluenceDeletedInASubmodelMarksItsProgramOutOfDate) {
    select(mi, "0");
    ASSERT_TRUE(delete_in(top, "0"));
    EXPECT_EQ(gone(), Strings{"m"});
    EXPECT_TRUE(has_model_refinement(s1, of("c_new", I(0))));
    EXPECT_FALSE(has_model_refinement(top, of("c_new", V())));
}

TEST_F(Deletion, DeletableAdmitsTheModelsOwnAndEndToEndTheLitChainsReachingIt) {
    set_highlit_obj(I(1), p2);
    const struct {
        const char* what;
        Term model;
        DeletionMode mode;
        Term element;
        bool admitted;
    } cases[] = {
        {"an element inside", top, DeletionMode::sections, x, true},
        {"the model itself", s1, DeletionMode::sections, s1, true},
        {"outside, section by section", s1, DeletionMode::sections, p1, false},
        {"outside, end to end, a lit section inside", s1, DeletionMode::end_to_end, p1, true},
        {"outside, end to end, no link", s1, DeletionMode::end_to_end, p, false},
        {"another top-level model", top, DeletionMode::end_to_end, r, false},
    };
    for (const auto& c : cases) EXPECT_EQ(deletable(c.model, c.mode, c.element), c.admitted) << c.what;
    set_highlit_obj(I(3), p2);
    EXPECT_FALSE(deletable(s1, DeletionMode::end_to_end, p1)) << "a section at level 3 does not count";
}

TEST_F(Deletion, KillPrimitiveErasesForgetsAndDeletes) {
    create_window(A("w1"), top);
    set_highlit_obj(I(0), c2);
    ScriptedFrontEnd fe(ScriptedFrontEnd::results(4));
    kill_primitive(c2, DeletionMode::sections);
    EXPECT_EQ(gone(), Strings{"C2"});
    EXPECT_EQ(levels(), Strings{});
    const Commands sent = fe.commands();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front(), "w1 delete " + show(c2));
}

// Undo, Redo and a replayed step leave the selection as it was: a link
// one of them joins to a selected compartment is marked when the
// deletion comes, and goes first, with the cloud it leaves without links.
TEST_F(Deletion, ALinkJoinedToTheSelectionSinceItWasMarkedGoesWithWhatItTakesAlong) {
    for (const char* preference : {"0", "1"}) {
        SCOPED_TRACE(std::string("deleteEndToEnd ") + preference);
        TearDown();
        SetUp();
        select(c2, preference);
        const Term k2 = placed("K2", "cloud", 60, 50);
        const Term f2 = transfer("F2", c2, k2);
        const Term f2_valve = valve_of(f2);
        ASSERT_TRUE(delete_in(top, preference));
        EXPECT_EQ(gone(), Strings{"C2"});
        for (const Term& e : {k2, f2, f2_valve}) EXPECT_FALSE(there(e)) << label(e);
        EXPECT_EQ(levels(), Strings{});
    }
}

TEST_F(Deletion, ThePassesGoLinksFirstThenBoxes) {
    select(c1, "0");
    create_window(A("w1"), top);
    ScriptedFrontEnd fe(answers("0", 200));
    ASSERT_TRUE(delete_net(top));
    Commands erased;
    for (const std::string& c : fe.commands())
        if (c.rfind("w1 delete ", 0) == 0) erased.push_back(c.substr(10));
    // The flow in the second pass, the compartment in the third; the cloud
    // in between, left without links when the flow went.
    EXPECT_EQ(erased, (Commands{show(f1), show(k1), show(c1)}));
}

TEST_F(Deletion, ADialogsDeletionClearsTheSelectionAndTakesTheLonelyCloud) {
    select(c2, "0");
    ScriptedFrontEnd fe({"result:0", "result:0"});  // the walk, then the deletion
    ASSERT_TRUE(delete_by_dlg(f1));
    EXPECT_EQ(gone(), (Strings{"F1", "F1.valve", "K1"}));
    EXPECT_EQ(levels(), Strings{});
}

TEST_F(Deletion, ADialogsDeletionOutsideAnyModelFailsWithTheHighlightsGone) {
    select(c2, "0");
    ScriptedFrontEnd fe(answers("0"));
    EXPECT_FALSE(delete_by_dlg(A("nowhere")));
    EXPECT_EQ(gone(), Strings{});
    EXPECT_EQ(levels(), Strings{});
}

}  // namespace
}  // namespace eng::testing
