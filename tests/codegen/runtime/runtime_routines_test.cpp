// The stand-in run-time's routines by themselves: the C++ support included
// here as a generated program includes it, the Tcl support run by tclsh
// on the same calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <type_traits>
#include <vector>

#include "helpers/command_output.h"
#include "support1.cpp"

int phasecount = 2;
double ts[3];
double dts[3];

namespace {

// A member may be named after a metadata code: the codes are no macros.
struct NamedAfterCodes {
    int MEMBERS, FLAG, var, REAL, LOSS;
};

using eng::testing::output_of;

// What the Tcl support prints for `script`, run by tclsh after it (the
// support's path reaches the script as its argument), within `seconds`.
std::string tcl_output(const std::string& script, int seconds = 300) {
    char path[] = "/tmp/runtime_routines_XXXXXX";
    const int fd = mkstemp(path);
    if (fd < 0) return "no script file";
    close(fd);
    std::ofstream(path) << "source [lindex $argv 0]\n" << script << "\n";
    const std::string out =
        output_of({"timeout", std::to_string(seconds), "tclsh", path, std::string(RUNTIME_DIR) + "/support.tcl"});
    std::remove(path);
    return out;
}

std::string number_text(double x) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.17g", x);
    return buf;
}

TEST(RuntimeRoutines, MetadataCodesAreDistinctAndIndexListCodesRunFromMinusTwoToMinusNine) {
    const int index_codes[] = {MEMBERS, RECORDS, START_VM, END_VM, RECT_NBR, HEX_NBR, FLAG, var};
    for (int k = 0; k < 8; ++k) EXPECT_EQ(index_codes[k], -2 - k);
    const int codes[] = {MEMBERS, RECORDS, START_VM, END_VM, RECT_NBR, HEX_NBR, FLAG, var, VALUELESS, INTEGER,
                         REAL, DERIVED, INPUT, LIMIT, TABLE, POPULATION, GRID, HONEYCOMB, BLOCK, SUBMODEL,
                         VARIABLE, COMPARTMENT, FLOW, CONDITION, ALARM, CREATION, REPRODUCTION, IMMIGRATION, LOSS,
                         EVENT, SQUIRT, STATE};
    for (int a : codes) {
        int same = 0;
        for (int b : codes) same += a == b;
        EXPECT_EQ(same, 1) << a;
    }
    const NamedAfterCodes named{1, 2, 3, 4, 5};
    EXPECT_EQ(named.var, 3);
}

TEST(RuntimeRoutines, StageIncrementIsTheEulerStepKeptWithinItsBounds) {
    dts[1] = 0.5;
    const struct {
        const char* what;
        double level, change;
        int bounds;
        double min, max, increment;
    } cases[] = {
        {"no bounds", 10, -4, 0, 0, 0, -2},
        {"a lower bound not reached", 10, -4, 1, 5, 0, -2},
        {"a lower bound that holds the level", 10, -30, 1, 5, 0, -5},
        {"an upper bound that holds the level", 10, 30, 2, 0, 12, 2},
        {"both bounds, the upper one reached", 10, 30, 3, 0, 12, 2},
        {"bounds flag 2 ignores the minimum", 10, -30, 2, 5, 100, -15},
    };
    for (const auto& c : cases) {
        diffs store{};
        EXPECT_DOUBLE_EQ(stage_incr(c.level, &store, 1, c.change, c.bounds, c.min, c.max, 7), c.increment) << c.what;
        EXPECT_EQ(store.k[0], c.change) << c.what;
    }
}

// The same calls in both supports, from the same seed, give the same text.
TEST(RuntimeRoutines, DrawsAndLossesFollowOneSequenceInBothTargets) {
    ryn_seed(987654321);
    dts[1] = 0.25;
    std::string cxx;
    char line[80];
    for (int k = 0; k < 4; ++k) {
        const double r = ryn_rand(-1, 3);
        std::snprintf(line, sizeof line, "%.17g %d\n", r, loses(2, 1) ? 1 : 0);
        cxx += line;
    }
    const std::string script = "ryn_seed 987654321; set dts(1) 0.25;"
                               " for {set k 0} {$k < 4} {incr k} {"
                               " set r [expr {ryn_rand(-1, 3)}];"
                               " puts [format {%.17g %d} $r [expr {loses(2, 1)}]] }";
    EXPECT_EQ(tcl_output(script), cxx);
    EXPECT_NE(cxx.find(" 1\n"), std::string::npos) << cxx;
    EXPECT_NE(cxx.find(" 0\n"), std::string::npos) << cxx;
}

