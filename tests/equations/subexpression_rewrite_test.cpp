#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "equations/subexpression_rewrite.h"
#include "helpers/parsed_terms.h"
#include "support/expression_helpers.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/unify.h"
#include "text/encoding_hooks.h"

namespace eng {
namespace {

using testing::parse;
using testing::raised;
using testing::term;
using testing::text;

Term a(const char* t) { return Term::atom(t); }
Term i(int64_t n) { return Term::integer(n); }
Term f(const char* name, std::initializer_list<Term> args) { return Term::compound(name, args); }

const Term top_down = Term::atom("top_down");
const Term bottom_up = Term::atom("bottom_up");

// Records every term offered to it, and accepts the atom `old` with the
// replacement given as the datum and the Again the test sets.
struct RecordingRule {
    std::vector<std::string> offered;
    Term again = i(0);
    bool operator()(const Term& extra, const Term& sub, const Term& new_term, const Term& again_out) {
        offered.push_back(text(sub));
        return sub.is_atom(Atom("old")) && unify(new_term, extra) && unify(again_out, again);
    }
};

class ReplaceSubexpsTest : public testing::TermsTest {};

// Offer orders over one fixture that holds every shape: a list, a local
// binding, a comma term that is no binding, size/1 and param/5 leaves.
TEST_F(ReplaceSubexpsTest, OffersEveryShapeInTheOrderOfItsMode) {
    const char* fixture = "g([p, q], (v = w, r), (s, t), size(z), param(e, f, g, h, j))";
    const struct {
        const char* mode;
        std::vector<std::string> offered;
    } cases[] = {
        {"top_down",
         {"g([p,q],(v=w,r),(s,t),size(z),param(e,f,g,h,j))", "[p,q]", "p", "q", "v=w,r", "v", "w", "r", "s,t",
          "s", "t", "size(z)", "param(e,f,g,h,j)"}},
        {"bottom_up",
         {"p", "q", "[p,q]", "v", "w", "r", "v=w,r", "s", "t", "s,t", "size(z)", "param(e,f,g,h,j)",
          "g([p,q],(v=w,r),(s,t),size(z),param(e,f,g,h,j))"}},
    };
    for (const auto& c : cases) {
        RecordingRule rule;
        const Term expr = term(fixture);
        const auto r = replace_subexps(expr, rule, a("new"), a(c.mode));
        ASSERT_TRUE(r) << c.mode;
        EXPECT_EQ(rule.offered, c.offered) << c.mode;
        EXPECT_EQ(text(r->pairs), "[]");
        EXPECT_TRUE(identical(r->result, expr)) << text(r->result);
    }
}

// Any other mode offers nothing and copies the term, variables and all.
TEST_F(ReplaceSubexpsTest, AnotherModeCopiesWithoutOfferingAnything) {
    RecordingRule rule;
    const testing::Parsed p = parse("f(old, [X, old], (Y = old, X))");
    const auto r = replace_subexps(p.term, rule, a("new"), a("sideways"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(rule.offered.empty());
    EXPECT_EQ(text(r->pairs), "[]");
    EXPECT_TRUE(identical(r->result, p.term));
    EXPECT_TRUE(r->result.arg(1).arg(0).is_var());
    EXPECT_TRUE(identical(r->result.arg(1).arg(0), p["X"]));
}

TEST_F(ReplaceSubexpsTest, TopDownRecordsEachReplacementAndHidesItsParts) {
    const auto r = replace_subexps(term("g(x, [x, h(x)])"), swap_matches, term("x = y"), top_down);
    ASSERT_TRUE(r);
    EXPECT_EQ(text(r->result), "g(y,[y,h(y)])");
    EXPECT_EQ(text(r->pairs), "[var_pair(x,y),var_pair(x,y),var_pair(x,y)]");

    RecordingRule rule;
    const auto whole = replace_subexps(term("old"), rule, term("f(old)"), top_down);
    ASSERT_TRUE(whole);
    EXPECT_EQ(text(whole->result), "f(old)");
    EXPECT_EQ(text(whole->pairs), "[var_pair(old,f(old))]");
    EXPECT_EQ(rule.offered, std::vector<std::string>{"old"});
}

// A local binding's name keeps no records inside its own scope; the
// binding itself is never offered.
TEST_F(ReplaceSubexpsTest, LocalBindingDropsTheRecordsOfItsName) {
    const auto r = replace_subexps(term("(x = f(y), g(x))"), swap_matches, term("x = z"), top_down);
    ASSERT_TRUE(r);
    EXPECT_EQ(text(r->result), "z=f(y),g(z)");
    EXPECT_EQ(text(r->pairs), "[]");

    const auto kept = replace_subexps(term("h(x, (x = 1, y), x)"), swap_matches, term("y = z"), top_down);
    ASSERT_TRUE(kept);
    EXPECT_EQ(text(kept->result), "h(x,(x=1,z),x)");
    EXPECT_EQ(text(kept->pairs), "[var_pair(y,z)]");
}

TEST_F(ReplaceSubexpsTest, BottomUpRecordsTheRewrittenTermBeforeItsParts) {
    // Every x becomes y, and then h(y) becomes k: the record of h names the
    // term after its part was rewritten.
    auto rule = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_atom(Atom("x"))) return unify(new_term, a("y")) && unify(again, i(1));
        return identical(sub, f("h", {a("y")})) && unify(new_term, a("k")) && unify(again, i(1));
    };
    const auto r = replace_subexps(term("g(x, h(x))"), rule, Term(), bottom_up);
    ASSERT_TRUE(r);
    // Again 1 is final bottom-up: y is not offered again.
    EXPECT_EQ(text(r->result), "g(y,k)");
    EXPECT_EQ(text(r->pairs), "[var_pair(x,y),var_pair(h(y),k),var_pair(x,y)]");
}

// Again 1: the replacement is rewritten from its top; the accepted term's
// record names the final result and comes before the replacement's own.
TEST_F(ReplaceSubexpsTest, AgainOneRewritesTheReplacement) {
    // a expands into b(c), which the rule rejects; its part c becomes d.
    auto expand = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_atom(Atom("a"))) return unify(new_term, term("b(c)")) && unify(again, i(1));
        return sub.is_atom(Atom("c")) && unify(new_term, a("d")) && unify(again, i(0));
    };
    const auto chained = replace_subexps(term("f(a, c)"), expand, Term(), top_down);
    ASSERT_TRUE(chained);
    EXPECT_EQ(text(chained->result), "f(b(d),d)");
    EXPECT_EQ(text(chained->pairs), "[var_pair(a,b(d)),var_pair(c,d),var_pair(c,d)]");
}

