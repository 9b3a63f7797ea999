// Models that use the run-time's routines for events, delays, graph tables,
// draws, stops and aggregates with a payload, built through the vocabulary
// and run end to end in both targets against values worked out by hand.
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "model_runs.h"

namespace eng::testing {
namespace {

// Top with the clock T: a stock starting at 0 fed from a cloud by
// Grow = 1, so that T is the time.  No units are given anywhere: values
// computed from T have the units any.
const std::string clock_model = R"TCL(
    {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
    {has_new_class_refinement(node00001, of(name, 'Top'))}
    {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
    {has_new_class_refinement(node00002, of(name, 'T'))}
    {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
    {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
    {has_new_class_refinement(node00003, of(value, 0))}
    {is_new_part_of(node00004, node00001)} {has_new_class(node00004, cloud)}
    {is_new_connector(arc00002, from(node00004) to node00002)} {has_new_type(arc00002, flow)}
    {has_new_attribute(arc00002, of(name, 'Grow'))}
    {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
    {has_new_class_refinement(node00005, of(value, 1))}
)TCL";

// A component of Top: its node, class and caption, its function node
// holding the equation, the number of the influence from the function to
// the component (the inputs' influences take the numbers after it), the
// inputs (a node of Top feeding the function under its caption), and
// further goals.
struct Input {
    const char* node;
    const char* caption;
};

std::string component(const std::string& node, const std::string& cls, const std::string& name,
                      const std::string& fn, const std::string& value, int arc,
                      const std::vector<Input>& inputs = {}, const std::string& extra = "") {
    auto arc_name = [](int n) {
        std::string digits = std::to_string(n);
        return "arc" + std::string(5 - digits.size(), '0') + digits;
    };
    std::string goals = "{is_new_part_of(" + node + ", node00001)} {has_new_class(" + node + ", " + cls + ")}\n" +
                        "{has_new_class_refinement(" + node + ", of(name, '" + name + "'))}\n" +
                        "{is_new_part_of(" + fn + ", node00001)} {has_new_class(" + fn + ", function)}\n" +
                        "{is_new_connector(" + arc_name(arc) + ", from(" + fn + ") to " + node + ")} {has_new_type(" +
                        arc_name(arc) + ", influence)}\n" + "{has_new_class_refinement(" + fn + ", of(value, " +
                        value + "))}\n";
    for (const Input& in : inputs) {
        const std::string a = arc_name(++arc);
        goals += "{is_new_connector(" + a + ", from(" + in.node + ") to " + fn + ")} {has_new_type(" + a +
                 ", influence)}\n" + "{has_new_attribute(" + a + ", of(role, [use(none, in_hierarchy, '" +
                 in.caption + "', 1)]))}\n";
    }
    return goals + extra;
}

std::string refinement(const std::string& fn, const std::string& key, const std::string& value) {
    return "{has_new_class_refinement(" + fn + ", of(" + key + ", " + value + "))}\n";
}

// The events of a clock: the limit event L checks T against the upper
// bound 2.5 (a truth value), B against the bounds 1 and 2 (-1 below, 1
// above, 0 between or on a bound); the event D, triggered by L, takes
// after(2, T): the value of T when L happens, two time units later.
TEST(FeatureRuns, LimitEventsCheckTheirBoundsAndADelayDeliversItsValueLater) {
    const std::string model =
        clock_model +
        component("node00006", "event", "L", "node00007", "'T'", 3, {{"node00002", "T"}},
                  refinement("node00007", "param_type", "file") + refinement("node00007", "max_val", "2.5")) +
        component("node00008", "event", "B", "node00009", "'T'", 5, {{"node00002", "T"}},
                  refinement("node00009", "param_type", "file") + refinement("node00009", "min_val", "1") +
                      refinement("node00009", "max_val", "2")) +
        component("node00010", "event", "D", "node00011", "after(2, 'T')", 7,
                  {{"node00006", "L"}, {"node00002", "T"}});
    const auto out = runs(model, "0.5 12 T L B D");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 13u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE("step " + std::to_string(n));
            ASSERT_EQ(lines[n].size(), 4u);
            const double t = 0.5 * static_cast<double>(n);
            EXPECT_EQ(lines[n][0][0], t);
            EXPECT_EQ(lines[n][1][0], t > 2.5 ? 1 : 0);
            EXPECT_EQ(lines[n][2][0], t < 1 ? -1 : t > 2 ? 1 : 0);
            // What went in at step n - 4 (two time units of 0.5), while L held.
            EXPECT_EQ(lines[n][3][0], n >= 4 && t - 2 > 2.5 ? t - 2 : 0);
        }
        EXPECT_EQ(lines[10][3][0], 3);  // the first value delivered: T at step 6
    }
}

// L and D as above with a graph table and a stop at T > 5, built with
// AddressSanitizer and run with its run-time loaded first: the run stops
// at step 11 (T 5.5, D the 3.5 that went in at step 7), and its exit
// procedure frees the pipe with its values and the rest cleanly.
TEST(FeatureRuns, AStoppedRunWithPipesAndGraphsIsCleanUnderAddressSanitizer) {
    const std::string model =
        clock_model +
        component("node00006", "event", "L", "node00007", "'T'", 3, {{"node00002", "T"}},
                  refinement("node00007", "param_type", "file") + refinement("node00007", "max_val", "2.5")) +
        component("node00010", "event", "D", "node00011", "after(2, 'T')", 7,
                  {{"node00006", "L"}, {"node00002", "T"}}) +
        component("node00012", "variable", "G", "node00013", "graph('T')", 10, {{"node00002", "T"}},
                  refinement("node00013", "table_data",
                             "[file = '/graph/', data = [0, 4, 0], indices = [0, 0, 0, 0], current = ['10', '30', "
                             "'20'], units = 1, bounds = 1, dims = 3]")) +
        component("node00014", "variable", "H", "node00015", "stop('T' > 5)", 12, {{"node00002", "T"}});
    const auto run = run_front_end(run_prelude + R"TCL(
        set fe::compile_options {-O1 -g -fsanitize=address}
        set fe::run_prefix [list env LD_PRELOAD=[exec g++ -print-file-name=libasan.so] ASAN_OPTIONS=detect_leaks=1]
        fe::build {)TCL" + model + R"TCL(} drained
        puts [fe::call "tk_code(node00001, run_c, _)"]
        puts [catch {fe::run_loaded node00001 0.5 20 T D G H} output]
        puts [string first Sanitizer $output]
        puts [lindex [split $output \n] end]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output, "exit\n0\n-1\n11 5.5 3.5 20 1\n");
}

// G's graph draws straight lines through 10, 30 and 20 at the inputs 0, 2
// and 4; K's graph holds the same points in steps (its first index 1).
TEST(FeatureRuns, GraphTablesGiveTheirCurvesAtTheirInput) {
    const auto graph = [](int steps) {
        return "[file = '/graph/', data = [0, 4, 0], indices = [" + std::to_string(steps) +
               ", 0, 0, 0], current = ['10', '30', '20'], units = 1, bounds = 1, dims = 3]";
    };
    const std::string model =
        clock_model +
        component("node00006", "variable", "G", "node00007", "graph('T')", 3, {{"node00002", "T"}},
                  refinement("node00007", "table_data", graph(0))) +
        component("node00008", "variable", "K", "node00009", "graph('T')", 5, {{"node00002", "T"}},
                  refinement("node00009", "table_data", graph(1)));
    const auto out = runs(model, "0.5 10 T G K");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 11u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE("step " + std::to_string(n));
            const double t = 0.5 * static_cast<double>(n);
            const double lines_through = t <= 2 ? 10 + 10 * t : t <= 4 ? 30 - 5 * (t - 2) : 20;
            const double held = t < 2 ? 10 : t < 4 ? 30 : 20;
            expect_close(lines[n][1][0], lines_through, 1e-12, "G");
            EXPECT_EQ(lines[n][2][0], held);
        }
    }
}

// S = seed_rand(7) is a seed of the model's own, U = use_rand(S) draws from
// it, R = rand(2, 4) from the run's sequence.  The draws are those of
// drand48 after srand48(7), and after srand48(0x1234ABCD), the run's seed.
TEST(FeatureRuns, DrawsFollowTheirSeededSequencesAlikeInBothTargets) {
    const std::string model =
        clock_model + component("node00006", "variable", "S", "node00007", "seed_rand(7)", 3) +
        component("node00008", "variable", "U", "node00009", "use_rand('S')", 4, {{"node00006", "S"}}) +
        component("node00010", "variable", "R", "node00011", "rand(2, 4)", 6);
    const auto out = runs(model, "1 5 U R S");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 6u);
        srand48(7);
        for (std::size_t n = 0; n < lines.size(); ++n) EXPECT_EQ(lines[n][0][0], drand48()) << "U at " << n;
        srand48(0x1234ABCD);
        for (std::size_t n = 0; n < lines.size(); ++n) EXPECT_EQ(lines[n][1][0], 2 + 2 * drand48()) << "R at " << n;
    }
    // The seed stepped: no two lines hold the same one.
    const Lines& c = out.at("c");
    for (std::size_t n = 1; n < c.size(); ++n) EXPECT_NE(c[n][2][0], c[n - 1][2][0]);
}

