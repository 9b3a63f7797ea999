// The scan of an accepted equation for table and graph calls and for the
// functions of the user's library it calls, through the rewriting walk.
#include "dialog/table_references.h"

#include <string>
#include <vector>

#include "equations/macro_table.h"
#include "equations/subexpression_rewrite.h"
#include "helpers/parsed_terms.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class TableReferencesTest : public TermsTest {
protected:
    void SetUp() override {
        TermsTest::SetUp();
        forget();
        reset_macros();
        for (const char* fact : {
                 "function('Local', f, real, [a, b])",
                 "function('Built-in', h, real, [a])",
                 "function('Local', g, real, [a])",
                 "function('Mine', h, real, [a, b])",
                 "fragment_expansion('Local', 'lib/fr.vrl', fr, out, [p, q, r])",
                 "fragment_expansion('Built-in', 'lib/bi.vrl', bi, out, [p])",
             })
            facts().assertz(term(fact));
        facts().assertz(term("macro_expansion('Local', (twice(A) --> A * 2))"));
    }
    void TearDown() override {
        forget();
        reset_macros();
    }

    struct Scan {
        std::string user_fns, table_mark, visited;
    };
    // The scan of an equation: what got/2 holds after it, and every subterm
    // the walk offered, in order.
    static Scan scan(const char* equation) {
        const Term user_fns = Term::var(), table_mark = Term::var();
        std::string visited;
        const auto recording = [&](const Term& extra, const Term& sub, const Term& new_term, const Term& again) {
            visited += (visited.empty() ? "" : " ") + text(sub);
            return table_ref(extra, sub, new_term, again);
        };
        const Term got = Term::compound("got", {user_fns, table_mark});
        EXPECT_TRUE(replace_subexps(term(equation), recording, got, Term::atom("top_down"))) << equation;
        return {user_fns.is_var() ? "_" : shown_open(user_fns), table_mark.is_var() ? "_" : text(table_mark),
                visited};
    }
    // An open list with its tail shown as _.
    static std::string shown_open(const Term& list) {
        std::string out = "[";
        Term rest = list;
        for (; rest.is_cons(); rest = rest.deref().arg(1)) out += (out.size() > 1 ? "," : "") + text(rest.deref().arg(0));
        return out + (rest.is_var() ? "|_]" : "]");
    }

private:
    static void forget() {
        facts().clear(Atom("function"), 4);
        facts().clear(Atom("fragment_expansion"), 5);
    }
};

TEST_F(TableReferencesTest, TableCallIsMarkedAndNotEntered) {
    const Scan s = scan("table(x) + f(y, z)");
    EXPECT_EQ(s.table_mark, "1");
    EXPECT_EQ(s.user_fns, "[f/2|_]");
    EXPECT_EQ(s.visited, "table(x)+f(y,z) table(x) f(y,z) userfnsubbedhere(y,z) y z");
}

TEST_F(TableReferencesTest, UserFunctionsAreFoundOnceEachByNameAndArity) {
    struct Case {
        const char* equation;
        const char* user_fns;
        const char* table_mark;
    };
    const Case cases[] = {
        {"a + b * 2", "_", "_"},
        {"graph(t, 3) * 2", "_", "1"},
        {"f(y, z) + f(a, b) * f(c, d)", "[f/2|_]", "_"},
        // One parameter too few or too many: no definition fits.
        {"f(y) + f(a, b, c)", "_", "_"},
        // Nested calls, outer first.
        {"f(twice(q), g(r))", "[f/2,twice/1,g/1|_]", "_"},
        // g() reads as g(''): the definition lists one parameter, the call
        // counts as arity 0.
        {"g('') + 1", "[g/0|_]", "_"},
        // A built-in definition is passed over; a later one of another
        // category with that arity counts.
        {"h(1)", "_", "_"},
        {"h(1, 2)", "[h/2|_]", "_"},
        {"fr(a, b, c) + bi(d)", "[fr/3|_]", "_"},
        // The built-in macros are not the user's.
        {"if(then(c, else(a, b)))", "_", "_"},
        {"table(f(a, b))", "_", "1"},
    };
    for (const Case& c : cases) {
        const Scan s = scan(c.equation);
        EXPECT_EQ(s.user_fns, c.user_fns) << c.equation;
        EXPECT_EQ(s.table_mark, c.table_mark) << c.equation;
    }
}

// UserFns may already hold entries: they are not added again.
TEST_F(TableReferencesTest, EntriesAlreadyInTheListAreNotRepeated) {
    const Parsed p = parse("got([g/1, f/2 | T], M)");
    ASSERT_TRUE(replace_subexps(term("f(a, g(b)) + twice(c)"), table_ref, p.term, Term::atom("top_down")));
    EXPECT_EQ(shown_open(p.term.arg(0)), "[g/1,f/2,twice/1|_]");
    EXPECT_TRUE(p["M"].is_var());
}

}  // namespace
}  // namespace eng::testing
