// Geometry words: rounding on the way in, refusals, the fixed key order,
// and changes that leave the old value when the new one cannot be stored.
#include <cmath>
#include <limits>

#include "vocabulary_test_support.h"

namespace eng::testing {
namespace {

class GraphicsVocabularyTest : public VocabularyTest {
public:
    void SetUp() override {
        VocabularyTest::SetUp();
        make_node(N(1), "variable", A("root"));
        make_node(N(2), "variable", A("root"));
        make_arc(Arc(1), N(1), N(2));
        drain_log();
    }
    static Term Fl(double d) { return Term::flt(d); }
    static Strings stored(const Term& element, const char* key) {
        const Term v = V();
        return each(v, [&](Cont k) { return has_graphical_attribute(element, of(key, v), k); });
    }
};

TEST_F(GraphicsVocabularyTest, NumbersAreRoundedHalfToEvenOnTheWayIn) {
    struct Case {
        const char* key;
        Term value;
        const char* expected;
    };
    const Case cases[] = {
        {"centre", L({Fl(10.5), Fl(11.5)}), "[10,12]"},
        {"bounding_box", L({I(0), I(0), Fl(20.7), Fl(30.2)}), "[0,0,21,30]"},
        {"caption_offset", L({Fl(-2.5), Fl(-3.5)}), "[-2,-4]"},
        {"along", Fl(550.5), "550"},
        {"course", L({L({Fl(1.5), I(2)}), L({Fl(2.5), Fl(-0.5)}), L({})}), "[[2,2],[2,0],[]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        SetUp();
        ASSERT_TRUE(has_new_graphical_attribute(N(1), of(c.key, c.value)));
        EXPECT_EQ(stored(N(1), c.key), (Strings{c.expected}));
    }
}

TEST_F(GraphicsVocabularyTest, ValueThatCannotBeRoundedIsDroppedAndTheWordSucceeds) {
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    const Term values[] = {L({A("a"), I(3)}), L({Fl(nan), I(3)}), L({I(3), Fl(-inf)}), F("p", {I(1), I(2)}),
                           A("foo"), V(), F(".", {I(1), A("tail")})};
    for (const Term& value : values) {
        SCOPED_TRACE(show(value));
        EXPECT_TRUE(has_new_graphical_attribute(N(1), of("centre", value)));
        EXPECT_EQ(stored(N(1), "centre"), Strings{});
    }
    EXPECT_FALSE(anything_done());
}

TEST_F(GraphicsVocabularyTest, AdditionIsRefusedWithNothingStored) {
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("centre", Ints({1, 2}))));
    drain_log();
    struct Case {
        const char* name;
        Term element, property;
    };
    const Case cases[] = {
        {"wrong shape for the key", N(1), of("bounding_box", Ints({1, 2, 3}))},
        {"no graphical key", N(1), of("colour", I(3))},
        {"key has a value, even the same", N(1), of("centre", Ints({1, 2}))},
        {"rounded value beyond 32 bits", N(1), of("bounding_box", L({I(0), I(0), I(1), Fl(1e10)}))},
        {"rounded value beyond 64 bits", N(1), of("caption_offset", L({I(0), Fl(1e300)}))},
        {"argument is no property", N(1), A("centre")},
    };
    const Strings before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(has_new_graphical_attribute(c.element, c.property));
    }
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(GraphicsVocabularyTest, OpenKeyGivesTheStoreKeysInTheirOrderAndNeverTheOlderKeys) {
    for (const auto& [key, value] : std::vector<std::pair<const char*, Term>>{
             {"course", Ints({1})}, {"hide_contents", I(1)}, {"centre", Ints({5, 6})},
             {"bounding_box", Ints({0, 0, 9, 9})}, {"bowtie", Ints({2})}})
        ASSERT_TRUE(has_new_graphical_attribute(N(1), of(key, value)));
    const Term p = V();
    EXPECT_EQ(each(p, [&](Cont k) { return has_graphical_attribute(N(1), p, k); }),
              (Strings{"of(bounding_box,[0,0,9,9])", "of(centre,[5,6])", "of(hide_contents,1)"}));
    EXPECT_EQ(stored(N(1), "course"), (Strings{"[1]"}));
}

TEST_F(GraphicsVocabularyTest, RemovingAllLeavesTheOlderKeys) {
    for (const auto& [key, value] : std::vector<std::pair<const char*, Term>>{
             {"bounding_box", Ints({0, 0, 9, 9})}, {"centre", Ints({5, 6})}, {"course", Ints({1})}})
        ASSERT_TRUE(has_new_graphical_attribute(N(1), of(key, value)));
    drain_log();
    ASSERT_TRUE(no_longer_has_graphical_attributes(N(1)));
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(graphical_info(node00001,bounding_box,[0,0,9,9]))",
                                           "remove(graphical_info(node00001,centre,[5,6]))"}));
    EXPECT_EQ(stored(N(1), "course"), (Strings{"[1]"}));
    EXPECT_TRUE(no_longer_has_graphical_attributes(N(2)));
}