// The record of the accepted term is left out when one of the
// replacement's records unifies with it.
TEST_F(ReplaceSubexpsTest, AgainOneMergesARecordThatIsAlreadyThere) {
    const struct {
        const char* second_answer;  // for a, offered again inside its own rewrite
        const char* pairs;
    } cases[] = {
        {"c", "[var_pair(a,c)]"},
        {"g(W)", "[var_pair(a,g(_"},
    };
    for (const auto& c : cases) {
        int offers_of_a = 0;
        auto rule = [&](const Term&, const Term& sub, const Term& new_term, const Term& again) {
            if (!sub.is_atom(Atom("a"))) return false;
            if (++offers_of_a == 1) return unify(new_term, a("a")) && unify(again, i(1));
            return unify(new_term, term(c.second_answer)) && unify(again, i(0));
        };
        const auto r = replace_subexps(term("a"), rule, Term(), top_down);
        ASSERT_TRUE(r);
        const std::string pairs = text(r->pairs);
        EXPECT_EQ(pairs.substr(0, std::string(c.pairs).size()), c.pairs) << pairs;
        EXPECT_EQ(pairs.find("var_pair", 2), std::string::npos) << pairs;
    }
    // A record that does not unify is put in front.
    auto rule = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_atom(Atom("a"))) return unify(new_term, term("b")) && unify(again, i(1));
        return sub.is_atom(Atom("b")) && unify(new_term, term("c")) && unify(again, i(0));
    };
    const auto r = replace_subexps(term("a"), rule, Term(), top_down);
    ASSERT_TRUE(r);
    EXPECT_EQ(text(r->pairs), "[var_pair(a,c),var_pair(b,c)]");
}

