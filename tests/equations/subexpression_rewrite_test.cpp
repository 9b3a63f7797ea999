#include <gtest/gtest.h>

#include <vector>

#include "text/encoding_hooks.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "equations/subexpression_rewrite.h"

namespace eng {
namespace {

Term a(const char* text) { return Term::atom(text); }
Term i(int64_t n) { return Term::integer(n); }
Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }

void expect_identical(const Term& got, const Term& expected) {
    EXPECT_TRUE(identical(got, expected)) << debug_text(got) << " vs " << debug_text(expected);
}

// Rewrites the atom `old` into `new`, and records every subterm it is offered.
struct RenameRule {
    std::vector<std::string> offered;
    bool operator()(const Term& arg, const Term& sub, const Term& new_term, const Term& again) {
        offered.push_back(debug_text(sub));
        if (!sub.is_atom(Atom("old"))) return false;
        return unify(new_term, arg) && unify(again, i(0));
    }
};

TEST(ReplaceSubexps, RewritesEveryPartTopDown) {
    RenameRule rule;
    const Term expr = f("+", {a("old"), f("*", {i(2), a("old")})});
    expect_identical(replace_subexps(expr, rule, a("new")),
                     f("+", {a("new"), f("*", {i(2), a("new")})}));
    EXPECT_EQ(rule.offered,
              (std::vector<std::string>{"+(old,*(2,old))", "old", "*(2,old)", "2", "old"}));
}

TEST(ReplaceSubexps, ReplacementIsNotSearchedFurther) {
    const Term expr = f("g", {a("old")});
    auto wrap = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        return sub.is_atom(Atom("old")) && unify(new_term, f("h", {a("old")})) &&
               unify(again, i(0));
    };
    expect_identical(replace_subexps(expr, wrap, Term()), f("g", {f("h", {a("old")})}));
}

TEST(ReplaceSubexps, SizeAndParamTermsAreLeftWhole) {
    RenameRule rule;
    const Term expr = f("k", {f("size", {a("old")}), f("size", {a("old"), a("old")}),
                              f("param", {a("old"), a("old"), a("old"), a("old"), a("old")}),
                              f("other", {a("old")})});
    expect_identical(replace_subexps(expr, rule, a("new")),
                     f("k", {f("size", {a("old")}), f("size", {a("old"), a("old")}),
                             f("param", {a("old"), a("old"), a("old"), a("old"), a("old")}),
                             f("other", {a("new")})}));
}

TEST(ReplaceSubexps, ListsElementByElementAndLocalBindings) {
    RenameRule rule;
    const Term v = Term::var();
    const Term expr =
        f(",", {f("=", {v, a("old")}), Term::list({a("old"), i(1), a("x")})});
    expect_identical(replace_subexps(expr, rule, a("new")),
                     f(",", {f("=", {v, a("new")}), Term::list({a("new"), i(1), a("x")})}));
    // The rule is offered V, E and Rest, but not the binding V = E itself.
    for (const std::string& offered : rule.offered) EXPECT_NE(offered.find("=("), 0u) << offered;
}

TEST(ReplaceSubexps, ListWithImproperTailRaisesTailNotList) {
    RenameRule rule;
    const std::vector<Term> items{a("old")};
    const Term partial = Term::list(items, Term::var());
    try {
        replace_subexps(f("k", {partial}), rule, a("new"));
        FAIL() << "no exception";
    } catch (const EngineError& e) {
        ASSERT_TRUE(e.term().is_compound(Atom("tail_not_list"), 1));
        EXPECT_TRUE(e.term().arg(0).is_cons());
    }
    EXPECT_THROW(replace_subexps(Term::list(items, a("tail")), rule, a("new")), EngineError);
}

TEST(ReplaceSubexps, RuleExceptionsPassAndAgainMustBeZero) {
    auto raising = [](const Term&, const Term& sub, const Term&, const Term&) -> bool {
        if (sub.is_int()) raise_exception(a("rule_failed"));
        return false;
    };
    try {
        replace_subexps(f("g", {a("x"), i(1)}), raising, Term());
        FAIL() << "no exception";
    } catch (const EngineError& e) {
        EXPECT_TRUE(e.term().is_atom(Atom("rule_failed")));
    }
    auto again_one = [](const Term&, const Term&, const Term& new_term, const Term& again) {
        return unify(new_term, a("y")) && unify(again, i(1));
    };
    EXPECT_THROW(replace_subexps(a("x"), again_one, Term()), EngineError);
}

// The model upgrade re-encodes the atoms of an old value, bytes as UTF-8 or
// else Latin-1, and leaves its structure as it was.
TEST(ReplaceSubexps, ReEncodeHookRewritesTheAtomsOfAValue) {
    const Term value = f("attr", {a("caf\xc3\xa9"), Term::list({a("\xe9t\xe9"), a("12"), i(3)}),
                                  f("size", {a("\xe9")})});
    expect_identical(replace_subexps(value, &reEncode, a("ignored")),
                     f("attr", {a("cafX9b"), Term::list({a("X9btX9b"), i(12), i(3)}),
                                f("size", {a("\xe9")})}));
}

}  // namespace
}  // namespace eng
