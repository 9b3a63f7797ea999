/*
 * Checks the formatter at three levels: format_to_chars with a ready vector of arguments,
 * sys_format_to_chars with the format and arguments as terms, and append_c_float, which writes a
 * single number. Most tests compare exact text or the formal part of an error. The last one uses
 * the C library's snprintf as its reference, over many generated values and a few chosen edges.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <random>
#include <vector>

#include "terms/error.h"
#include "text/format.h"
#include "text/operators.h"
#include "text/text_relations.h"

namespace eng {
namespace {

class Format : public ::testing::Test {
protected:
    void SetUp() override { set_up_initial_state(); }
};

Term a(const char* text) { return Term::atom(text); }
Term i(int64_t v) { return Term::integer(v); }
Term fl(double v) { return Term::flt(v); }
Term s(const char* text) { return code_list(text); }

std::string format(const char* f, std::vector<Term> args) { return format_to_chars(f, args); }

// The formal part of the error that formatting raises.
std::string error_of(const char* f, std::vector<Term> args) {
    try {
        format_to_chars(f, args);
    } catch (const EngineError& e) {
        return debug_text(e.term().arg(0));
    }
    // Plain text, so a call that raises nothing shows up as a mismatch in the caller's comparison.
    return "no error";
}

// A number before s is a field width that both pads and cuts: ~5s makes ab five wide, ~2s cuts
// abcd to ab. Before d it places a decimal point, so 1234 becomes 12.34 and -5 is filled with
// zeros to -0.05. Floats get no leading space here, unlike in command words.
TEST_F(Format, Directives) {
    const struct {
        const char* format;
        // Taken from left to right. A * takes its count first, so ~*s with 3 and a space gives
        // three spaces. Arguments left over at the end are ignored.
        std::vector<Term> args;
        const char* text;
    } table[] = {
        {"~w-~w", {a("a"), a("b")}, "a-b"},
        {"~w", {Term::compound("f", {a("x"), a("A b")})}, "f(x,A b)"},
        {"~w", {fl(0.1)}, "0.10000000000000001"},
        {"~w", {fl(100.0)}, "100.0"},
        {"~w", {Term::compound("$VAR", {i(2)})}, "C"},
        {"~q", {Term::compound("f", {a("A b"), Term::compound("$VAR", {i(0)})})}, "f('A b',A)"},
        {"~a", {a("A b")}, "A b"},
        {"~a", {i(12)}, "12"},
        {"~s", {s("abc")}, "abc"},
        {"~*s", {i(3), s(" ")}, "   "},
        {"~*s|", {i(0), s(" ")}, "|"},
        {"~5s|", {s("ab")}, "ab   |"},
        {"~2s", {s("abcd")}, "ab"},
        {"~d", {i(-42)}, "-42"},
        {"~2d", {i(1234)}, "12.34"},
        {"~2d", {i(-5)}, "-0.05"},
        {"~f", {i(2)}, "2.000000"},
        {"~f", {fl(10.8)}, "10.800000"},
        {"~2f", {fl(3.14159)}, "3.14"},
        {"~14g", {fl(2.0 / 3.0)}, "0.66666666666667"},
        {"~14g", {fl(1e20)}, "1e+20"},
        {"~g", {fl(0.5)}, "0.5"},
        {"~e", {fl(1234.5)}, "1.234500e+03"},
        {"a~nb~2n", {}, "a\nb\n\n"},
        {"~~", {}, "~"},
        {"~c~3c", {i('A'), i('x')}, "Axxx"},
        {"~i~w", {a("a"), a("b")}, "b"},
        {"~w", {a("a"), a("left over")}, "a"},
        {"no directives", {}, "no directives"},
    };
    for (const auto& c : table) EXPECT_EQ(format(c.format, c.args), c.text) << c.format;
}

// Type errors hold the expected type and the offending term. Nothing is converted to make it fit:
// ~d refuses 1.5 instead of rounding it, and ~s refuses an atom that ~a would accept.
TEST_F(Format, Errors) {
    EXPECT_EQ(error_of("~w-~w", {a("a")}), "format(not enough arguments)");
    EXPECT_EQ(error_of("~z", {a("a")}), "format(unknown directive ~z)");
    EXPECT_EQ(error_of("abc~", {}), "format(format ends in ~)");
    EXPECT_EQ(error_of("~d", {fl(1.5)}), "type_error(integer,1.5)");
    EXPECT_EQ(error_of("~s", {a("abc")}), "type_error(codes,abc)");
    EXPECT_EQ(error_of("~*s", {a("n"), s(" ")}), "type_error(non_negative_integer,n)");
    EXPECT_EQ(error_of("~f", {a("x")}), "type_error(number,x)");
    EXPECT_EQ(error_of("~a", {Term::compound("f", {a("x")})}), "type_error(atomic,f(x))");
}

TEST_F(Format, ArgumentListRule) {
    const struct {
        Term format;
        Term args;
        const char* text;
    } table[] = {
        {a("~w-~w"), Term::list({a("a"), a("b")}), "a-b"},
        {a("~w"), a("a"), "a"},  // a single argument needs no list
        {a("~w"), Term(atoms::nil), "[]"},  // the empty list is one argument
        {a("plain"), Term(atoms::nil), "plain"},
        {a("~w"), Term::compound("f", {a("x")}), "f(x)"},
        {a("~w"), i(5), "5"},
        {s("~w!"), Term::list({a("x")}), "x!"},  // a format given as codes
        {Term(atoms::nil), Term(atoms::nil), ""},  // the empty list is the empty code list
    };
    for (const auto& c : table) EXPECT_EQ(sys_format_to_chars(c.format, c.args), c.text) << c.text;
    // The bare atom counts as one argument, which the first ~w uses up, so the second has none.
    EXPECT_THROW(sys_format_to_chars(a("~w-~w"), a("a")), EngineError);
}

// ~g takes a short way when the value's shortest text is short enough; it
// must give what C gives in every case.
TEST_F(Format, GeneralFormAgreesWithTheCConversion) {
    // The fixed seed repeats the same values on each run with the same library, so a mismatch can
    // be reproduced.
    std::mt19937_64 rng(3);
    std::uniform_int_distribution<uint64_t> bits;
    std::uniform_int_distribution<int> digits(1, 16), scale(-30, 30), precision(1, 17);
    for (int n = 0; n < 30000; ++n) {
        double v;
        // Every third value is a random bit pattern, which reaches very large, very small and
        // subnormal numbers. Infinities and NaN can turn up too and are skipped.
        if (n % 3 == 0) {
            const uint64_t b = bits(rng);
            std::memcpy(&v, &b, sizeof v);
            if (!std::isfinite(v)) continue;
        } else {
            // Values with few digits, where the short way applies.
            const double mantissa = static_cast<double>(bits(rng) % 100000000000000000ull) /
                                    std::pow(10.0, digits(rng));
            v = (n % 2 ? -1 : 1) * mantissa * std::pow(10.0, scale(rng));
        }
        // Three quarters of the rounds use 14 digits, and every fourth draws a precision from 1 to
        // 17.
        const int p = n % 4 == 0 ? precision(rng) : 14;
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.*g", p, v);
        std::string text;
        append_c_float(text, v, 'g', p);
        // Ends the test at the first mismatch, as a single fault could otherwise be reported
        // thousands of times.
        ASSERT_EQ(text, expected) << "precision " << p;
    }
    // Edges of the %g rules at 14 digits: 99999999999999 is the last whole number written plainly,
    // 1e14 needs an exponent, and 999999999999995 has a fifteenth digit to round away. At the
    // small end 0.0001 stays plain and 1e-5 does not. Negative zero must keep its sign, and 5e-324
    // is the smallest positive double.
    for (const double v : {0.0, -0.0, 1e14, 99999999999999.0, 999999999999995.0, 1e-5, 0.0001, 123456.0, 5e-324}) {
        char expected[64];
        std::snprintf(expected, sizeof expected, "%.14g", v);
        std::string text;
        append_c_float(text, v, 'g', 14);
        EXPECT_EQ(text, expected);
    }
}

}  // namespace
}  // namespace eng