TEST(RuntimeRoutines, LossesHappenAtTheRateTimesTheTimeStep) {
    ryn_seed(1);
    dts[2] = 0.5;
    int lost = 0;
    for (int k = 0; k < 20000; ++k) lost += loses(0.6, 2);
    EXPECT_NEAR(lost / 20000.0, 0.3, 0.01);
}

struct Member : vm_submodeltype {
    int channelId = -1;
    Member* next = reinterpret_cast<Member*>(1);
    int instanceid[1] = {-1};
    submodeltype* baseptrs[1] = {this};
    void* get_pointer(int, int**) override { return nullptr; }
};

TEST(RuntimeRoutines, NewMembersAreLinkedAtTheInsertionPointAndEndTheList) {
    Member* head = nullptr;
    Member** meta = &head;
    EXPECT_EQ(init_pop(&meta, 3, 4, 9), 7);
    int ids = 0, count = 0;
    for (Member* m = head; m; m = m->next, ++count) {
        ids = ids * 10 + m->instanceid[0];
        EXPECT_EQ(m->channelId, 9);
        EXPECT_EQ(m->new_instance, 1);
        EXPECT_EQ(m->baseptrs[0], nullptr);  // made by a channel, not bred
    }
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ids, 567);
    EXPECT_EQ(meta, &head->next->next->next);
    // A program aims the pointer at the head, then has it located.
    Member* found = head;
    EXPECT_TRUE(locate(&found, 1, 6));
    EXPECT_EQ(found, head->next);
    EXPECT_TRUE(locate(&found, 1, 7.0));
    EXPECT_EQ(found, head->next->next);
    found = head;
    EXPECT_FALSE(locate(&found, 1, 8));
    EXPECT_EQ(found, head);
    Member** second = &head->next;
    EXPECT_TRUE(prune(second, 1, 6));
    EXPECT_FALSE(prune(second, 1, 5));
    delete_list(head);
}

// Each check gives the answer and leaves it in the history; a value on a
// bound is inside, and a bound that Bounds does not name is not checked.
TEST(RuntimeRoutines, ALimitCheckTellsWhetherAndWhereTheValueLiesOutsideItsBounds) {
    const struct {
        double value, min, max;
        int bounds, answer;
    } cases[] = {
        {5, 0, 9, 3, 0},   {-1, 0, 9, 3, -1}, {10, 0, 9, 3, 1}, {9, 0, 9, 3, 0},    {0, 0, 9, 3, 0},
        {1, 2, 0, 1, 1},   {3, 2, 0, 1, 0},   {100, 2, 0, 1, 0}, {10, 0, 9, 2, 1},  {-50, 0, 9, 2, 0},
        {-50, 0, 9, 0, 0}, {50, 0, 9, 0, 0},
    };
    std::string script, expected;
    for (const auto& c : cases) {
        diffs history{{7}};
        const std::string call = number_text(c.value) + " " + number_text(c.min) + " " + number_text(c.max) + " " +
                                 std::to_string(c.bounds);
        EXPECT_EQ(check_limit(c.value, c.min, c.max, c.bounds, 12, 1, &history), c.answer) << call;
        EXPECT_EQ(history.k[0], c.answer) << call;
        script += "set h 7; puts \"[check_limit " + call + " 12 1 h] $h\"\n";
        expected += std::to_string(c.answer) + " " + std::to_string(c.answer) + "\n";
    }
    EXPECT_EQ(tcl_output(script), expected);
}

