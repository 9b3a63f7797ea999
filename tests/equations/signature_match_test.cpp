// The signature rows of a called name matched against its argument units
// as the compiler matches them: the built-in function rows, then the
// operator rows, each in table order; the first row that fits compiles
// the call.
#include <gtest/gtest.h>

#include <string>

#include "equations/builtin_functions.h"
#include "equations/operator_signatures.h"
#include "equations/value_types.h"
#include "signature_texts.h"
#include "unit_facts_fixture.h"

namespace eng {
namespace {

using testing::lettered;
using testing::term;
using testing::text;

class SignatureMatch : public testing::UnitFactsTest {};

// "Result <- Params gives Units Scales" for the first fitting row (the
// row as the table gives it, before the match), or "no row".
std::string first_fit(const char* name, const char* arg_units) {
    const Term units = term(arg_units);
    const Term result = Term::var(), params = Term::var();
    std::string found = "no row";
    // Runs once per candidate row until it returns true. The row's text is taken before try_units
    // because the match can bind the row's variables: for following with a(colour), a(_A) would
    // otherwise be written as a(colour).
    const auto fits = [&] {
        const std::string row = text(result) + " <- " + text(params);
        // New variables for each row, so nothing bound while trying a rejected row can affect the
        // next one.
        const Term result_units = Term::var(), scales = Term::var();
        if (!try_units(result, params, units, result_units, scales)) return false;
        // The whole text is lettered in one call, so a variable that occurs in several places
        // keeps the same letter throughout.
        found = lettered(row + " gives " + text(result_units) + " " + text(scales));
        return true;
    };
    const Term called = Term::atom(name);
    // A true result means fits accepted a built-in row, and the operators are then not asked. The
    // same result and params go on to operator_, so they must be unbound again by then, or that
    // query would be narrowed.
    if (!builtin(Term::var(), called, result, params, fits)) operator_(called, result, params, fits);
    return found;
}

// Where several rows fit, their order decides: two const_int units give const_int for *, whose
// first row takes them, but int for +, which has no such row. Scales bring later arguments to the
// unit of the first: for [km, m] the second factor is 1/1000, so 2 km + 500 m is 2 + 0.5 = 2.5 km.
TEST_F(SignatureMatch, FirstFittingRowCompilesTheCall) {
    struct Case {
        const char* name;
        const char* units;
        const char* fit;
    };
    // The "no row" cases matter as much as the fits: both sides of == must be of one type T, so
    // a(colour) against a(size) is refused, and cur_phase has no parameter to take an argument.
    const Case cases[] = {
        // operators
        {"+", "[const_int, const_int]", "int <- [int,int] gives int [1,1]"},
        {"+", "[km, m]", "real <- [real,real] gives km [1,1*(1.0/1000.0)]"},
        {"+", "[m]", "real <- [real] gives m [1]"},
        {"*", "[const_int, const_int]", "const_int <- [const_int,const_int] gives const_int [1,1]"},
        {"*", "[int, const_ratio]", "1 <- [1,1] gives 1 [1,1]"},
        {"/", "[const_int, const_int]", "const_ratio <- [const_int,const_int] gives const_ratio [1,1]"},
        {"and", "[boolean, cond_spec]", "cond_spec <- [cond_spec,cond_spec] gives cond_spec [1,1]"},
        {"and", "[boolean, boolean]", "boolean <- [boolean,boolean] gives boolean [1,1]"},
        {"is", "[int, const_int]", "cond_spec <- [int,int] gives cond_spec [1,1]"},
        {"==", "[boolean, boolean]", "boolean <- [boolean,boolean] gives boolean [1,1]"},
        {"==", "[any, m]", "boolean <- [real,real] gives boolean [1,1]"},
        {"==", "[m, km]", "boolean <- [real,real] gives boolean [1,1*(1000.0/1.0)]"},
        {"==", "[a(colour), a(size)]", "no row"},
        {"==", "[a(colour), int]", "no row"},
        {"choose", "[boolean, uint64_t, uint64_t]",
         "uint64_t <- [boolean,uint64_t,uint64_t] gives uint64_t [1,1,1]"},
        {"cur_phase", "[const_int]", "no row"},
        // built-in functions
        {"abs", "[const_int]", "int <- [int] gives int [1]"},
        {"abs", "[km]", "real <- [real] gives km [1]"},
        {"sqrt", "[m]", "no row"},
        {"sqrt", "[const_int]", "1 <- [1] gives 1 [1]"},
        {"max", "[m, km]", "real <- [real,real] gives m [1,1*(1000.0/1.0)]"},
        {"hypot", "[km, m]", "real <- [real,real] gives km [1,1*(1.0/1000.0)]"},
        {"atan2", "[km, m]", "1 <- [real,real] gives 1 [1,1*(1.0/1000.0)]"},
        {"following", "[a(colour)]", "a(_A) <- [a(_A)] gives a(colour) [1]"},
        {"following", "[n(colour)]", "int <- [int] gives int [1]"},
        {"first", "[a(size)]", "boolean <- [a(_A)] gives boolean [1]"},
        {"as_number", "[boolean]", "int <- [boolean] gives int [1]"},
        {"dies_of", "[m]", "boolean <- [real] gives boolean [1]"},
        {"after", "[day, int]", "int <- [real,int] gives int [1,1]"},
        {"after", "[day, any]", "any <- [real,any] gives any [1,1]"},
        {"count", "[int]", "no row"},
    };
    for (const Case& c : cases) EXPECT_EQ(first_fit(c.name, c.units), c.fit) << c.name << " " << c.units;
}

}  // namespace
}  // namespace eng
