// Placing a component with its overlap checks, in process: in T (drawing
// area [0, 0, 400, 300], default box sizes: a compartment's box 40 by 30,
// a variable's 15 square) the variable v at [200, 100] and the text box t
// at [300, 200]; the submodel N has the drawing area [0, 0, 120, 400] and
// nothing inside.  Every refusal leaves the change log empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editing/input_link_fixture.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "interaction/addition_checks.h"

namespace eng::testing {
namespace {

// Places components in T or N through attempt_addition and compares each outcome as one string.
// SetUp draws v, t and N and empties the change log; placed() then makes one attempt against a
// scripted front end and reads back what was stored. The log is shared between attempts, so a test
// that changes the model itself must drain it before the next placed(), or a refusal is blamed for
// changes it did not make.
class AdditionChecks : public InputLinkTest {
public:
    void SetUp() override {
        InputLinkTest::SetUp();
        shape(top, "internal_extent", Ints({0, 0, 400, 300}));
        shape(named("v", "variable", top), "centre", Ints({200, 100}));
        shape(named("t", "text", top), "centre", Ints({300, 200}));
        narrow = named("N", "submodel", top);
        // N's box lies at T's left edge, clear of the boxes the tests place in T, so it blocks
        // none of them.
        shape(narrow, "bounding_box", Ints({0, 250, 10, 260}));
        shape(narrow, "internal_extent", Ints({0, 0, 120, 400}));
        drain_log();
    }
    static void shape(const Term& element, const char* key, const Term& value) {
        EXPECT_TRUE(has_new_graphical_attribute(element, of(key, value))) << key;
    }
    // The placement's outcome: the stored centre or box of the new node,
    // or "refused" with the number of Query commands sent; a refusal must
    // leave the change log empty.
    std::string placed(const char* cls, const Term& model, const Term& where, const char* enclose = "no",
                       const char* warn = "yes") {
        ScriptedFrontEnd fe(ScriptedFrontEnd::results(12));
        // The node goes in unbound and a successful attempt binds it to the new component; the
        // last test passes an existing node instead.
        const Term node = V();
        const bool ok = attempt_addition(A(cls), model, where, node, A(enclose), A(warn));
        std::size_t queries = 0;
        // rfind from position 0 matches a prefix only, and the comparison adds 1 for a match and 0
        // otherwise.
        for (const std::string& c : fe.commands()) queries += c.rfind("Query", 0) == 0;
        if (!ok) {
            EXPECT_TRUE(drain_log().empty()) << cls << " " << show(where);
            return "refused, queries " + std::to_string(queries);
        }
        drain_log();
        const Term value = V();
        // A submodel is read back by its box, the other classes placed here by their centre.
        const char* key = std::string(cls) == "submodel" ? "bounding_box" : "centre";
        EXPECT_TRUE(has_graphical_attribute(node, of(key, value)));
        return show(value);
    }
    Term narrow;
};

// Touching is judged differently for the two checks: a box on the area's edge is refused, a box on
// a component's edge is accepted. The variable v spans 192.5 to 207.5, so a variable at 215 starts
// at 207.5 and merely touches it, while one at 214 starts at 206.5. For the text t it is the
// centre that counts: a variable at 292.5 ends at 300, exactly on t's centre, and passes.
TEST_F(AdditionChecks, TheBoxMustLieStrictlyInsideTheDrawingAreaAndClearOfDrawnComponents) {
    const struct {
        const char* what;
        const char* cls;
        bool in_narrow;
        Term where;
        const char* outcome;
    } cases[] = {
        {"[80, 85, 120, 115] reaches the area's right edge", "compartment", true, Ints({100, 100}),
         "refused, queries 1"},
        {"one unit to the left it fits", "compartment", true, Ints({99, 100}), "[99,100]"},
        {"touching the left edge is not inside", "compartment", true, Ints({20, 100}), "refused, queries 1"},
        {"a fractional point is tested unrounded and stored rounded", "compartment", false, term("[100.4, 99.6]"),
         "[100,100]"},
        {"touching v's box along its edge", "variable", false, term("[215, 100]"), "[215,100]"},
        {"reaching one unit into v's box", "variable", false, term("[214, 100]"), "refused, queries 1"},
        {"an event has a variable's box", "event", false, term("[185, 100]"), "[185,100]"},
        {"and so is refused one unit nearer", "event", false, term("[186, 100]"), "refused, queries 1"},
        {"a text box's centre inside the box blocks it", "variable", false, Ints({305, 200}), "refused, queries 1"},
        {"one on the box's edge does not", "variable", false, term("[292.5, 200]"), "[292,200]"},
        {"a submodel takes its box as given", "submodel", false, Ints({20, 20, 80, 60}), "[20,20,80,60]"},
        {"a submodel box across v", "submodel", false, Ints({150, 50, 250, 150}), "refused, queries 1"},
        {"a point that is no number", "variable", false, term("[a, 100]"), "refused, queries 1"},
        {"no point at all", "variable", false, term("[100]"), "refused, queries 1"},
    };
    // The rows run in one model and a component placed by one row stays for the next, so a new row
    // needs a spot clear of those as well.
    for (const auto& c : cases) EXPECT_EQ(placed(c.cls, c.in_narrow ? narrow : top, c.where), c.outcome) << c.what;
}

TEST_F(AdditionChecks, WrappingLetsEnclosedComponentsBeAndOnlyAWarningAsksTheUser) {
    // Wrapping accepts what lies wholly inside: v's box here, t's centre in the next line.
    EXPECT_EQ(placed("submodel", top, Ints({150, 50, 250, 150}), "yes"), "[150,50,250,150]");
    EXPECT_EQ(placed("submodel", top, Ints({260, 150, 310, 250}), "yes"), "[260,150,310,250]");
    // The right edge 205 cuts through v's box, which ends at 207.5, and through the submodel
    // placed first, so neither is enclosed and wrapping does not help.
    EXPECT_EQ(placed("submodel", top, Ints({140, 50, 205, 150}), "yes"), "refused, queries 1");
    EXPECT_EQ(placed("variable", top, Ints({200, 100}), "no", "no"), "refused, queries 0");
    // A warn value other than yes or no behaves like no: the refusal stays silent.
    EXPECT_EQ(placed("variable", top, Ints({200, 100}), "no", "maybe"), "refused, queries 0");
}

TEST_F(AdditionChecks, AModelWithoutDrawingAreaRefusesAndAnExistingNodeIsPlacedAsItIs) {
    const Term bare = named("B", "submodel", top);
    // Making B is itself logged, and placed() expects an empty log after the refusal.
    drain_log();
    EXPECT_EQ(placed("variable", bare, Ints({10, 10})), "refused, queries 1");
    const Term w = named("w", "variable", top);
    drain_log();
    // No replies are scripted, because placing an existing node on a free spot must send no
    // command at all.
    ScriptedFrontEnd fe;
    EXPECT_TRUE(attempt_addition(A("variable"), top, Ints({50, 50}), w, A("no"), A("yes")));
    const Term value = V();
    ASSERT_TRUE(has_graphical_attribute(w, of("centre", value)));
    EXPECT_EQ(show(value), "[50,50]");
    EXPECT_TRUE(fe.commands().empty());
}

}  // namespace
}  // namespace eng::testing
