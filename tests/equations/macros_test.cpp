/*
 * Takes macros through their whole life: add_macro turns a definition of the form head = body into
 * a stored fact, expand_library replaces a call by the body of a matching fact, and
 * replace_subexps applies that throughout a term. free_params and shed_dummy_args, used along the
 * way, are checked by themselves first. The facts are shared state that outlives a single call, so
 * the fixture resets them for each test, and some loops reset them again for each case.
 */
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "equations/macro_table.h"
#include "equations/subexpression_rewrite.h"
#include "helpers/parsed_terms.h"
#include "helpers/scripted_front_end.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

using testing::parse;
using testing::raised;
using testing::term;
using testing::text;

// Unbound variables written as _, whatever their numbers.
std::string plain(const std::string& shown) { return std::regex_replace(shown, std::regex("_[0-9A-Z_]*[0-9]"), "_"); }

std::vector<std::string> stored(const char* category) {
    std::vector<std::string> out;
    const Term definition = Term::var();
    // Returning false after each definition makes macro_expansion go through all of the category's
    // facts.
    macro_expansion(Term::atom(category), definition, [&] {
        out.push_back(plain(text(definition)));
        return false;
    });
    return out;
}

// The outcome of expanding a call: the expansion, "fails", or the error.
std::string expansion_of(const char* call) {
    std::string outcome;
    const std::string error = raised([&] {
        const std::optional<Term> e = expand_library(term(call));
        outcome = e ? text(*e) : "fails";
    });
    return plain(error.empty() ? outcome : error);
}

class MacrosTest : public testing::TermsTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, since the macros are stored as facts on top of the
        // state it prepares.
        TermsTest::SetUp();
        reset_macros();
    }
    void add(const char* definition) {
        // A failed ASSERT leaves only this helper, not the test that called it, so the test goes
        // on with the macro missing.
        ASSERT_TRUE(add_macro(Term::atom("Local"), term(definition))) << definition;
    }
};

// Only a single argument '' is dropped; f('','') keeps both. A variable is checked with is_var
// because its printed number is not fixed.
TEST_F(MacrosTest, ShedDummyArgsTakesFOfNothingForF) {
    const struct {
        const char* term;
        const char* bare;
    } cases[] = {{"f('')", "f"}, {"f", "f"}, {"f(a)", "f(a)"}, {"f('', '')", "f('','')"}, {"3", "3"}};
    for (const auto& c : cases) EXPECT_EQ(text(shed_dummy_args(term(c.term))), c.bare) << c.term;
    EXPECT_TRUE(shed_dummy_args(Term::var()).is_var());
}

// The first argument of switch lists the parameter forms and the second is an open list with the
// matching variables, which all cases of the loop share. A form must match as a whole: [y] gets
// the second variable, but a bare y is accepted as itself. Numbers, compounds, '' and text that
// starts with a double quote are rejected, even 3 and g(z), which are in the list.
TEST_F(MacrosTest, FreeParamsGivesEachNameFormItsParameterVariable) {
    const testing::Parsed datum = parse("switch([x, [y], 3, g(z)], Params)");
    const struct {
        const char* sub;
        const char* replacement;  // "" when rejected
    } cases[] = {
        {"x", "Params1"},  {"[y]", "Params2"}, {"y", "y"},   {"other", "other"},
        {"3", ""},         {"g(z)", ""},       {"''", ""},   {"'\"text'", ""},
    };
    for (const auto& c : cases) {
        const Term replacement = Term::var(), again = Term::var();
        const bool accepted = free_params(datum.term, term(c.sub), replacement, again);
        if (*c.replacement == '\0') {
            EXPECT_FALSE(accepted) << c.sub;
            continue;
        }
        ASSERT_TRUE(accepted) << c.sub;
        // 0 tells the rewriting that the replacement is not to be rewritten again.
        EXPECT_EQ(text(again), "0");
        std::vector<Term> params;
        const Term& open = datum["Params"];
        // Walks the open list cell by cell and stops at its unbound tail.
        for (const Term* cell = &open.deref(); cell->is_cons(); cell = &cell->arg(1).deref()) params.push_back(cell->arg(0));
        if (std::string(c.replacement) == "Params1") {
            ASSERT_GE(params.size(), 1u);
            // identical asks for the very same variable. Unification would prove nothing here,
            // since an unbound variable unifies with anything.
            EXPECT_TRUE(identical(replacement, params[0])) << c.sub;
        } else if (std::string(c.replacement) == "Params2") {
            ASSERT_GE(params.size(), 2u);
            EXPECT_TRUE(identical(replacement, params[1])) << c.sub;
        } else {
            EXPECT_EQ(text(replacement), c.replacement) << c.sub;
        }
    }
    // An unbound sub-term becomes a fresh variable.
    const Term v = Term::var(), replacement = Term::var(), again = Term::var();
    ASSERT_TRUE(free_params(datum.term, v, replacement, again));
    EXPECT_TRUE(replacement.is_var());
    EXPECT_FALSE(identical(replacement, v));
    // A datum that is not a switch term is refused.
    EXPECT_FALSE(free_params(term("other(x)"), term("x"), Term::var(), Term::var()));
}

