// The rewriting of equations against the instance tree: input names and
// the patterns they add, the channel and table forms, macros, fragment
// calls and the helpers that build element selections.
#include "compiler/equation_references.h"

#include <gtest/gtest.h>

#include "equations/macro_table.h"
#include "expressions/formal_parameter_marker.h"
#include "helpers/parsed_terms.h"
#include "instance_tree_fixture.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

// Rewrites equations over nodes of an instance tree. Macros and fragment_expansion facts outlast a
// single test, so they are emptied around each one.
class EquationReferences : public InstanceTreeTest {
protected:
    void SetUp() override {
        InstanceTreeTest::SetUp();
        set_up_initial_state();
        reset_macros();
        facts().clear(Atom("fragment_expansion"), 5);
    }
    // Clears the facts a test added, since they would otherwise be found by tests that run later.
    void TearDown() override {
        facts().clear(Atom("fragment_expansion"), 5);
        InstanceTreeTest::TearDown();
    }
    // The context has three parts: the input pairs that give names their sources, the fragment
    // levels free for calls, and the list of patterns. With all three empty, just the rules that
    // need no tree can apply.
    static Term no_context() { return term("sub([], [], [])"); }
    // One step of process_expr/4, as "New/Again", or "fails".
    static std::string step(const Term& context, const Term& sub) {
        const Term replacement = V(), again = V();
        // The second result tells whether the replacement has to be rewritten again: 1 for
        // channel_is(latency(c)), whose inner part has a rule of its own, and 0 when the term is
        // final. Failure means that no rule fits this term as a whole; its arguments may still be
        // rewritten.
        if (!process_expr(context, sub, replacement, again)) return "fails";
        return text(replacement) + "/" + text(again);
    }
    // The whole equation rewritten, labelled and lettered.
    std::string rewritten(const Term& equation, const Term& context) {
        const auto r = resolve_references(equation, context);
        if (!r) return "fails";
        return lettered(r->result);
    }
    // The target variable stands both in the pair and inside the input term, so whatever binds the
    // target through a pattern also completes the input in the equation.
    static Term pair(const Term& name, const Term& source, const Term& target) {
        return F("input_pair", {name, source, target, F("input", {A("in_hierarchy"), target, A("none"), A("real")})});
    }
};

// The indices of a table nest from the left, so i is applied before j. Without pairs a name stands
// for itself, whereas dies_of has no rule of its own and fails.
TEST_F(EquationReferences, EachRuleRewritesOneStepWithoutContext) {
    const struct {
        const char *sub, *result;
    } cases[] = {
        {"table(i, j)", "element(element(table_const(1),i),j)/1"},
        {"table('')", "table_const(1)/1"},
        {"table", "table/0"},
        {"channel_is(c)", "channel_is(latency(c))/1"},
        {"traffic(c)", "ceil(c-latency(c))/1"},
        {"latency(x)", "x/0"},
        {"dies_of(x)", "fails"},
        {"x", "x/0"},
        {"[x]", "[x]/0"},
        {"{x}", "{x}/0"},
        {"'reset...'", "fails"},
        {"if(then(a > 1, else(2, 3)))", "choose(a>1,2,3)/1"},
        {"3", "fails"},
        {"'\"quoted\"'", "fails"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sub);
        EXPECT_EQ(step(no_context(), term(c.sub)), c.result);
    }
}

// Traces the repeated rewriting: traffic(c) becomes ceil(c-latency(c)), and the second round turns
// latency(c) into c, giving ceil(c-c). dies_of(x) stays, because failure of a step keeps the term.
TEST_F(EquationReferences, AWholeEquationWithoutContextKeepsItsNames) {
    EXPECT_EQ(rewritten(term("traffic(c) + dies_of(x) + table(i)"), no_context()),
              "+(+(ceil(-(c,c)),dies_of(x)),element(table_const(1),i))");
}

// Both uses of a refer to one target, A in the text, and add one pattern between them; b adds the
// second. The pattern list keeps its open end so that later equations can add to it.
TEST_F(EquationReferences, AllOccurrencesOfANameShareOnePairAndOnePattern) {
    const Term a = named("a", "variable", top), b = named("b", "variable", top);
    const Term ta = V(), tb = V(), patterns = V();
    const Term context = F("sub", {Term::list({pair(A("a"), a, ta), pair(A("b"), b, tb)}), Term(atoms::nil), patterns});
    const auto r = resolve_references(term("a * a + b"), context);
    ASSERT_TRUE(r);
    EXPECT_EQ(lettered(F("r", {r->result, patterns})),
              "r(+(*(input(in_hierarchy,A,none,real),input(in_hierarchy,A,none,real)),"
              "input(in_hierarchy,B,none,real)),[instance(C,a,D,A,E),instance(F,b,G,B,H)|I])");
    // The path leads to the sum's left operand, then the first factor, then the target inside its
    // input term. It must be the caller's variable itself, still unbound, and not a copy.
    EXPECT_TRUE(is_ground(ta) == false && identical(r->result.arg(0).arg(0).arg(1), ta));
}