// H = stop(Condition): the run ends after the line of the evaluation in
// which the condition first holds, however many steps were asked for; a
// condition that holds at the set-up leaves line 0 alone.
TEST(FeatureRuns, AStopConditionEndsTheRunAfterTheStepInWhichItHolds) {
    const struct {
        const char* condition;
        std::size_t lines;
    } cases[] = {{"'T' > 2.5", 7}, {"'T' < 1", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.condition);
        const std::string model = clock_model + component("node00006", "variable", "H", "node00007",
                                                    std::string("stop(") + c.condition + ")", 3, {{"node00002", "T"}});
        const auto out = runs(model, "0.5 20 T H");
        expect_targets_agree(out);
        for (const auto& [target, lines] : out) {
            SCOPED_TRACE(target);
            ASSERT_EQ(lines.size(), c.lines);
            for (std::size_t n = 0; n < lines.size(); ++n) {
                EXPECT_EQ(lines[n][0][0], 0.5 * static_cast<double>(n));
                EXPECT_EQ(lines[n][1][0], n + 1 == c.lines ? 1 : 0) << "H at " << n;
            }
        }
    }
}

// W = with_least([3.0, 1.0, 2.0] * T, [10, 20, 30]): the payload of the
// least value, the first on a tie (all 0 at T = 0); M =
// with_greatest([1.0, 3.0, 2.0] * (2 - T), [10, 20, 30]): 20 while T < 2,
// then 10 (the tie at T = 2 and the least negative value after it).
TEST(FeatureRuns, AnAggregateWithAPayloadGivesThePayloadOfTheBestValue) {
    const std::string model =
        clock_model +
        component("node00006", "variable", "W", "node00007", "with_least([3.0, 1.0, 2.0] * 'T', [10, 20, 30])", 3,
                  {{"node00002", "T"}}) +
        component("node00008", "variable", "M", "node00009",
                  "with_greatest([1.0, 3.0, 2.0] * (2 - 'T'), [10, 20, 30])", 5, {{"node00002", "T"}});
    const auto out = runs(model, "0.5 6 T W M");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 7u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const double t = 0.5 * static_cast<double>(n);
            EXPECT_EQ(lines[n][1][0], n == 0 ? 10 : 20) << "W at " << n;
            EXPECT_EQ(lines[n][2][0], t < 2 ? 20 : 10) << "M at " << n;
        }
    }
}