TEST_F(GraphicsVocabularyTest, RemovingOneKeyNeedsTheKey) {
    const Strings bare = model_snapshot();
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("centre", Ints({5, 6}))));
    ASSERT_TRUE(has_new_graphical_attribute(Arc(1), of("curve", Ints({0, 1000}))));
    EXPECT_FALSE(no_longer_has_graphical_attribute(N(1), of("centre", Ints({5, 7}))));
    EXPECT_FALSE(no_longer_has_graphical_attribute(N(1), F("of", {V(), V()})));
    EXPECT_FALSE(no_longer_has_graphical_attribute(N(1), V()));
    EXPECT_EQ(stored(N(1), "centre"), (Strings{"[5,6]"}));
    ASSERT_TRUE(no_longer_has_graphical_attribute(N(1), A("centre")));
    const Term curve = V();
    ASSERT_TRUE(no_longer_has_graphical_attribute(Arc(1), of("curve", curve)));
    EXPECT_EQ(show(curve), "[0,1000]");
    EXPECT_EQ(model_snapshot(), bare);
}

TEST_F(GraphicsVocabularyTest, ChangingReplacesTheValueRounded) {
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("centre", Ints({5, 6}))));
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("hide_contents", I(1))));
    drain_log();
    ASSERT_TRUE(has_changed_graphical_attribute(N(1), changed("centre", Ints({5, 6}), L({Fl(7.5), I(8)}))));
    const Term old = V();
    ASSERT_TRUE(has_changed_graphical_attribute(N(1), changed("centre", old, Ints({1, 1}))));
    EXPECT_EQ(show(old), "[8,8]");
    // hide_contents keeps only 1: changing it to 0 clears it.
    ASSERT_TRUE(has_changed_graphical_attribute(N(1), changed_to("hide_contents", I(0))));
    EXPECT_EQ(stored(N(1), "hide_contents"), Strings{});
    EXPECT_EQ(shown(drain_log()), (Strings{"remove(graphical_info(node00001,centre,[5,6]))",
                                           "remove(graphical_info(node00001,hide_contents,1))",
                                           "add(graphical_info(node00001,centre,[1,1]))"}));
}

TEST_F(GraphicsVocabularyTest, RefusedChangeLeavesTheOldValue) {
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("centre", Ints({5, 6}))));
    ASSERT_TRUE(has_new_graphical_attribute(Arc(1), of("caption_offset", Ints({3, 4}))));
    drain_log();
    struct Case {
        const char* name;
        Term element, change;
    };
    const Case cases[] = {
        {"no value for the key", Arc(1), changed_to("curve", Ints({0, 1000}))},
        {"old value given unrounded", N(1), changed("centre", L({Term::flt(5.0), I(6)}), Ints({1, 1}))},
        {"new value cannot be rounded", N(1), changed_to("centre", A("foo"))},
        {"new value has the wrong shape", N(1), changed_to("centre", Ints({1, 2, 3}))},
        {"new value beyond 32 bits", Arc(1), changed_to("caption_offset", L({I(0), I(int64_t{1} << 40)}))},
        {"unbound key", N(1), F("to", {V(), Ints({1, 1})})},
    };
    const Strings before = model_snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(has_changed_graphical_attribute(c.element, c.change));
    }
    EXPECT_EQ(model_snapshot(), before);
    EXPECT_FALSE(anything_done());
}

TEST_F(GraphicsVocabularyTest, CentreAndAlongShareOnePlaceAndTheLogFollows) {
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("along", I(500))));
    drain_log();
    ASSERT_TRUE(has_new_graphical_attribute(N(1), of("centre", Ints({1, 2}))));
    EXPECT_EQ(stored(N(1), "along"), Strings{});
    const std::vector<Term> entries = drain_log();
    EXPECT_EQ(shown(entries), (Strings{"remove(graphical_info(node00001,along,500))",
                                       "add(graphical_info(node00001,centre,[1,2]))"}));
    undo_entries(entries);
    EXPECT_EQ(stored(N(1), "along"), (Strings{"500"}));
    EXPECT_EQ(stored(N(1), "centre"), Strings{});
}

}  // namespace
}  // namespace eng::testing