// Steps as a program takes them: the pipe is emptied, then filled, and the
// time of the first phase moves on by the step.  What goes in comes out
// the delay later, values due together add up, a delay of 0 arrives at
// the next step, and times summed from a step of 0.1 still meet their due
// time.
TEST(RuntimeRoutines, ADelayPipeDeliversEachValueTheDelayLater) {
    struct Step {
        std::vector<std::pair<double, double>> in;  // delay, value
        double out;
    };
    const struct {
        double dt;
        std::vector<Step> steps;
    } runs[] = {
        {0.5, {{{{1.0, 1}, {1.0, 10}}, 0}, {{{1.0, 2}}, 0}, {{{0, 100}}, 11}, {{}, 102}, {{}, 0}}},
        {0.1, {{{{0.3, 7}}, 0}, {{}, 0}, {{}, 0}, {{}, 7}, {{}, 0}}},
    };
    for (const auto& run : runs) {
        SCOPED_TRACE(run.dt);
        ts[0] = 0;
        dts[0] = run.dt;
        delay<double> pipe;
        std::string script = "set ts(0) 0; set dts(0) " + number_text(run.dt) + "\n", expected;
        for (const Step& step : run.steps) {
            EXPECT_EQ(retract_from_pipe(&pipe, 3), step.out) << "at " << ts[0];
            script += "puts [retract_from_pipe pipe 3]\n";
            expected += std::to_string(static_cast<int>(step.out)) + "\n";
            for (const auto& [d, v] : step.in) {
                insert_to_pipe(&pipe, d, v);
                script += "insert_to_pipe pipe " + number_text(d) + " " + std::to_string(static_cast<int>(v)) + "\n";
            }
            ts[0] += run.dt;
            script += "set ts(0) [expr {$ts(0) + $dts(0)}]\n";
        }
        EXPECT_EQ(tcl_output(script), expected);
    }
}

// Graph 3 draws straight lines through 10, 30, 20 at the inputs 0, 2, 4;
// graph 4 holds the same points in steps; graph 5 has a single point;
// graph 6 was never set up.
TEST(RuntimeRoutines, AGraphTableGivesItsCurveAtTheValue) {
    ryn_graphs.clear();
    setup_graph_data(3, 0, 0, 0, 0.0, 4.0, 0, 0, 3, 10, 30, 20);
    setup_graph_data(4, 1, 0, 0, 0, 4, 0, 0, 3, 10, 30, 20.0);
    setup_graph_data(5, 0, 0, 0, 0, 4, 0, 0, 1, 7);
    const struct {
        int id;
        double value, curve;
    } cases[] = {
        {3, -1, 10}, {3, 0, 10}, {3, 1, 20},  {3, 3, 25},  {3, 4, 20},    {3, 9, 20},
        {4, 1, 10},  {4, 2, 30}, {4, 3.9, 30}, {4, 4, 20}, {5, 3, 7},     {6, 2.5, 2.5},
    };
    std::string script =
        "setup_graph_data 3 0 0 0 0.0 4.0 0 0 3 10 30 20\n"
        "setup_graph_data 4 1 0 0 0 4 0 0 3 10 30 20.0\n"
        "setup_graph_data 5 0 0 0 0 4 0 0 1 7\n";
    std::string expected;
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(graphpoint(c.value, c.id), c.curve) << c.id << " at " << c.value;
        script += "puts [expr {double([graphpoint " + number_text(c.value) + " " + std::to_string(c.id) + "])}]\n";
        expected += number_text(c.curve) + (c.curve == static_cast<int>(c.curve) ? ".0" : "") + "\n";
    }
    EXPECT_EQ(tcl_output(script), expected);
}

// The candidates (value, payload) of an aggregate in turn: the best value
// wins and brings its payload; a tie keeps the earlier one.
TEST(RuntimeRoutines, AnAggregateWithAPayloadKeepsThePayloadOfTheBestValue) {
    const double values[] = {3, 1, 2, 1, 3}, payloads[] = {10, 20, 30, 40, 50};
    double least = 1e100, greatest = -1e100, with_least = 0, with_greatest = 0;
    std::string script = "set least 1e100; set greatest -1e100; set wl 0; set wg 0\n";
    for (int k = 0; k < 5; ++k) {
        assign_if_min(values[k], payloads[k], &least, &with_least);
        assign_if_max(values[k], payloads[k], &greatest, &with_greatest);
        script += "assign_if_min " + number_text(values[k]) + " " + number_text(payloads[k]) + " least wl\n";
        script += "assign_if_max " + number_text(values[k]) + " " + number_text(payloads[k]) + " greatest wg\n";
    }
    EXPECT_EQ(least, 1);
    EXPECT_EQ(with_least, 20);
    EXPECT_EQ(greatest, 3);
    EXPECT_EQ(with_greatest, 10);
    EXPECT_EQ(tcl_output(script + "puts \"$least $wl $greatest $wg\""), "1 20 3 10\n");
}