// Variables of Top taking max and min of integers (floor gives one), of
// reals, and of the two mixed, among them max(time(0), 2), which the
// program writes max(ts[1],2); I keeps an integer max where only an
// integer will do, as the operand of %; G and L fold a list through them.
// The time unit is known, as the function library defines it, so that
// time(0) is a plain real: units are not in use.
TEST(FeatureRuns, MaxAndMinOfIntegersRealsAndTheTwoMixedGiveTheEquationsValues) {
    const struct {
        const char* caption;
        const char* equation;
        double (*value)(double t);
    } cases[] = {
        {"Fmax", "max(floor(time(0)), 2)", [](double t) { return std::max(std::floor(t), 2.0); }},
        {"Fmin", "min(floor(time(0)), 2)", [](double t) { return std::min(std::floor(t), 2.0); }},
        {"Rmax", "max(time(0), 1.5)", [](double t) { return std::max(t, 1.5); }},
        {"Rmin", "min(1.5, time(0))", [](double t) { return std::min(1.5, t); }},
        {"Mmax", "max(time(0), 2)", [](double t) { return std::max(t, 2.0); }},
        {"Mmin", "min(3, time(0))", [](double t) { return std::min(3.0, t); }},
        {"Nmax", "max(floor(time(0)), 2.5)", [](double t) { return std::max(std::floor(t), 2.5); }},
        {"I", "'%'(max(floor(time(0)), 1), 3)", [](double t) { return std::fmod(std::max(std::floor(t), 1.0), 3); }},
        {"G", "greatest([1, time(0), 2.5])", [](double t) { return std::max({1.0, t, 2.5}); }},
        {"L", "least([4, time(0), 3.5])", [](double t) { return std::min({4.0, t, 3.5}); }},
    };
    std::string model = R"TCL(
        {assertz(baseline(day, day))}
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
    )TCL";
    const auto node_name = [](int n) {
        const std::string digits = std::to_string(n);
        return "node" + std::string(5 - digits.size(), '0') + digits;
    };
    std::string captions;
    int node = 2, arc = 1;
    for (const auto& c : cases) {
        model += component(node_name(node), "variable", c.caption, node_name(node + 1), c.equation, arc++);
        node += 2;
        captions += std::string(" ") + c.caption;
    }
    const auto out = runs(model, "0.5 10" + captions);
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 11u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const double t = 0.5 * static_cast<double>(n);
            ASSERT_EQ(lines[n].size(), std::size(cases));
            for (std::size_t k = 0; k < std::size(cases); ++k)
                EXPECT_EQ(lines[n][k], std::vector<double>{cases[k].value(t)}) << cases[k].caption << " at t = " << t;
        }
    }
}


