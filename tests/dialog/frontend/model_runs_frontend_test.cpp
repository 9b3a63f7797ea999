// Models built through the vocabulary, run end to end: tk_code/3 through
// the probe, the build driver and the program writer, the test front end
// compiling with g++ and loading into its runners, each model in both
// targets against values worked out by hand.
#include <cmath>
#include <string>

#include "model_runs.h"

namespace eng::testing {
namespace {

// Top: the stock Stock of 100 draining into a cloud by Out = 0.1 * Stock.
const std::string decay = R"TCL(
    {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
    {has_new_class_refinement(node00001, of(name, 'Top'))}
    {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
    {has_new_class_refinement(node00002, of(name, 'Stock'))}
    {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
    {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
    {has_new_class_refinement(node00003, of(value, 100))}
    {is_new_part_of(node00004, node00001)} {has_new_class(node00004, cloud)}
    {is_new_connector(arc00002, from(node00002) to node00004)} {has_new_type(arc00002, flow)}
    {has_new_attribute(arc00002, of(name, 'Out'))}
    {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
    {has_new_class_refinement(node00005, of(value, 0.1 * 'Stock'))}
    {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
    {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, 'Stock', 1)]))}
)TCL";

TEST(ModelRuns, ADecayingStockLosesATenthOfItselfEachTimeUnit) {
    const auto out = runs(decay, "0.1 20 Stock Out");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 21u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            const double stock = 100 * std::pow(0.99, static_cast<double>(n));
            expect_close(lines[n][0][0], stock, 1e-9, "Stock at step " + std::to_string(n));
            expect_close(lines[n][1][0], 0.1 * stock, 1e-9, "Out at step " + std::to_string(n));
        }
        expect_close(lines[20][0][0], 100 * std::exp(-0.2), 0.005, "Stock against the exact decay");
    }
}

// Top: the stock P of 10 fed from a cloud by Grow = 0.5 * P * (1 - P / 100).
TEST(ModelRuns, ALogisticStockFollowsTheEulerRecurrence) {
    const std::string logistic = R"TCL(
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'P'))}
        {is_new_part_of(node00003, node00001)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 10))}
        {is_new_part_of(node00004, node00001)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00004) to node00002)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'Grow'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, 0.5 * 'P' * (1 - 'P' / 100)))}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, 'P', 1)]))}
    )TCL";
    const auto out = runs(logistic, "0.05 100 P");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 101u);
        double p = 10;
        for (std::size_t n = 0; n < lines.size(); ++n) {
            expect_close(lines[n][0][0], p, 1e-9, "P at step " + std::to_string(n));
            p += 0.05 * 0.5 * p * (1 - p / 100);
        }
        expect_close(lines[100][0][0], 100 / (1 + 9 * std::exp(-2.5)), 0.01, "P against the logistic curve at t = 5");
    }
}

// Top holds the submodel Cell standing three times, each with a stock
// Level of 100 draining into a cloud of its own by Drain = 0.1 * Level.
TEST(ModelRuns, EachInstanceOfASubmodelArrayRunsItsOwnStock) {
    const std::string cells = R"TCL(
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00010, node00001)} {has_new_class(node00010, submodel)}
        {has_new_class_refinement(node00010, of(name, 'Cell'))}
        {has_new_class_refinement(node00010, of(multiplication_spec, [count = [3]]))}
        {is_new_part_of(node00002, node00010)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'Level'))}
        {is_new_part_of(node00003, node00010)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 100))}
        {is_new_part_of(node00004, node00010)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00002) to node00004)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'Drain'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, 0.1 * 'Level'))}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, 'Level', 1)]))}
    )TCL";
    const auto out = runs(cells, "0.1 20 Level");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), 21u);
        for (std::size_t n = 0; n < lines.size(); ++n) {
            ASSERT_EQ(lines[n][0].size(), 3u);
            for (double level : lines[n][0])
                expect_close(level, 100 * std::pow(0.99, static_cast<double>(n)), 1e-9, "step " + std::to_string(n));
        }
    }
}