// Stored heads and bodies share one variable per parameter.
TEST_F(MacrosTest, AddMacroMakesHeadNamesParametersThroughout) {
    // Names nested in the head are parameters too, and a listed name such as [x] is replaced
    // together with its brackets, so s([x]) is stored as s(v1). Constants like the 1 in p(1, x)
    // stay. A parameter that the body does not use is accepted. A head without arguments has no
    // parameters, so the x in k = x + 1 stays a plain name and is not reported.
    const struct {
        const char* definition;
        const char* name;
        const char* stored;
    } cases[] = {
        {"twice(x) = 2*x", "twice", "twice(v1)-->2*v1"},
        {"f(x, g(x)) = x", "f", "f(v1,g(v1))-->v1"},
        {"s([x]) = sum([x])", "s", "s(v1)-->sum(v1)"},
        {"h(x, x) = x", "h", "h(v1,v1)-->v1"},
        {"p(1, x) = x", "p", "p(1,v1)-->v1"},
        {"q(x, y) = x + 1", "q", "q(v1,v2)-->v1+1"},
        {"k = x + 1", "k", "k-->x+1"},
        {"k2('') = 3", "k2", "k2-->3"},
    };
    for (const auto& c : cases) {
        reset_macros();
        const std::optional<Term> name = add_macro(Term::atom("Local"), term(c.definition));
        ASSERT_TRUE(name) << c.definition;
        EXPECT_EQ(text(*name), c.name);
        const std::vector<std::string> facts_now = stored("Local");
        ASSERT_EQ(facts_now.size(), 1u) << c.definition;
        // Name the variables v1, v2 ... as they first appear.
        std::string numbered = facts_now[0];
        const Term definition = Term::var();
        macro_expansion(Term::atom("Local"), definition, [&] {
            std::vector<Term> vars;
            term_variables(definition, vars);
            const char* names[] = {"v1", "v2", "v3"};
            // Binding the variables to v1, v2 and v3 in order of appearance shows which places
            // share one. In h(x, x) both arguments come out as v1, which two separate variables
            // would not do.
            for (std::size_t i = 0; i < vars.size() && i < 3; ++i) unify(vars[i], Term::atom(names[i]));
            numbered = text(definition);
            return true;
        });
        EXPECT_EQ(numbered, c.stored) << c.definition;
    }
}

// A call fails when no macro has its name and number of arguments. If one has but no head unifies,
// the call raises an error that gives its arguments and the expected ones: p(2, y) does not fit
// [1,_]. New macros go behind older ones, so m(1) meets m(x) first and gives first(1), not 2.
// k('') is treated as k, and s(v) matches because the list form in the head was stored as a plain
// variable.
TEST_F(MacrosTest, ExpandLibraryUsesTheFirstHeadThatUnifies) {
    add("twice(x) = 2*x");
    add("q(x, y) = x + 1");
    add("k = x + 1");
    add("p(1, x) = x");
    add("h(x, x) = x");
    add("m(x) = first(x)");
    add("m(1) = 2");
    add("s([x]) = sum([x])");
    const struct {
        const char* call;
        const char* outcome;
    } cases[] = {
        {"twice(y+1)", "2*(y+1)"},
        {"q(a, b)", "a+1"},
        {"k", "x+1"},
        {"k('')", "x+1"},
        {"p(1, y)", "y"},
        {"p(2, y)", "wrong_format_of_args(p(2,y),p,[2,y],[1,_])"},
        {"h(a, a)", "a"},
        {"h(a, b)", "wrong_format_of_args(h(a,b),h,[a,b],[_,_])"},
        {"m(1)", "first(1)"},
        {"s(v)", "sum(v)"},
        {"if(then(c, else(a, b)))", "choose(c,a,b)"},
        {"if(then(c, a))", "wrong_format_of_args(if c then a,if,[c then a],[_ then _ else _])"},
        // Another number of arguments, another name, a number, a variable.
        {"twice(a, b)", "fails"},
        {"twice", "fails"},
        {"thrice(a)", "fails"},
        {"3", "fails"},
        {"X", "fails"},
    };
    for (const auto& c : cases) EXPECT_EQ(expansion_of(c.call), c.outcome) << c.call;
}