// Top holds the submodel Cell standing three times, each with a stock
// Level of 100.5 and no flow; Top's stock Total starts at 0 and is fed by
// Fill = 0.1 * sum([Level]), the Levels reaching it across Cell's border.
// No units are given anywhere, so the Levels have the units any.
const std::string summed_cells = R"TCL(
    {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
    {has_new_class_refinement(node00001, of(name, 'Top'))}
    {is_new_part_of(node00010, node00001)} {has_new_class(node00010, submodel)}
    {has_new_class_refinement(node00010, of(name, 'Cell'))}
    {has_new_class_refinement(node00010, of(multiplication_spec, [count = [3]]))}
    {is_new_part_of(node00002, node00010)} {has_new_class(node00002, compartment)}
    {has_new_class_refinement(node00002, of(name, 'Level'))}
    {is_new_part_of(node00003, node00010)} {has_new_class(node00003, function)}
    {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
    {has_new_class_refinement(node00003, of(value, 100.5))}
    {is_new_part_of(node00004, node00001)} {has_new_class(node00004, compartment)}
    {has_new_class_refinement(node00004, of(name, 'Total'))}
    {is_new_part_of(node00005, node00001)} {has_new_class(node00005, function)}
    {is_new_connector(arc00002, from(node00005) to node00004)} {has_new_type(arc00002, influence)}
    {has_new_class_refinement(node00005, of(value, 0))}
    {is_new_part_of(node00006, node00001)} {has_new_class(node00006, cloud)}
    {is_new_connector(arc00003, from(node00006) to node00004)} {has_new_type(arc00003, flow)}
    {has_new_attribute(arc00003, of(name, 'Fill'))}
    {is_new_part_of(node00007, arc00003)} {has_new_class(node00007, function)}
    {has_new_class_refinement(node00007, of(value, 0.1 * sum(['Level'])))}
    {is_new_part_of(node00008, node00010)} {has_new_class(node00008, border)}
    {is_new_connector(arc00004, from(node00002) to node00008)} {has_new_type(arc00004, influence)}
    {is_new_connector(arc00005, from(node00010) to node00007)} {has_new_type(arc00005, influence)}
    {now_follows(arc00005, arc00004)}
    {has_new_attribute(arc00005, of(role, [use(none, in_hierarchy, 'Level', 1)]))}
)TCL";

// By hand, DT 1: the sum is 3 * 100.5 = 301.5 in every step, so Fill is
// 30.15 and Total grows by it: 30.15 * n at step n.  Kept in an int, the
// sum would lose a half at each addition in C++ (300, and a Fill of 30).
TEST(FeatureRuns, ASumOfRealValuesWithoutUnitsIsKeptWholeInBothTargets) {
    const auto out = runs(summed_cells, "1 3 Total Fill Level");
    expect_targets_agree(out);
    ASSERT_EQ(out.count("c"), 1u);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 4u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE("step " + std::to_string(n));
            ASSERT_EQ(lines[n].size(), 3u);
            expect_close(lines[n][0][0], 30.15 * static_cast<double>(n), 1e-12, "Total");
            expect_close(lines[n][1][0], 30.15, 1e-12, "Fill");
            EXPECT_EQ(lines[n][2], (std::vector<double>{100.5, 100.5, 100.5}));
        }
    }
}

}  // namespace
}  // namespace eng::testing