// A seed from seed_rand(N) steps through the same draws as the run's own
// sequence after ryn_seed(N), and both are those of drand48 after
// srand48(N); a seed kept in a double stays exact.
TEST(RuntimeRoutines, AModelsOwnSeedDrawsTheSeededSequenceInBothTargets) {
    for (long seed : {7L, 123456L, -3L}) {
        SCOPED_TRACE(seed);
        srand48(seed);
        ryn_seed(seed);
        uint64_t own = seed_rand(seed);
        double kept = static_cast<double>(seed_rand(seed));
        std::string expected;
        for (int k = 0; k < 5; ++k) {
            const double reference = drand48();
            EXPECT_EQ(use_rand(&own), reference) << k;
            EXPECT_EQ(use_rand(&kept), reference) << k;
            EXPECT_EQ(ryn_rand(), reference) << k;
            expected += number_text(reference) + " " + number_text(reference) + "\n";
        }
        EXPECT_EQ(static_cast<double>(own), kept);
        const std::string script = "set s [seed_rand " + std::to_string(seed) + "]; ryn_seed " + std::to_string(seed) +
                                   "\nfor {set k 0} {$k < 5} {incr k} {"
                                   " puts [format {%.17g %.17g} [expr {use_rand(\"s\")}] [expr {ryn_rand()}]] }";
        EXPECT_EQ(tcl_output(script), expected);
    }
}

// A result as its type and value: "int 3", "double 2.5".
template <class R>
std::string typed(R result) {
    if constexpr (std::is_same_v<R, int>) return "int " + std::to_string(result);
    if constexpr (std::is_same_v<R, double>) return "double " + number_text(result);
    return "neither int nor double";
}

// max and min as the equations call them, with two numbers: integers (a
// truth value among them) give an int, any other pair a double, whichever
// side wins; of two equal values the first is kept (the zero's sign shows
// it).  The same calls in both supports, the Tcl one on the call's text.
TEST(RuntimeRoutines, MaxAndMinGiveAnIntForIntegersAndADoubleForAnyOtherPairInBothTargets) {
#define CALL(call) typed(call), #call
    const struct {
        std::string cxx;
        const char* text;
        const char* expected;
    } cases[] = {
        {CALL(max(3, 7)), "int 7"},
        {CALL(min(3, 7)), "int 3"},
        {CALL(max(-4, -9)), "int -4"},
        {CALL(min(2 > 1, 0)), "int 0"},
        {CALL(max(2 > 1, 0)), "int 1"},
        {CALL(max(2.5, 0.25)), "double 2.5"},
        {CALL(min(2.5, 0.25)), "double 0.25"},
        {CALL(max(3, 2.5)), "double 3"},
        {CALL(min(3, 2.5)), "double 2.5"},
        {CALL(max(2.5, 3)), "double 3"},
        {CALL(min(-2.5, 3)), "double -2.5"},
        {CALL(max(2, 2.0)), "double 2"},
        {CALL(max(-0.0, 0)), "double -0"},
        {CALL(min(0, -0.0)), "double 0"},
    };
#undef CALL
    std::string script, expected;
    for (const auto& c : cases) {
        EXPECT_EQ(c.cxx, c.expected) << c.text;
        script += std::string("set r [expr {") + c.text + "}]\n" +
                  "if {[string is entier -strict $r]} { puts \"int $r\" } else { puts [format {double %.17g} $r] }\n";
        expected += std::string(c.expected) + "\n";
    }
    EXPECT_EQ(tcl_output(script), expected);
}

