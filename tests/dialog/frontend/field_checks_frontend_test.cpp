// The checks of the equation dialog's fields end to end: the probe under
// the test front end, which splits data texts by Tcl's own list rules,
// normalises numbers (EatNumber) and answers questions with the first
// button unless the script says otherwise.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Sends Prolog queries through the engine and the test front end, and compares the whole printed
// transcript with a literal. The helper puts each script between fe::start and fe::finish, so
// every test begins its own session. Within a session, queries run in order, each ending in an
// "exit" line that follows a "bindings:" line if there are named variables to show. Facts asserted
// by an early query serve the later ones, so reordering queries can change results as well as the
// transcript.
FrontEndRun run(const std::string& script) {
    return run_front_end("fe::start $ENGINE\n" + script + "\nfe::finish\n", true);
}

// Index and value alternate in the data text, and a braced value is a nested row. The unbalanced
// text needs its own fe::run: inside the braced block the backslash would stay in the query,
// whereas in the quoted word it yields a bare brace, which list then keeps as one element.
TEST(FieldChecksFrontEnd, TableDataTextsAreSplitByTheFrontEnd) {
    const auto r = run(R"TCL(
        fe::run {
            {get_table_data(root, '2 {1 5 2 6} 1 {3 7}', C, U, B, D, E)}
            {get_table_data(root, '1 10 3 30', C, U, B, D, E)}
            {get_table_data(root, '  1 10   2 2.5 ', C, U, B, D, E)}
            {get_table_data(root, '5', C, U, B, D, E)}
            {get_table_data(root, '', C, U, B, D, E)}
            {get_table_data(root, '1 5 2 {1 6}', C, U, B, D, E), sys_atom_chars(A, E)}
            {get_table_data(root, '1 5 2 x', C, U, B, D, E), sys_atom_chars(A, E)}
            {get_table_data(root, '1 5 2', C, U, B, D, E), sys_atom_chars(A, E)}
        }
        # An unbalanced brace: the front end cannot split the text.
        fe::run [list "get_table_data(root, '1 \{5', C, U, B, D, E)"]
    )TCL");
    // Indices may come in any order and gaps become 0: row 2 {1 5 2 6} and row 1 {3 7} give
    // [[0,0,7],[5,6,0]] with dimensions [2,3]. A single real value turns U from const_int to 1. An
    // odd number of items, as in '1 5 2', is taken as one datum and refused. E stays unbound on
    // success; the refusals of whole texts arrive as character codes, which sys_atom_chars makes
    // readable in A.
    EXPECT_EQ(r.output,
              "bindings: C {[[0,0,7],[5,6,0]]} U const_int B {[int,int]} D {[2,3]} E _\n"
              "exit\n"
              "bindings: C {[10,0,30]} U const_int B {[int]} D {[3]} E _\n"
              "exit\n"
              "bindings: C {[10, 2.5]} U 1 B {[int]} D {[2]} E _\n"
              "exit\n"
              "bindings: C 5 U const_int B {[]} D {[]} E _\n"
              "exit\n"
              "bindings: C 0 U _ B _ D {[]} E _\n"
              "exit\n"
              "bindings: C _ U _ B _ D _ E {[73,110,100,101,120,32,117,110,105,116,115,32,109,105,115,109,97,116,99,104,46]} "
              "A {'Index units mismatch.'}\n"
              "exit\n"
              "bindings: C _ U _ B _ D _ E {[84,97,98,108,101,32,99,111,110,116,97,105,110,101,100,32,116,104,101,32,100,97,116,97,32,105,116,101,109,32,120,44,32,119,104,105,99,104,32,105,115,32,110,111,116,32,97,32,114,101,99,111,103,110,105,122,97,98,108,101,32,99,111,110,115,116,97,110,116,46]} "
              "A {'Table contained the data item x, which is not a recognizable constant.'}\n"
              "exit\n"
              "bindings: C _ U _ B _ D _ E {[84,97,98,108,101,32,99,111,110,116,97,105,110,101,100,32,116,104,101,32,100,97,116,97,32,105,116,101,109,32,49,32,53,32,50,44,32,119,104,105,99,104,32,105,115,32,110,111,116,32,97,32,114,101,99,111,103,110,105,122,97,98,108,101,32,99,111,110,115,116,97,110,116,46]} "
              "A {'Table contained the data item 1 5 2, which is not a recognizable constant.'}\n"
              "exit\n"
              "bindings: C _ U _ B _ D _ E {'unmatched open brace in list'}\n"
              "exit\n")
        << r.output;
}

