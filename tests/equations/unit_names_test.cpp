// Reading single unit names: the prefix table, synonyms with case folding,
// expansions with their order and tie-breaks, and what counts as a unit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations/unit_names.h"
#include "terms/order.h"
#include "units_fixture.h"

namespace eng::testing {
namespace {

// Checks how a single unit name is read, from the prefix table up to the full list of a name's
// meanings. Names are first standardised through the longhand synonyms, then matched against
// baseline facts, unit definitions and prefix readings. Relations that can answer more than once
// are drained into a list, so the tests fix the order and the repeats as well as the values. Apart
// from the table test, everything runs over the units library loaded into the shared fact store,
// where a fact added later sits in front of earlier ones.
const std::string micro_sign = unicode_to_ttfn(181);
const std::string greek_mu = unicode_to_ttfn(956);

::testing::AssertionResult same(const Term& actual, const Term& expected) {
    // The comparison is of structure, not of value, so an integer factor and a float of equal size
    // count as different.
    if (identical(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << text(actual) << " is not " << text(expected);
}

// Every answer of a relation, as a list.
template <class Relation>
Term all_answers(Relation relation, const Term& name) {
    std::vector<Term> answers;
    relation(name, [&](const Term& answer) {
        answers.push_back(answer);
        // Returning false asks the relation for its next answer; returning true would accept this
        // one and end the search.
        return false;
    });
    return Term::list(answers);
}

TEST(UnitPrefixes, TableRowsInOrderWithIntegerAndFloatFactorsKeptApart) {
    const struct {
        const char* factor;
        const char* prefix;
        std::string symbol;
    } rows[] = {
        {"10", "deca", "da"},       {"0.1", "deci", "d"},       {"100", "hecto", "h"},
        {"0.01", "centi", "c"},     {"1000", "kilo", "k"},      {"0.001", "milli", "m"},
        {"1.0e6", "mega", "M"},     {"1.0e-6", "micro", micro_sign}, {"1.0e-6", "micro", greek_mu},
        {"1.0e9", "giga", "G"},     {"1.0e-9", "nano", "n"},    {"1.0e12", "tera", "T"},
        {"1.0e-12", "pico", "p"},   {"1.0e15", "peta", "P"},    {"1.0e-15", "femto", "f"},
        {"1.0e18", "exa", "E"},     {"1.0e-18", "atto", "a"},   {"1.0e21", "zetta", "Z"},
        {"1.0e-21", "zepto", "z"},  {"1.0e24", "yotta", "Y"},   {"1.0e-24", "yocto", "y"},
    };
    set_up_initial_state();
    const std::vector<UnitPrefix>& table = unit_prefixes();
    // This has to stop the test, because the loop runs to the table's size and indexes rows with
    // it.
    ASSERT_EQ(table.size(), std::size(rows));
    for (std::size_t i = 0; i < table.size(); ++i) {
        SCOPED_TRACE(rows[i].prefix);
        EXPECT_TRUE(same(table[i].factor, term(rows[i].factor)));
        EXPECT_EQ(table[i].prefix.text(), rows[i].prefix);
        EXPECT_EQ(table[i].symbol.text(), rows[i].symbol);
    }
    EXPECT_EQ(table[7].symbol.text(), "\xb5") << "the micro sign is one byte of code 181";
    EXPECT_EQ(table[8].symbol.text(), "XRx") << "the Greek mu is held as an escape";
}

class UnitNames : public UnitsTest {};

TEST_F(UnitNames, StandardNameFoldsCaseOnlyToFindASynonym) {
    // Folding serves the lookup only. 'Metres' folds to metres, which has the synonym m, while
    // 'Pa' finds none and comes back with its capital. A compound such as metres/s is not a name
    // and is returned whole.
    const struct {
        const char* unit;
        const char* standard;
    } cases[] = {
        {"'Metres'", "m"}, {"metres", "m"}, {"'METRES'", "m"},   {"'Pa'", "'Pa'"},
        {"3", "3"},        {"m/s", "m/s"},  {"metres/s", "metres/s"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.unit);
        EXPECT_TRUE(same(standard_name(term(c.unit)), term(c.standard)));
    }
}

TEST_F(UnitNames, StandardNameFoldsTheEscapedXAndNoOtherEscape) {
    add_fact("longhand(lux, lx)");
    // A capital X is itself held as an escape, so folding letter by letter would miss it and never
    // reach lux.
    EXPECT_TRUE(same(standard_name(Term::atom_from_internal("LU" + unicode_to_ttfn('X'))), term("lx")));

    // A capital outside A to Z (code 196) is held as an escape and stays.
    const std::string capital_a_umlaut = unicode_to_ttfn(196), small_a_umlaut = unicode_to_ttfn(228);
    // The two names differ only in the case of the umlaut, so the answer shows whether folding
    // touched it.
    facts().asserta(Term::compound("longhand", {Term::atom_from_internal("x" + small_a_umlaut), Term::atom("folded_too_far")}));
    facts().asserta(Term::compound("longhand", {Term::atom_from_internal("x" + capital_a_umlaut), Term::atom("kept")}));
    EXPECT_TRUE(same(standard_name(Term::atom_from_internal(unicode_to_ttfn('X') + capital_a_umlaut)), Term::atom("kept")));
}

TEST_F(UnitNames, TheSynonymLoadedLastWins) {
    add_fact("longhand(metres, metre_later)");
    EXPECT_TRUE(same(standard_name(term("metres")), term("metre_later")));
}

TEST_F(UnitNames, ExpansionsOfNames) {
    // In kmin the rest, min, has a definition, so the answer nests: 1000*(60*s). In kkm the rest
    // is km, which is only a prefix reading, and in kmetres it is a synonym; neither counts as a
    // unit after a prefix.
    const struct {
        std::string name;
        const char* expansions;
        std::vector<const char*> extra_facts;
    } cases[] = {
        {"km", "[1000*m]", {}},
        {"mm", "[0.001*m]", {}},
        {"dam", "[10*m]", {}},
        {"Mm", "[1.0e6*m]", {}},
        {micro_sign + "m", "[1.0e-6*m]", {}},
        {greek_mu + "m", "[1.0e-6*m]", {}},
        {"kmin", "[1000*(60*s)]", {}},
        // A definition shadows the prefix readings: min is never milli-in.
        {"min", "[60*s]", {"baseline(in, in)"}},
        // The rest after a prefix symbol must be a unit itself.
        {"m", "[]", {}},
        {"k", "[]", {}},
        {"kkm", "[]", {}},
        {"kmetres", "[]", {}},
        {"foo", "[]", {}},
        // Table order: deca-metre before deci-am.
        {"dam", "[10*m,0.1*am]", {"baseline(am, am)"}},
        // The rest once per base fact, then each of its definitions.
        {"kq", "[1000*q,1000*q,1000*(2*m)]", {"baseline(q, q_one)", "baseline(q, q_two)", "unit_definition(q, 2*m)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The library is loaded afresh for each row so that extra facts do not carry over. The
        // name dam occurs twice, and its one-answer row holds only while am is not a base unit.
        forget_unit_facts();
        load_units_library(units_library_path());
        for (const char* fact : c.extra_facts) add_fact(fact);
        EXPECT_TRUE(same(all_answers(unit_expansion, Term::atom_from_internal(c.name)), term(c.expansions)));
    }
    EXPECT_TRUE(same(all_answers(unit_expansion, term("3")), term("[]")));
    EXPECT_TRUE(same(all_answers(unit_expansion, term("k*m")), term("[]")));
}

TEST_F(UnitNames, TheDefinitionLoadedLastIsTheOnlyExpansion) {
    // The new definition goes in front of the library's 60*s, and only the first one found is used
    // for a bare name.
    add_fact("unit_definition(min, 61*s)");
    EXPECT_TRUE(same(all_answers(unit_expansion, term("min")), term("[61*s]")));
}

TEST_F(UnitNames, StandsForGivesTheNameForEachBaseFactThenDefinitions) {
    add_fact("baseline(q, q_base)");
    add_fact("unit_definition(q, 2*s)");
    // The base fact yields the name q itself, not its second argument q_base. Prefixes and
    // synonyms are not read at this level, which is why km and metres below have no answers.
    EXPECT_TRUE(same(all_answers(stands_for, term("q")), term("[q,2*s]")));
    EXPECT_TRUE(same(all_answers(stands_for, term("min")), term("[60*s]")));
    EXPECT_TRUE(same(all_answers(stands_for, term("km")), term("[]")));
    EXPECT_TRUE(same(all_answers(stands_for, term("metres")), term("[]")));
    // An unbound name is bound to each fact's name in turn.
    EXPECT_TRUE(same(all_answers(stands_for, Term::var()), term("[q,kg,s,m,2*s,86400*s,60*s,10000*m^2]")));
}

TEST_F(UnitNames, DefinedAsUnitTriesBaseFactsThenExpansionsOfTheStandardName) {
    // This makes mm both a base unit and milli-m, so it has two meanings, with the base fact
    // first.
    add_fact("baseline(mm, mm)");
    const struct {
        const char* name;
        const char* meanings;
    } cases[] = {
        {"'Metres'", "[m]"},  {"m", "[m]"},      {"km", "[1000*m]"}, {"mm", "[mm,0.001*m]"},
        {"kmetres", "[]"},    {"m/s", "[]"},     {"ha", "[10000*m^2]"}, {"foo", "[]"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(same(all_answers(defined_as_unit, term(c.name)), term(c.meanings)));
    }
}

}  // namespace
}  // namespace eng::testing
