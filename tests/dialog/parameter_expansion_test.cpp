// The names of an equation expanded into parameter references against the
// inputs of v in the small model, and the checks of local definitions.
#include <gtest/gtest.h>

#include "dialog/parameter_expansion.h"
#include "equations/subexpression_rewrite.h"
#include "expressions/collapse_params.h"
#include "helpers/scripted_front_end.h"
#include "trial_model_fixture.h"

namespace eng::testing {
namespace {

class ParameterExpansion : public TrialModelTest {
public:
    void TearDown() override {
        facts().clear(Atom("macro_expansion"), 2);
        TrialModelTest::TearDown();
    }

    // The equation expanded at the top level against v's inputs and the
    // destination: e(Result, DestinationTally, Used, Locals) with the
    // variables written A, B ...; or what the expansion raised.
    std::string expanded(const std::string& equation, const Term& more_inputs = Term(atoms::nil)) {
        const Term tally = V(), used = V(), locals = V();
        const Term dest = F("input_link", {V(), tally, A("/dest/"), F("-", {V(), V()}), V()});
        const Term scope = append_lists(L({inputs_of(fn_of(v)), more_inputs, L({dest})}));
        try {
            const std::optional<Term> result =
                replace_subexps(term(equation), expand_params, F("dim_data", {tally, used, scope, locals}));
            if (!result) return "fails";
            return shown(F("e", {*result, tally, used}));
        } catch (const EngineError& e) {
            return "raises " + shown(e.term());
        }
    }
};

struct Case {
    const char* equation;
    const char* outcome;
};

TEST_F(ParameterExpansion, NamesBecomeReferencesWithTheDimensionsOfTheirInputs) {
    const Case cases[] = {
        {"a", "e(param(arr(A,a,[]),kg,[],B,[]),C,[a|D])"},
        {"[x]", "e(param(arr(A,[x],[B]),kg,[set(B,loop(3,C))],D,[]),[x|E],[[x]|F])"},
        // Each input once, in order of first reference.
        {"c + a + c",
         "e(param(arr(A,c,[]),kg,[],B,[])+param(arr(C,a,[]),kg,[],D,[])+param(arr(E,c,[]),kg,[],F,[]),G,[c,a|H])"},
        // Names that differ only by their brackets are different names.
        {"x", "raises undefined_parameter(x)"},
        {"[]", "raises undefined_parameter([])"},
        {"table", "raises undefined_parameter(table)"},
        // What is no name passes through.
        {"3", "e(3,A,B)"},
        {"''", "e('',A,B)"},
        {"'\"on\"'", "e('\"on\"',A,B)"},
    };
    for (const Case& c : cases) EXPECT_EQ(expanded(c.equation), c.outcome) << c.equation;
}

TEST_F(ParameterExpansion, GridNeighbourInputsLoopOverTheNeighbourIndexType) {
    const Term grid_inputs = term(
        "[input_link(id(h6, none, in_6_nbrs), t, {h}, list(kg), list(kg)),"
        " input_link(id(r8, none, in_8_nbrs), t, {r}, list(kg), list(kg)),"
        " input_link(id(s6, none, in_6_nbrs), t, s, kg, kg)]");
    EXPECT_EQ(expanded("{h}", grid_inputs),
              "e(param(arr(A,{h},[B]),kg,[sm(C,D,E,vm_loop(F,[a(hex_nbr)|G],H,I))],J,[]),[x|K],[{h}|L])");
    EXPECT_EQ(expanded("{r}", grid_inputs),
              "e(param(arr(A,{r},[B]),kg,[sm(C,D,E,vm_loop(F,[a(rect_nbr)|G],H,I))],J,[]),[x|K],[{r}|L])");
    // Without a membership loop the path has nothing to mark.
    EXPECT_EQ(expanded("s", grid_inputs), "e(param(arr(A,s,[]),kg,[],B,[]),C,[s|D])");
}

// The destination's tally counts the dimensions the value must have: one
// fewer inside an aggregate, one more for a list, element's array one more.
TEST_F(ParameterExpansion, TalliesGrowToWhatTheReferencesAskFor) {
    const Case cases[] = {
        {"sum([x]) + a",
         "e(sum(param(arr(A,[x],[B]),kg,[set(B,loop(3,C))],D,[]))+param(arr(E,a,[]),kg,[],F,[]),G,[[x],a|H])"},
        {"[[x], [x]]",
         "e([param(arr(A,[x],[B]),kg,[set(B,loop(3,C))],D,[]),param(arr(E,[x],[F]),kg,[set(F,loop(3,G))],H,[])],"
         "[x,x|I],[[x]|J])"},
        {"sum([a, c])", "e(sum([param(arr(A,a,[]),kg,[],B,[]),param(arr(C,c,[]),kg,[],D,[])]),E,[a,c|F])"},
        {"[3]", "e([3],[x|A],B)"},
        {"makearray(a, 3)", "e(makearray(param(arr(A,a,[]),kg,[],B,[]),3),[x|C],[a|D])"},
        {"element([x], 1)", "e(element(param(arr(A,[x],[B]),kg,[set(B,loop(3,C))],D,[]),1),E,[[x]|F])"},
        // prev refers to the destination, with as many dimensions as its
        // tally has so far.
        {"prev(3) + [x]",
         "e(param(arr(A,'/dest/',B),C,D,E,[])+param(arr(F,[x],[G]),kg,[set(G,loop(3,H))],I,[]),[x|J],[[x]|K])"},
        {"prev(0)", "e(param(arr(A,'/dest/',B),C,D,E,[]),F,G)"},
        {"prev(31)", "e(param(arr(A,'/dest/',B),C,D,E,[]),F,G)"},
        {"prev(32)", "raises bad_index_number(32,prev,32)"},
        {"prev(-1)", "raises bad_index_number(-1,prev,32)"},
        {"prev(1.0)", "raises bad_index_number(1.0,prev,32)"},
    };
    for (const Case& c : cases) EXPECT_EQ(expanded(c.equation), c.outcome) << c.equation;
}

TEST_F(ParameterExpansion, TablesAndMacrosAreExpandedAgain) {
    facts().assertz(term("macro_expansion('Local', (twice(X) --> 2 * X))"));
    facts().assertz(term("macro_expansion('Local', (half(of(X)) --> X / 2))"));
    const Case cases[] = {
        {"table('')", "e(table_const(1),A,B)"},
        {"table(1, [x])",
         "e(element(element(table_const(1),1),param(arr(A,[x],[B]),kg,[set(B,loop(3,C))],D,[])),[x|E],[[x]|F])"},
        {"twice(a)", "e(2*param(arr(A,a,[]),kg,[],B,[]),C,[a|D])"},
        {"half(3)", "raises wrong_format_of_args(half(3),half,[3],[of(A)])"},
    };
    for (const Case& c : cases) EXPECT_EQ(expanded(c.equation), c.outcome) << c.equation;
}

TEST_F(ParameterExpansion, LocalDefinitionsShareOnePathAndUnitsAmongTheirReferences) {
    ScriptedFrontEnd front_end;  // a definition that passes asks nothing
    const Case cases[] = {
        {"(b = 1, b + a)",
         "e((param(arr(A,b,B),C,[],D,[])=1,param(arr(E,b,[]),C,[],F,[])+param(arr(G,a,[]),kg,[],H,[])),I,[a|J])"},
        {"([b] = [x] * 2, sum([b]))",
         "e((param(arr(A,[b],B),C,[set(D,loop(E,F))],G,[])=param(arr(H,[x],[I]),kg,[set(I,loop(3,J))],K,[])*2,"
         "sum(param(arr(L,[b],[D]),C,[set(D,loop(E,F))],M,[]))),N,[[x]|O])"},
        // A reference in its own value counts as a use.
        {"(b = b + 1, 2)", "e((param(arr(A,b,B),C,[],D,[])=param(arr(E,b,[]),C,[],F,[])+1,2),G,H)"},
        {"a = 1", "raises wrong_format_of_args(a=1,=,a=b,(a=b,c))"},
        {"(b = 1, 2)", "raises unused_inter(b)"},
        {"(b = 1, prev(1))", "raises unused_inter(b)"},
        {"(a = 1, 2)", "raises parameter_name_reused(a)"},
        {"(b = 1, (b = 2, b))", "raises parameter_name_recurs(b)"},
        // The first error met, depth first: the value before the rest.
        {"(b = prev(40), y)", "raises bad_index_number(40,prev,32)"},
    };
    for (const Case& c : cases) EXPECT_EQ(expanded(c.equation), c.outcome) << c.equation;
    EXPECT_TRUE(front_end.commands().empty());
}

TEST_F(ParameterExpansion, TheDefinitionsMetAreCollectedInOrder) {
    const Term tally = V(), used = V(), locals = V();
    const Term dest = F("input_link", {V(), tally, A("/dest/"), F("-", {V(), V()}), V()});
    const Term scope = append_lists(L({inputs_of(fn_of(v)), L({dest})}));
    ASSERT_TRUE(replace_subexps(term("(p = 1, (q = p, ([r] = [x], sum([r]) + q)))"), expand_params,
                                F("dim_data", {tally, used, scope, locals})));
    std::string names;
    for (const Term* cell = &locals.deref(); cell->is_cons(); cell = &cell->arg(1).deref())
        names += text(cell->arg(0).arg(2)) + " ";
    EXPECT_EQ(names, "p q [r] ");
}

// A definition's square brackets must match the dimensions its value has;
// the message is labelled with the text of exp_inter.
TEST_F(ParameterExpansion, ADefinitionNameMustCarryTheBracketsOfItsDimensions) {
    const Case cases[] = {
        {"([b] = 2, [b])",
         "raises wrong_bracket_count('Local name',[b],'an array of single values','a single value',b)"},
        {"(b = [x] * 2, sum(b))",
         "raises wrong_bracket_count('Local name',b,'a single value','an array of single values',[b])"},
        {"(f(y) = 1, 2)", "raises unwanted_syntax('Local name',f(y))"},
    };
    for (const Case& c : cases) {
        ScriptedFrontEnd front_end({"result:Local name", "result:Local name"});
        EXPECT_EQ(expanded(c.equation), c.outcome) << c.equation;
        EXPECT_EQ(front_end.commands(), (std::vector<std::string>{"ExpandMessage exp_inter", "format Local\\ name"}));
    }
}

TEST_F(ParameterExpansion, CollapsingPutsTheWrittenNamesBackAtAnyDepth) {
    const Term tally = V(), used = V(), locals = V();
    const Term dest = F("input_link", {V(), tally, A("/dest/"), F("-", {V(), V()}), V()});
    const Term scope = append_lists(L({inputs_of(fn_of(v)), L({dest})}));
    const std::optional<Term> refs = replace_subexps(term("f(sum([x]) + a, [c, g(element([x], 2))], prev(2))"), expand_params,
                                                     F("dim_data", {tally, used, scope, locals}));
    ASSERT_TRUE(refs);
    const std::optional<Term> names = replace_subexps(F("error", {*refs}), collapse_params, V());
    ASSERT_TRUE(names);
    EXPECT_EQ(text(*names), "error(f(sum([x])+a,[c,g(element([x],2))],'/dest/'))");
}

}  // namespace
}  // namespace eng::testing
