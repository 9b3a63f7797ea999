// The trial compilation of an equation on the small model: what each stage
// binds and reports, the checks after the compile, and what the compile
// clears below the equation holder.
#include <gtest/gtest.h>

#include "dialog/trial_compilation.h"
#include "helpers/scripted_front_end.h"
#include "session/session_windows.h"
#include "trial_model_fixture.h"

namespace eng::testing {
namespace {

// Besides v's inputs: the population P holding p (units kg), which feeds
// v across P's border, and k (units cond_spec) feeding v; the variable w
// fed only by a variable captioned x (units kg).
class TrialCompilation : public TrialModelTest {
public:
    void SetUp() override {
        TrialModelTest::SetUp();
        const Term population = submodel("P", top, {kind("population")});
        const Term p = with_function("p", "variable", population);
        refine(fn_of(p), "units", A("kg"));
        chain("p>v", "influence", {{p, border("p|", population)}, {population, fn_of(v)}});
        input("k", "cond_spec");
        w = with_function("w", "variable", top);
        const Term scalar_x = node("x2", "variable", top);
        name_node(scalar_x, A("x"));
        const Term x2_fn = node("x2_fn", "function", top);
        arc("x2_fn>", x2_fn, scalar_x, "influence");
        refine(x2_fn, "units", A("kg"));
        arc("x2>w", scalar_x, fn_of(w), "influence");
        drain_log();
    }

    // r(Units, Dims, Used, Error) of the trial compile of the equation for
    // the holder with its inputs (and any more given).
    std::string trial(const std::string& equation, const Term& holder, const std::string& index_types = "[]",
                      const Term& more_inputs = Term(atoms::nil)) {
        const Term inputs = append_lists(L({inputs_of(holder), more_inputs}));
        const Term units = V(), dims = V(), used = V(), error = V();
        if (!test_eqn(term(equation), holder, term(index_types), inputs, units, dims, used, error)) return "fails";
        return label(F("r", {units, dims, used, error}));
    }
    std::string trial(const std::string& equation) { return trial(equation, fn_of(v)); }

