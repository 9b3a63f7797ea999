// The stand-in run-time's routines by themselves: the C++ support included
// here as a generated program includes it, the Tcl support run by tclsh
// on the same calls.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support1.cpp"

int phasecount = 2;
double ts[3];
double dts[3];

namespace {

// A member may be named after a metadata code: the codes are no macros.
struct NamedAfterCodes {
    int MEMBERS, FLAG, var, REAL, LOSS;
};

std::string output_of(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen((command + " 2>&1").c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = fread(buf, 1, sizeof buf, pipe)) > 0) out.append(buf, n);
        pclose(pipe);
    }
    return out;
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
    const std::string script = std::string("source ") + RUNTIME_DIR +
                               "/support.tcl; ryn_seed 987654321; set dts(1) 0.25;"
                               " for {set k 0} {$k < 4} {incr k} {"
                               " set r [expr {ryn_rand(-1, 3)}];"
                               " puts [format {%.17g %d} $r [expr {loses(2, 1)}]] }";
    EXPECT_EQ(output_of("echo '" + script + "' | tclsh"), cxx);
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
    Member* found = nullptr;
    EXPECT_TRUE(locate(&found, head, 1, 6));
    EXPECT_EQ(found, head->next);
    EXPECT_FALSE(locate(&found, head, 1, 8));
    Member** second = &head->next;
    EXPECT_TRUE(prune(second, 1, 6));
    EXPECT_FALSE(prune(second, 1, 5));
    delete_list(head);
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

// The script's output; its file is named for the test and the process, as
// tests run side by side.
std::string run_tcl(const std::string& script) {
    const std::string file = testing::TempDir() + "grid_lists_" +
                             testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                             std::to_string(getpid()) + ".tcl";
    if (FILE* f = std::fopen(file.c_str(), "w")) {
        std::fputs(("source " + std::string(RUNTIME_DIR) + "/support.tcl\n" + tcl_grid_procs + script).c_str(), f);
        std::fclose(f);
    }
    const std::string out = output_of("timeout 60 tclsh " + file);
    std::remove(file.c_str());
    return out;
}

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

}  // namespace