// A condition that holds asks for the stop; the first to ask is kept.
TEST(RuntimeRoutines, AStopIsAskedForByTheFirstConditionThatHolds) {
    ryn_stop_id = 0;
    EXPECT_EQ(stop_on_id(4, 0), 0);
    EXPECT_EQ(ryn_stop_id, 0);
    EXPECT_EQ(stop_on_id(5, 2.5), 2.5);
    EXPECT_EQ(stop_on_id(6, true), true);
    EXPECT_EQ(ryn_stop_id, 5);
    ryn_stop_id = 0;
    EXPECT_EQ(tcl_output("puts [stop_on_id 4 0]; puts $ryn_stop_id; puts [stop_on_id 5 2.5]; stop_on_id 6 1;"
                         " puts $ryn_stop_id"),
              "0\n0\n2.5\n5\n");
}

// Grid neighbour lists.  A cell as the generated class of a grid submodel
// has it: the list head, and for a grid whose cells come and go the ids.
struct GridCell {
    nbrlist<GridCell>* nbrs = nullptr;
    int row = 0, column = 0;
    ~GridCell() { delete_list(nbrs); }
};

// A grid of fixed membership: its cells in one array, the second index
// innermost, as the generated class holds them.
struct FixedGrid {
    int kind, width, height;
    std::vector<GridCell> cells;

    FixedGrid(int k, int w, int h) : kind(k), width(w), height(h), cells(static_cast<std::size_t>(w * h)) {
        for (int r = 1; r <= w; ++r)
            for (int c = 1; c <= h; ++c) {
                at(r, c)->row = r;
                at(r, c)->column = c;
            }
    }
    GridCell* at(int r, int c) { return &cells[static_cast<std::size_t>((r - 1) * height + (c - 1))]; }
    void make_lists() {
        for (int r = 1; r <= width; ++r)
            for (int c = 1; c <= height; ++c) make_fixed_nbr_list(at(r, c), kind, width, height, r, c);
    }
};

// "R,C:" and " D@R,C" for each link of the cell's list, in list order.
std::string describe(const GridCell& cell) {
    std::string out = std::to_string(cell.row) + "," + std::to_string(cell.column) + ":";
    for (const nbrlist<GridCell>* l = cell.nbrs; l; l = l->next)
        out += " " + std::to_string(l->direction) + "@" + std::to_string(l->payload->row) + "," +
               std::to_string(l->payload->column);
    return out;
}

// The Tcl support's procedures for the same grids: cells are the
// namespaces ::g::Cell<R C>, passed by the name of a variable as the
// generated program passes them.
const std::string tcl_grid_procs = R"TCL(
proc describe {cell} {
    regexp {<(\d+) (\d+)>$} $cell -> r c
    set line "$r,$c:"
    for {set l [set ${cell}::nbrs]} {$l ne "0"} {set l [set ${l}::next]} {
        regexp {<(\d+) (\d+)>$} [set ${l}::payload] -> pr pc
        append line " [set ${l}::direction]@$pr,$pc"
    }
    return $line
}
proc fixed_grid {kind w h} {
    for {set r 1} {$r <= $w} {incr r} {
        for {set c 1} {$c <= $h} {incr c} { namespace eval ::g::Cell<[list $r $c]> {} }
    }
    for {set r 1} {$r <= $w} {incr r} {
        for {set c 1} {$c <= $h} {incr c} {
            set cell ::g::Cell<[list $r $c]>
            make_fixed_nbr_list cell $kind $w $h $r $c
        }
    }
}
)TCL";

// The script's output, after the grid procedures, within a minute.
std::string run_tcl(const std::string& script) { return tcl_output(tcl_grid_procs + script, 60); }

