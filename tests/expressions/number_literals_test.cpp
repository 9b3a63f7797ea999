// Literal constants of equations: numbers, grid counts, quoted names and
// list constants, decoded in the small model of compile_goals.h.
#include <gtest/gtest.h>

#include "compile_goals.h"

namespace eng::testing {
namespace {

// Each case is a goal written as text next to the text it should show once solved, so an output
// argument such as V or T appears on the right as what it was bound to.
class NumberLiterals : public CompileTest {};

// With a number as third argument, a quoted name gives a value and a type. A member gives its
// position ("green" is 2, of type a(colour)), an enumeration its size ("boolean" is 2, of type
// n(boolean)), and a unit gives 1 with the unit as type.
TEST_F(NumberLiterals, ScalarLiteralsInABuild) {
    expect_outcomes({
        {"decode_number(5, $y, 1, V, T)", "decode_number(5,$y,1,5,const_int)"},
        {"decode_number(2.5, $y, 1, V, T)", "decode_number(2.5,$y,1,2.5,1)"},
        {"decode_number('\"true\"', $y, 1, V, T)", "decode_number('\"true\"',$y,1,1,boolean)"},
        {"decode_number('\"boolean\"', $y, 1, V, T)", "decode_number('\"boolean\"',$y,1,2,n(boolean))"},
        {"decode_number('\"green\"', $y, 1, V, T)", "decode_number('\"green\"',$y,1,2,a(colour))"},
        {"decode_number('\"m\"', $y, 1, V, T)", "decode_number('\"m\"',$y,1,1,m)"},
    });
}

// With dummy, a member stays the quoted literal and an enumeration gives its bare name, but the
// types are those of a real compile. The 3 returned for "colour" is its member count and not the 3
// passed in: "boolean" above gives 2 when 1 is passed.
TEST_F(NumberLiterals, ATrialCompileKeepsTheLiteralOrNamesTheEnumeration) {
    expect_outcomes({
        {"decode_number('\"true\"', $y, dummy, V, T)", "decode_number('\"true\"',$y,dummy,'\"true\"',boolean)"},
        {"decode_number('\"colour\"', $y, dummy, V, T)", "decode_number('\"colour\"',$y,dummy,colour,n(colour))"},
        {"decode_number('\"colour\"', $y, 3, V, T)", "decode_number('\"colour\"',$y,3,3,n(colour))"},
        {"decode_number(2.5, $y, dummy, V, T)", "decode_number(2.5,$y,dummy,2.5,1)"},
    });
}

// A zero stands for a real where equations carry units; a unit name loses
// its unit where they do not.
TEST_F(NumberLiterals, UnitsSettingDecidesZeroAndUnitNames) {
    // The value keeps the form it was written in, 0 or 0.0; the setting changes just the type,
    // which is real at $y and const_int at $p.
    expect_outcomes({
        {"decode_number(0, $y, 1, V, T)", "decode_number(0,$y,1,0,real)"},
        {"decode_number(0.0, $y, 1, V, T)", "decode_number(0.0,$y,1,0.0,real)"},
        {"decode_number(0, $p, 1, V, T)", "decode_number(0,$p,1,0,const_int)"},
        {"decode_number('\"m\"', $p, 1, V, T)", "decode_number('\"m\"',$p,1,1,1)"},
    });
}

TEST_F(NumberLiterals, GridCountsComeFromTheNearestGridOutward) {
    // $g and $G both find 10 rows. $y lies in no grid, which raises instead of failing, as the
    // term is a well-formed count with nothing to count.
    expect_outcomes({
        {"decode_number(row_count(''), $g, 1, V, T)", "decode_number(row_count(''),$g,1,10,const_int)"},
        {"decode_number(column_count(''), $g, dummy, V, T)",
         "decode_number(column_count(''),$g,dummy,20,const_int)"},
        {"decode_number(row_count(''), $G, 1, V, T)", "decode_number(row_count(''),$G,1,10,const_int)"},
        {"decode_number(row_count(''), $y, 1, V, T)", "raises not_in_grid(row_count(''))"},
    });
}

TEST_F(NumberLiterals, WhatIsNoLiteralFailsOrIsRefused) {
    // Calls, plain names, unbound variables and a count with a non-empty argument fail. The atom
    // none and a quoted name that nothing declares raise instead, so they must be told apart from
    // a plain name such as x.
    expect_outcomes({
        {"decode_number(sin(x), $y, 1, V, T)", "fails"},
        {"decode_number(x, $y, 1, V, T)", "fails"},
        {"decode_number(X, $y, 1, V, T)", "fails"},
        {"decode_number(row_count(x), $g, 1, V, T)", "fails"},
        {"decode_number(none, $y, 1, V, T)", "raises not_single_fixed_dimension(none,[])"},
        {"decode_number('\"mauve\"', $y, 1, V, T)", "raises absent_enum_type('\"mauve\"',y)"},
    });
}

TEST_F(NumberLiterals, ListConstantsGiveValuesSizesAndTheirCommonType) {
    // Sizes run from the outermost list inwards: three pairs give [3,2], and a scalar gives [].
    // The common type does not depend on order, as [1, 2.5] and [2.5, 1] both give 1. In [0, 2] at
    // $y the zero is real and the 2 const_int, which together make int.
    expect_outcomes({
        {"add_zeros([1, 2, 3], $y, 1, V, S, T)", "add_zeros([1,2,3],$y,1,[1,2,3],[3],const_int)"},
        {"add_zeros([[1, 2], [3, 4], [5, 6]], $y, 1, V, S, T)",
         "add_zeros([[1,2],[3,4],[5,6]],$y,1,[[1,2],[3,4],[5,6]],[3,2],const_int)"},
        {"add_zeros([1, 2.5], $y, 1, V, S, T)", "add_zeros([1,2.5],$y,1,[1,2.5],[2],1)"},
        {"add_zeros([2.5, 1], $y, 1, V, S, T)", "add_zeros([2.5,1],$y,1,[2.5,1],[2],1)"},
        {"add_zeros([0, 2], $y, 1, V, S, T)", "add_zeros([0,2],$y,1,[0,2],[2],int)"},
        {"add_zeros([0, 2], $p, 1, V, S, T)", "add_zeros([0,2],$p,1,[0,2],[2],const_int)"},
        {"add_zeros(7, $y, 1, V, S, T)", "add_zeros(7,$y,1,7,[],const_int)"},
        {"add_zeros_all([], $y, 1, V, S, T)", "add_zeros_all([],$y,1,[],[0|A],any)"},
        {"add_zeros([1, x], $y, 1, V, S, T)", "fails"},
    });
}

// Faults inside an element come before the comparisons of the level that
// holds it, and the comparisons of a level run from its last element back.
TEST_F(NumberLiterals, ListFaultsInTheirOrder) {
    // In the three-row case the last two rows are compared first, so [3,4] is reported with
    // [5,6,7] and [1,2] is not reached. In the units cases "m" clashes with the empty rest of type
    // any before "true" is looked at, while 2 and 3 first join as const_int and then clash with
    // "true".
    expect_outcomes({
        {"add_zeros([7], $y, 1, V, S, T)", "raises bad_array_size([7],1)"},
        {"add_zeros([], $y, 1, V, S, T)", "raises bad_array_size([],0)"},
        {"add_zeros([[1, 2], [3]], $y, 1, V, S, T)", "raises bad_array_size([3],1)"},
        {"add_zeros([[1, 2], [3, 4, 5]], $y, 1, V, S, T)",
         "raises cannot_combine_argument_dimensions([[1,2],[3,4,5]])"},
        {"add_zeros([[1, 2], [3, 4], [5, 6, 7]], $y, 1, V, S, T)",
         "raises cannot_combine_argument_dimensions([[3,4],[5,6,7]])"},
        {"add_zeros(['\"true\"', 2, '\"m\"'], $y, 1, V, S, T)",
         "raises mismatched_units(list_parts,[['\"m\"'],[]],[m,any],compatible)"},
        {"add_zeros(['\"true\"', 2, 3], $y, 1, V, S, T)",
         "raises mismatched_units(list_parts,[['\"true\"'],[2,3]],[boolean,const_int],compatible)"},
    });
}

TEST_F(NumberLiterals, PhysicalUnitsDropWhereEquationsCarryNone) {
    // A compound unit such as m/s drops to 1 as a whole, while boolean is no physical unit and
    // stays. An unbound unit is passed on as the same variable, shown by the repeated A, and is
    // not bound to 1.
    expect_outcomes({
        {"remove_physical_units_if_disabled($p, m, U)", "remove_physical_units_if_disabled($p,m,1)"},
        {"remove_physical_units_if_disabled($p, m/s, U)", "remove_physical_units_if_disabled($p,m/s,1)"},
        {"remove_physical_units_if_disabled($p, boolean, U)", "remove_physical_units_if_disabled($p,boolean,boolean)"},
        {"remove_physical_units_if_disabled($y, m, U)", "remove_physical_units_if_disabled($y,m,m)"},
        {"remove_physical_units_if_disabled($p, U, R)", "remove_physical_units_if_disabled($p,A,A)"},
    });
    // The fact spells the long name in lower case and the goal below with a capital, so the lookup
    // has to bridge the case difference.
    facts().assertz(term("longhand(metre, m)"));
    EXPECT_EQ(outcome("remove_physical_units_if_disabled($y, 'Metre', U)"),
              "remove_physical_units_if_disabled($y,'Metre',m)");
}

TEST_F(NumberLiterals, TheUnitsSettingIsInheritedFromTheNearestLevelThatHasOne) {
    expect_outcomes({
        {"use_units_in($g, S)", "use_units_in($g,'Yes')"},
        {"use_units_in($p, S)", "use_units_in($p,'No')"},
        {"use_units_in(root, S)", "use_units_in(root,'No')"},
        {"use_units_in($g, 'No')", "fails"},
        {"use_units_in(X, S)", "fails"},
    });
    // This has to come after the cases above, which expect 'Yes' for $g. Changing G alone turns
    // the answer for $g, so the setting is looked up outward at each call.
    refine(id("G"), "eqn_units", A("No"));
    EXPECT_EQ(outcome("use_units_in($g, S)"), "use_units_in($g,'No')");
}

}  // namespace
}  // namespace eng::testing