// A plain s names its source h_fn in the pattern, while latency(s) and dies_of(s) name the host h.
// dies_of keeps its own wrapper around the input, but latency drops out.
TEST_F(EquationReferences, ChannelFormsNameTheHostOfTheSourceAndAPlainNameTheSourceItself) {
    const Term h = with_function("h", "variable", top);
    const Term fn = fn_of(h);
    const Term free_fn = node("free", "function", top);
    const Term t = V(), t_free = V(), patterns = V();
    // The first pair of the name has a source without a host: the next one
    // of that name is used.
    const Term context = F("sub", {Term::list({pair(A("s"), free_fn, t_free), pair(A("s"), fn, t)}),
                                   Term(atoms::nil), patterns});
    const struct {
        const char *equation, *result;
    } cases[] = {
        {"s", "r(input(in_hierarchy,A,none,real),[instance(B,h_fn,C,A,D)|E])"},
        {"latency(s)", "r(input(in_hierarchy,A,none,real),[instance(B,h,C,A,D)|E])"},
        {"dies_of(s)", "r(dies_of(input(in_hierarchy,A,none,real)),[instance(B,h,C,A,D)|E])"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.equation);
        // Undoes the bindings of each case. Without it the shared open pattern list would still
        // hold the instance of the case before, and the texts below expect exactly one.
        TrailScope undo;
        const auto r = resolve_references(term(c.equation), context);
        ASSERT_TRUE(r);
        EXPECT_EQ(lettered(F("r", {r->result, patterns})), c.result);
    }
}

// The lookup for a unifies with the first entry, which ties t to its fourth field, so no entry is
// added. The lookup for b meets no match and binds the open tail to a new entry.
TEST_F(EquationReferences, APatternIsLookedUpByUnificationOrAddedAtTheOpenEnd) {
    const Term t = V();
    const Term patterns = term("[instance(function, a, 1, T, u)|_]");
    ASSERT_TRUE(look_up_pattern(patterns, F("instance", {V(), A("a"), V(), t, V()})));
    ASSERT_TRUE(look_up_pattern(patterns, F("instance", {V(), A("b"), V(), V(), V()})));
    EXPECT_EQ(lettered(F("r", {t, patterns})), "r(A,[instance(function,a,1,A,u),instance(B,b,C,D,E)|F])");
    // A closed list has no place for a new pattern, so a lookup without a match fails.
    EXPECT_FALSE(look_up_pattern(term("[instance(function, a, 1, T, u)]"), F("instance", {V(), A("b"), V(), V(), V()})));
}