// Corners, edges and inner cells of a grid of 3 rows by 4 columns, rows
// counted from the south; the hexagonal grid's even rows lie half a cell
// east of its odd ones.
const struct {
    int kind, row, column;
    const char* list;
} fixed_grid_cases[] = {
    {1, 1, 1, "1,1: 5@1,2 7@2,1 8@2,2"},
    {1, 3, 4, "3,4: 1@2,3 2@2,4 4@3,3"},
    {1, 1, 2, "1,2: 4@1,1 5@1,3 6@2,1 7@2,2 8@2,3"},
    {1, 2, 1, "2,1: 2@1,1 3@1,2 5@2,2 7@3,1 8@3,2"},
    {1, 2, 4, "2,4: 1@1,3 2@1,4 4@2,3 6@3,3 7@3,4"},
    {1, 2, 2, "2,2: 1@1,1 2@1,2 3@1,3 4@2,1 5@2,3 6@3,1 7@3,2 8@3,3"},
    {2, 1, 1, "1,1: 4@1,2 6@2,1"},
    {2, 1, 4, "1,4: 3@1,3 5@2,3 6@2,4"},
    {2, 2, 1, "2,1: 1@1,1 2@1,2 4@2,2 5@3,1 6@3,2"},
    {2, 2, 4, "2,4: 1@1,4 3@2,3 5@3,4"},
    {2, 2, 2, "2,2: 1@1,2 2@1,3 3@2,1 4@2,3 5@3,2 6@3,3"},
    {2, 3, 2, "3,2: 1@2,1 2@2,2 3@3,1 4@3,3"},
};

TEST(RuntimeRoutines, AFixedGridCellListsTheNeighboursInsideTheGridInDirectionOrderInBothTargets) {
    std::string tcl_script;
    for (const auto& k : fixed_grid_cases) {
        FixedGrid grid(k.kind, 3, 4);
        grid.make_lists();
        EXPECT_EQ(describe(*grid.at(k.row, k.column)), k.list) << "kind " << k.kind;
        tcl_script += "fixed_grid " + std::to_string(k.kind) + " 3 4; puts [describe ::g::Cell<[list " +
                      std::to_string(k.row) + " " + std::to_string(k.column) + "]>]; namespace delete ::g\n";
    }
    std::string expected;
    for (const auto& k : fixed_grid_cases) expected += std::string(k.list) + "\n";
    EXPECT_EQ(run_tcl(tcl_script), expected);
}

// Every link has its way back: the neighbour lists the cell in the
// opposite direction.  Over a grid of 4 by 5 cells, so that both row
// parities meet both edges.
TEST(RuntimeRoutines, NeighbourhoodIsMutualWithTheOppositeDirection) {
    for (int kind : {1, 2}) {
        FixedGrid grid(kind, 4, 5);
        grid.make_lists();
        int links = 0;
        for (GridCell& cell : grid.cells)
            for (const nbrlist<GridCell>* l = cell.nbrs; l; l = l->next) {
                ++links;
                int back = 0;
                for (const nbrlist<GridCell>* m = l->payload->nbrs; m; m = m->next)
                    if (m->payload == &cell) back = m->direction;
                EXPECT_EQ(back, (kind == 1 ? 9 : 7) - l->direction) << "kind " << kind << " " << describe(cell);
            }
        // Rectangular: 2 * (horizontal 4*4 + vertical 3*5 + diagonal 2*3*4);
        // hexagonal: 2 * (within rows 4*4 + between rows 3 * (2*5 - 1)).
        EXPECT_EQ(links, kind == 1 ? 2 * (16 + 15 + 24) : 2 * (16 + 27)) << "kind " << kind;
    }
}

TEST(RuntimeRoutines, ANeighbourIsLocatedByItsDirectionAndAMissingOneIsNotFound) {
    FixedGrid grid(1, 3, 4);
    grid.make_lists();
    GridCell* found = nullptr;
    EXPECT_TRUE(locate_nbr(grid.at(1, 2)->nbrs, &found, 7));  // n
    EXPECT_EQ(found, grid.at(2, 2));
    EXPECT_TRUE(locate_nbr(grid.at(1, 2)->nbrs, &found, 4));  // w
    EXPECT_EQ(found, grid.at(1, 1));
    EXPECT_FALSE(locate_nbr(grid.at(1, 2)->nbrs, &found, 2));  // s: beyond the edge
    EXPECT_EQ(found, grid.at(1, 1));
    const std::string tcl = run_tcl(R"TCL(
        fixed_grid 1 3 4
        set found none
        puts [list [locate_nbr [set ::g::Cell<[list 1 2]>::nbrs] found 7] $found]
        puts [list [locate_nbr [set ::g::Cell<[list 1 2]>::nbrs] found 2] $found]
    )TCL");
    EXPECT_EQ(tcl, "1 {::g::Cell<2 2>}\n0 {::g::Cell<2 2>}\n");
}

