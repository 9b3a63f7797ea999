// Wrapping a dragged-out box into a new submodel, in process, the display
// suspended: in T (drawing area [0, 0, 800, 480], default box sizes, style
// sd) the box is refused silently while too small, refused with the
// warning when it cuts across a component, and otherwise holds what lay
// strictly inside it, in its own frame, with the links across its edge
// cut at the new border and handed over to be routed again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/interface_services.h"
#include "editing/submodel_wrapping_fixture.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/submodel_wrapping.h"
#include "model/graphics_vocabulary.h"
#include "terms/order.h"
#include "session/box_sizes.h"
#include "session/highlight.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

class WrappingBox : public SubmodelWrapping {
public:
    void SetUp() override {
        SubmodelWrapping::SetUp();
        facts().clear(Atom("lit_obj_is"), 2);
        suspend_display_once();
        hooks::reroute_sections.fill([this](const Term& sections) {
            std::string shown;
            for (const Term& s : lookups::list_items(sections)) shown += (shown.empty() ? "" : " ") + desc(s);
            rerouted.push_back(shown);
            return true;
        });
    }
    void TearDown() override {
        hooks::reroute_sections.reset();
        facts().clear(Atom("suspend_display"), 0);
        facts().clear(Atom("lit_obj_is"), 2);
        SubmodelWrapping::TearDown();
    }
    Term at(const std::string& label, const char* cls, std::initializer_list<int64_t> centre) {
        const Term n = named(label, cls, top);
        shape(n, "centre", Ints(centre));
        return n;
    }
    // The wrapping of Box with the canvas colour given; the Query commands
    // it sent are kept in `queries`.
    bool wrap(std::initializer_list<int64_t> box, const char* colour = "white") {
        // The caption's abbreviation and its format come before the colour.
        std::vector<std::string> replies = {"result:", "result:", std::string("result:") + colour};
        replies.insert(replies.end(), 12, "result:0");
        ScriptedFrontEnd fe(replies);
        const bool ok = attempt_new_component(top, Ints(box));
        queries.clear();
        for (const std::string& c : fe.commands())
            if (c.rfind("Query", 0) == 0) queries.push_back(c);
        return ok;
    }
    // The submodel the last wrapping made: the part of T of that class
    // with the highest identifier.
    Term made() {
        Term found = A("none");
        const Term part = V();
        has_part(top, part, [&] {
            if (has_class(part, A("submodel")) && (found.is_atom(Atom("none")) || compare(part, found) > 0))
                found = part.deref();
            return false;
        });
        return found;
    }
    std::string graphic(const Term& element, const char* key) {
        const Term value = V();
        return has_graphical_attribute(element, of(key, value)) ? show(value) : "none";
    }
    Strings rerouted, queries;
};

TEST_F(WrappingBox, ABoxNoLargerThanHalfTheSubmodelSizeOnEitherAxisIsRefusedSilently) {
    const struct {
        int64_t size, width, height;
        bool made;
    } cases[] = {
        {50, 25, 26, false}, {50, 26, 25, false}, {50, 26, 26, true},
        {51, 25, 40, false}, {51, 26, 26, true},  {40, 21, 21, true},
    };
    int64_t x = 0;
    for (const auto& c : cases) {
        set_box_size(top, A("submodel"), I(c.size), A("nw"), I(0));
        drain_log();
        x += 60;  // each box clear of those made before it
        const bool ok = wrap({x, 300, x + c.width, 300 + c.height});
        EXPECT_EQ(ok, c.made) << c.size << ": " << c.width << " x " << c.height;
        EXPECT_EQ(queries, Strings{});
        if (ok) {
            EXPECT_EQ(graphic(made(), "internal_extent"), show(Ints({0, 0, c.width, c.height})));
        } else {
            EXPECT_TRUE(drain_log().empty()) << "nothing changed";
        }
    }
}

