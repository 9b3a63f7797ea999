// The probe reaches the relations of the engine core and the model store
// under their own names and arities, and reports the bindings of every goal
// that succeeds, engine goals and conjunctions included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Starts the probe and records what probe_bindings reports; `answer GOAL`
// gives the answer line followed by the bindings, as "exit | N V ...", an
// unbound variable's numbered name written as _.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc answer {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        return "$line | $bindings"
    }
    fe::start $ENGINE
)TCL";

std::string run_goals(const std::vector<std::string>& goals) {
    std::string script = prelude;
    for (const std::string& goal : goals) script += "puts [answer {" + goal + "}]\n";
    script += "fe::finish\n";
    const FrontEndRun run = run_front_end(script, true);
    EXPECT_EQ(run.status, 0);
    return run.output;
}

TEST(ProbeReach, NamedRelationsAnswerExitWithTheirBindings) {
    EXPECT_EQ(run_goals({"sys_writeq_to_chars(f('A b', 2.0), C)", "argify([123,97], W)", "unicode_to_ttfn(233, U)",
                         "generate_name(c, 'Growth rate', N, U)"}),
              // f('A b', 2.0) quoted with the float rule's leading blank.
              "exit | C {[102,40,39,65,32,98,39,44,32,50,46,48,41]}\n"
              // \{a
              "exit | W {[92,123,97]}\n"
              // X9b
              "exit | U {[88,57,98]}\n"
              "exit | N 'Growth_rate' U {['Growth_rate'|_]}\n");
}

TEST(ProbeReach, ConjunctionOfEngineGoalsReportsItsBindings) {
    // A class is answered only for a node that exists (making the node
    // clears its class, so the class comes after it).
    EXPECT_EQ(run_goals({"my_assert(node_class(node00001, variable))", "(query_model(node_class(node00001, C)), true)",
                         "(my_assert(is_node(node00001)), my_assert(node_class(node00001, variable)))",
                         "(query_model(node_class(node00001, C)), true)"}),
              "exit | \n"
              "fail | \n"
              "exit | \n"
              "exit | C variable\n");
}

// One or two newly reached relations of each area, each with the bindings
// the probe reports for it.
TEST(ProbeReach, SampleOfEachAreaBindsWhatTheRelationGives) {
    struct Case {
        const char* goal;
        const char* answer;
    };
    const Case cases[] = {
        // Term kernel.
        {"gnu_round(2.5, N)", "exit | N 2"},
        {"append([[a], [], [b, c]], L)", "exit | L {[a,b,c]}"},
        {"on_exception(E, raise_exception(oops), true)", "exit | E oops"},
        {"halo_is(D, H)", "exit | D back H 0"},
        // Text layer.
        {"sys_format_to_chars('~w-~w', [a, b], C)", "exit | C {[97,45,98]}"},
        {"utf8_to_unicode([195,169], U)", "exit | U 233"},
        {"chars_from_stream(S, sys_write_chars(S, [104,105|T]), C)", "exit | S {'$stream'(1)} T {[]} C {[104,105]}"},
        {"chars_from_stream(S, write_with_breaks(S, f('A b')), C)",
         "exit | S {'$stream'(2)} C {[102,40,39,65,32,98,39,41,46,10]}"},
        {"get_precedence(+, P)", "exit | P 501"},
        // Generic helpers.
        {"append_atoms([a, '0', '07'], A)", "exit | A a7"},
        {"replace_char(a, banana, o, R)", "exit | R bonono"},
        {"count_to(1, 10, 4, 9)", "exit | "},
        {"build_name(node, 7, 5, N)", "exit | N node00007"},
        {"foreach(X, [1, 2], sp_is(_, X + 1))", "exit | X 1"},
        // Front-end link.
        {"safe_list([a, 'b c'], W)", "exit | W {chars([123,97,32,98,92,32,99,125])}"},
        {"convert_crs(P, [97,92,117,48,48,48,97,98])", "exit | P {[97,10,98]}"},
        // Model store.
        {"create_node(node00009)", "exit | "},
        {"add_bbox(node00009, 1, 2, 3, 4)", "exit | "},
        {"find_bbox(node00009, B)", "exit | B {[1,2,3,4]}"},
        {"c_assert(graphical_info(node00009, centre, [5, 6]))", "exit | "},
        {"c_call(graphical_info(node00009, K, V))", "exit | K bounding_box V {[1,2,3,4]}"},
        {"legacy_graphic(course)", "exit | "},
        // Services later folders provide, reached through their hooks.
        {"get_style(S)", "exit | S sd"},
        {"reroute_sections([])", "exit | "},
        {"remove_old_incomplete", "exit | "},
    };
    std::vector<std::string> goals;
    std::string expected;
    for (const Case& c : cases) {
        goals.push_back(c.goal);
        expected += std::string(c.answer) + "\n";
    }
    EXPECT_EQ(run_goals(goals), expected);
}

}  // namespace
}  // namespace eng::testing