TEST(RuntimeRoutines, AFixedListIsMadeAnewAndBadGridArgumentsLeaveItEmptyWithAMessage) {
    FixedGrid grid(2, 3, 4);
    grid.make_lists();
    grid.make_lists();
    EXPECT_EQ(describe(*grid.at(2, 2)), "2,2: 1@1,2 2@1,3 3@2,1 4@2,3 5@3,2 6@3,3");
    const struct {
        int kind, row, column;
    } bad[] = {{3, 2, 2}, {1, 0, 2}, {1, 2, 5}};
    for (const auto& b : bad) {
        testing::internal::CaptureStderr();
        make_fixed_nbr_list(grid.at(2, 2), b.kind, 3, 4, b.row, b.column);
        EXPECT_NE(testing::internal::GetCapturedStderr().find("make_fixed_nbr_list: no cell"), std::string::npos);
        EXPECT_EQ(grid.at(2, 2)->nbrs, nullptr);
    }
    const std::string tcl = run_tcl(R"TCL(
        fixed_grid 1 3 4
        set cell ::g::Cell<[list 2 2]>
        make_fixed_nbr_list cell 3 3 4 2 2
        puts [describe $cell]
    )TCL");
    EXPECT_EQ(tcl, "make_fixed_nbr_list: no cell (2, 2) in a grid of kind 3, 3 x 4\n2,2:\n");
}

// A grid whose cells come and go: the passes of the generated program
// over cells (row outer, column inner), a cell at trail position
// Width + column - row; an existing cell found again has its old list
// released first, a missing one leaves its trail slot empty, and each row
// ends by emptying the slot after the last position.  Each pass leaves
// every existing cell with its fixed grid list less the missing cells.
struct Pass {
    const char* missing;  // "R,C" of each missing cell
};

bool is_missing(const Pass& p, int r, int c) {
    const std::string cell = " " + std::to_string(r) + "," + std::to_string(c) + " ";
    return (" " + std::string(p.missing) + " ").find(cell) != std::string::npos;
}

const Pass passes[] = {{""}, {"1,2 2,3 3,1"}, {"2,2"}, {"1,1 1,2 1,3 1,4 3,4"}};

// The lists of the fixed grid with the missing cells struck out.
std::string expected_lists(int kind, const Pass& pass) {
    FixedGrid grid(kind, 3, 4);
    grid.make_lists();
    std::string out;
    for (GridCell& cell : grid.cells) {
        if (is_missing(pass, cell.row, cell.column)) continue;
        out += std::to_string(cell.row) + "," + std::to_string(cell.column) + ":";
        for (const nbrlist<GridCell>* l = cell.nbrs; l; l = l->next)
            if (!is_missing(pass, l->payload->row, l->payload->column))
                out += " " + std::to_string(l->direction) + "@" + std::to_string(l->payload->row) + "," +
                       std::to_string(l->payload->column);
        out += "\n";
    }
    return out;
}

