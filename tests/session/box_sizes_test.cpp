// Box sizes and caption anchors: every node of a model hierarchy reads the
// values of its top-level model, scaled by its kind's factor; values set
// for a submodel are never read.
#include <gtest/gtest.h>

#include "helpers/parsed_terms.h"
#include "model/model_query_test_support.h"
#include "session/box_sizes.h"

namespace eng::testing {
namespace {

// m holds s1, which holds s2, which holds s3, which holds the variable v;
// the second top-level model other has sizes of its own.
class BoxSizes : public ModelQueryTest {
protected:
    void SetUp() override {
        ModelQueryTest::SetUp();
        // Sizes live in the shared fact store, so leftovers from another test would change the
        // values read and the count of 25 checked further down.
        facts().clear(Atom("box_size_is"), 5);
        m = node("m", "submodel", A("root"));
        s1 = node("s1", "submodel", m);
        s2 = node("s2", "submodel", s1);
        s3 = node("s3", "submodel", s2);
        v = node("v", "variable", s3);
        other = node("other", "submodel", A("root"));
        set_initial_box_sizes(m);
        set_initial_box_sizes(other);
        // Gives the second model a variable size unlike that of m, so a value read from the wrong
        // model shows up: 100 scales to 30.0, while the initial 50 scales to 15.0.
        set_box_size(other, A("variable"), I(100), A("e"), I(7));
    }
    void TearDown() override {
        facts().clear(Atom("box_size_is"), 5);
        ModelQueryTest::TearDown();
    }
    // Turns a failed lookup into the text "fails", so that failure and value can be compared in
    // the same way.
    static std::string size(const Term& node, const char* kind) {
        const Term s = V();
        return get_box_size(node, A(kind), s) ? text(s) : "fails";
    }
    static std::string anchor(const Term& node, const char* kind) {
        const Term a = V(), o = V();
        return get_text_offset(node, A(kind), a, o) ? text(a) + " " + text(o) : "fails";
    }

    Term m, s1, s2, s3, v, other;
};

TEST_F(BoxSizes, AFreshModelScalesTheBaseByTheKindsFactorOrKeepsTheStoredBase) {
    // The base is 50. A kind with a factor gives a float, such as 50 * 0.6 = 30.0 for a
    // compartment or 50 * 0.8 = 40.0 for a state; a kind without one returns the stored integer,
    // hence 50 with no decimal point.
    const std::pair<const char*, const char*> expected[] = {
        {"compartment", "30.0"}, {"state", "40.0"},   {"function", "15.0"},  {"variable", "15.0"},
        {"cloud", "25.0"},       {"channel", "30.0"}, {"submodel", "50"},    {"flow", "50"},
        {"influence", "50"},     {"ghost_link", "50"}, {"relation", "50"},  {"text", "50"},
    };
    for (const auto& [kind, box] : expected) EXPECT_EQ(size(m, kind), box) << kind;
    EXPECT_EQ(anchor(m, "submodel"), "nw 0");
    EXPECT_EQ(anchor(m, "variable"), "s 0");
    EXPECT_EQ(anchor(m, "cloud"), "c 0");
}

TEST_F(BoxSizes, EveryNodeInsideATopLevelModelReadsThatModelsValues) {
    // Set on m alone and then read from four levels of submodels and the variable in the
    // innermost: 60 * 0.3 = 18.0 everywhere. The submodel size stays 50, so the change touches one
    // kind only.
    set_box_size(m, A("variable"), I(60), A("n"), I(0));
    for (const Term& inside : {m, s1, s2, s3, v}) {
        EXPECT_EQ(size(inside, "variable"), "18.0") << label(inside);
        EXPECT_EQ(anchor(inside, "variable"), "n 0") << label(inside);
        EXPECT_EQ(size(inside, "submodel"), "50") << label(inside);
    }
    EXPECT_EQ(size(other, "variable"), "30.0");
    EXPECT_EQ(anchor(other, "variable"), "e 7");
}

TEST_F(BoxSizes, ValuesSetForASubmodelAreStoredButNeverRead) {
    set_box_size(s1, A("state"), I(100), A("s"), I(0));
    // Twelve kinds for each of the two models make 24 facts, and the one for s1 is the 25th. Were
    // it read, the state size would be 100 * 0.8 = 80.0 and not 40.0.
    EXPECT_EQ(facts().count(Atom("box_size_is"), 5), 25u);
    for (const Term& inside : {s1, s2, v}) EXPECT_EQ(size(inside, "state"), "40.0") << label(inside);
}

TEST_F(BoxSizes, ANodeInNoTopLevelModelOrAKindWithoutAFactFails) {
    // Here the model has sizes but none for this kind; the lookups below fail for want of a model
    // with sizes, whether the node is the root, unknown, unbound or never set up.
    EXPECT_EQ(size(m, "event"), "fails");
    EXPECT_EQ(anchor(m, "event"), "fails");
    EXPECT_EQ(size(A("root"), "compartment"), "fails");
    EXPECT_EQ(anchor(A("root"), "compartment"), "fails");
    EXPECT_EQ(size(A("node00999"), "compartment"), "fails");
    EXPECT_EQ(size(V(), "compartment"), "fails");
    const Term lone = node("lone", "submodel", A("root"));
    EXPECT_EQ(size(lone, "compartment"), "fails");  // a model never given sizes
}

TEST_F(BoxSizes, AnOpenKindGivesEveryKindInTheOrderStored) {
    // Setting a kind again replaces its fact and puts it at the end: the count stays at 12, and
    // state comes last with 10 * 0.8 = 8.0.
    set_box_size(m, A("state"), I(10), A("w"), I(0));
    Strings sizes, anchors;
    const Term kind = V(), box = V(), at = V();
    get_box_size(v, kind, box, [&] {
        sizes.push_back(text(kind) + " " + text(box));
        return false;
    });
    // The offset is given as 0 and acts as a filter; all twelve kinds of m have that offset, so
    // none drops out.
    get_text_offset(v, kind, at, I(0), [&] {
        anchors.push_back(text(kind) + " " + text(at));
        return false;
    });
    ASSERT_EQ(sizes.size(), 12u);
    EXPECT_EQ(sizes.front(), "compartment 30.0");
    EXPECT_EQ(sizes[1], "function 15.0");
    EXPECT_EQ(sizes.back(), "state 8.0");
    ASSERT_EQ(anchors.size(), 12u);
    EXPECT_EQ(anchors.front(), "compartment s");
    EXPECT_EQ(anchors.back(), "state w");
}

TEST_F(BoxSizes, AStoredBaseThatIsNoNumberRaisesForAScaledKindOnly) {
    set_box_size(m, A("state"), A("big"), A("s"), I(0));
    set_box_size(m, A("flow"), A("big"), A("s"), I(0));
    // Only a kind with a factor does arithmetic on its base, so the atom raises for state, while
    // flow hands it back unchanged.
    EXPECT_NE(raised([&] { size(v, "state"); }), "");
    EXPECT_EQ(size(v, "flow"), "big");
}

}  // namespace
}  // namespace eng::testing
