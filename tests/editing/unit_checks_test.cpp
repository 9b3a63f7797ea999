// Unit checks over a small units library: base units m, s and g, with the
// prefixes giving km and kg.  Each stage of check_unit/4 and where each
// strictness stops it; the neighbour comparison of match_all_units/2; the
// bracketing of parameter names.
#include <gtest/gtest.h>

#include "editing/bracketed_names.h"
#include "editing/unit_checks.h"
#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Keeps the units library as facts in the shared store, so each test starts from the same four
// facts whatever ran before it.
class UnitChecks : public TermsTest {
protected:
    void SetUp() override {
        // The base set-up comes first. The store is then emptied before the facts go in, because
        // assertz appends and a leftover fact would stand beside the new one.
        TermsTest::SetUp();
        forget();
        for (const char* fact : {"baseline(m, m)", "baseline(s, s)", "baseline(g, g)", "unit_definition(day, 86400*s)"})
            facts().assertz(term(fact));
    }
    void TearDown() override { forget(); }

    // The error term as text, where [] means that the unit is accepted.
    static std::string checked(const char* unit, const char* expected, int64_t strictness) {
        return text(check_unit(term(unit), term(expected), strictness));
    }

private:
    // Clears longhand too, though the set-up adds no such fact, so that entries left by other
    // tests cannot change how a unit is read.
    static void forget() {
        for (const char* relation : {"baseline", "unit_definition", "longhand"}) facts().clear(Atom(relation), 2);
    }
};

// Array shapes are compared even at strictness 0, a list counting as an array of size var. Most
// errors name the expected side first: day for m/s gives m/s with its base form, then day with its
// base s. A bad_type_conversion names the given unit first.
TEST_F(UnitChecks, EachStageReportsItsOwnError) {
    const struct {
        const char* unit;
        const char* expected;
        int strictness;
        const char* error;
    } cases[] = {
        {"array(m,3)", "array(km,4)", 2, "mismatched_arrays(array(km,4),[4],[3])"},
        {"list(m)", "array(m,3)", 0, "mismatched_arrays(array(m,3),[3],[var])"},
        {"m", "furlong", 0, "bad_subexp_in_unit(furlong,furlong)"},
        {"m", "boolean", 1, "bad_type_conversion(m,boolean)"},
        {"boolean", "m", 1, "bad_type_conversion(boolean,real)"},
        {"m", "km", 3, "needs_conversion(km,km,m)"},
        {"m", "s", 2, "mismatched_dimensions(s,s,m,m)"},
        {"s", "1", 2, "mismatched_dimensions(real,1,s,s)"},
        {"day", "m/s", 2, "mismatched_dimensions(m/s,m/s,day,s)"},
        {"furlong", "m", 2, "bad_type_conversion(furlong,real)"},
        {"any", "m", 2, "mismatched_dimensions(m,m,any,any)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(checked(c.unit, c.expected, c.strictness), c.error)
            << c.unit << " for " << c.expected << " at " << c.strictness;
}

// Each row runs one pair through the four levels. A difference of scale alone, as m for km, stops
// only level 3, while a difference of dimension, as m for s, stops levels 2 and 3.
TEST_F(UnitChecks, StrictnessDecidesHowFarAgreementMustGo) {
    const struct {
        const char* unit;
        const char* expected;
        const char* errors;  // at strictness 0, 1, 2, 3
    } cases[] = {
        {"m", "km", "[] [] [] needs_conversion"},
        {"m", "s", "[] [] mismatched_dimensions mismatched_dimensions"},
        {"g", "kg", "[] [] [] needs_conversion"},
        {"day", "s", "[] [] [] needs_conversion"},
        {"km/s", "km/s", "[] [] [] []"},
        {"array(list(m),2)", "array(list(m),2)", "[] [] [] []"},
        {"boolean", "boolean", "[] [] [] []"},
        {"boolean", "cond_spec", "[] [] [] []"},
        {"any", "m", "[] [] mismatched_dimensions mismatched_dimensions"},
        {"int", "1", "[] [] [] []"},
        {"X", "m", "[] [] mismatched_dimensions mismatched_dimensions"},
        {"foo(bar)", "int", "[] bad_type_conversion bad_type_conversion bad_type_conversion"},
    };
    for (const auto& c : cases) {
        std::string errors;
        for (int strictness = 0; strictness <= 3; ++strictness) {
            const Term error = check_unit(term(c.unit), term(c.expected), strictness);
            // An error is a compound and is cut to its name; the atom [] has no arguments and is
            // shown whole. The space goes before each entry but the first.
            errors += (strictness ? " " : "") + (error.is_compound() ? error.name().text() : text(error));
        }
        EXPECT_EQ(errors, c.errors) << c.unit << " for " << c.expected;
    }
}

TEST_F(UnitChecks, CheckBindsNothingOfItsArguments) {
    // Both sides come from one parse, so p["N"] is the very variable that the check is given. An
    // open size agrees with 3 and must still be open afterwards.
    const Parsed p = parse("f(array(m, N), array(km, 3), a(E), a(x))");
    EXPECT_EQ(text(check_unit(p.term.arg(0), p.term.arg(1), 2)), "[]");
    EXPECT_EQ(text(check_unit(p.term.arg(3), p.term.arg(2), 3)), "[]");
    EXPECT_TRUE(p["N"].deref().is_var());
    EXPECT_TRUE(p["E"].deref().is_var());
}

// The later unit of a pair stands as the expected one. In [m,km,s] the pair m and km passes, being
// only a matter of scale, and km against s gives the error. An empty list has no answer at all,
// which differs from the answer [].
TEST_F(UnitChecks, NeighboursAreComparedFromTheEnd) {
    const auto matched = [](const char* list) {
        std::vector<Term> types;
        list_to_vector(term(list), types);
        const std::optional<Term> error = match_all_units(types);
        return error ? text(*error) : "fails";
    };
    EXPECT_EQ(matched("[m]"), "[]");
    EXPECT_EQ(matched("[]"), "fails");
    EXPECT_EQ(matched("[g,kg]"), "[]");
    EXPECT_EQ(matched("[m,km,s]"), "mismatched_dimensions(s,s,km,m)");
    EXPECT_EQ(matched("[s,m,km]"), "mismatched_dimensions(m,m,s,s)");
}

// An array layer gives square brackets and a list layer braces, the outermost layer outside:
// list(array(m,4)) turns x into {[x]}. Sizes play no part, so var does as well as a number.
TEST_F(UnitChecks, NamesAreBracketedByTheirLayersAndUnbracketedBack) {
    const struct {
        const char* name;
        const char* type;
        const char* bracketed;
    } cases[] = {
        {"x", "m", "x"},
        {"x", "array(array(m,4),2)", "[[x]]"},
        {"x", "list(array(m,4))", "{[x]}"},
        {"x", "array(list(m),5)", "[{x}]"},
        {"x", "array(m,var)", "[x]"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(text(add_brackets(term(c.name), term(c.type))), c.bracketed) << c.type;
        EXPECT_EQ(text(remove_brackets(term(c.bracketed))), c.name) << c.bracketed;
    }
    // Two items in brackets are a real list and not a bracketed name, so the term comes back
    // unchanged.
    EXPECT_EQ(text(remove_brackets(term("[x,y]"))), "[x,y]");
}

}  // namespace
}  // namespace eng::testing
