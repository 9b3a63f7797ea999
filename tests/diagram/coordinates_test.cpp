// Coordinate arithmetic: plain numbers are worked out directly, and every
// result keeps the type and the errors of the engine's evaluation.
#include <gtest/gtest.h>

#include <string>

#include "diagram/coordinates.h"
#include "geometry_test_support.h"
#include "terms/unify.h"

namespace eng::testing {
namespace {

class Coordinates : public TermsTest {};

// The operations share one signature, so a function pointer in each row lets a single loop cover
// them.
TEST_F(Coordinates, ResultsKeepTheTypesAndErrorsOfEvaluation) {
    using Op = Term (*)(const Term&, const Term&);
    // The type of a result is part of the check: 6 / 3 gives 2.0, and the smaller of 1 and 2.0
    // stays the integer 1. The integer overflow rows sit just past the 64-bit limit, as
    // 4611686018427387904 * 2 is one more than 9223372036854775807.
    const struct {
        const char* what;
        Op op;
        // Operands are source text, so a row can hold a term that still has to be evaluated. With
        // -(2) and -(5) the subtraction works out as -2 + 5 = 3.
        const char *a, *b, *expected;
    } cases[] = {
        {"int + int", geometry::plus, "2", "3", "5"},
        {"int + float", geometry::plus, "2", "0.5", "2.5"},
        {"int - int below zero", geometry::minus, "2", "5", "-3"},
        {"negation terms", geometry::minus, "-(2)", "-(5)", "3"},
        {"int * float", geometry::times, "3", "2.0", "6.0"},
        {"int / int is real", geometry::divided, "6", "3", "2.0"},
        {"zero divisor", geometry::divided, "1", "0", zero_divisor},
        {"zero float divisor", geometry::divided, "1.0", "0.0", zero_divisor},
        {"int overflow", geometry::plus, "9223372036854775807", "1", "evaluation_error(int_overflow)"},
        {"product overflow", geometry::times, "4611686018427387904", "2", "evaluation_error(int_overflow)"},
        {"float overflow", geometry::times, "1.0e308", "10.0", "evaluation_error(float_overflow)"},
        {"min of ints", geometry::smaller, "4", "-1", "-1"},
        {"max of floats", geometry::larger, "4.5", "-1.0", "4.5"},
        {"min of mixed types", geometry::smaller, "1", "2.0", "1"},
        {"not a number", geometry::plus, "a", "1", "type_error(evaluable,a/0)"},
    };
    for (const auto& c : cases) {
        const Parsed a = parse(c.a), b = parse(c.b);
        // The operation runs inside the lambda, so an error it raises reaches result and is
        // compared as text like any other answer.
        EXPECT_EQ(result([&](const Term& r) { return unify(r, c.op(a.term, b.term)); }), c.expected) << c.what;
    }
}

TEST_F(Coordinates, SquareRootsAreRealAndANegativeHasNone) {
    // Whole roots come out as floats too: 4 gives 2.0 and 0 gives 0.0. A negative is refused both
    // as a plain number and as the term -(4), which must be evaluated before its sign is known.
    const struct {
        const char *x, *expected;
    } cases[] = {
        {"4", "2.0"},
        {"2.25", "1.5"},
        {"0", "0.0"},
        {"-1.0", "evaluation_error(undefined)"},
        {"-(4)", "evaluation_error(undefined)"},
        {"a", "type_error(evaluable,a/0)"},
    };
    for (const auto& c : cases) {
        const Parsed x = parse(c.x);
        EXPECT_EQ(result([&](const Term& r) { return unify(r, geometry::square_root(x.term)); }), c.expected) << c.x;
    }
}

TEST_F(Coordinates, OnlyAProperListOfExactlyTheLengthAsked) {
    // elements looks at the shape and length of the list alone, while coordinates also needs each
    // element to be a number. That is why [1,x] has two elements but no coordinates. A list with
    // an open or improper tail is refused even though its first two elements are there.
    const struct {
        const char* list;
        std::size_t n;
        bool has_elements;
        const char* values;  // the coordinates joined by spaces, or "none"
    } cases[] = {
        {"[1,2]", 2, true, "1 2"},
        {"[1,-(2),3.5,4]", 4, true, "1 -2 3.5 4"},
        {"[1,x]", 2, true, "none"},
        {"[1,2,3]", 2, false, "none"},
        {"[1]", 2, false, "none"},
        {"[]", 2, false, "none"},
        {"[1,2|_]", 2, false, "none"},
        {"[1,2|x]", 2, false, "none"},
        {"point", 2, false, "none"},
    };
    for (const auto& c : cases) {
        const Parsed list = parse(c.list);
        EXPECT_EQ(geometry::elements(list.term, c.n).has_value(), c.has_elements) << c.list;
        const auto values = geometry::coordinates(list.term, c.n);
        // Starting from "none" keeps a missing result apart from a list of values, which starts
        // empty and grows with a space before each later number.
        std::string shown = values ? "" : "none";
        if (values)
            for (const Term& v : *values) shown += (shown.empty() ? "" : " ") + text(v);
        EXPECT_EQ(shown, c.values) << c.list;
    }
}

}  // namespace
}  // namespace eng::testing
