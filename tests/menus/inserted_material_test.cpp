// What an insertion does to its material, in process: captions made
// unique against the target's, geometry moved, and ghosts whose base a
// cut or copy left behind tied again (in the link model of the editing
// tests: T with v, v2, its ghost g; submodel S; a second model T2).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/component_boxes.h"
#include "editing/link_model_fixture.h"
#include "helpers/scripted_front_end.h"
#include "interaction/caption_commit.h"
#include "interaction/dissolving.h"
#include "interaction/snapping.h"
#include "menus/inserted_material.h"
#include "model/captions.h"
#include "model/hosts_and_ghosts.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// These tests call the insertion steps directly and read the outcome back from the model's terms
// and facts. Captions travel in a list whose tail is an unbound variable, so retitle_duplicate can
// extend the very list its caller holds by binding that tail. Ghosts go through lost_ghost_in_seln
// facts, which a test asserts before relink_ghosts looks them up and which TearDown clears, so
// that the next test does not meet them.
class InsertedMaterial : public LinkModel {
public:
    static Term open_list(std::initializer_list<Term> items) {
        const std::vector<Term> held(items);
        return Term::list(held, V());
    }
    void TearDown() override {
        facts().clear(Atom("lost_ghost_in_seln"), 2);
        LinkModel::TearDown();
    }
    // The caption the component ends with, and the list's closed part.
    std::string retitled(const Term& component, const Term& captions) {
        retitle_duplicate(component, captions);
        const Term caption = V();
        EXPECT_TRUE(caption_for(component, caption));
        // Each tail is dereferenced before it is tested, because a caption added by the call hangs
        // on a variable that has since been bound.
        Term tail = captions.deref();
        std::string listed;
        while (tail.is_cons()) {
            listed += show(tail.arg(0)) + " ";
            tail = tail.arg(1).deref();
        }
        return show(caption) + " / " + listed + (tail.is_var() ? "| _" : "| closed");
    }
};

TEST_F(InsertedMaterial, ACaptionTakenGetsTheFirstFreeEndingAndJoinsTheList) {
    const struct {
        const char* what;
        Term captions;
        const char* result;
    } cases[] = {
        {"a free caption is kept", open_list({A("a")}), "v / a v | _"},
        {"a taken one gets _0", open_list({A("v")}), "v_0 / v v_0 | _"},
        {"the first free ending", open_list({A("v"), A("v_0"), A("v_2")}), "v_1 / v v_0 v_2 v_1 | _"},
    };
    // Every case has its own list, but v is shared and may still carry the ending the last case
    // gave it, so its name is put back first. In the third case v, v_0 and v_2 are taken: the gap
    // v_1 is chosen and joins at the end, out of sorted order.
    for (const auto& c : cases) {
        ScriptedFrontEnd fe(std::vector<std::string>(40, "result:"));
        ASSERT_TRUE(change_name(v, A("v")));
        EXPECT_EQ(retitled(v, c.captions), c.result) << c.what;
    }
}

TEST_F(InsertedMaterial, TheCaptionListHoldsWhatTheModelDrawsItselfWithoutGhostsSortedWithAnOpenTail) {
    const std::optional<Term> listed = list_captions(s);
    ASSERT_TRUE(listed);
    const Term captions = *listed;
    EXPECT_EQ(show(captions).substr(0, 1), "[");
    Term tail = captions.deref();
    std::vector<std::string> seen;
    while (tail.is_cons()) {
        seen.push_back(show(tail.arg(0)));
        tail = tail.arg(1).deref();
    }
    EXPECT_TRUE(tail.is_var());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    // A submodel with nothing in it gives no value rather than an empty list, so a caller has to
    // test the result before reading it.
    EXPECT_FALSE(list_captions(component("empty", "submodel", t)));
}

TEST_F(InsertedMaterial, AMoveShiftsTheBoxAndCentreButNotTheDrawingArea) {
    auto shape_of = [](const Term& e, const char* key) {
        const Term value = V();
        EXPECT_TRUE(get_shape(e, A(key), value)) << key;
        std::vector<int64_t> numbers;
        for (Term at = value.deref(); at.is_cons(); at = at.arg(1).deref()) numbers.push_back(at.arg(0).as_int());
        return numbers;
    };
    ASSERT_TRUE(has_new_graphical_attribute(s, of("internal_extent", Ints({0, 0, 100, 100}))));
    const auto centre = shape_of(v, "centre"), box = shape_of(s, "bounding_box"), extent = shape_of(s, "internal_extent");
    // The first two numbers are subtracted from each x and y, so -10 and -20 add 10 to x and 20 to
    // y.
    adjust_posn(v, Ints({-10, -20, 1, 1}));
    adjust_posn(s, Ints({-10, -20, 1, 1}));
    EXPECT_EQ(shape_of(v, "centre"), (std::vector<int64_t>{centre[0] + 10, centre[1] + 20}));
    EXPECT_EQ(shape_of(s, "bounding_box"),
              (std::vector<int64_t>{box[0] + 10, box[1] + 20, box[2] + 10, box[3] + 20}));
    EXPECT_EQ(shape_of(s, "internal_extent"), extent);
}

TEST_F(InsertedMaterial, ALostGhostIsTiedToItsBaseInTheTopModelAndOtherPairsArePassedOver) {
    const Term fresh = component("fresh", "variable", t);
    const Term other = component("other", "variable", t);
    facts().assertz(F("lost_ghost_in_seln", {A("old"), v2}));
    facts().assertz(F("lost_ghost_in_seln", {A("elsewhere"), w}));
    drain_log();
    ScriptedFrontEnd fe(std::vector<std::string>(20, "result:inf"));
    // The key of each pair is looked up in the facts: "old" leads to v2, which becomes the base of
    // fresh, "elsewhere" leads to w, and "unknown" has no fact. The call succeeds although two of
    // the three pairs tie nothing.
    EXPECT_TRUE(relink_ghosts(t, L({F("-", {A("old"), fresh}), F("-", {A("elsewhere"), other}),
                                    F("-", {A("unknown"), other})})));
    EXPECT_TRUE(is_ghost(fresh));
    const Term base = V();
    ASSERT_TRUE(find_base(fresh, base));
    EXPECT_EQ(label(base), "v2");
    EXPECT_FALSE(is_ghost(other));  // its base lies in T2, not in T
}

}  // namespace
}  // namespace eng::testing
