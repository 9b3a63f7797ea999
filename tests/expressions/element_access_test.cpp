// Selecting loops of an array value and matching indices to them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/element_access.h"
#include "path_goals.h"
#include "terms/error.h"

namespace eng::testing {
namespace {

// Every answer of select_loops_from(Loops, Slots, Dims, Rest), shown as
// Slots-Dims-Rest.
std::vector<std::string> selections(const char* loops, const char* slots = "_") {
    const Term g = term(std::string("s(") + loops + ", " + slots + ", _, _)");
    std::vector<std::string> out;
    // Returning false rejects each answer and so asks for the next one. The bindings are therefore
    // read inside the callback, while that answer still holds.
    select_loops_from(g.arg(0), g.arg(1), g.arg(2), g.arg(3), [&] {
        out.push_back(shown(Term::compound("-", {Term::compound("-", {g.arg(1), g.arg(2)}), g.arg(3)})));
        return false;
    });
    return out;
}

// Slots and sizes are listed outermost first, the reverse of the loops: sizes 3,4 come out as
// [4,3]. An fm_loop entry is passed over and stays in Rest, but a vm_loop ends the selection, so
// an outermost one leaves only the empty choice.
TEST(SelectLoopsFrom, AnswersSelectOneMoreLoopEachFromTheOutside) {
    const struct {
        const char* loops;
        std::vector<std::string> answers;
    } cases[] = {
        {"[set(I2, loop(3, int)), set(I1, loop(4, int))]",
         {"[]-[]-[set(A,loop(3,int)),set(B,loop(4,int))]", "[A]-[4]-[set(B,loop(3,int))]", "[A,B]-[4,3]-[]"}},
        {"[set(I, loop(3, int)), sm(S, O, P, fm_loop(F, T, A, Ph))]",
         {"[]-[]-[set(A,loop(3,int)),sm(B,C,D,fm_loop(E,F,G,H))]", "[A]-[3]-[sm(B,C,D,fm_loop(E,F,G,H))]"}},
        {"[set(I, loop(3, int)), sm(S, O, P, vm_loop(pop, [int], [], _))]",
         {"[]-[]-[set(A,loop(3,int)),sm(B,C,D,vm_loop(pop,[int],[],E))]"}},
        {"[]", {"[]-[]-[]"}},
    };
    for (const auto& c : cases) EXPECT_EQ(selections(c.loops), c.answers) << c.loops;
}

// A one-element slot list rules out the empty and the two-loop selections, leaving the outermost
// loop alone.
TEST(SelectLoopsFrom, BoundSlotsTakeOnlyTheSelectionOfThatLength) {
    EXPECT_EQ(selections("[set(I2, loop(3, int)), set(I1, loop(4, int))]", "[_]"),
              std::vector<std::string>{"[A]-[4]-[set(B,loop(3,int))]"});
}

// match_index_units(DimType, Value, Units, Slot, Phase, Array), shown as
// Slot, or what it raised.
std::string matched(const char* goal) {
    const Term g = term(goal);
    try {
        // Plain failure and a raised error are kept apart, because the cases expect one or the
        // other.
        if (!match_index_units(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5))) return "fails";
    } catch (const EngineError& e) {
        return "raises " + shown(e.term());
    }
    return shown(g.arg(3));
}

// A boolean index becomes b+1 even when the dimension type is open, and an index with units 1 is
// wrapped in vorela_int for an int dimension. An enumeration index into an int dimension is
// accepted in phase 1 but raises in phase dummy. A glob slot receives the index in its second
// argument, while a slot already bound to 3 cannot take 2 and simply fails.
TEST(MatchIndexUnits, IndicesFitTheirDimensionsOrAreRefused) {
    const GoalCase cases[] = {
        {"m(int, 2, const_int, S, 1, x)", "2"},
        {"m(int, v, 1, S, 1, x)", "vorela_int(v)"},
        {"m(boolean, b, boolean, S, 1, x)", "b+1"},
        {"m(_, b, boolean, S, 1, x)", "b+1"},
        {"m(_, 2, const_int, S, 1, x)", "2"},
        {"m(a(colour), c, n(colour), S, dummy, x)", "c"},
        {"m(int, c, a(colour), S, 1, x)", "c"},
        {"m(int, c, a(colour), S, dummy, x)", "raises needs_index_of_type(element,x,int,c,a(colour))"},
        {"m(int, d, m, S, 1, x)", "raises needs_index_of_type(element,x,int,d,m)"},
        {"m(int, 2, const_int, glob(arraybuild0, X), 1, x)", "glob(arraybuild0,2)"},
        {"m(int, 2, const_int, 3, 1, x)", "fails"},
    };
    for (const GoalCase& c : cases) EXPECT_EQ(matched(c.goal), c.outcome) << c.goal;
}

}  // namespace
}  // namespace eng::testing
