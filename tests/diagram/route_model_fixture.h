// Shared fixture for drawing forms and link routes: a top-level model with
// the default box sizes, components placed by their centres, and flows and
// squirts with their valves where model editing puts them (along 550, a
// kink at 550).  Box sizes and the display flag are forgotten before and
// after each test.
#pragma once

#include <string>

#include "diagram/component_boxes.h"
#include "geometry_test_support.h"
#include "model/database.h"
#include "model/model_query_test_support.h"
#include "session/box_sizes.h"
#include "terms/fact_store.h"

namespace eng::testing {

class RouteModelTest : public ModelQueryTest {
public:
    void SetUp() override {
        ModelQueryTest::SetUp();
        set_up_initial_state();
        forget_session();
        top = node("T", "submodel", A("root"));
        set_initial_box_sizes(top);
    }
    void TearDown() override {
        forget_session();
        ModelQueryTest::TearDown();
    }

    static void shape(const Term& element, const char* key, const char* value) {
        EXPECT_TRUE(set_shape(element, A(key), term(value))) << key;
    }
    // A component of a class centred at (x, y).
    Term placed(const std::string& label, const char* cls, int x, int y) { return placed_in(top, label, cls, x, y); }
    Term placed_in(const Term& container, const std::string& label, const char* cls, int x, int y) {
        const Term n = node(label, cls, container);
        EXPECT_TRUE(set_shape(n, A("centre"), Ints({x, y})));
        return n;
    }
    // A flow or squirt with its valve, the function node placed on it.
    Term transfer(const std::string& label, const Term& from, const Term& to, const char* type = "flow") {
        const Term a = arc(label, from, to, type);
        shape(a, "curve", "[550,1000]");
        shape(node(label + ".valve", "function", a), "along", "550");
        return a;
    }
    static Term valve_of(const Term& link) {
        const Term v = V();
        EXPECT_TRUE(has_part(link, v));
        return v.deref();
    }
    // Moves the finish end of a link by the store's raw facts, past the
    // vocabulary's checks, as a malformed file could leave it.
    static void refinish(const Term& link, const Term& from, const Term& old_to, const Term& new_to) {
        EXPECT_TRUE(my_retract(F("connection", {old_to, from, link})));
        EXPECT_TRUE(my_assert(F("connection", {new_to, from, link})));
    }

    Term top;

private:
    static void forget_session() {
        facts().clear(Atom("box_size_is"), 5);
        facts().clear(Atom("suspend_display"), 0);
    }
};

}  // namespace eng::testing