// Top holds the population Fish.  Its creation channel Born makes 3
// members; its immigration channel Arrive adds 1 a time unit; a member's
// Age starts at 0 and grows by 1 a time unit.  Its loss channel Gone is a
// rate: a member is marked to go with the probability Gone * DT, so with
// Gone = Age > 2.5 and DT 1 a member whose age has reached 3 is certain to
// be marked, and a younger one never is.
const std::string fish = R"TCL(
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00010, node00001)} {has_new_class(node00010, submodel)}
        {has_new_class_refinement(node00010, of(name, 'Fish'))}
        {has_new_class_refinement(node00010, of(multiplication_spec, [type = population]))}
        {is_new_part_of(node00002, node00010)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'Age'))}
        {is_new_part_of(node00003, node00010)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 0))}
        {is_new_part_of(node00004, node00010)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00004) to node00002)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'Older'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, 1))}
        {is_new_part_of(node00006, node00010)} {has_new_class(node00006, creation)}
        {has_new_class_refinement(node00006, of(name, 'Born'))}
        {is_new_part_of(node00007, node00010)} {has_new_class(node00007, function)}
        {is_new_connector(arc00004, from(node00007) to node00006)} {has_new_type(arc00004, influence)}
        {has_new_class_refinement(node00007, of(value, 3))}
        {is_new_part_of(node00008, node00010)} {has_new_class(node00008, immigration)}
        {has_new_class_refinement(node00008, of(name, 'Arrive'))}
        {is_new_part_of(node00009, node00010)} {has_new_class(node00009, function)}
        {is_new_connector(arc00005, from(node00009) to node00008)} {has_new_type(arc00005, influence)}
        {has_new_class_refinement(node00009, of(value, 1))}
        {is_new_part_of(node00011, node00010)} {has_new_class(node00011, loss)}
        {has_new_class_refinement(node00011, of(name, 'Gone'))}
        {is_new_part_of(node00012, node00010)} {has_new_class(node00012, function)}
        {is_new_connector(arc00006, from(node00012) to node00011)} {has_new_type(arc00006, influence)}
        {has_new_class_refinement(node00012, of(value, 'Age' > 2.5))}
        {is_new_connector(arc00007, from(node00002) to node00012)} {has_new_type(arc00007, influence)}
        {has_new_attribute(arc00007, of(role, [use(none, in_hierarchy, 'Age', 1)]))}
)TCL";

TEST(ModelRuns, APopulationGainsAndLosesMembersInTheOrderOfItsStatements) {
    // By hand, DT 1.  A step first integrates (the ages, and Arrive, which
    // starts at a draw below 1 and so reaches 1 once a step), then
    // evaluates: the loss walk unlinks the members marked at the end of the
    // step before, the immigrant is linked behind the survivors with age 0,
    // and the members' rates (Gone) and marks are computed anew.  The three
    // created reach age 3 at step 3 and go at step 4; the immigrant of step
    // n reaches 3 at step n + 3 and goes at n + 4, so from step 4 on four
    // members live.
    const struct {
        int live;
        std::vector<double> ages, gone;
    } expected[] = {
        {3, {0, 0, 0}, {0, 0, 0}},
        {4, {1, 1, 1, 0}, {0, 0, 0, 0}},
        {5, {2, 2, 2, 1, 0}, {0, 0, 0, 0, 0}},
        {6, {3, 3, 3, 2, 1, 0}, {1, 1, 1, 0, 0, 0}},
        {4, {3, 2, 1, 0}, {1, 0, 0, 0}},
        {4, {3, 2, 1, 0}, {1, 0, 0, 0}},
        {4, {3, 2, 1, 0}, {1, 0, 0, 0}},
    };
    const auto out = runs(fish, "1 6 Fish Age Gone");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), std::size(expected));
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE("step " + std::to_string(n));
            ASSERT_EQ(lines[n].size(), 3u);
            EXPECT_EQ(lines[n][0], std::vector<double>{double(expected[n].live)});
            EXPECT_EQ(lines[n][1], expected[n].ages);
            EXPECT_EQ(lines[n][2], expected[n].gone);
        }
    }
}

// The decay built with AddressSanitizer and run with its run-time loaded
// first: clean to the end, the program's exit procedure included.
TEST(ModelRuns, ACompiledRunIsCleanUnderAddressSanitizer) {
    const std::string asan = R"TCL(
        set fe::compile_options {-O1 -g -fsanitize=address}
        set fe::run_prefix [list env LD_PRELOAD=[exec g++ -print-file-name=libasan.so] ASAN_OPTIONS=detect_leaks=1]
    )TCL";
    // The population's members are made, unlinked and freed, and the rest
    // freed by the exit procedure.
    const struct {
        const std::string& model;
        const char* run_args;
        const char* lines;
    } cases[] = {{decay, "0.1 20 Stock Out", "21"}, {fish, "1 6 Fish Age Gone", "7"}};
    for (const auto& c : cases) {
        const auto run = run_front_end(run_prelude + asan + "fe::build {" + c.model + "} drained\n" + R"TCL(
            puts [fe::call "tk_code(node00001, run_c, _)"]
            puts [catch {fe::run_loaded node00001 )TCL" + c.run_args + R"TCL(} output]
            puts [string first Sanitizer $output]
            puts [llength [split $output \n]]
            fe::finish
        )TCL", true);
        EXPECT_EQ(run.output, "exit\n0\n-1\n" + std::string(c.lines) + "\n") << c.run_args;
    }
}

