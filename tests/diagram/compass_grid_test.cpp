// The compass grid of a box and the quarter-half-quarter slices of an
// interval.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "diagram/compass_grid.h"
#include "geometry_test_support.h"

namespace eng::testing {
namespace {

// Checks a box's grid through map and an interval's slices through slice. Results are compared as
// text, so an integer 50 and a float 50.0 count as different answers.
class CompassGrid : public TermsTest {};

// Compass, row and column may come in unbound. map binds them along with x and y, so the text
// shows the solved cell and not the question asked.
std::string cell(const char* box, const Term& compass, const Term& row, const Term& column) {
    const Term x = V(), y = V();
    if (!map(term(box), compass, row, column, x, y)) return fails;
    return text(compass) + " " + text(row) + " " + text(column) + " " + text(x) + " " + text(y);
}

TEST_F(CompassGrid, ACompassPointOrARowAndColumnPicksOneCell) {
    // In the box [0, 0, 100, 50] row 3, column 1 is "sw" at 0 50, so rows count towards larger y.
    // Edges keep the integers of the box, while middles are computed and come out as floats.
    const struct {
        const char* name;
        Term compass, row, column;
        const char* cell;
    } cases[] = {
        {"the centre, its middles floats", A("c"), V(), V(), "c 2 2 50.0 25.0"},
        {"row 3, column 1", V(), I(3), I(1), "sw 3 1 0 50"},
        {"the north side", A("n"), V(), V(), "n 1 2 50.0 0"},
        {"a compass point that is not one", A("up"), V(), V(), fails},
        {"a row beyond the grid", V(), I(4), I(1), fails},
    };
    for (const auto& c : cases) EXPECT_EQ(cell("[0, 0, 100, 50]", c.compass, c.row, c.column), c.cell) << c.name;
    EXPECT_EQ(cell("[0, 0, 100]", A("c"), V(), V()), fails) << "not a box";
}

TEST_F(CompassGrid, WithNothingGivenTheNineCellsComeRowByRow) {
    std::vector<std::string> cells;
    const Term compass = V(), x = V(), y = V();
    // Returning false from the continuation rejects the cell just found and sends map on to the
    // next one. With true the walk would end after "nw".
    map(term("[0, 0, 100, 50]"), compass, V(), V(), x, y, [&] {
        cells.push_back(text(compass) + "@" + text(x) + "," + text(y));
        return false;
    });
    EXPECT_EQ(cells, (std::vector<std::string>{"nw@0,0", "n@50.0,0", "ne@100,0", "w@0,25.0", "c@50.0,25.0",
                                               "e@100,25.0", "sw@0,50", "s@50.0,50", "se@100,50"}));
}

TEST_F(CompassGrid, AValueAtAQuarterPointFallsInTheHigherSlice) {
    // The interval 0 to 100 is cut at 25 and 75, and each cut belongs to the slice above it.
    // Values outside the interval still get an end slice: -1 gives 1 and 1000 gives 3.
    const struct {
        const char* value;
        const char* index;
    } cases[] = {{"24.9", "1"}, {"25", "2"}, {"74.9", "2"}, {"75", "3"}, {"-1", "1"}, {"1000", "3"}, {"x", fails}};
    for (const auto& c : cases)
        EXPECT_EQ(result([&](const Term& i) { return slice(term(c.value), I(0), I(100), i); }), c.index) << c.value;
}

}  // namespace
}  // namespace eng::testing
