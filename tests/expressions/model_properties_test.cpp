// Forms that read a property of the running model: the channel that made
// an instance, whether it is new, the time and time step of a phase, the
// position of the current element or instance, and keep/1.
#include <gtest/gtest.h>

#include "compile_goals.h"
#include "model/change_log.h"
#include "terms/fact_store.h"

namespace eng::testing {
namespace {

class ModelProperties : public CompileTest {
protected:
    struct Case {
        std::string expr;
        std::string outcome;
        std::string phase = "1";
        std::string context = "[]";
        std::string build_loops = "[]";
        std::string name_gen = "[y, c|_]";
        std::string path_sub = "_";
    };

    // The walk of the case's expression for y: Units, the intermediates
    // out and the result, or what it raised.
    std::string walked(const Case& c) const {
        const Term args = term(with_ids("args(" + c.expr + ", " + c.phase + ", " + c.context + ", " + c.build_loops +
                                        ", " + c.name_gen + ", " + c.path_sub + ")"));
        const Term units = V(), inst_out = V(), result = V();
        const WalkCall call{args.arg(0), id("y"),    term("[y]"), args.arg(2), args.arg(5), term("[]"),
                            args.arg(3), args.arg(1), args.arg(4), units,       inst_out,    result};
        try {
            if (!make_intermediates(call)) return "fails";
        } catch (const EngineError& e) {
            return with_labels("raises " + shown(e.term()));
        }
        const std::string out = shown(F("r", {units, inst_out, result}));
        return with_labels(out.substr(2, out.size() - 3));
    }
};

const std::string pop = "sm(s, this, P, vm_loop(pop, [], [], Ph))";
const std::string pop_channel = "param(arr(P, c, []), int, [" + pop + "], _, [])";
const std::string grid = "sm(f, this, P, fm_loop([i1, i2], [int, boolean], _, _))";

TEST_F(ModelProperties, EachFormReadsThePropertyWhereTheValueIsEvaluated) {
    const Case cases[] = {
        // The channel's number is its name's place among the level's names.
        {"channel_is(" + pop_channel + ")", "boolean,[],part_result([sm(s,this,A,vm_loop(pop,[],[],B))],[],"
                                            "[on_reset],arr(A,channelId,[])==2)",
         "1", "[" + pop + "]"},
        {"channel_is(param(arr(P, d, []), int, [" + pop + "], _, []))",
         "boolean,[],part_result([sm(s,this,A,vm_loop(pop,[],[],B))],[],[on_reset],arr(A,channelId,[])==3)", "1",
         "[" + pop + "]"},
        {"channel_is(x)", "raises needs_channel_parameter(x)"},
        {"channel_is(" + pop_channel + ")", "fails"},
        {"is_new_instance(1)", "boolean,[],part_result([],[],[on_step],phase<=0)"},
        {"is_new_instance(1)", "boolean,[],part_result([sm(s,this,A,vm_loop(pop,[],[],B))],[],[on_step],"
                               "is_new_instance(A))",
         "1", "[" + pop + "]"},
        // The phase's time: 0 or '' is the walk's own phase.
        {"time(0)", "day,[],part_result([],[],[time],time(3))", "3"},
        {"time('')", "day,[],part_result([],[],[time],time(3))", "3"},
        {"time(2)", "day,[],part_result([],[],[time],time(2))", "3"},
        {"time(5)", "raises bad_index_number(5,time,3)", "3"},
        {"'TIME'(1)", "day,[],part_result([],[],[time],time(1))", "3"},
        {"'TIME'(9)", "raises bad_index_number(9,'TIME',3)", "3"},
        {"time(1)", "day,[],part_result([],[],[time],time(1))", "0"},
        {"time(2)", "raises bad_index_number(2,time,1)", "0"},
        {"time(-1)", "raises bad_index_number(-1,time,3)", "3"},
        {"dt(7)", "day,[],part_result([],[],[time],dt(7))", "dummy"},
        {"'Dt'(8)", "raises bad_index_number(8,'Dt',7)", "dummy"},
        {"dt(0)", "day,[],part_result([],[],[time],dt(dummy))", "dummy"},
        {"keep(V)", "A,[],part_result([],[],[],B)"},
        // Instance indices, innermost first; a boolean one counts from 1.
        {"index(1)", "boolean,[],part_result([" + std::string("sm(f,this,A,fm_loop([i1,i2],[int,boolean],B,C))") +
                         "],[],[],i2-1)",
         "1", "[" + grid + "]"},
        {"index(2)", "int,[],part_result([sm(f,this,A,fm_loop([i1,i2],[int,boolean],B,C))],[],[],i1)", "1",
         "[" + grid + "]"},
        {"index(3)", "raises index_number_out_of_range(3,2)", "1", "[" + grid + "]"},
        {"index(0)", "raises index_number_out_of_range(0,2)", "1", "[" + grid + "]"},
        {"index(a)", "raises bad_index_number(a,index,32)", "1", "[" + grid + "]"},
        {"index(1)", "int,[],part_result([sm(s,this,A,vm_loop(pop,[],[],B))],[],[],ind(A,pop))", "1",
         "[" + pop + "]"},
        {"index(1)", "fails", "1", "[" + grid + "]", "[]", "[y|_]", "path_substitution(a, b, r)"},
        // Element positions along the array-building loops.
        {"place_in(1)", "raises index_number_out_of_range(1,0)"},
        {"place_in(x)", "raises bad_index_number(x,index,32)"},
        {"place_in(1)", "int,[],part_result([],[],[],glob(arraybuild1,A))", "1", "[]",
         "[set(glob(arraybuild1, X), loop(4, const_int)), set(glob(arraybuild0, Y), loop(3, n(colour)))]"},
        {"place_in(2)", "a(colour),[],part_result([],[],[],glob(arraybuild0,A))", "1", "[]",
         "[set(glob(arraybuild1, X), loop(4, const_int)), set(glob(arraybuild0, Y), loop(3, n(colour)))]"},
        {"place_in(1)", "boolean,[],part_result([],[],[],glob(A,B)-1)", "1", "[]", "[set(I, loop(2, n(boolean)))]"},
    };
    for (const Case& c : cases) EXPECT_EQ(walked(c), c.outcome) << c.expr << " in " << c.context;
}

// Where the component's equations carry no units, time has none either.
TEST_F(ModelProperties, TimeIsInTheDefaultTimeUnitOnlyWhereUnitsAreOn) {
    facts().assertz(term("baseline(day, day)"));
    const Term args = term(with_ids("args(time(0), $p)"));
    const Term units = V(), result = V();
    ASSERT_TRUE(make_intermediates(WalkCall{args.arg(0), args.arg(1), term("[p]"), term("[]"), V(), term("[]"),
                                            term("[]"), I(2), V(), units, V(), result}));
    EXPECT_EQ(shown(units), "1");
}

// The position of an element serves as the element of a built array.
TEST_F(ModelProperties, APositionBuildsAnArrayOfItsIndices) {
    EXPECT_EQ(walked({"makearray(place_in(1), 3)", ""}),
              "int,[],part_result([set(glob(arraybuild0,A),loop(3,const_int))],[],[],glob(arraybuild0,A))");
}

TEST_F(ModelProperties, ErrorsLeaveTheChangeLogAsItWas) {
    while (fetch_update(V(), [] { return true; })) {
    }
    for (const char* expr : {"channel_is(x)", "time(9)", "index(q)", "place_in(2)"})
        EXPECT_EQ(walked({expr, ""}).substr(0, 7), "raises ") << expr;
    EXPECT_FALSE(anything_done());
}

}  // namespace
}  // namespace eng::testing