TEST_F(ReplaceSubexpsTest, AnOpenAgainCountsAsOneOrAsZeroWhenTheRewriteFails) {
    // a gives b with Again open, b gives c: Again counted as 1.
    auto rule = [](const Term&, const Term& sub, const Term& new_term, const Term&) {
        if (sub.is_atom(Atom("a"))) return unify(new_term, a("b"));
        return false;
    };
    auto rule2 = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_atom(Atom("a"))) return unify(new_term, term("g(b)"));
        if (sub.is_atom(Atom("b"))) return unify(new_term, a("c")) && unify(again, i(0));
        return false;
    };
    const auto once = replace_subexps(term("f(a)"), rule, Term(), top_down);
    ASSERT_TRUE(once);
    EXPECT_EQ(text(once->result), "f(b)");
    const auto twice = replace_subexps(term("f(a)"), rule2, Term(), top_down);
    ASSERT_TRUE(twice);
    EXPECT_EQ(text(twice->result), "f(g(c))");
    EXPECT_EQ(text(twice->pairs), "[var_pair(a,g(c)),var_pair(b,c)]");

    // The rewrite of g(b) fails (b answers Again 2): the open Again counts
    // as 0, and its failed rewrite leaves no record and no binding.
    const Term x = Term::var();
    auto failing = [&](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_atom(Atom("a"))) return unify(new_term, f("g", {a("b"), x}));
        if (sub.is_atom(Atom("b"))) return unify(x, a("bound")) && unify(new_term, a("c")) && unify(again, i(2));
        return false;
    };
    const auto fallback = replace_subexps(term("f(a)"), failing, Term(), top_down);
    ASSERT_TRUE(fallback);
    EXPECT_EQ(text(fallback->result).substr(0, 7), "f(g(b,_");
    EXPECT_TRUE(x.is_var());
    EXPECT_EQ(text(fallback->pairs).substr(0, 17), "[var_pair(a,g(b,_");
}

// An Again other than 0 or 1 fails the whole rewrite, and a failure deep
// inside undoes what was bound on the way.
TEST_F(ReplaceSubexpsTest, AgainOfAnotherValueFailsTheWholeRewrite) {
    const Term x = Term::var();
    auto rule = [&](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        if (sub.is_atom(Atom("a"))) return unify(x, a("bound")) && unify(new_term, a("b")) && unify(again, i(0));
        if (sub.is_atom(Atom("c"))) return unify(new_term, a("d")) && unify(again, a("yes"));
        return false;
    };
    EXPECT_FALSE(replace_subexps(term("f(a, g(c))"), rule, Term(), top_down));
    EXPECT_TRUE(x.is_var());
    // Bottom-up the Again is not read.
    EXPECT_TRUE(replace_subexps(term("f(a, g(c))"), rule, Term(), bottom_up));
}

// An unbound mode is fixed by the first acceptance; until then each term is
// offered in both positions.
TEST_F(ReplaceSubexpsTest, AnUnboundModeIsFixedByTheFirstAcceptance) {
    // Accepting leaves: the first acceptance is a leaf's offer before its
    // parts, so the rewrite is top-down from there on.
    RecordingRule rule;
    const Term mode = Term::var();
    const auto r = replace_subexps(term("f(g(old), old)"), rule, a("new"), mode);
    ASSERT_TRUE(r);
    EXPECT_EQ(text(mode), "top_down");
    EXPECT_EQ(text(r->result), "f(g(new),new)");
    EXPECT_EQ(rule.offered, (std::vector<std::string>{"f(g(old),old)", "g(old)", "old", "old"}));

    // A rule that takes x at its second offer, which is the one after its
    // (no) parts: bottom-up from there on.
    std::vector<std::string> offered;
    int offers_of_x = 0;
    auto second_thoughts = [&](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        offered.push_back(text(sub));
        return sub.is_atom(Atom("x")) && ++offers_of_x == 2 && unify(new_term, a("k")) && unify(again, i(0));
    };
    const Term mode2 = Term::var();
    const auto r2 = replace_subexps(term("f(x, g(x))"), second_thoughts, Term(), mode2);
    ASSERT_TRUE(r2);
    EXPECT_EQ(text(mode2), "bottom_up");
    EXPECT_EQ(text(r2->result), "f(k,g(x))");
    EXPECT_EQ(offered, (std::vector<std::string>{"f(x,g(x))", "x", "x", "x", "g(x)", "f(k,g(x))"}));
}

