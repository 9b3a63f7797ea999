// A submodel's dimensions: its count resolved as seen from itself, and the
// dimension specs by which the rest of the system treats it as an array.
#include "equations/submodel_dimensions.h"

#include "dimension_fixture.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Checks how a submodel's count setting becomes sizes, dimension specs and types, and which
// dimensions the submodel then shows to the rest of the system. The two helpers call the resolver
// with fresh variables and turn the bindings, failure or error into one string to compare. The
// table tests run the base set-up again for each row, then put that row's settings on the shared
// submodel before asking. The by_record_brackets relation is changed as well, so the fixture
// empties it at the end.
class SubmodelDimensionsTest : public DimensionTest {
public:
    void TearDown() override {
        facts().retractall(F("by_record_brackets", {V()}));
        DimensionTest::TearDown();
    }
    std::string node_size(const Term& submodel) {
        const Term s = V(), d = V(), t = V();
        return outcome([&] { return get_node_size(submodel, s, d, t); }, {s, d, t});
    }
    std::string all_dims(const Term& submodel) {
        const Term d = V();
        return outcome([&] { return get_all_dims(submodel, d); }, {d});
    }
};

struct CountCase {
    std::vector<Term> settings;  // of the multiplication_spec; empty: none at all
    const char* expected;        // Sizes Dims Types, fails, or the error
};

TEST_F(SubmodelDimensionsTest, CountsResolveAsSeenFromTheSubmodel) {
    // Sizes are numbers where they can be worked out, while Dims keep the specs as written: 3 and
    // boolean give sizes [3,2] but dims [3,boolean]. With two count settings the first wins, so 2
    // hides 7. A count that is not a list fails instead of raising.
    const CountCase cases[] = {
        {{}, "[] [] []"},
        {{setting("type", A("population"))}, "[] [] []"},
        {{setting("count", L({I(5)}))}, "[5] [5] [const_int]"},
        {{setting("count", L({I(3), A("boolean")}))}, "[3,2] [3,boolean] [const_int,n(boolean)]"},
        {{setting("count", L({A("pop")}))}, "[pop] [pop] [int]"},
        {{setting("count", L({A("grade"), A("colour")}))}, "[2,3] [grade,colour] [n(grade),n(colour)]"},
        {{setting("count", L({I(2)})), setting("count", L({I(7)}))}, "[2] [2] [const_int]"},
        {{setting("count", L({A("var")}))}, "error submodel_size_variable(S)"},
        {{setting("count", L({I(4), A("var")}))}, "error submodel_size_variable(S)"},
        {{setting("count", L({A("mauve")}))}, "error absent_enum_type(mauve,S)"},
        {{setting("count", L({F("size", {A("S")})}))}, "error self_reference(S)"},
        {{setting("count", L({F("value", {A("x")})}))}, "fails"},
        {{setting("count", I(3))}, "fails"},
    };
    for (const CountCase& c : cases) {
        DimensionTest::SetUp();
        // An empty row leaves the submodel with no multiplication_spec at all, which is not the
        // same as a spec holding an empty list.
        if (!c.settings.empty()) refine(sub, "multiplication_spec", Term::list(c.settings));
        EXPECT_EQ(node_size(sub), c.expected) << show(Term::list(c.settings));
    }
}

TEST_F(SubmodelDimensionsTest, TheTwoArgumentFormGivesTheSpecs) {
    multiply(sub, {setting("count", L({I(3), A("high")}))});
    const Term dims = V();
    ASSERT_TRUE(get_node_size(sub, dims));
    EXPECT_EQ(show(dims), "[3,high]");
}

TEST_F(SubmodelDimensionsTest, AllDimsTakesTheFirstRuleThatHolds) {
    struct Case {
        const char* what;
        std::vector<Term> settings;
        Term assume_simple;  // unbound: not set
        bool condition_inside, curly;
        const char* expected;
    };
    const Term count53 = setting("count", L({I(5), I(3)}));
    const Term population = setting("type", A("population")), records = setting("type", A("records"));
    // The same 5 by 3 count runs through most rows, so a change in the answer comes from the rule
    // named. Simple population gives [] although it has both a population type and a count, so
    // assume_simple is tried before either.
    const Case cases[] = {
        {"plain count", {count53}, V(), false, false, "[5,3]"},
        {"no multiplication_spec", {}, V(), false, false, "[]"},
        {"simple population", {population, count53}, I(1), false, false, "[]"},
        {"assume_simple 0", {count53}, I(0), false, false, "[5,3]"},
        {"population with a count", {population, count53}, V(), false, false, "[var]"},
        {"conditional", {count53}, V(), true, false, "[var]"},
        {"records", {records, count53}, V(), false, false, "[records]"},
        {"records in curly brackets", {records}, V(), false, true, "[var]"},
        {"count var", {setting("count", L({A("var")}))}, V(), false, false, "error submodel_size_variable(S)"},
    };
    for (const Case& c : cases) {
        // Without a new set-up the count of the first row would still be there for the second,
        // which expects [].
        DimensionTest::SetUp();
        facts().retractall(F("by_record_brackets", {V()}));
        if (c.curly) facts().assertz(F("by_record_brackets", {A("curly")}));
        if (!c.settings.empty()) refine(sub, "multiplication_spec", Term::list(c.settings));
        if (!c.assume_simple.is_var()) refine(sub, "assume_simple", c.assume_simple);
        if (c.condition_inside) node("cond", "condition", sub);
        EXPECT_EQ(all_dims(sub), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace eng::testing
