// The index of drawn parts against the walk over the whole model that it
// stands in for: after each change that could leave an entry stale (a part
// drawn, moved as a drag moves it, erased, put back by an undo, the box
// sizes changed, the windows cleared, a nested submodel's contents moved),
// the parts the index gives for a region, less those whose form misses it,
// are exactly those whose drawing form overlaps it.  The display is
// suspended, so that routes are made without asking the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "diagram/component_boxes.h"
#include "diagram/coordinates.h"
#include "diagram/drawing_forms.h"
#include "editing/input_link_fixture.h"
#include "editing/model_lookups.h"
#include "interaction/drawn_index.h"
#include "interaction/snapping.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/hosts_and_ghosts.h"
#include "press_state.h"
#include "session/box_sizes.h"
#include "session/change_replay.h"
#include "session/session_windows.h"

namespace eng::testing {
namespace {

using geometry::below;

bool overlaps(const std::vector<Term>& p, const std::vector<Term>& q) {
    return below(p[0], q[2]) && below(q[0], p[2]) && below(p[1], q[3]) && below(q[1], p[3]);
}

// In T (area [0, 0, 600, 400]): compartments a at (100, 100) and b at
// (300, 100) joined by the flow f with its valve, the variable v at
// (100, 250) with an influence i into b's function node, and the submodel
// S (box [350, 200, 550, 350]) holding the variables w and x.
class DrawnIndexTest : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        clear_press_state();
        suspend_display_once();
        shape(top, "internal_extent", Ints({0, 0, 600, 400}));
        a = placed("a", "compartment", top, 100, 100);
        b = with_function("b", "compartment", top);
        shape(b, "centre", Ints({300, 100}));
        f = arc("f", a, b, "flow");
        shape(f, "curve", Ints({550, 1000}));
        valve = node("valve", "function", f);
        shape(valve, "along", I(550));
        v = placed("v", "variable", top, 100, 250);
        drawn_arc("i", v, fn_of(b), "influence");
        s = named("S", "submodel", top);
        shape(s, "bounding_box", Ints({350, 200, 550, 350}));
        shape(s, "internal_extent", Ints({0, 0, 400, 300}));
        w = placed("w", "variable", s, 50, 50);
        x = placed("x", "variable", s, 300, 200);
        drain_log();
    }
    void TearDown() override {
        clear_press_state();
        InputLinkTest::TearDown();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    static void move(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(change_shape(element, A(key), value)) << key;
    }
    Term placed(const std::string& label, const char* cls, const Term& container, int64_t px, int64_t py) {
        const Term n = named(label, cls, container);
        shape(n, "centre", Ints({px, py}));
        return n;
    }

    // The parts of the model whose drawing form overlaps the region, by
    // the walk over every part.
    Strings walked(const Term& model, const std::vector<Term>& region) const {
        Strings out;
        const Term part = V();
        has_part(model, part, [&] {
            if (!appears(part)) return false;
            const std::optional<Term> form =
                lookups::first_value([&](const Term& f) { return get_drawing_form(part, V(), f); });
            const auto corners = form ? geometry::coordinates(*form, 4) : std::nullopt;
            if (corners && overlaps(*corners, region)) out.push_back(label(part));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    // The same by the index.
    Strings indexed(const Term& model, const std::vector<Term>& region) const {
        Strings out;
        drawn_parts_near(model, region, {}, [&](const Term& part, const std::vector<Term>& corners) {
            if (overlaps(corners, region)) out.push_back(label(part));
            return false;
        });
        std::sort(out.begin(), out.end());
        return out;
    }
    // Index and walk agree over regions of 120 by 120 every 40 units
    // across the area, and over the area whole; gives the parts of the
    // whole area as the index sees them.
    std::string agree(const Term& model, const std::string& when) const {
        for (int64_t x1 = -40; x1 <= 600; x1 += 40)
            for (int64_t y1 = -40; y1 <= 400; y1 += 40) {
                const std::vector<Term> region{I(x1), I(y1), I(x1 + 120), I(y1 + 120)};
                EXPECT_EQ(indexed(model, region), walked(model, region)) << when << " at " << x1 << "," << y1;
            }
        const std::vector<Term> whole{I(-1000), I(-1000), I(2000), I(2000)};
        const Strings all = indexed(model, whole);
        EXPECT_EQ(all, walked(model, whole)) << when;
        std::string out;
        for (const std::string& p : all) out += (out.empty() ? "" : " ") + p;
        return out;
    }

    Term a, b, f, valve, v, s, w, x;
};

TEST_F(DrawnIndexTest, KeepsToTheWalkThroughDrawingMovingErasingAndUndoing) {
    EXPECT_EQ(agree(top, "as built"), "S a b v");
    const Term u = placed("u", "variable", top, 500, 50);
    EXPECT_EQ(agree(top, "a part drawn"), "S a b u v");
    drain_log();
    // A drag's motion: the boxes move, the flow between them is routed
    // anew (links are no parts of the model: no entry follows them).
    move(a, "centre", Ints({160, 180}));
    EXPECT_EQ(agree(top, "a moved"), "S a b u v");
    move(b, "centre", Ints({420, 60}));
    EXPECT_EQ(agree(top, "b moved"), "S a b u v");
    move(valve, "along", I(200));
    EXPECT_EQ(agree(top, "the valve moved along its flow"), "S a b u v");
    move(s, "bounding_box", Ints({200, 250, 400, 390}));
    EXPECT_EQ(agree(top, "the submodel moved"), "S a b u v");
    // Erased and put back as Undo and Redo do.
    const std::vector<Term> moves = drain_log();
    EXPECT_TRUE(change_shape(u, A("centre"), Ints({0, 0})));
    enact_list(drain_log(), A("reverse"));
    enact_list(moves, A("reverse"));
    EXPECT_EQ(agree(top, "the moves undone"), "S a b u v");
    EXPECT_TRUE(clear_shape(u, A("centre")));
    EXPECT_EQ(agree(top, "u erased"), "S a b v");
    enact_list(drain_log(), A("reverse"));
    EXPECT_EQ(agree(top, "u put back"), "S a b u v");
    enact_list(moves, A("forward"));
    EXPECT_EQ(agree(top, "the moves redone"), "S a b u v");
}

TEST_F(DrawnIndexTest, KeepsToTheWalkWhenBoxSizesChangeAndWindowsGo) {
    agree(top, "as built");
    set_box_size(top, A("compartment"), I(120), A("c"), I(0));
    agree(top, "larger compartments");
    create_window(A(".c1"), top);
    agree(top, "a window opened");
    kill_windows();
    agree(top, "the windows cleared");
    set_initial_box_sizes(top);
    agree(top, "the sizes back");
}

TEST_F(DrawnIndexTest, KeepsEachNestedModelInItsOwnFrame) {
    EXPECT_EQ(agree(s, "as built"), "w x");
    EXPECT_EQ(agree(top, "as built"), "S a b v");
    move(w, "centre", Ints({250, 150}));
    move(s, "internal_extent", Ints({0, 0, 800, 600}));
    EXPECT_EQ(agree(s, "w moved inside"), "w x");
    EXPECT_EQ(agree(top, "w moved inside"), "S a b v");
    // Moved out of the submodel into the top level.
    EXPECT_TRUE(retract_model(Term::compound("subsystem", {s, x})));
    EXPECT_TRUE(assert_model(Term::compound("subsystem", {top, x})));
    EXPECT_EQ(agree(s, "x moved out"), "w");
    EXPECT_EQ(agree(top, "x moved out"), "S a b v x");
}

TEST_F(DrawnIndexTest, PassesOverTheMovingSetAndCatchesUpAfter) {
    agree(top, "as built");
    std::vector<Term> skip{a, v};
    std::sort(skip.begin(), skip.end(), TermLess());
    move(a, "centre", Ints({500, 300}));
    Strings seen;
    drawn_parts_near(top, {I(-1000), I(-1000), I(2000), I(2000)}, skip, [&](const Term& part, const std::vector<Term>&) {
        seen.push_back(label(part));
        return false;
    });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (Strings{"S", "b"}));
    agree(top, "the moving set let go");
}

}  // namespace
}  // namespace eng::testing
