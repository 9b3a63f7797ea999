// Grid models built through the vocabulary, run end to end: tk_code/3
// through the probe, the program writer's neighbour-list calls, the test
// front end compiling with g++ and loading into its runners, each model in
// both targets against values worked out by hand.
#include <string>
#include <vector>

#include "model_runs.h"

namespace eng::testing {
namespace {

// Top holds the grid Cell of 3 by 3 (count and interpretation, with
// Location the neighbours' reading and RoleRef its role reference); each
// cell's stock Level starts at 100 * index(1) * index(2) and its inflow
// In = 0.1 * (sum({Nb}) - count({Nb}) * Level) exchanges a tenth of the
// difference with each neighbour, so the grid's total stays 3600.  Level's
// units are declared, so the sum is kept as a real.
std::string exchange_grid(const std::string& interpretation, const std::string& location, int role_ref) {
    const std::string role = std::to_string(role_ref);
    return R"TCL(
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00010, node00001)} {has_new_class(node00010, submodel)}
        {has_new_class_refinement(node00010, of(name, 'Cell'))}
        {has_new_class_refinement(node00010, of(multiplication_spec, [count = [3, 3], interpretation = )TCL" +
           interpretation + R"TCL(]))}
        {is_new_part_of(node00002, node00010)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'Level'))}
        {is_new_part_of(node00003, node00010)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 100 * index(1) * index(2)))}
        {has_new_class_refinement(node00003, of(units, 1))}
        {is_new_part_of(node00004, node00010)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00004) to node00002)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'In'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, 0.1 * (sum({'Nb'}) - count({'Nb'}) * 'Level')))}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(enabled_roles, [)TCL" +
           role + R"TCL(]))}
        {has_new_attribute(arc00003, of(role, [use(none, in_hierarchy, 'Level', 1), use()TCL" + role + ", " +
           location + R"TCL(, 'Nb', list(1))]))}
    )TCL";
}

// The cells' Levels, row by row (the first index outer), for steps 0 to 3
// of DT 1, and the grid's total at each step.
void expect_levels(const std::map<std::string, Lines>& out, const std::vector<std::vector<double>>& expected) {
    expect_targets_agree(out);
    for (const auto& [target, lines] : out) {
        SCOPED_TRACE(target);
        ASSERT_EQ(lines.size(), expected.size());
        for (std::size_t n = 0; n < lines.size(); ++n) {
            ASSERT_EQ(lines[n].size(), 1u);
            ASSERT_EQ(lines[n][0].size(), 9u);
            double total = 0;
            for (std::size_t k = 0; k < 9; ++k) {
                expect_close(lines[n][0][k], expected[n][k], 1e-12,
                             "step " + std::to_string(n) + " cell " + std::to_string(k));
                total += lines[n][0][k];
            }
            expect_close(total, 3600, 1e-12, "total at step " + std::to_string(n));
        }
    }
}

// By hand.  The rectangular grid's cells have their 8 surrounding cells
// inside the grid: a corner 3, an edge cell 5, the centre 8.  Step 1:
// corner (1,1) takes 0.1 * (200 + 200 + 400 - 3 * 100) = 50; edge (1,2)
// 0.1 * (100 + 300 + 200 + 400 + 600 - 5 * 200) = 60; the centre, with the
// other eight summing to 3200, nothing; corner (3,3) 0.1 * (400 + 600 +
// 600 - 3 * 900) = -110.  The grid stays symmetric about its diagonal.
TEST(GridRuns, ARectangularGridExchangesWithItsEightNeighboursInsideTheGrid) {
    const auto out = runs(exchange_grid("rect_grid(3, 3)", "in_8_nbrs", -2), "1 3 Level");
    expect_levels(out, {
                           {100, 200, 300, 200, 400, 600, 300, 600, 900},
                           {150, 260, 330, 260, 400, 540, 330, 540, 790},
                           {197, 298, 351, 298, 400, 502, 351, 502, 701},
                           {237.5, 323.8, 365.7, 323.8, 400, 476.2, 365.7, 476.2, 631.1},
                       });
}

// By hand.  Rows 1 and 3 are odd, row 2 lies half a cell east of them:
// (1,1) has (1,2) and (2,1); (1,2) has (1,1), (1,3), (2,1), (2,2); (1,3)
// has (1,2), (2,2), (2,3); (2,1) has (1,1), (1,2), (2,2), (3,1), (3,2);
// (2,2) all six of (1,2), (1,3), (2,1), (2,3), (3,2), (3,3); (2,3) has
// (1,3), (2,2), (3,3); row 3 as row 1.  Step 1: (1,1) takes 0.1 * (200 +
// 200 - 2 * 100) = 20, (1,2) 0.1 * (100 + 300 + 200 + 400 - 4 * 200) =
// 20, (2,1) 0.1 * (100 + 200 + 400 + 300 + 600 - 5 * 200) = 60, (2,2)
// 0.1 * (2800 - 6 * 400) = 40: unlike the rectangular grid, (1,2) and
// (2,1) part ways.
TEST(GridRuns, AHexagonalGridExchangesWithItsSixNeighboursByTheRowParity) {
    const auto out = runs(exchange_grid("hex_grid(3, 3)", "in_6_nbrs", -3), "1 3 Level");
    expect_levels(out, {
                           {100, 200, 300, 200, 400, 600, 300, 600, 900},
                           {120, 220, 330, 260, 440, 580, 320, 540, 790},
                           {144, 247, 355, 294, 448, 562, 336, 505, 709},
                           {169.3, 272.3, 374.2, 315, 446.4, 544.6, 348.7, 481.7, 647.8},
                       });
}

// A cell's flow North = element({Up}, "n") reads the Level of the cell to
// its north: the program assigns the flow itself, under the lookup of
// that one neighbour, and builds and loads in both targets (loading
// evaluates the set-up phase, lookups included).  Along the northern edge
// the lookup finds no cell and the flow is not assigned, so its values
// are not run here.
TEST(GridRuns, AFlowReadsTheNeighbourInOneDirectionThroughItsLookup) {
    const std::string north = exchange_grid("rect_grid(3, 3)", "in_8_nbrs", -2) + R"TCL(
        {is_new_part_of(node00006, node00010)} {has_new_class(node00006, compartment)}
        {has_new_class_refinement(node00006, of(name, 'Got'))}
        {is_new_part_of(node00007, node00010)} {has_new_class(node00007, function)}
        {is_new_connector(arc00004, from(node00007) to node00006)} {has_new_type(arc00004, influence)}
        {has_new_class_refinement(node00007, of(value, 0))}
        {is_new_part_of(node00008, node00010)} {has_new_class(node00008, cloud)}
        {is_new_connector(arc00005, from(node00008) to node00006)} {has_new_type(arc00005, flow)}
        {has_new_attribute(arc00005, of(name, 'North'))}
        {is_new_part_of(node00009, arc00005)} {has_new_class(node00009, function)}
        {has_new_class_refinement(node00009, of(value, element({'Up'}, '"n"')))}
        {is_new_connector(arc00006, from(node00002) to node00009)} {has_new_type(arc00006, influence)}
        {has_new_attribute(arc00006, of(enabled_roles, [-2]))}
        {has_new_attribute(arc00006, of(role, [use(-2, in_8_nbrs, 'Up', list(1))]))}
    )TCL";
    const auto run = run_front_end(run_prelude + "fe::build {" + north + "} drained\n" + R"TCL(
        foreach action {run_c run_tcl} {
            puts [fe::call "tk_code(node00001, $action, _)"]
            set source [open [file join $fe::tmpdir Top [expr {$action eq "run_c" ? "model.cpp" : "model.tcl"}]]]
            foreach line [split [read $source] \n] {
                if {[string match *North* $line] && [string match *Level* $line]} { puts [string trim $line] }
            }
            close $source
        }
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output,
              "exit\n"
              "Cellpointer->North = Cellpointer_1->Level;\n"
              "exit\n"
              "set ${Cellpointer}::North [set ${Cellpointer_1}::Level]\n");
}

// Top holds the grid Cell of 3 by 3 (its multiplication spec Spec) whose
// cells come and go: Cell has the condition Here = rand(0, 1) < 2, true for
// every cell but drawn in every pass, so the program finds each cell again
// in every pass, releases its neighbour list and makes it anew from the
// cells met before it.  Each cell's stock Level starts at 100 and grows by
// In = sum({Nb}), the Levels of its neighbours.
std::string growing_conditional_grid(const std::string& spec, const std::string& location, int role_ref) {
    const std::string role = std::to_string(role_ref);
    return R"TCL(
        {is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, of(name, 'Top'))}
        {is_new_part_of(node00010, node00001)} {has_new_class(node00010, submodel)}
        {has_new_class_refinement(node00010, of(name, 'Cell'))}
        {has_new_class_refinement(node00010, of(multiplication_spec, )TCL" +
           spec + R"TCL())}
        {is_new_part_of(node00002, node00010)} {has_new_class(node00002, compartment)}
        {has_new_class_refinement(node00002, of(name, 'Level'))}
        {is_new_part_of(node00003, node00010)} {has_new_class(node00003, function)}
        {is_new_connector(arc00001, from(node00003) to node00002)} {has_new_type(arc00001, influence)}
        {has_new_class_refinement(node00003, of(value, 100))}
        {has_new_class_refinement(node00003, of(units, 1))}
        {is_new_part_of(node00004, node00010)} {has_new_class(node00004, cloud)}
        {is_new_connector(arc00002, from(node00004) to node00002)} {has_new_type(arc00002, flow)}
        {has_new_attribute(arc00002, of(name, 'In'))}
        {is_new_part_of(node00005, arc00002)} {has_new_class(node00005, function)}
        {has_new_class_refinement(node00005, of(value, sum({'Nb'})))}
        {is_new_connector(arc00003, from(node00002) to node00005)} {has_new_type(arc00003, influence)}
        {has_new_attribute(arc00003, of(enabled_roles, [)TCL" +
           role + R"TCL(]))}
        {has_new_attribute(arc00003, of(role, [use()TCL" + role + ", " + location + R"TCL(, 'Nb', list(1))]))}
        {is_new_part_of(node00006, node00010)} {has_new_class(node00006, condition)}
        {has_new_class_refinement(node00006, of(name, 'Here'))}
        {is_new_part_of(node00007, node00010)} {has_new_class(node00007, function)}
        {is_new_connector(arc00004, from(node00007) to node00006)} {has_new_type(arc00004, influence)}
        {has_new_class_refinement(node00007, of(value, rand(0, 1) < 2))}
    )TCL";
}

// By hand: a cell grows by 100 for each neighbour at step 1 (the
// rectangular corner 3, edge 5, centre 8; the hexagonal counts as in the
// exchange above), and at step 2 by its neighbours' step 1 Levels: the
// rectangular corner 400 + 600 + 600 + 900, the hexagonal (2,2) 700 + 500
// + 400 + 600 + 400 + 500 + 400.  The lists come from the trail as the
// cells are met, and match the fixed grid's.  The hexagonal grid has no
// count of its own: its cells are still told apart by both grid indices.
TEST(GridRuns, AGridWhoseCellsComeAndGoListsTheSameNeighboursInEveryPass) {
    const struct {
        const char *spec, *location;
        int role_ref;
        std::vector<std::vector<double>> levels;
    } cases[] = {
        {"[count = [3, 3], interpretation = rect_grid(3, 3)]", "in_8_nbrs", -2,
         {{100, 100, 100, 100, 100, 100, 100, 100, 100},
          {400, 600, 400, 600, 900, 600, 400, 600, 400},
          {2500, 3500, 2500, 3500, 4900, 3500, 2500, 3500, 2500}}},
        {"[interpretation = hex_grid(3, 3)]", "in_6_nbrs", -3,
         {{100, 100, 100, 100, 100, 100, 100, 100, 100},
          {300, 500, 400, 600, 700, 400, 300, 500, 400},
          {1400, 2500, 2000, 2900, 3500, 1900, 1400, 2500, 2000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spec);
        const auto out = runs(growing_conditional_grid(c.spec, c.location, c.role_ref), "1 2 Level");
        ASSERT_EQ(out.count("c"), 1u);
        ASSERT_EQ(out.count("tcl"), 1u);
        for (const auto& [target, lines] : out) {
            SCOPED_TRACE(target);
            ASSERT_EQ(lines.size(), c.levels.size());
            for (std::size_t n = 0; n < lines.size(); ++n) {
                ASSERT_EQ(lines[n].size(), 1u);
                EXPECT_EQ(lines[n][0], c.levels[n]) << "step " << n;
            }
        }
    }
}

// The rectangular grids built with AddressSanitizer and run with its
// run-time loaded first: every neighbour of a fixed grid lies inside the
// cells' array, the lists of a grid whose cells come and go are released
// and made anew in every pass, and all are freed with the cells by the
// exit procedure.
TEST(GridRuns, CompiledGridRunsAreCleanUnderAddressSanitizer) {
    for (const std::string& model : {exchange_grid("rect_grid(3, 3)", "in_8_nbrs", -2),
                                     growing_conditional_grid("[count = [3, 3], interpretation = rect_grid(3, 3)]",
                                                              "in_8_nbrs", -2)}) {
        const auto run = run_front_end(run_prelude + R"TCL(
            set fe::compile_options {-O1 -g -fsanitize=address}
            set fe::run_prefix [list env LD_PRELOAD=[exec g++ -print-file-name=libasan.so] ASAN_OPTIONS=detect_leaks=1]
            fe::build {)TCL" + model + R"TCL(} drained
            puts [fe::call "tk_code(node00001, run_c, _)"]
            puts [catch {fe::run_loaded node00001 1 3 Level} output]
            puts [string first Sanitizer $output]
            puts [llength [split $output \n]]
            fe::finish
        )TCL", true);
        EXPECT_EQ(run.output, "exit\n0\n-1\n4\n");
    }
}

}  // namespace
}  // namespace eng::testing