TEST_F(WrappingBox, WhatLiesInsideMovesIntoTheNewSubmodelsOwnFrame) {
    const Term c = at("C", "compartment", {130, 90});
    const Term outside = at("O", "variable", {400, 90});
    ASSERT_TRUE(wrap({100, 60, 200, 160}, "light grey"));
    const Term sub = made();
    EXPECT_EQ(graphic(sub, "bounding_box"), "[100,60,200,160]");
    EXPECT_EQ(graphic(sub, "internal_extent"), "[0,0,100,100]");
    EXPECT_EQ(graphic(c, "centre"), "[30,30]");
    EXPECT_EQ(graphic(outside, "centre"), "[400,90]");
    EXPECT_EQ(parts_of(sub), (Strings{"C"}));
    const Term colour = V();
    ASSERT_TRUE(has_class_refinement(sub, of("fill_colour", colour)));
    EXPECT_TRUE(colour.deref().is_atom(Atom("light grey"))) << show(colour);
    EXPECT_TRUE(get_highlit_obj(I(0), sub)) << "the new submodel is selected";
    EXPECT_EQ(rerouted, Strings{}) << "no link crosses the border";
}

TEST_F(WrappingBox, AnEmptyBoxMakesAnEmptySubmodelAndANumericColourIsStoredAsANumber) {
    ASSERT_TRUE(wrap({600, 300, 700, 400}, "7"));
    const Term sub = made();
    EXPECT_EQ(parts_of(sub), Strings{});
    const Term colour = V();
    ASSERT_TRUE(has_class_refinement(sub, of("fill_colour", colour)));
    EXPECT_EQ(show(colour), "7");
}

TEST_F(WrappingBox, AComponentCutByTheBoxEdgeRefusesItWithTheWarningOneOnlyTouchingItFromOutsideStaysOut) {
    const Term c = at("C", "compartment", {110, 90});  // drawn as [90, 75, 130, 105]
    drain_log();
    const struct {
        const char* what;
        std::initializer_list<int64_t> box;
        bool made;
    } cases[] = {
        {"across the left edge", {100, 60, 200, 160}, false},
        {"touching the left edge from inside", {90, 60, 200, 160}, false},
        {"touching the left edge from outside", {130, 60, 200, 160}, true},
    };
    for (const auto& k : cases) {
        EXPECT_EQ(wrap(k.box), k.made) << k.what;
        EXPECT_EQ(queries, k.made ? Strings{} : Strings{"Query {overlap add submodel} warning top {} {ok}"}) << k.what;
        if (!k.made) {
            EXPECT_TRUE(drain_log().empty()) << k.what;
        }
    }
    EXPECT_EQ(parts_of(made()), Strings{});
    EXPECT_EQ(graphic(c, "centre"), "[110,90]");
}

TEST_F(WrappingBox, ALinkAcrossTheEdgeIsCutAtTheBorderAndRoutedAgainWhileOneInsideKeepsItsCurve) {
    const Term c = at("C", "compartment", {130, 90});
    const Term v = at("V", "variable", {170, 130});
    const Term o = at("O", "compartment", {400, 90});
    const Term flow = drawn_arc("F", c, o, "flow");
    shape(flow, "caption_offset", Ints({5, 5}));
    const Term inside = drawn_arc("I", v, c, "influence");
    ASSERT_TRUE(wrap({100, 60, 200, 160}));
    const Term sub = made();
    EXPECT_EQ(parts_of(sub), (Strings{"B.submodel.T", "C", "V"}));
    EXPECT_EQ(graphic(inside, "curve"), "[0,0]") << "moved in whole";
    EXPECT_EQ(route(inside), "(V>C)");
    EXPECT_EQ(crossings(sub), Strings{"(C>B.submodel.T)-F"}) << "cut at the new border";
    EXPECT_EQ(graphic(flow, "caption_offset"), "none");
    EXPECT_EQ(graphic(flow, "curve"), "none");
    EXPECT_EQ(rerouted, Strings{"F (C>B.submodel.T)"}) << "both sections routed again, together";
}

}  // namespace
}  // namespace eng::testing
