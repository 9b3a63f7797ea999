// Names read as index types or their members: the order of the name table,
// type codes counted across the levels of enumerations, the grid rule per
// top-level model, quoting, and dequote.
#include "equations/enum_types.h"

#include "dimension_fixture.h"

namespace eng::testing {
namespace {

using EnumTypesTest = DimensionTest;

// The expected text has an underscore as Code where the reading leaves the code unbound, as for
// truth values, NULL and units.
struct Reading {
    Term name;
    const char* expected;  // Value Type Code, or fails
};

// A type name gives n(Type) and the number of members; a member gives a(Type) and its place from
// 1, with the code of its type. Codes start at -10 and go down by one per enumeration seen from
// the node: from x, grade is -10, colour -11 and shape -12. Grid names fail because this model has
// no grid, and an unbound name fails instead of listing every name.
TEST_F(EnumTypesTest, NamesReadByTheFirstRowThatHolds) {
    const Reading cases[] = {
        {I(5), "5 const_int 5"},
        {I(0), "0 const_int 0"},
        {A("var"), "var int var"},
        {A("pop"), "pop int pop"},
        {A("records"), "records int records"},
        {Term::flt(2.5), "2.500000 1 2.500000"},
        {A("false"), "0 boolean _"},
        {A("true"), "1 boolean _"},
        {A("boolean"), "2 n(boolean) FLAG"},
        {A("NULL"), "0 any _"},
        {A("kg"), "1 kg _"},
        {A("km"), "1 km _"},
        {A("grade"), "2 n(grade) -10"},
        {A("high"), "2 a(grade) -10"},
        {A("colour"), "3 n(colour) -11"},
        {A("green"), "2 a(colour) -11"},
        {A("square"), "1 a(shape) -12"},
        {A("purple"), "fails"},
        {A("rect_nbr"), "fails"},
        {A("ne"), "fails"},
        {V(), "fails"},
    };
    for (const Reading& c : cases) EXPECT_EQ(reading_of(c.name, x), c.expected) << show(c.name);
}

TEST_F(EnumTypesTest, FiveArgumentFormReadsBareNames) {
    const Term v = V(), t = V(), c = V();
    // From x, grade takes -10 and colour -11, and blue is the third member of colour.
    ASSERT_TRUE(enum_type_ref(A("blue"), x, v, t, c));
    EXPECT_EQ(show(L({v, t, c})), "[3,a(colour),-11]");
    EXPECT_FALSE(enum_type_ref(quoted("blue"), x, v, t, c));
}

TEST_F(EnumTypesTest, TypeCodesCountPlacesAcrossTheLevelsNearestFirst) {
    // Gives x a level of its own, nearer than S, which pushes each code seen from x down by one:
    // grade moves from -10 to -11.
    refine(x, "enum_types", L({enumeration("mine", {"m1"})}));
    struct Case {
        const char* from;
        Term node;
        const char* name;
        const char* expected;
    };
    // A code holds only for the node it was read from. The one enumeration colour is -12 from x,
    // -11 from S and -10 from y, since y lies directly in Top and does not see grade. Codes read
    // from different nodes must not be compared.
    const Case cases[] = {
        {"x", x, "mine", "1 n(mine) -10"},
        {"x", x, "grade", "2 n(grade) -11"},
        {"x", x, "colour", "3 n(colour) -12"},
        {"x", x, "shape", "1 n(shape) -13"},
        // A derivative store passes over its component's own list.
        {"st(x)", F("st", {x}), "mine", "fails"},
        {"st(x)", F("st", {x}), "grade", "2 n(grade) -10"},
        {"st(x)", F("st", {x}), "green", "2 a(colour) -11"},
        {"S", sub, "grade", "2 n(grade) -10"},
        {"S", sub, "colour", "3 n(colour) -11"},
        {"y", y, "colour", "3 n(colour) -10"},
        {"y", y, "shape", "1 n(shape) -11"},
        {"y", y, "grade", "fails"},
        {"Top", top, "square", "1 a(shape) -11"},
    };
    for (const Case& c : cases) EXPECT_EQ(reading_of(A(c.name), c.node), c.expected) << c.name << " from " << c.from;
}

TEST_F(EnumTypesTest, NearerListsAndEarlierTypesWin) {
    const Term inner = named("Inner", "submodel", sub);
    // Repeats names on purpose: red is also in Top's colour, and teal is in both lists here. From
    // z, red is found in hue first and teal takes its place in hue, not its first place in tone.
    // From x, outside Inner, red still belongs to colour.
    refine(inner, "enum_types", L({enumeration("hue", {"red", "teal"}), enumeration("tone", {"teal", "true"})}));
    const Term z = named("z", "variable", inner);
    EXPECT_EQ(reading_of(A("red"), z), "1 a(hue) -10");
    EXPECT_EQ(reading_of(A("teal"), z), "2 a(hue) -10");
    EXPECT_EQ(reading_of(A("red"), x), "1 a(colour) -11");
    // A member named true is never reached: true reads as the truth value.
    EXPECT_EQ(reading_of(A("true"), z), "1 boolean _");
}

TEST_F(EnumTypesTest, GridNamesNeedAGridInTheSameTopLevelModel) {
    const Term compass = named("Compass", "submodel", top);
    // This enumeration has its own n, so that one name can show both readings: the first member of
    // compass while Top has no grid, and the seventh of rect_nbr once it has one.
    refine(compass, "enum_types", L({enumeration("compass", {"n", "s"})}));
    const Term walker = named("walker", "variable", compass);
    // A grid in another top-level model does not count.
    const Term other = named("Other", "submodel", A("root"));
    const Term far_grid = named("FarGrid", "submodel", other);
    multiply(far_grid, {setting("interpretation", F("rect_grid", {I(3), I(3)}))});
    EXPECT_EQ(reading_of(A("rect_nbr"), walker), "fails");
    EXPECT_EQ(reading_of(A("n"), walker), "1 a(compass) -10");
    EXPECT_EQ(reading_of(A("rect_nbr"), named("far", "variable", far_grid)), "8 n(rect_nbr) RECT_NBR");

    const Term grid = named("Grid", "submodel", sub);
    // A grid counts even when its sides are unbound and its submodel is a population. It lies in
    // S, yet walker in Compass sees the names too, because the rule looks at the whole top-level
    // model.
    multiply(grid, {setting("type", A("population")), setting("interpretation", F("rect_grid", {V(), V()}))});
    const Reading rect[] = {
        {A("rect_nbr"), "8 n(rect_nbr) RECT_NBR"},
        {A("sw"), "1 a(rect_nbr) RECT_NBR"},
        {A("n"), "7 a(rect_nbr) RECT_NBR"},
        {A("ne"), "8 a(rect_nbr) RECT_NBR"},
        {A("hex_nbr"), "fails"},
        {A("11h"), "fails"},
    };
    for (const Reading& c : rect) EXPECT_EQ(reading_of(c.name, walker), c.expected) << show(c.name);
    // The neighbour's place is its size value, so n gives 7, and the code is a name instead of a
    // counted number.
    EXPECT_EQ(reading_of(A("n"), x), "7 a(rect_nbr) RECT_NBR");

    // Each kind of grid opens its own names only: hex_nbr and 11h failed above while Top had just
    // the rectangular one.
    multiply(named("Hive", "submodel", top), {setting("interpretation", F("hex_grid", {I(2), I(2)}))});
    // The code is the atom that the text HEX_NBR reads to: inside the
    // engine its X is an escape.
    const std::string hex_code = Atom("HEX_NBR").text();
    EXPECT_EQ(hex_code, "HEXNW_NBR");
    EXPECT_EQ(reading_of(A("hex_nbr"), x), "6 n(hex_nbr) " + hex_code);
    EXPECT_EQ(reading_of(A("7h"), x), "1 a(hex_nbr) " + hex_code);
    EXPECT_EQ(reading_of(A("9h"), x), "3 a(hex_nbr) " + hex_code);
    EXPECT_EQ(reading_of(A("11h"), x), "5 a(hex_nbr) " + hex_code);
    EXPECT_EQ(reading_of(A("1h"), x), "6 a(hex_nbr) " + hex_code);
}

// Quotes are needed for names only; numbers and var are read unquoted as in bare mode, while bare
// colour fails.
TEST_F(EnumTypesTest, QuotedModeReadsNamesBetweenDoubleQuotesAndNumbersAsThemselves) {
    const Reading cases[] = {
        {quoted("colour"), "3 n(colour) -11"},
        {quoted("true"), "1 boolean _"},
        {quoted("km"), "1 km _"},
        {A("colour"), "fails"},
        {I(3), "3 const_int 3"},
        {A("var"), "var int var"},
        // Dequoted digits are a name like any other, not the size 3.
        {quoted("3"), "fails"},
        {quoted(""), "fails"},
    };
    for (const Reading& c : cases) EXPECT_EQ(reading_of(c.name, x, Quoting::quoted), c.expected) << show(c.name);
    // The modes exclude each other: a quoted name is not read in bare mode either.
    EXPECT_EQ(reading_of(quoted("colour"), x, Quoting::bare), "fails");
}

// Given the type and an open name, the call answers with a name that has it: for n(colour) the
// type's own name and size 3, for a(grade) the first member, low, with place 1. The list on x
// takes -10, so grade is -11 and colour -12. An enumeration without members is still visible as
// n(empty) with size 0, but a(empty) has no member to give.
TEST_F(EnumTypesTest, ResolveWithTheNameOpenAsksWhetherATypeIsVisible) {
    refine(x, "enum_types", L({enumeration("empty", {})}));
    struct Case {
        Term type;
        const char* expected;  // Name Value Code
    };
    const Case cases[] = {
        {F("n", {A("colour")}), "colour 3 -12"},
        {F("a", {A("grade")}), "low 1 -11"},
        {F("n", {A("empty")}), "empty 0 -10"},
        {F("a", {A("empty")}), "fails"},
        {F("n", {A("purple")}), "fails"},
    };
    for (const Case& c : cases) {
        const Term name = V(), value = V(), code = V();
        EXPECT_EQ(outcome([&] { return resolve_enum_type(name, x, value, c.type, code); }, {name, value, code}),
                  c.expected)
            << show(c.type);
    }
}

// Green is found, but its place 2 does not match the 9 asked for. Type and code must come back
// unbound, so that a caller can try something else with the same variables.
TEST_F(EnumTypesTest, ResolveLeavesNoBindingsWhenItFails) {
    const Term value = I(9), type = V(), code = V();
    EXPECT_FALSE(resolve_enum_type(A("green"), x, value, type, code));
    EXPECT_TRUE(type.is_var());
    EXPECT_TRUE(code.is_var());
}

TEST_F(EnumTypesTest, MalformedEnumerationListsAreReadAroundNotTrustedBlindly) {
    // A refinement that is no list at all adds no level, so grade keeps the code -10 it has from x
    // without one.
    refine(x, "enum_types", F("junk", {I(1)}));
    // The list has three entries: loose takes -10, size -11 and the entry with open members -12,
    // which leaves -13 for Top's colour.
    refine(y, "enum_types", L({A("loose"), enumeration("size", {"big"}), F("-", {A("open"), V()})}));
    EXPECT_EQ(reading_of(A("grade"), x), "2 n(grade) -10");
    // Entries that are no Type-Members pair still take their places.
    EXPECT_EQ(reading_of(A("big"), y), "1 a(size) -11");
    EXPECT_EQ(reading_of(A("colour"), y), "3 n(colour) -13");
}

// The inside is read as a number where it looks like one, so "2.5" gives a float. The opening and
// closing quotes must be two characters: a lone quote mark fails, as does a quote on one side
// only. Numbers and unbound terms fail without an error.
TEST(Dequote, StripsTheDoubleQuotesAndReadsTheInside) {
    struct Case {
        Term quoted;
        const char* expected;
    };
    const Case cases[] = {
        {A("\"abc\""), "abc"}, {A("\"\""), ""},     {A("\"12\""), "12"},  {A("\"2.5\""), "2.500000"},
        {A("\""), "fails"},    {A("abc"), "fails"}, {A("\"abc"), "fails"}, {A("abc\""), "fails"},
        {I(5), "fails"},       {V(), "fails"},
    };
    for (const Case& c : cases) {
        const Term inner = V();
        EXPECT_EQ(dequote(c.quoted, inner) ? show(inner) : "fails", c.expected) << show(c.quoted);
    }
    // Checks the kind of term as well as its text: the digits become an integer, not an atom.
    const Term inner = V();
    ASSERT_TRUE(dequote(A("\"12\""), inner));
    EXPECT_TRUE(inner.is_int());
}

}  // namespace
}  // namespace eng::testing
