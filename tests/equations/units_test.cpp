// The unit algebra over the test units library: the reduction and its
// answers, conversions, merging factors of one dimension, and roots.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations/units.h"
#include "terms/order.h"
#include "units_fixture.h"

namespace eng::testing {
namespace {

::testing::AssertionResult same(const Term& actual, const Term& expected) {
    // Terms must match in structure: 1000 differs from 1000.0, and m*s from s*m, so the tables
    // below fix the order in which factors are built up.
    if (identical(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(actual) << " is not " << text(expected);
}

// The text must be * or /, since the result of sign_of is dereferenced without a check.
Sign sign(const char* text) { return *sign_of(term(text)); }

// One answer of the reduction written as a term: r(Result, N, D), or
// unreduced(Part) with the caller's Result left as it was.
Term answer_term(const Reduction& r) {
    // The denominator exists only for a reduced answer, so this test must come before it is read.
    // In an unreduced answer n holds the offending part instead of a numerator.
    if (!r.reduced()) return Term::compound("unreduced", {r.n});
    return Term::compound("r", {r.result, r.n, *r.d});
}

Term all_reductions(const Term& units, Sign s, const Term& so_far, const Term& result) {
    std::vector<Term> answers;
    add_conversion(units, s, so_far, result, [&](const Reduction& r) {
        answers.push_back(answer_term(r));
        // Refusing each answer makes the reduction backtrack, so the list shows every reading in
        // the order it is tried.
        return false;
    });
    return Term::list(answers);
}

Term report_term(const UnitsReport& report) {
    // The factor field has two uses: with base units it is the number that scales to them, and
    // without them it is the part that could not be read.
    return report.base_units ? Term::compound("b", {*report.base_units, report.factor})
                             : Term::compound("unreduced", {report.factor});
}

class Units : public UnitsTest {};

TEST(UnitSigns, CombineAsExponentSignsAndJoinDropsOnlyOnesOfProducts) {
    set_up_initial_state();
    // Signs combine as those of exponents do, so a divisor inside a divisor multiplies.
    const struct {
        const char *s1, *s2, *combined;
    } signs[] = {{"*", "*", "*"}, {"*", "/", "/"}, {"/", "*", "/"}, {"/", "/", "*"}};
    for (const auto& c : signs) EXPECT_EQ(combine_signs(sign(c.s1), sign(c.s2)), sign(c.combined)) << c.s1 << c.s2;

    // Only the integer 1 in a product is dropped. A quotient keeps it on either side, as in 1/m
    // and m/1, and the float 1.0 stays even in a product.
    const struct {
        const char *sign, *a, *b, *joined;
    } joins[] = {{"*", "1", "m", "m"},     {"*", "m", "1", "m"},     {"/", "1", "m", "1/m"},
                 {"/", "m", "1", "m/1"},   {"*", "m", "s", "m*s"},   {"*", "1.0", "m", "1.0*m"}};
    for (const auto& c : joins) {
        SCOPED_TRACE(std::string(c.a) + c.sign + c.b);
        EXPECT_TRUE(same(join_without_ones(sign(c.sign), term(c.a), term(c.b)), term(c.joined)));
    }
}

TEST(UnitProducts, BreakProductSplitsProductsQuotientsAndIntegerPowers) {
    set_up_initial_state();
    // A power gives up one factor at a time, moving its exponent towards zero: m^3 splits into m^2
    // times m, and m^(-3) into m^ -2 over m. At 1 or -1 the left side becomes plain 1. An exponent
    // of 0 does not split.
    const struct {
        const char* units;
        const char* split;  // op(Left, Right), or none
    } cases[] = {
        {"m*s", "'*'(m,s)"},      {"m/s", "'/'(m,s)"},       {"m^3", "'*'(m^2,m)"},
        {"m^1", "'*'(1,m)"},      {"m^(-1)", "'/'(1,m)"},      {"m^(-3)", "'/'(m^ -2,m)"},
        {"m^0", "none"},          {"m", "none"},             {"f(m)", "none"},
        {"m+s", "none"},          {"2", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const auto product = break_product(term(c.units));
        // The operator may be dereferenced because no row here has a non-integer exponent; that
        // case comes back as a product without one and is checked below.
        const Term split = product ? Term::compound(sign_atom(*product->op), {product->left, product->right})
                                   : Term::atom("none");
        EXPECT_TRUE(same(split, term(c.split)));
    }
    // A non-integer exponent is reported through the same structure: no operator, the message as
    // the left side and the base as the right.
    const auto root = break_product(term("m^0.5"));
    ASSERT_TRUE(root);
    EXPECT_FALSE(root->op);
    EXPECT_EQ(root->left.as_atom().text(), "with non-integer exponent 0.5");
    EXPECT_TRUE(same(root->right, term("m")));
}

TEST(UnitFactors, SelectFactorFromGivesAtomicFactorsLeftToRightWithTheirSigns) {
    set_up_initial_state();
    // A factor taken from the left of an operator leaves a 1 in its place, while one taken from
    // the right goes together with its operator. So 1000*m without 1000 is 1*m, but without m it
    // is 1000. In m/(s/kg) the unit kg is divided twice and therefore has the sign *.
    const struct {
        const char* expression;
        const char* answers;  // f(Factor, Sign, Rest)
    } cases[] = {
        {"m", "[f(m,*,1)]"},
        {"1", "[]"},
        {"1000*m", "[f(1000,*,1*m),f(m,*,1000)]"},
        {"m*s/kg", "[f(m,*,1*s/kg),f(s,*,m/kg),f(kg,/,m*s)]"},
        {"(1/s)/s", "[f(s,/,1/s),f(s,/,1/s)]"},
        {"m/(s/kg)", "[f(m,*,1/(s/kg)),f(s,/,m/(1/kg)),f(kg,*,m/s)]"},
        {"m^2", "[f(m,*,1*m),f(m,*,m^1)]"},
        {"m^0.5", "[]"},
        {"f(m)", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        std::vector<Term> answers;
        select_factor_from(term(c.expression), [&](const Term& f, Sign s, const Term& rest) {
            answers.push_back(Term::compound("f", {f, Term(sign_atom(s)), rest}));
            return false;
        });
        EXPECT_TRUE(same(Term::list(answers), term(c.answers)));
    }
}

TEST(UnitFactors, SelectingAGivenFactorTakesItsLeftmostOccurrenceWithThatSign) {
    set_up_initial_state();
    const auto rest = select_factor_from(term("(m*s)*m"), term("m"), Sign::times);
    ASSERT_TRUE(rest);
    EXPECT_TRUE(same(*rest, term("(1*s)*m")));
    // The first s in m/s*s is a divisor, so the search passes over it and takes the last one,
    // leaving m/s.
    const auto divisor = select_factor_from(term("m/s*s"), term("s"), Sign::times);
    ASSERT_TRUE(divisor);
    EXPECT_TRUE(same(*divisor, term("m/s")));
    EXPECT_FALSE(select_factor_from(term("m*s"), term("m"), Sign::divide));
    // Numbers are matched by structure too, so 1000.0 does not select the integer 1000.
    EXPECT_FALSE(select_factor_from(term("1000*m"), term("1000.0"), Sign::times));
}

TEST_F(Units, ReductionAnswersInOrderWithTheResultOpenOrGiven) {
    // In r(Result,N,D) the sign decides which side a number goes to: 5 under / gives N 1.0 and D
    // 5. For ha/m, ha expands to 10000*m^2, which builds m*m; dividing by m then cancels the
    // leftmost one and leaves 1*m with N 10000.0. A given result must equal what is built, or only
    // the unreduced answer remains.
    const struct {
        const char* units;
        const char* sign;
        const char* so_far;
        const char* result;  // "_" leaves it open
        const char* answers;
    } cases[] = {
        // A number, then the number itself as the unreduced part.
        {"5", "*", "m", "_", "[r(m,5,1.0),unreduced(5)]"},
        {"5", "/", "m", "_", "[r(m,1.0,5),unreduced(5)]"},
        {"5", "*", "m", "1", "[unreduced(5)]"},
        {"foo^0", "/", "s", "_", "[r(s,1.0,1.0),unreduced(foo^0)]"},
        // A base unit joins, or cancels its opposite and ends the answers.
        {"m", "*", "s", "_", "[r(s*m,1.0,1.0),unreduced(m)]"},
        {"m", "/", "m*s", "_", "[r(1*s,1.0,1.0)]"},
        {"m", "/", "m*s", "1", "[unreduced(m)]"},
        {"s", "/", "m*s", "m", "[r(m,1.0,1.0)]"},
        // A name's expansions come before its base facts.
        {"km", "*", "1", "_", "[r(m,1000.0,1.0),unreduced(km)]"},
        // A product gives exactly one answer.
        {"m*s", "*", "1", "_", "[r(m*s,1.0,1.0)]"},
        {"m*s", "*", "1", "1", "[unreduced(s)]"},
        {"foo*m", "*", "1", "_", "[unreduced(foo)]"},
        {"ha/m", "*", "1", "_", "[r(1*m,10000.0,1.0)]"},
        {"m^0.5", "*", "1", "_", "[unreduced('with non-integer exponent 0.5')]"},
        {"f(m)", "*", "1", "_", "[unreduced(f(m))]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.sign + " " + c.so_far + " " + c.result);
        EXPECT_TRUE(same(all_reductions(term(c.units), sign(c.sign), term(c.so_far), term(c.result)),
                         term(c.answers)));
    }
}

TEST_F(Units, GetConversionBuildsTheFactorTermWhenUnitsAgree) {
    // Both units are reduced to base units, and the two factors form a quotient that is left
    // unevaluated. For m/s to km/min the target is 1000.0/60.0 times the source, so the value is
    // multiplied by 60.0/1000.0. When no scaling is needed the value comes back bare, and the
    // order of factors does not matter. An unknown name has no conversion, even to itself.
    const struct {
        const char *from, *to, *converted;  // none: no conversion
    } cases[] = {
        {"km", "m", "v*(1000.0/1.0)"},
        {"m", "km", "v*(1.0/1000.0)"},
        {"m", "m", "v"},
        {"m*s", "s*m", "v"},
        {"'Metres'", "m", "v"},
        {"ha", "m^2", "v*(10000.0/1.0)"},
        {"day", "min", "v*(86400.0/60.0)"},
        {"m/s", "km/min", "v*(60.0/1000.0)"},
        {"1", "1", "v"},
        {"m", "s", "none"},
        {"m", "1", "none"},
        {"foo", "foo", "none"},
        {"m", "foo", "none"},
        {"m^0.5", "m^0.5", "none"},
        // A unit that divides by zero has no factor.
        {"m/0", "m", "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " to " + c.to);
        const auto converted = get_conversion(term("v"), term(c.from), term(c.to));
        EXPECT_TRUE(same(converted ? *converted : Term::atom("none"), term(c.converted)));
    }
}

TEST_F(Units, CheckAndReportGivesBaseUnitsAndFactorOrTheUnreadablePart) {
    // Here the factor is worked out to one number: 2/mm is 2 divided by 0.001, so 2000.0 per m. A
    // float exponent is refused even when it is whole, as in m^2.0. Synonyms are replaced only
    // when they are the entire unit, so 'Metres' reads as m but m*metres stops at metres.
    const struct {
        const char *units, *report;
    } cases[] = {
        {"m*s/m", "b(1*s,1.0)"},
        {"m*s*kg/s", "b(m*kg,1.0)"},
        {"s^(-2)", "b((1/s)/s,1.0)"},
        {"m^3", "b((m*m)*m,1.0)"},
        {"1", "b(1,1.0)"},
        {"foo^0", "b(1,1.0)"},
        {"km", "b(m,1000.0)"},
        {"'Metres'", "b(m,1.0)"},
        {"m*min/s", "b(m,60.0)"},
        {"2/mm", "b(1/m,2000.0)"},
        {"m^0.5", "unreduced('with non-integer exponent 0.5')"},
        {"m^2.0", "unreduced('with non-integer exponent 2.0')"},
        {"foo*m", "unreduced(foo)"},
        {"m*metres", "unreduced(metres)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        EXPECT_TRUE(same(report_term(check_and_report_units(term(c.units))), term(c.report)));
    }
}

TEST_F(Units, CheckAndReportOffersEachReadingOfANameInTurn) {
    add_fact("baseline(mm, mm)");
    std::vector<Term> reports;
    // The prefix reading comes before the base fact here, the opposite of the order in which
    // defined_as_unit gives them. The unreduced part is offered last.
    check_and_report_units(term("mm"), [&](const UnitsReport& report) {
        reports.push_back(report_term(report));
        return false;
    });
    EXPECT_TRUE(same(Term::list(reports), term("[b(m,0.001),b(mm,1.0),unreduced(mm)]")));
}

// A name met again inside its own expansion is not expanded again: without
// that, a gram defined from a base kilogram would read kg as kilo-g, g as
// 0.001*kg, that kg as kilo-g again, and so on for ever.
TEST_F(Units, NamesMetInsideTheirOwnExpansionAreNotExpandedAgain) {
    add_fact("unit_definition(g, 0.001*kg)");
    // With g defined, the kilo-g reading of kg leads back to kg and is given up, so the base fact
    // answers with factor 1.0.
    EXPECT_TRUE(same(report_term(check_and_report_units(term("kg"))), term("b(kg,1.0)")));
    const auto grams = get_conversion(term("v"), term("g"), term("kg"));
    ASSERT_TRUE(grams);
    EXPECT_TRUE(same(*grams, term("v*(0.001/1.0)")));

    add_fact("unit_definition(loop, 2*loop)");
    add_fact("unit_definition(ping, pong*m)");
    add_fact("unit_definition(pong, ping)");
    // The inner loop may not be expanded again and has no base fact to fall back on, so it is
    // itself the part reported. The same happens to ping, reached again by way of pong.
    EXPECT_TRUE(same(report_term(check_and_report_units(term("loop"))), term("unreduced(loop)")));
    EXPECT_TRUE(same(report_term(check_and_report_units(term("ping"))), term("unreduced(ping)")));
    EXPECT_FALSE(get_conversion(term("v"), term("loop"), term("loop")));
}

TEST_F(Units, UnitsNestedTooDeeplyRaiseAnErrorInsteadOfExhaustingTheStack) {
    // Each step of a power peels off one factor, so the depth grows with the exponent and this
    // short term alone would nest a hundred million levels.
    EXPECT_EQ(raised([] { check_and_report_units(term("m^100000000")); }), "units_too_deep(1000)");
    Term deep = term("m");
    // Products nest on the left, so 5000 factors make a term 5000 levels deep without any
    // exponent.
    for (int i = 0; i < 5000; ++i) deep = Term::compound("*", {deep, Term::atom("s")});
    EXPECT_EQ(raised([&] { get_conversion(term("v"), deep, term("m")); }), "units_too_deep(1000)");
    EXPECT_EQ(raised([&] { sort_units(deep); }), "units_too_deep(1000)");
    // The limit is on nesting and not on the number of factors: two powers of about 500 side by
    // side pass, and 499 cancellations leave 1*m.
    EXPECT_TRUE(same(report_term(check_and_report_units(term("m^500/m^499"))), term("b(1*m,1.0)")));
}

TEST_F(Units, CheckAndReportRaisesForADivisionByZero) {
    // The same unit merely has no conversion in get_conversion, while here the evaluation error
    // reaches the caller. Only the start of the error is compared, which leaves its second
    // argument open.
    EXPECT_THAT(raised([] { check_and_report_units(term("m/0")); }),
                ::testing::StartsWith("error(evaluation_error(zero_divisor),"));
}

TEST_F(Units, SortUnitsMergesOrCancelsFactorsOfOneDimension) {
    // Two factors are merged when one converts to the other. In km*m the km becomes m and its
    // conversion, 1000.0/1.0, goes into the factor; in km/m the pair then cancels to 1. The factor
    // stays an unevaluated term whose shape is compared. Unknown units such as foo*foo are left as
    // they are.
    const struct {
        const char *units, *merged, *factor;
    } cases[] = {
        {"km*m", "m*m", "1*(1*(1000.0/1.0))"},
        {"m*km", "m*m", "1*(1*(1000.0/1.0))"},
        {"(1/km)/m", "(1/m)/m", "1/(1*(1000.0/1.0))"},
        {"km/m", "1", "1*(1*(1000.0/1.0))"},
        {"m/m", "1", "1*1"},
        {"m*s", "m*s", "1"},
        {"m*m", "m*m", "1"},
        {"foo*foo", "foo*foo", "1"},
        {"1", "1", "1"},
        {"min*s", "s*s", "1*(1*(60.0/1.0))"},
        {"km*s/m", "1*s", "1*(1*(1000.0/1.0))"},
        {"km*min/(m*s)", "1", "(1*(1*(60.0/1.0)))*(1*(1000.0/1.0))"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const SortedUnits sorted = sort_units(term(c.units));
        EXPECT_TRUE(same(sorted.merged, term(c.merged)));
        EXPECT_TRUE(same(sorted.factor, term(c.factor)));
    }
}

TEST_F(Units, FactorsOccurringNTimesAreTakenOutLeftmostFirst) {
    std::vector<Term> answers;
    // Each occurrence starts an answer of its own, so m and s both come up twice with the same
    // rest. Taking m two times turns its places into 1 or drops them, giving (1*s)*s.
    get_n_times(term("((m*s)*m)*s"), 2, [&](const Term& f, Sign s, const Term& rest) {
        answers.push_back(Term::compound("f", {f, Term(sign_atom(s)), rest}));
        return false;
    });
    EXPECT_TRUE(same(Term::list(answers), term("[f(m,*,(1*s)*s),f(s,*,m*m),f(m,*,(1*s)*s),f(s,*,m*m)]")));

    // The factor found first is joined on last, so a*b*c comes back as (c*b)*a. What does not
    // occur n times stays in the rest, and with n at 0 nothing is taken out.
    const struct {
        const char* expression;
        int64_t n;
        const char *root, *rest;
    } cases[] = {
        {"a*b*c", 1, "(c*b)*a", "1"},
        {"(m*s)*m", 2, "m", "1*s"},
        {"(1/s)/s", 2, "1/s", "1"},
        {"m*s", 2, "1", "m*s"},
        {"m*m", 0, "1", "m*m"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        const Imploded imploded = implode_units(term(c.expression), c.n);
        EXPECT_TRUE(same(imploded.root, term(c.root)));
        EXPECT_TRUE(same(imploded.rest, term(c.rest)));
    }
}

TEST_F(Units, ExtractUnitsRootKeepsWrittenFactorsAndReducesOnlyTheRest) {
    // Factors written n times are taken out as they stand, so km*km gives km with factor 1.0 and
    // foo*foo works although foo is unknown. In km*m nothing occurs twice, so it is reduced to m*m
    // with 1000.0. The factor belongs to the whole unit and is not rooted: ha gives m with
    // 10000.0, not 100.0.
    const struct {
        const char* units;
        int64_t n;
        const char* root;  // r(Root, Factor), or none
    } cases[] = {
        {"m*m", 2, "r(m,1.0)"},
        {"ha", 2, "r(m,10000.0)"},
        {"km*km", 2, "r(km,1.0)"},
        {"km*m", 2, "r(m,1000.0)"},
        {"(km*km)*ha", 2, "r(m*km,10000.0)"},
        {"foo*foo", 2, "r(foo,1.0)"},
        {"(m*m)*m", 3, "r(m,1.0)"},
        {"(1/s)/s", 2, "r(1/s,1.0)"},
        {"1", 2, "r(1,1.0)"},
        {"foo", 2, "none"},
        {"foo*m", 2, "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.units);
        const auto root = extract_units_root(term(c.units), Term::integer(c.n));
        EXPECT_TRUE(same(root ? Term::compound("r", {root->root, root->factor}) : Term::atom("none"), term(c.root)));
    }
}

TEST_F(Units, ExtractUnitsRootRaisesWhenThereIsNoRootOfThatDegree) {
    // Units that can be read but have no such root raise an error, whereas unreadable ones give no
    // result. The error quotes the units as written, ha*m and not its base units. Degrees of 0 or
    // below are refused even for 1, and a float degree is a type error.
    const struct {
        const char *units, *n, *error;
    } cases[] = {
        {"m*s", "2", "no_nth_root_for_units(m*s,2)"},
        {"ha*m", "2", "no_nth_root_for_units(ha*m,2)"},
        {"m*m", "0", "no_nth_root_for_units(m*m,0)"},
        {"1", "-2", "no_nth_root_for_units(1,-2)"},
        {"m*m", "2.0", "error(type_error(integer,2.0),"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.units) + " " + c.n);
        EXPECT_THAT(raised([&] { extract_units_root(term(c.units), term(c.n)); }), ::testing::StartsWith(c.error));
    }
}

// The default tick is a unit name and not a number of seconds; the conversion table above uses the
// same name, with day as 86400.0 s.
TEST(DefaultTick, IsDay) { EXPECT_EQ(default_tick_is().text(), "day"); }

}  // namespace
}  // namespace eng::testing
