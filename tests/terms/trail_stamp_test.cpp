#include <gtest/gtest.h>

#include <vector>

#include "terms/trail.h"

namespace eng {
namespace {

// Pushes n fresh bindings on the trail.
void bind_fresh(int n) {
    for (int i = 0; i < n; ++i) bind(Term::var(), Term::integer(i));
}

TEST(TrailStamp, LowestUndoSinceIsTheDeepestUndoAfterTheStamp) {
    // Each case: bindings before the stamp, then steps (positive: that many
    // fresh bindings; negative or zero: undo to the stamp's mark plus the
    // value), then the lowest mark expected relative to the stamp's.
    const struct {
        int before;
        std::vector<int> steps;
        int lowest;
    } cases[] = {
        {3, {}, 0},
        {3, {4}, 0},
        {3, {4, 0}, 0},          // undone to the stamp itself: nothing seen is lost
        {3, {0}, 0},             // an undo with nothing to undo is no undo
        {3, {-2}, -2},
        {3, {-1, 5, 1}, -1},     // a later, shallower undo hides nothing
        {3, {2, 1, -3}, -3},     // the deepest undo counts, even if the last
        {3, {-1, 4, -2, 6}, -2},
    };
    for (const auto& c : cases) {
        TrailScope scope;
        bind_fresh(c.before);
        const TrailStamp stamp = trail().stamp();
        for (int step : c.steps) {
            if (step > 0)
                bind_fresh(step);
            else
                trail().undo_to(stamp.mark + step);
        }
        EXPECT_EQ(static_cast<long>(trail().lowest_undo_since(stamp)), static_cast<long>(stamp.mark) + c.lowest)
            << "case with " << c.steps.size() << " steps, expected " << c.lowest;
    }
}

TEST(TrailStamp, UndosBeforeTheStampDoNotCount) {
    TrailScope scope;
    bind_fresh(5);
    trail().undo_to(trail().mark() - 4);
    bind_fresh(6);
    const TrailStamp stamp = trail().stamp();
    EXPECT_EQ(trail().lowest_undo_since(stamp), stamp.mark);
    trail().undo_to(stamp.mark - 1);
    EXPECT_EQ(trail().lowest_undo_since(stamp), stamp.mark - 1);
    bind_fresh(3);
    const TrailStamp later = trail().stamp();
    EXPECT_EQ(trail().lowest_undo_since(later), later.mark) << "a new stamp starts clean";
}

}  // namespace
}  // namespace eng
