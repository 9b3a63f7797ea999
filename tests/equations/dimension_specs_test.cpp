// Dimension specs resolved into sizes, specs and index types: single specs
// and lists, quoting, size(...) of another submodel with its errors and
// chains, and value(...) sources with theirs.
#include "equations/dimension_specs.h"

#include "dimension_fixture.h"
#include "model/link_vocabulary.h"

namespace eng::testing {
namespace {

class DimensionSpecsTest : public DimensionTest {
public:
    // Gives a component an implicit function node with the given units.
    void give_function(const Term& host, const Term& container, const Term& units) {
        // The function belongs to the host through the influence arc, and the units sit on the
        // function node, not on the host. A value(...) spec therefore reaches units in two steps,
        // from source to function and from function to units.
        const Term fn = node(label(host) + "_fn", "function", container);
        arc(label(host) + "_in", fn, host, "influence");
        refine(fn, "units", units);
    }
    // The list stored here as the count setting is what a size(Submodel) spec later reads, entry
    // by entry, in this order.
    void count(const Term& submodel, const Term& specs) { multiply(submodel, {setting("count", specs)}); }
};

struct SpecCase {
    Term spec;
    const char* expected;  // Sizes Dims Types, fails, or the error
};

// Each spec gives one-element lists, except none, which adds a type but neither size nor spec. An
// enumeration's name is sized by its number of members and a member by its place, so colour gives
// 3 and green, second of red, green, blue, gives 2. The error carries the asking component's
// caption, here x.
TEST_F(DimensionSpecsTest, SingleSpecsGiveTheirSizesSpecsAndIndexTypes) {
    const SpecCase cases[] = {
        {A("none"), "[] [] [any]"},
        {I(5), "[5] [5] [const_int]"},
        {A("var"), "[var] [var] [int]"},
        {A("records"), "[records] [records] [int]"},
        {Term::flt(2.5), "[2.500000] [2.500000] [1]"},
        {A("boolean"), "[2] [boolean] [n(boolean)]"},
        {A("NULL"), "[0] [NULL] [any]"},
        {A("true"), "[1] [true] [boolean]"},
        {A("kg"), "[1] [kg] [kg]"},
        {A("colour"), "[3] [colour] [n(colour)]"},
        {A("green"), "[2] [green] [a(colour)]"},
        {A("purple"), "error absent_enum_type(purple,x)"},
        {A("rect_nbr"), "error absent_enum_type(rect_nbr,x)"},
        {F("f", {I(1)}), "error absent_enum_type(f(1),x)"},
        {quoted("colour"), "error absent_enum_type(\"colour\",x)"},
    };
    for (const SpecCase& c : cases) EXPECT_EQ(size_of(x, c.spec), c.expected) << show(c.spec);
}

// The spec keeps its quotes in Dims while the type is named without them. Only a quoted name that
// means nothing raises an error; a bare name or a compound simply fails, so a caller can tell "not
// a quoted name" from "unknown name". Quoted digits count as a name, so "3" in quotes is unknown
// though the integer 3 is a size.
TEST_F(DimensionSpecsTest, QuotedModeReadsQuotedNamesAndFailsQuietlyOnOtherUnknownSpecs) {
    const SpecCase cases[] = {
        {quoted("colour"), "[3] [\"colour\"] [n(colour)]"},
        {quoted("high"), "[2] [\"high\"] [a(grade)]"},
        {I(3), "[3] [3] [const_int]"},
        {A("none"), "[] [] [any]"},
        {A("colour"), "fails"},
        {F("f", {I(1)}), "fails"},
        {quoted("purple"), "error absent_enum_type(\"purple\",x)"},
        {quoted("3"), "error absent_enum_type(\"3\",x)"},
    };
    for (const SpecCase& c : cases) EXPECT_EQ(size_of(x, c.spec, Quoting::quoted), c.expected) << show(c.spec);
}

TEST_F(DimensionSpecsTest, AComponentWithoutANameIsShownAsABlank) {
    const Term unnamed = node("unnamed", "variable", sub);
    EXPECT_EQ(size_of(unnamed, A("purple")), "error absent_enum_type(purple, )");
}

// Sizes and Types need not have the same length: none followed by 4 gives one size but two types,
// any and const_int. The list is read from the left and the first error ends it, so purple is
// reported and the absent source after it is not.
TEST_F(DimensionSpecsTest, SpecListsJoinTheirListsInOrder) {
    const SpecCase cases[] = {
        {L({}), "[] [] []"},
        {L({A("none"), I(4)}), "[4] [4] [any,const_int]"},
        {L({I(3), A("colour"), A("var")}), "[3,3,var] [3,colour,var] [const_int,n(colour),int]"},
        {L({I(3), A("purple"), F("value", {A("nowhere")})}), "error absent_enum_type(purple,x)"},
    };
    for (const SpecCase& c : cases) EXPECT_EQ(sizes_of(x, c.spec), c.expected) << show(c.spec);
    // One failing entry fails the whole list: 3 reads in quoted mode, but bare colour does not,
    // and no partial result comes back.
    EXPECT_EQ(sizes_of(x, L({I(3), A("colour")}), Quoting::quoted), "fails");
}

TEST_F(DimensionSpecsTest, SizeSpecsReadTheNamedSubmodelsCount) {
    count(sub, L({I(3), A("grade")}));
    named("Plain", "submodel", top);
    // The inner call runs first, so one Twin lies inside the other. The search goes down into
    // submodels, and two matches at different depths still count as a recurring name.
    named("Twin", "submodel", named("Twin", "submodel", top));
    // The optional second argument picks one entry of the count, numbered from 1: with the count
    // [3,grade], size(S,2) gives grade's size 2. Zero, a number past the end and a non-number all
    // raise no_such_dimension. A submodel without a count gives three empty lists and no error.
    const SpecCase cases[] = {
        // grade is read as seen from S, where it is defined.
        {F("size", {A("S")}), "[3,2] [3,grade] [const_int,n(grade)]"},
        {F("size", {A("S"), I(2)}), "[2] [grade] [n(grade)]"},
        {F("size", {A("S"), I(1)}), "[3] [3] [const_int]"},
        {F("size", {A("S"), I(3)}), "error no_such_dimension(S,3)"},
        {F("size", {A("S"), I(0)}), "error no_such_dimension(S,0)"},
        {F("size", {A("S"), A("one")}), "error no_such_dimension(S,one)"},
        {F("size", {A("Plain")}), "[] [] []"},
        {F("size", {A("Nowhere")}), "error absent_submodel(Nowhere)"},
        {F("size", {A("Twin")}), "error submodel_name_recurs(Twin)"},
    };
    for (const SpecCase& c : cases) EXPECT_EQ(size_of(y, c.spec), c.expected) << show(c.spec);
    // S may not take its size from itself, but x, which only lies inside S, may ask for it.
    EXPECT_EQ(size_of(sub, F("size", {A("S")})), "error self_reference(S)");
    EXPECT_EQ(size_of(x, F("size", {A("S"), I(1)})), "[3] [3] [const_int]");
    // Submodels are looked for in the asker's own top-level model only.
    const Term elsewhere = named("w", "variable", named("Other", "submodel", A("root")));
    EXPECT_EQ(size_of(elsewhere, F("size", {A("S")})), "error absent_submodel(S)");
}

// A count of var has no fixed size to pass on, so the error names S. For an unknown name the error
// shows Odd, whose count holds it, and not y, which asked.
TEST_F(DimensionSpecsTest, SizeSpecsPassOnTheErrorsOfTheNamedCount) {
    count(sub, L({A("var")}));
    EXPECT_EQ(size_of(y, F("size", {A("S")})), "error submodel_size_variable(S)");
    const Term odd = named("Odd", "submodel", top);
    count(odd, L({A("mauve")}));
    EXPECT_EQ(size_of(y, F("size", {A("Odd")})), "error absent_enum_type(mauve,Odd)");
}

TEST_F(DimensionSpecsTest, ChainsOfSizeSpecsEndAtASubmodelWhoseCountIsBeingRead) {
    const Term a = named("A", "submodel", top);
    const Term b = named("B", "submodel", top);
    const Term c = named("C", "submodel", top);
    const Term d = named("D", "submodel", top);
    // A takes B's sizes, B takes C's and C is 4, so A's count [size(B),2] unfolds to [4,2]. The
    // specs unfold as well: Dims shows 4, not size(B).
    count(a, L({F("size", {A("B")}), I(2)}));
    count(b, L({F("size", {A("C")})}));
    count(c, L({I(4)}));
    EXPECT_EQ(size_of(y, F("size", {A("A")})), "[4,2] [4,2] [const_int,const_int]");

    // Closes the loop, so that C now takes its size from A. The error names the submodel met a
    // second time, which depends on where the reading starts: A, B, C, A from A, but B, C, A, B
    // from B.
    const Term back_to_a = L({setting("count", L({F("size", {A("A")})}))});
    // The call changes the model as well as reporting the change; the readings below depend on it.
    EXPECT_TRUE(has_changed_class_refinement(c, of("multiplication_spec", back_to_a)));
    EXPECT_EQ(size_of(y, F("size", {A("A")})), "error self_reference(A)");
    EXPECT_EQ(size_of(y, F("size", {A("B")})), "error self_reference(B)");
    count(d, L({F("size", {A("D")})}));
    EXPECT_EQ(size_of(y, F("size", {A("D")})), "error self_reference(D)");
    // The reading state is cleared after each error: a sound chain reads again.
    EXPECT_TRUE(has_changed_class_refinement(c, of("multiplication_spec", L({setting("count", L({I(5)}))}))));
    EXPECT_EQ(size_of(y, F("size", {A("A")})), "[5,2] [5,2] [const_int,const_int]");
}

// The size remains the term value(x) itself, in Sizes and Dims alike, and its type is int. Only
// the source needs a function: in_s and y ask without having one.
TEST_F(DimensionSpecsTest, ValueSpecsAreSizedByTheNearestSourceWithIntegerUnits) {
    give_function(x, sub, A("int"));
    const Term in_s = named("in_s", "variable", sub);
    EXPECT_EQ(size_of(in_s, F("value", {A("x")})), "[value(x)] [value(x)] [int]");
    EXPECT_EQ(size_of(y, F("value", {A("x")})), "[value(x)] [value(x)] [int]");
    // A component with the caption of its own spec is its own source.
    EXPECT_EQ(size_of(x, F("value", {A("x")})), "[value(x)] [value(x)] [int]");
    EXPECT_EQ(size_of(x, F("value", {A("nothing")})), "error absent_source(nothing)");

    // A second x directly in Top: S's x is nearer to what S holds, while
    // from y both lie within the nearest level that has one.
    const Term outer_x = named("x", "variable", top);
    give_function(outer_x, top, A("const_int"));
    EXPECT_EQ(size_of(in_s, F("value", {A("x")})), "[value(x)] [value(x)] [int]");
    EXPECT_EQ(size_of(y, F("value", {A("x")})), "error source_name_recurs(x)");
}

TEST_F(DimensionSpecsTest, ValueSourcesMustHaveAFunctionWithUnitsThatPromoteToInt) {
    struct Case {
        Term units;  // unbound: no units
        const char* expected;
    };
    // Units pass if they promote to int, as n(colour) does, and the resulting type is int
    // whichever of them the source has. Otherwise the error gives the source's caption and the
    // units refused.
    const Case cases[] = {
        {A("int"), "[value(x)] [value(x)] [int]"},
        {A("const_int"), "[value(x)] [value(x)] [int]"},
        {F("n", {A("colour")}), "[value(x)] [value(x)] [int]"},
        {A("real"), "error bad_source_units(x,real)"},
        {I(1), "error bad_source_units(x,1)"},
        {A("boolean"), "error bad_source_units(x,boolean)"},
        {F("/", {A("m"), A("s")}), "error bad_source_units(x,/(m,s))"},
    };
    for (const Case& c : cases) {
        // Sets the model up again for each case, so that x has just the one function, with this
        // case's units.
        DimensionTest::SetUp();
        give_function(x, sub, c.units);
        EXPECT_EQ(size_of(y, F("value", {A("x")})), c.expected) << show(c.units);
    }
}

// The first reading finds x but no function, the second a function but no units. Both fail without
// an error, unlike an absent source or unsuitable units.
TEST_F(DimensionSpecsTest, ValueSourcesWithoutAFunctionOrUnitsFailQuietly) {
    EXPECT_EQ(size_of(y, F("value", {A("x")})), "fails");
    const Term fn = node("x_fn", "function", sub);
    arc("x_in", fn, x, "influence");
    EXPECT_EQ(size_of(y, F("value", {A("x")})), "fails");
}

// The same name is found by near, which shares the model Other with far, so it is the asker's
// place that decides and not the source.
TEST_F(DimensionSpecsTest, ValueSourcesAreNotLookedForInOtherTopLevelModels) {
    const Term other = named("Other", "submodel", A("root"));
    const Term far = named("far", "variable", other);
    give_function(far, other, A("int"));
    EXPECT_EQ(size_of(y, F("value", {A("far")})), "error absent_source(far)");
    EXPECT_EQ(size_of(named("near", "variable", other), F("value", {A("far")})), "[value(far)] [value(far)] [int]");
}

TEST_F(DimensionSpecsTest, NameMatchesFindsSubmodelsByCaptionWithinAModel) {
    const Term twin = named("S", "submodel", top);
    const Term found = V();
    // With the first argument open, each match is handed to the continuation in turn, so both
    // submodels captioned S appear. The model searched is itself a candidate, as Top shows, while
    // x is passed over because it is a variable.
    EXPECT_EQ(labels(found, [&](Cont k) { return name_matches(found, top, A("S"), k); }), (Strings{"S", "S"}));
    EXPECT_EQ(labels(found, [&](Cont k) { return name_matches(found, top, A("Top"), k); }), (Strings{"Top"}));
    EXPECT_EQ(labels(found, [&](Cont k) { return name_matches(found, sub, A("x"), k); }), (Strings{}));
    // With the model open instead, the answers are the levels that hold the submodel, from itself
    // outwards to root.
    const Term model = V();
    EXPECT_EQ(labels(model, [&](Cont k) { return name_matches(twin, model, A("S"), k); }),
              (Strings{"S", "Top", "root"}));
    EXPECT_FALSE(name_matches(sub, top, A("T")));
}

}  // namespace
}  // namespace eng::testing