// A name that is no parameter is reported once and nothing is stored; the
// head's name is given all the same.
TEST_F(MacrosTest, ANameThatIsNoParameterIsReportedAndNotStored) {
    const struct {
        const char* definition;
        const char* query;
    } cases[] = {
        {"area(r) = pi*r^2", "Query {unused_macro_param area(r)-->pi*r^2 pi} warning user_defns {} {ok}"},
        {"s([x]) = x", "Query {unused_macro_param s(\\[x\\])-->x x} warning user_defns {} {ok}"},
    };
    for (const auto& c : cases) {
        reset_macros();
        // A new front end for each case holds one reply and records only that case's commands, so
        // a second query would show in the comparison.
        testing::ScriptedFrontEnd front_end({"result:ok"});
        const std::optional<Term> name = add_macro(Term::atom("Local"), term(c.definition));
        ASSERT_TRUE(name) << c.definition;
        EXPECT_EQ(front_end.commands(), std::vector<std::string>{c.query});
        EXPECT_TRUE(stored("Local").empty()) << c.definition;
    }
}

TEST_F(MacrosTest, DefinitionsOfOtherShapesAreRefusedOrRaise) {
    // The definition must be joined by =, not -->, and its head must be a name or a call, not a
    // variable or a number. These are refused quietly, whereas a list with an open tail in the
    // body raises.
    EXPECT_FALSE(add_macro(Term::atom("Local"), term("twice(x) --> 2*x")));
    EXPECT_FALSE(add_macro(Term::atom("Local"), term("X = 2")));
    EXPECT_FALSE(add_macro(Term::atom("Local"), term("3 = 2")));
    EXPECT_EQ(plain(raised([] { add_macro(Term::atom("Local"), term("f(x) = [x|T]")); })),
              "tail_not_list([x|_])");
    EXPECT_TRUE(stored("Local").empty());
}

// What the model compiler and the dialog do: expand as a top-down rule that
// asks for its result to be rewritten again.
TEST_F(MacrosTest, ExpansionAsARewriteRuleExpandsNestedCalls) {
    auto expand = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_var()) return false;
        const std::optional<Term> e = expand_library(sub);
        // The 1 has the new term rewritten again. Here the outer if first gives choose(c1,
        // twice(a1), if(...)), and only the further passes turn twice(a1) into 2*a1 and the inner
        // if into choose(c2, a2, b).
        return e && unify(new_term, *e) && unify(again, Term::integer(1));
    };
    add("twice(x) = 2*x");
    const auto r = replace_subexps(term("if(then(c1, elseif(twice(a1), then(c2, else(a2, b)))))"), expand, Term(),
                                   Term::atom("top_down"));
    ASSERT_TRUE(r);
    EXPECT_EQ(text(r->result), "choose(c1,2*a1,choose(c2,a2,b))");

    // A macro that expands into a term holding its own call meets the cap.
    add("f(x) = g(f(x))");
    // Each step turns f(a) into g(f(a)), which holds f(a) again, so only the cap ends the
    // rewriting. The error names the call f(a), not the term grown around it.
    EXPECT_EQ(raised([&] { replace_subexps(term("f(a)"), expand, Term(), Term::atom("top_down")); }),
              "rewrite_too_deep(f(a))");
}

}  // namespace
}  // namespace eng