// In pick_elt_from the number in the wrapper is the place in the list counted from 1, and the
// first index is applied innermost. In regenerate_makearrays the first loop ends up outermost:
// sizes 3 and 4 give makearray(makearray(e,4),3). An open index list counts as empty, while an
// entry that is not a set gives no result.
TEST_F(EquationReferences, HelpersBuildSelectionsAndArrays) {
    const struct {
        const char* shown;
        std::optional<Term> result;
        const char* expected;
    } cases[] = {
        {"pick_elt_from index", pick_elt_from(A("e"), term("[a, b]"), A("index")),
         "element(element(e,index(1)),index(2))"},
        {"pick_elt_from []", pick_elt_from(A("e"), term("[]"), A("place_in")), "e"},
        {"pick_elt_from open", pick_elt_from(A("e"), V(), A("place_in")), "e"},
        {"regenerate_makearrays", regenerate_makearrays(A("e"), term("[set(i, loop(3, int)), set(j, loop(4, int))]")),
         "makearray(makearray(e,4),3)"},
        {"regenerate_makearrays []", regenerate_makearrays(A("e"), term("[]")), "e"},
        {"regenerate_makearrays other entry", regenerate_makearrays(A("e"), term("[cond_section(c)]")), "none"},
        {"build_table_ref table", build_table_ref(A("b"), A("table")), "b"},
        {"build_table_ref table('')", build_table_ref(A("b"), term("table('')")), "b"},
        {"build_table_ref indices", build_table_ref(A("b"), term("table(i, j, k)")),
         "element(element(element(b,i),j),k)"},
        {"build_table_ref other", build_table_ref(A("b"), term("tables(i)")), "none"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        EXPECT_EQ(c.result ? text(*c.result) : "none", c.expected);
    }
}

// A component whose function node holds fragment levels, each with a
// result R and one formal parameter P, for calls of f(X).
class FragmentCalls : public EquationReferences {
protected:
    void SetUp() override {
        EquationReferences::SetUp();
        // Must come after the base set-up, which clears these facts. It ties calls of f to the
        // result named R and the one formal parameter named P.
        facts().assertz(term("fragment_expansion(lib, 'f.vrl', f, 'R', ['P'])"));
        c = with_function("c", "variable", top);
        fn = fn_of(c);
    }
    // A fragment level under the function node, its parts made as the
    // expression compiler makes them: the function nodes after their hosts.
    Term level(const std::string& label, const Term& shared) {
        // Labels such as L1R keep the nodes of several levels apart, while name_node gives them
        // the plain names R and P that the fact refers to. The label is what appears in the
        // expected patterns.
        const Term l = named(label, "submodel", fn);
        const Term r = node(label + "R", "variable", l);
        name_node(r, A("R"));
        const Term r_fn = node(label + "R_fn", "function", l);
        arc(label + "R_link", r_fn, r, "influence");
        // These units turn up in the input term that replaces a call, which is why it reads kg
        // where the pairs read real.
        refine(r_fn, "units", A("kg"));
        const Term p = node(label + "P", "variable", l);
        name_node(p, A("P"));
        const Term p_fn = node(label + "P_fn", "function", l);
        arc(label + "P_link", p_fn, p, "influence");
        // The marker records the element loops of the call; an empty list stands for a call
        // outside any such loop.
        refine(p_fn, "value", formal_parameter(Term(atoms::nil), shared));
        return l;
    }
    std::string resolved(const char* equation) {
        const Term patterns = V();
        // The fragments are listed here, at the time of the call, so a test has to make its levels
        // before it calls this helper.
        const Term context = F("sub", {Term::list({pair(A("a"), c, V())}), list_fragments_for_use(fn), patterns});
        const auto r = resolve_references(term(equation), context);
        if (!r) return "fails";
        return lettered(F("r", {r->result, patterns}));
    }
    Term c, fn;
};

// The first call takes L1 and the second L2, so each has its own result variable, A and B. The
// argument a is rewritten into an input of its own, which adds the instance for c, and stands in
// the pattern for L1P_fn; the 2 goes into L2P_fn as it is. No level is left for f(3).
TEST_F(FragmentCalls, CallsTakeTheLevelsInIdentifierOrderAndAThirdStaysACall) {
    level("L1", Term(atoms::nil));
    level("L2", Term(atoms::nil));
    EXPECT_EQ(resolved("f(a) + f(2) + f(3)"),
              "r(+(+(input(in_hierarchy,A,none,kg),input(in_hierarchy,B,none,kg)),f(3)),"
              "[instance(C,L1R_fn,D,A,E),instance(F,c,G,H,I),"
              "instance(function,L1P_fn,input(in_hierarchy,H,none,real),J,K),"
              "instance(L,L2R_fn,M,B,N),instance(function,L2P_fn,2,O,P)|Q])");
}

// A call whose arguments do not fit claims its level and fails: the claim
// is undone, so the next call takes that level.
TEST_F(FragmentCalls, AFailedCallLeavesItsLevelForTheNextCall) {
    level("L1", Term(atoms::nil));
    // The call has two arguments against one formal parameter. It stays as f(1,2) and leaves no
    // pattern behind, and f(3) gets L1.
    EXPECT_EQ(resolved("f(1, 2) + f(3)"),
              "r(+(f(1,2),input(in_hierarchy,A,none,kg)),"
              "[instance(B,L1R_fn,C,A,D),instance(function,L1P_fn,3,E,F)|G])");
}

// The call's element loops, recorded in the parameter's marker, make the
// argument an array over them and select the result by place.
TEST_F(FragmentCalls, ElementLoopsOfTheCallSelectTheResultAndShapeTheArgument) {
    level("L1", term("[set(i, loop(3, int))]"));
    // The loop of size 3 turns the argument 7 into makearray(7,3), read at index(1), and the
    // result is wrapped in an element at place_in(1).
    EXPECT_EQ(resolved("f(7)"),
              "r(element(input(in_hierarchy,A,none,kg),place_in(1)),"
              "[instance(B,L1R_fn,C,A,D),instance(function,L1P_fn,element(makearray(7,3),index(1)),E,F)|G])");
}

TEST_F(FragmentCalls, AFragmentNamedWithoutParenthesesIsAName) {
    level("L1", Term(atoms::nil));
    // The pattern list comes back as a plain variable, so nothing was looked up and no level was
    // claimed.
    EXPECT_EQ(resolved("f"), "r(f,A)");
}

}  // namespace
}  // namespace eng::testing