TEST(RuntimeRoutines, ACellThatComesAndGoesGetsItsNeighboursFromTheTrailInBothTargets) {
    const int width = 3, height = 4, length = height + 2;
    for (int kind : {1, 2}) {
        SCOPED_TRACE("kind " + std::to_string(kind));
        FixedGrid grid(kind, width, height);  // the cells' storage; the lists come from the trail
        std::vector<char> live(grid.cells.size(), 0);
        std::string tcl_script;
        for (const Pass& pass : passes) {
            GridCell* trail[length] = {};
            int trail_pt = 0;
            std::string lists;
            for (int r = 1; r <= width; ++r) {
                for (int c = 1; c <= height; ++c) {
                    trail_pt = width + c - r;
                    GridCell* x = grid.at(r, c);
                    char& alive = live[static_cast<std::size_t>(x - grid.at(1, 1))];
                    if (is_missing(pass, r, c)) {
                        delete_list(x->nbrs);
                        x->nbrs = nullptr;
                        alive = 0;
                        trail[trail_pt % length] = nullptr;
                        continue;
                    }
                    if (alive) delete_list(x->nbrs);
                    alive = 1;
                    fill_nbr_ptrs(x, trail, trail_pt, kind == 1 ? 0 : 1 + r % 2, length);
                }
                trail[(trail_pt + 1) % length] = nullptr;
            }
            for (GridCell& cell : grid.cells)
                if (!is_missing(pass, cell.row, cell.column)) lists += describe(cell) + "\n";
            EXPECT_EQ(lists, expected_lists(kind, pass)) << "missing " << pass.missing;
            tcl_script += "grid_pass " + std::to_string(kind) + " {" + pass.missing + "}\n";
        }
        std::string expected;
        for (const Pass& pass : passes) expected += expected_lists(kind, pass);
        EXPECT_EQ(run_tcl(R"TCL(
            proc grid_pass {kind missing} {
                set w 3
                set h 4
                set length [expr {$h + 2}]
                for {set k 0} {$k < $length} {incr k} { set trail($k) NULL }
                for {set r 1} {$r <= $w} {incr r} {
                    for {set c 1} {$c <= $h} {incr c} {
                        set trailPt [expr {$w + $c - $r}]
                        set x ::g::Cell<[list $r $c]>
                        if {"$r,$c" in $missing} {
                            if {[namespace exists $x]} { namespace delete $x }
                            set trail([expr {$trailPt % $length}]) NULL
                            continue
                        }
                        if {[namespace exists $x]} {
                            delete_list [set ${x}::nbrs]
                        } else {
                            namespace eval $x {}
                        }
                        fill_nbr_ptrs x trail $trailPt [expr {$kind == 1 ? 0 : 1 + $r % 2}] $length
                    }
                    set trail([expr {($trailPt + 1) % $length}]) NULL
                }
                for {set r 1} {$r <= $w} {incr r} {
                    for {set c 1} {$c <= $h} {incr c} {
                        if {[namespace exists ::g::Cell<[list $r $c]>]} { puts [describe ::g::Cell<[list $r $c]>] }
                    }
                }
            }
        )TCL" + tcl_script),
                  expected);
    }
}

// A Tcl program finds the member at the insertion point as the C++ one
// does, but passes the ids first, as one list, and the variable that holds
// the name of the link at the insertion point.
TEST(RuntimeRoutines, TheTclPruneTakesTheIdListFirstAndTheInsertionPointByName) {
    EXPECT_EQ(run_tcl(R"TCL(
        namespace eval ::m::cell<3> {}
        set ::m::cell<3>::instanceid {3 4}
        set ::m::head ::m::cell<3>
        proc at_insertion_point {ids} {
            set meta ::m::head
            prune $ids meta [llength $ids]
        }
        puts [list [at_insertion_point [concat 3 4]] [at_insertion_point [concat 3 5]]]
        set ::m::head 0
        puts [at_insertion_point [concat 3 4]]
    )TCL"),
              "1 0\n0\n");
}

// A Tcl program, like a C++ one, aims its pointer at the list's head and
// passes the pointer's name, the number of ids and the ids, which may come
// from real expressions.  An absent member, or an empty list, leaves the
// pointer as it was.
TEST(RuntimeRoutines, LocateAimsThePointerThatHoldsTheHeadAtTheMemberWithTheIds) {
    EXPECT_EQ(run_tcl(R"TCL(
        foreach {k next} {1 ::m::f<2> 2 ::m::f<3> 3 0} {
            namespace eval ::m::f<$k> {}
            set ::m::f<$k>::instanceid [list $k 7]
            set ::m::f<$k>::next $next
        }
        proc pick {head args} {
            set pointer $head
            set found [locate pointer [llength $args] {*}$args]
            list $found $pointer
        }
        puts [pick ::m::f<1> 2 7]
        puts [pick ::m::f<1> 3.0 [expr {5 + 2.0}]]
        puts [pick ::m::f<1> 2 8]
        puts [pick ::m::f<2> 1 7]
        puts [pick 0 1 7]
    )TCL"),
              "1 ::m::f<2>\n1 ::m::f<3>\n0 ::m::f<1>\n0 ::m::f<2>\n0 0\n");
}

}  // namespace