TEST_F(ReplaceSubexpsTest, ImproperListsRaiseTailNotListWithTheWholeList) {
    RecordingRule rule;
    const struct {
        const char* expr;
        const char* error;
    } cases[] = {
        {"g([a|T])", "tail_not_list([a|_"},
        {"g([a, b|c])", "tail_not_list([a,b|c])"},
    };
    for (const auto& c : cases) {
        const std::string error = raised([&] { replace_subexps(term(c.expr), rule, a("new"), top_down); });
        EXPECT_EQ(error.substr(0, std::string(c.error).size()), c.error) << error;
    }
    // [] is a leaf.
    EXPECT_TRUE(replace_subexps(term("g([])"), rule, a("new"), top_down));
}

TEST_F(ReplaceSubexpsTest, RuleExceptionsPassThrough) {
    auto raising = [](const Term&, const Term& sub, const Term&, const Term&) -> bool {
        if (sub.is_int()) raise_exception(a("rule_failed"));
        return false;
    };
    EXPECT_EQ(raised([&] { replace_subexps(term("g(x, 1)"), raising, Term(), bottom_up); }), "rule_failed");
}

// A rule that asks again and again for its own output to be rewritten meets
// the cap instead of running the engine out of stack; a chain just inside
// the cap still completes.
TEST_F(ReplaceSubexpsTest, ChainsOfRewritesPastTheCapRaiseRewriteTooDeep) {
    auto count_up_to = [](int64_t last) {
        return [last](const Term&, const Term& sub, const Term& new_term, const Term& again) {
            if (!sub.is_int()) return false;
            const int64_t n = sub.as_int() + 1;
            return unify(new_term, i(n)) && unify(again, i(n < last ? 1 : 0));
        };
    };
    auto inside = count_up_to(max_rewrite_depth + 1);
    const auto r = replace_subexps(i(0), inside, Term(), top_down);
    ASSERT_TRUE(r);
    EXPECT_EQ(text(r->result), std::to_string(max_rewrite_depth + 1));
    auto past = count_up_to(max_rewrite_depth + 2);
    EXPECT_EQ(raised([&] { replace_subexps(i(0), past, Term(), top_down); }),
              "rewrite_too_deep(" + std::to_string(max_rewrite_depth) + ")");

    // Nesting counts as a chain does: x keeps growing into g(x).
    auto nest = [](const Term&, const Term& sub, const Term& new_term, const Term& again) {
        return sub.is_atom(Atom("x")) && unify(new_term, term("g(x)")) && unify(again, i(1));
    };
    EXPECT_EQ(raised([&] { replace_subexps(term("f(x)"), nest, Term(), top_down); }), "rewrite_too_deep(x)");
}

TEST_F(ReplaceSubexpsTest, ClobberLocalVarsDropsTheNamesRecordsBindingOpenOnes) {
    const testing::Parsed p = parse("[var_pair(x, a), var_pair(y, b), var_pair(V, c), other(x)]");
    const std::optional<Term> kept = clobber_local_vars(p.term, a("x"));
    ASSERT_TRUE(kept);
    EXPECT_EQ(text(*kept), "[var_pair(y,b),other(x)]");
    EXPECT_EQ(text(p["V"]), "x");
    EXPECT_EQ(text(*clobber_local_vars(term("[]"), a("x"))), "[]");
    EXPECT_FALSE(clobber_local_vars(term("[var_pair(x, a)|T]"), a("x")));
}

// The model upgrade re-encodes the atoms of an old value, bytes as UTF-8 or
// else Latin-1, and leaves its structure as it was.
TEST_F(ReplaceSubexpsTest, ReEncodeHookRewritesTheAtomsOfAValue) {
    const Term value = f("attr", {a("caf\xc3\xa9"), Term::list({a("\xe9t\xe9"), a("12"), i(3)}),
                                  f("size", {a("\xe9")})});
    const std::optional<Term> r = replace_subexps(value, &reEncode, a("ignored"));
    ASSERT_TRUE(r);
    EXPECT_TRUE(identical(*r, f("attr", {a("cafX9b"), Term::list({a("X9btX9b"), i(12), i(3)}),
                                         f("size", {a("\xe9")})})))
        << debug_text(*r);
}

}  // namespace
}  // namespace eng