    Term w;
};

struct Case {
    const char* equation;
    const char* outcome;
};

TEST_F(TrialCompilation, AnExpansionErrorLeavesEverythingElseUnbound) {
    EXPECT_EQ(trial("(a = 1, 2)", fn_of(w)), "r(_,_,_,unused_inter(a))");
    EXPECT_EQ(trial("(x = 1, x)", fn_of(w)), "r(_,_,_,parameter_name_reused(x))");
    EXPECT_EQ(trial("prev(32)", fn_of(w)), "r(_,_,_,bad_index_number(32,prev,32))");
    EXPECT_EQ(trial("x"), "r(_,_,_,undefined_parameter(x))");
    ScriptedFrontEnd front_end({"result:Local name", "result:Local name"});
    EXPECT_EQ(trial("([a] = 2, [a])", fn_of(w)),
              "r(_,_,_,wrong_bracket_count(Local name,[a],an array of single values,a single value,a))");
}

TEST_F(TrialCompilation, ACompiledValueGivesItsUnitsDimensionsAndTheInputsUsed) {
    const Case cases[] = {
        {"c + a + c", "r(kg,[],[c,a],_)"},
        {"sum([x]) + a", "r(kg,[],[[x],a],_)"},
        {"[x]", "r(kg,[3],[[x]],_)"},
        {"[a, c]", "r(kg,[2],[a,c],_)"},
        {"3", "r(const_int,[],[],_)"},
        // prev alone compiles against a destination of no dimensions, and
        // beside a one-dimensional input against one of unknown size.
        {"prev(3)", "r(_,[],[],_)"},
        {"prev(3) + [x]", "r(kg,[3],[[x]],_)"},
        {"([b] = [x] * 2, sum([b]))", "r(kg,[],[[x]],_)"},
        {"sum({p})", "r(kg,[],[{}(p)],_)"},
    };
    for (const Case& c : cases) EXPECT_EQ(trial(c.equation), c.outcome) << c.equation;
}

// A local has the units of its value, as in a build, wherever the input
// stands; units that do not fit are still refused.
TEST_F(TrialCompilation, ALocalDefinitionKeepsTheUnitsOfItsValue) {
    const Case cases[] = {
        {"(r = 2, r * a)", "r(kg,[],[a],_)"},
        {"(r = a, r * 2)", "r(kg,[],[a],_)"},
        {"(r = a, r + c)", "r(kg,[],[a,c],_)"},
        {"(r = a, (s = r * 2, s + c))", "r(kg,[],[a,c],_)"},
        {"(r = a, r + m)", "r(_,_,[a,m],mismatched_units(+,+(r,m),[kg,m],[real,real]))"},
    };
    for (const Case& c : cases) EXPECT_EQ(trial(c.equation), c.outcome) << c.equation;
}

TEST_F(TrialCompilation, ACompileErrorShowsTheWrittenNamesAndKeepsOnlyTheUsedList) {
    EXPECT_EQ(trial("a + m"), "r(_,_,[a,m],mismatched_units(+,+(a,m),[kg,m],[real,real]))");
    EXPECT_EQ(trial("table(1) + [x]"), "r(_,_,[[x]],missing_graph_or_table_data(table_const(1)))");
}

TEST_F(TrialCompilation, ChecksAfterTheCompileReportWhatTheValueCannotBe) {
    const Term unsized = term("[input_link(id(u, none, in_hierarchy), t, [u], array(kg, _), array(kg, _))]");
    const Term per_record = term("[input_link(id(r, none, in_hierarchy), t, [r], array(kg, records), array(kg, records))]");
    EXPECT_EQ(trial("{p}"), "r(kg,[var],[{}(p)],expr_denotes_list)");
    EXPECT_EQ(trial("[u]", fn_of(v), "[]", unsized), "r(kg,[var],[[u]],expr_denotes_list)");
    EXPECT_EQ(trial("[r]", fn_of(v), "[]", per_record), "r(kg,[records],[[r]],expr_denotes_per_record_array)");
    // Units cond_spec need a lookup condition; the dimensions are not looked at.
    EXPECT_EQ(trial("k"), "r(cond_spec,_,[k],bad_cond_spec_form)");
    EXPECT_EQ(trial("index(1) is 2", fn_of(v), "[int]"), "r(cond_spec,[],[],_)");
    EXPECT_EQ(trial("([a] = [a] + 1, sum([a]))"), "r(int,_,[],cannot_set_dims(1,[a]))");
}

// Compartment s holds its own equation (it has no function node); its
// outflow f to the cloud cl has the function node f_fn, which holds the
// flow's equation s / 10.
TEST_F(TrialCompilation, AHolderThatIsItsOwnComponentKeepsItsFlowsEquations) {
    const Term s = named("s", "compartment", top);
    const Term f = arc("f", s, named("cl", "cloud", top), "flow");
    const Term f_fn = node("f_fn", "function", f);
    refine(f_fn, "value", term("s / 10"));
    drain_log();
    EXPECT_EQ(trial("10", s), "r(const_int,[],[],_)");
    const Term value = V();
    EXPECT_TRUE(is_part_of(f_fn, f));
    ASSERT_TRUE(has_class_refinement(f_fn, of("value", value)));
    EXPECT_EQ(text(value), "s/10");
    EXPECT_TRUE(drain_log().empty());
}

// The levels an earlier compile hung below the holder go, with the windows
// that show them, once the expansion has passed, whatever the compile
// then says.
TEST_F(TrialCompilation, TheHoldersOwnPartsAreClearedOnceTheExpansionPasses) {
    const auto hang_level = [&] {
        const Term level = named("L", "submodel", fn_of(v));
        named("l", "variable", level);
        create_window(A(".w1"), level);
        drain_log();
        return level;
    };
    const auto parts = [&] {
        const Term part = V();
        return each_answer(part, [&](Cont k) { return has_part(fn_of(v), part, k); });
    };

    hang_level();
    EXPECT_EQ(trial("prev(32)"), "r(_,_,_,bad_index_number(32,prev,32))");
    EXPECT_EQ(parts(), Strings{"L"});
    {
        ScriptedFrontEnd front_end(ScriptedFrontEnd::results(1));
        EXPECT_EQ(trial("a + m"), "r(_,_,[a,m],mismatched_units(+,+(a,m),[kg,m],[real,real]))");
        EXPECT_EQ(front_end.commands(), std::vector<std::string>{"ZapWindow .w1"});
    }
    EXPECT_TRUE(parts().empty());
    EXPECT_FALSE(drain_log().empty());
    // The inputs of v are all still there.
    EXPECT_EQ(trial("c + a"), "r(kg,[],[c,a],_)");
}

}  // namespace
}  // namespace eng::testing