// Bound fields read their numbers through EatNumber and show the reader's
// message; units questions and warnings reach the front end's Query.
TEST(FieldChecksFrontEnd, BoundsAndUnitsTalkToTheFrontEnd) {
    // The three %s slots make every argument of the reader's message visible. Query is replaced
    // between the two runs, so the same units question is answered first by the default button and
    // then by cancel. The replacement must append to fe::calls itself, or the second question
    // would be absent from the printed record.
    const auto r = run(R"TCL(
        proc ExpandMessage {key} { return "$key|%s|%s|%s" }
        fe::run {
            {assertz(baseline(s, s)), assertz(unit_definition(day, 86400 * s))}
            {check_bound("10", 'Min', root, 2, [], X, V, T, E)}
            {check_bound("2.5", 'Min', root, 2, [], X, V, T, E)}
            {check_bound("", 'Max', root, 1, ['Min'], X, V, T, E)}
            {check_bound("1 +", 'Max', root, 0, [], X, _, _, E)}
            {appropriate_units(boolean, _, 1/day, 1, U, E)}
            {warn_dimless_scaler(1)}
        }
        proc Query {message icon parent extra buttons} {
            lappend fe::calls [list Query $message $icon $parent $extra $buttons]
            return cancel
        }
        fe::run {
            {appropriate_units(boolean, _, 1/day, 1, U, E)}
        }
        foreach call $fe::calls {
            if {[lindex $call 0] in {EatNumber Query}} { puts $call }
        }
    )TCL");
    // An empty field is reported by putting its name before those already waiting, giving
    // ['Max','Min'], and makes no EatNumber call. "1 +" does make one, for the 1 read before the
    // text ends; its message closes with a bar because the third argument is empty. Accepting the
    // question keeps 1/day with E as [], while cancelling returns boolean and a
    // bad_type_conversion.
    EXPECT_EQ(r.output,
              "exit\n"
              "bindings: X 10 V 10 T const_int E {[]}\n"
              "exit\n"
              "bindings: X { 2.5} V { 2.5} T 1 E {[]}\n"
              "exit\n"
              "bindings: X '' V '' T any E {some_field_needs_value(['Max','Min'])}\n"
              "exit\n"
              "bindings: X {'1 +'} E {bad_syntax('Max','prolog_misparse|unexpected end of file|1 +|')}\n"
              "exit\n"
              "bindings: U 1/day E {[]}\n"
              "exit\n"
              "exit\n"
              "bindings: U boolean E bad_type_conversion(1/day,boolean)\n"
              "exit\n"
              "EatNumber 10\n"
              "EatNumber 2.5\n"
              "EatNumber 1\n"
              "Query {replace_units 1/day boolean} question fill_equation {} {ok cancel}\n"
              "Query {replace_units 1/day boolean} question fill_equation {} {ok cancel}\n")
        << r.output;
}

// table_ref/4 as the rule of replace_subexps/7, with a library function f
// of two parameters; stored tables written back as data text.
TEST(FieldChecksFrontEnd, TableCallsAndStoredTables) {
    // The function fact has to come first, so that f is known when the expression is walked; a * b
    // is the contrast, with nothing to collect. L is passed with an open tail to show that
    // zero_empties both fills the holes and closes the list at the given size.
    const auto r = run(R"TCL(
        fe::run {
            {assertz(function('Local', f, real, [a, b]))}
            {replace_subexps(table(x) + f(y, z), dialogue, table_ref, got(Fns, Mark), top_down, _, _)}
            {replace_subexps(a * b, dialogue, table_ref, got(Fns, Mark), top_down, _, _)}
            {reverse_engineer([[0, 0, 7], [5, 6, 0]], [[], [], []], 1, T)}
            {reverse_engineer([1, 0, 2], [[], [colour, red, green]], 1, T)}
            {make_e_t(2, [colour, red, green], T)}
            {max_all([2, 5], [3], D)}
            {L = [_, 4 | _], zero_empties(L, [3])}
            {feed_items(root, ['1', '10', '3', '30'], S, U, B, D)}
            {get_table_part(root, '"true"', S, U, B, D)}
        }
    )TCL");
    // Writing back spells out the zeros, so the row [0,0,7] becomes 1,0,2,0,3,7. Members of colour
    // count from 1 after the type's name: 1 is red, 2 is green, and 0 stays a plain 0. feed_items
    // leaves index 2 unbound and the tail open, as in [10,_,30|_]; filling that to size 3 would
    // give the [10,0,30] that get_table_data returns for the same items.
    EXPECT_EQ(r.output,
              "exit\n"
              "bindings: Fns {[f/2|_]} Mark 1\n"
              "exit\n"
              "bindings: Fns _ Mark _\n"
              "exit\n"
              "bindings: T {br([1,br([1,0,2,0,3,7]),2,br([1,5,2,6,3,0])])}\n"
              "exit\n"
              "bindings: T {br([1,'{\"red\"}',2,0,3,'{\"green\"}'])}\n"
              "exit\n"
              "bindings: T '{\\\"green\\\"}'\n"
              "exit\n"
              "bindings: D {[3,5]}\n"
              "exit\n"
              "bindings: L {[0,4,0]}\n"
              "exit\n"
              "bindings: S {[10,_,30|_]} U const_int B {[int]} D {[3]}\n"
              "exit\n"
              "bindings: S 1 U boolean B {[]} D {[]}\n"
              "exit\n")
        << r.output;
}

}  // namespace
}  // namespace eng::testing