// Top's clock T (a stock of 0 fed by Tick = 1) and Top's variable
// Second = element({Age}, T + 2): the Age of the member whose id is T + 2,
// looked up by its id among the fish, the Ages reaching Top across Fish's
// border.
const std::string pick_by_id = R"TCL(
        {is_new_part_of(node00020, node00001)} {has_new_class(node00020, compartment)}
        {has_new_class_refinement(node00020, of(name, 'T'))}
        {is_new_part_of(node00021, node00001)} {has_new_class(node00021, function)}
        {is_new_connector(arc00020, from(node00021) to node00020)} {has_new_type(arc00020, influence)}
        {has_new_class_refinement(node00021, of(value, 0))}
        {is_new_part_of(node00022, node00001)} {has_new_class(node00022, cloud)}
        {is_new_connector(arc00021, from(node00022) to node00020)} {has_new_type(arc00021, flow)}
        {has_new_attribute(arc00021, of(name, 'Tick'))}
        {is_new_part_of(node00023, arc00021)} {has_new_class(node00023, function)}
        {has_new_class_refinement(node00023, of(value, 1))}
        {is_new_part_of(node00024, node00001)} {has_new_class(node00024, variable)}
        {has_new_class_refinement(node00024, of(name, 'Second'))}
        {is_new_part_of(node00025, node00001)} {has_new_class(node00025, function)}
        {is_new_connector(arc00022, from(node00025) to node00024)} {has_new_type(arc00022, influence)}
        {has_new_class_refinement(node00025, of(value, element({'Age'}, 'T' + 2)))}
        {is_new_connector(arc00023, from(node00020) to node00025)} {has_new_type(arc00023, influence)}
        {has_new_attribute(arc00023, of(role, [use(none, in_hierarchy, 'T', 1)]))}
        {is_new_part_of(node00026, node00010)} {has_new_class(node00026, border)}
        {is_new_connector(arc00024, from(node00002) to node00026)} {has_new_type(arc00024, influence)}
        {is_new_connector(arc00025, from(node00010) to node00025)} {has_new_type(arc00025, influence)}
        {now_follows(arc00025, arc00024)}
        {has_new_attribute(arc00025, of(role, [use(none, in_hierarchy, 'Age', 1)]))}
)TCL";

// The fish, with Top's clock T and Second picking a member by its id.
TEST(ModelRuns, AVariableReadsThePopulationMemberItsIdPicks) {
    const std::string pick = fish + pick_by_id;
    // By hand, with the members of the test above (ids 1 to 3 made at the
    // set-up, the immigrant of step n numbered n + 3): at step 0 the member
    // 2, of age 0; at step n >= 1 the member n + 2, made or arrived at step
    // n - 1 and so of age 1.  The head of the list is older from step 2 on
    // (2, then 3), so a lookup that stopped at the head would show it.
    const std::vector<double> second = {0, 1, 1, 1, 1, 1, 1};
    const auto out = runs(pick, "1 6 T Fish Second");
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), second.size());
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE("step " + std::to_string(n));
            ASSERT_EQ(lines[n].size(), 3u);
            EXPECT_EQ(lines[n][0], std::vector<double>{double(n)});
            EXPECT_EQ(lines[n][1], std::vector<double>{double(n < 4 ? n + 3 : 4)});
            EXPECT_EQ(lines[n][2], std::vector<double>{second[n]});
        }
    }
}

// The same lookup while the population is still empty: Born makes no
// member, so at the set-up the list is empty when Second looks for its
// member.  The program loads and runs in both targets; by hand, one fish
// arrives a step and a fish aged 3 goes the step after, so the counts are
// 0, 1, 2, 3, 4, 4, 4.
TEST(ModelRuns, ALookupInAPopulationThatIsStillEmptyLoadsAndRuns) {
    std::string empty = fish;
    const std::string born = "{has_new_class_refinement(node00007, of(value, 3))}";
    ASSERT_NE(empty.find(born), std::string::npos);
    empty.replace(empty.find(born), born.size(), "{has_new_class_refinement(node00007, of(value, 0))}");
    const std::vector<double> counts = {0, 1, 2, 3, 4, 4, 4};
    const auto out = runs(empty + pick_by_id, "1 6 T Fish");
    expect_targets_agree(out);
    ASSERT_EQ(out.size(), 2u);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), counts.size());
        for (std::size_t n = 0; n < lines.size(); ++n) {
            SCOPED_TRACE("step " + std::to_string(n));
            ASSERT_EQ(lines[n].size(), 2u);
            EXPECT_EQ(lines[n][0], std::vector<double>{double(n)});
            EXPECT_EQ(lines[n][1], std::vector<double>{counts[n]});
        }
    }
}

}  // namespace
}  // namespace eng::testing
