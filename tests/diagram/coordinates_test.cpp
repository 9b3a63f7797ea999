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

TEST_F(Coordinates, ResultsKeepTheTypesAndErrorsOfEvaluation) {
    using Op = Term (*)(const Term&, const Term&);
    const struct {
        const char* what;
        Op op;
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
        EXPECT_EQ(result([&](const Term& r) { return unify(r, c.op(a.term, b.term)); }), c.expected) << c.what;
    }
}

}  // namespace
}  // namespace eng::testing
