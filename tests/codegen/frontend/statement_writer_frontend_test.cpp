// The statement writer end to end: the probe, driven by the test front end,
// reaches each relation by its own name and arity; writers write into the
// stream of output_of/3.
#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "program_text_bindings.h"

namespace eng::testing {
namespace {

// Checks single statements and the helpers that lay them out, by sending goals from a Tcl script
// and comparing everything printed. The prelude defines the printing procs and starts the engine
// before any goal is sent. Text reaches the output through output_of and text_of T, whereas render
// hands back a list of lines as a binding. C is quiet as well as S and T, because format_indented
// binds it to a code list.
const std::string prelude = bindings_by_line("S T C") + R"TCL(
    fe::start $ENGINE
)TCL";

// The number before S is the indent in spaces, and the caller chooses it: the three C statements
// form a proper block only because they are given 4, 8 and 4. The unbound D comes back as [] and
// causes the remark line above the Tcl variable.
TEST(StatementWriterFrontEnd, StatementsAreWrittenIntoTheStreamOfOutputOf) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {output_of(S, (excrete(c, for_start, [i, n, 1], 4, S), excrete(c, break, x, 8, S), excrete(c, end(for), i, 4, S)), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, excrete(tcl, variable_declaration, [real, x, D], 4, S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, excrete(tcl, release_space, [cells, [loop|Used]], 0, S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, excrete(c, release_space, [cells|Rest], 0, S), T)}]
        puts -nonewline [text_of T]
        puts [error_of [fe::call {output_of(S, excrete(tcl, end(foo), 'A label', 0, S), T)}]]
        puts [error_of [fe::call {output_of(S, excrete(tcl, variable_declaration, [int, v, [2], [a, f(x)]], 0, S), T)}]]
        puts [error_of [fe::call {output_of(S, excrete(java, comment, x, 0, S), T)}]]
        puts [error_of [fe::call {output_of(S, excrete(c, comment, x, -1, S), T)}]]
        fe::finish
    )TCL", true);
    // With loop already in the list, the Tcl release needs a counter and takes loop_0, recording
    // it in Used; C releases with a single delete and leaves Rest unbound. Statements that cannot
    // be written, java included, raise failed_to_do_obsolete_thing with their kind and arguments,
    // while a negative indent raises a standard domain error whose unbound context shows as _.
    EXPECT_EQ(run.output,
              "exit\n"
              "    for ( i = 1; n>=i; ++i ) {\n        break;\n    }; /* end(for,i) */\n"
              "D = []\nexit\n"
              ";# Next field had undefined dims\n    variable x\n"
              "Used = [loop_0,decl(loop_0)|_]\nexit\n"
              "variable loop_0\nset loop_0 1\nwhile {[info exists cells<$loop_0>]} {\n    abort_check $this\n"
              "    namespace delete [set cells<$loop_0>]\n    incr loop_0\n} ;# end(while,loop_0)\n"
              "Rest = _\nexit\n"
              "delete [] cells;\n"
              "failed_to_do_obsolete_thing(end(foo),A label)\n"
              "failed_to_do_obsolete_thing(variable_declaration,[int,v,[2],[a,f(x)]])\n"
              "failed_to_do_obsolete_thing(comment,x)\n"
              "error(domain_error(not_less_than_zero,-1),_)\n");
}

// The two declare goals share N and the tail U. The first finds loop taken, binds N to loop_0 and
// records decl(loop_0); the second sees that record and writes nothing, so a single declaration
// appears.
TEST(StatementWriterFrontEnd, RelationsAnswerUnderTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {render(c, end(cond), initializing, 8, A)}]
        puts [fe::call {render(tcl, procedure_start, call(void, do_exitmodel), 0, B)}]
        puts [fe::call {render(tcl, assign_space, p = ['', s, [], _, []], 0, _)}]
        puts [fe::call {format_indented(4, "x = ~w;", [y+1], C)}]
        puts "<[text_of C]>"
        puts [fe::call {squarify_dims([10, n], D)}]
        puts [fe::call {make_tcl_array_set([], ['NULL', [1, 2]], E)}]
        puts [fe::call {make_tcl_array_elts([4], 0, [a, b], F)}]
        puts [fe::call {make_array_assignment(tcl, 4, [3], [loop|_], G1, G2, G3, G4, G5)}]
        puts [fe::call {add_temps([x], [i, j], int, 0, H)}]
        puts [fe::call {declare_namespace(cells, 0, I)}]
        puts [fe::call {aim_at_array(c, k+1, J), aim_at_array(c, k, K)}]
        puts [fe::call {output_of(S, (declare(c, N, loop, int, [loop|U], 4, S), declare(c, N, loop, int, U, 4, S)), T)}]
        puts <[text_of T]>
        puts [fe::call {output_of(S, (swap_squares_for_curlies(c, [[1], [2]], S), assign_initial_values(m, [a, b], 4, S)), T)}]
        puts <[text_of T]>
        puts [fe::call {output_of(S, strings_direct(c, break, x, 0, S), T)}]
        puts [fe::call {output_of(S, do_obsolete_thing(tcl, break, x, 4, S), T)}]
        puts <[text_of T]>
        puts [error_of [fe::call {output_of(S, do_obsolete_thing(tcl, while_start, x, 4, S), T)}]]
        fe::finish
    )TCL", true);
    // Index bases differ: the outer list headed by 'NULL' counts from 0 and its inner list from 1,
    // giving 0, then 1,1 and 1,2, while make_tcl_array_elts starts where it is told, here 0 under
    // prefix 4. G1 is the indent inside the new loop, 4 more than outside. For C arrays k+1
    // becomes k and k becomes k-1. swap_squares_for_curlies ends without a newline, so array set
    // follows on the same line.
    EXPECT_EQ(run.output,
              "A = ['        }; /* end(cond,initializing) */']\nexit\n"
              "B = ['proc do_exitmodel  {} {']\nexit\n"
              "fail\n"
              "exit\n<    x = y+1;>\n"
              "D = '[10][n]'\nexit\n"
              "E = [0,'NULL','1,1',1,'1,2',2]\nexit\n"
              "F = ['4,0',a,'4,1',b]\nexit\n"
              "G1 = 8\nG2 = [[int,loop_0,[]]]\nG3 = ['$loop_0']\n"
              "G4 = ['    for {set loop_0 1} {3>= $loop_0} {incr loop_0} {']\nG5 = ['    } ;# end(for,$loop_0)']\nexit\n"
              "H = [[int,i,0],[int,j,0],x]\nexit\n"
              "I = ['namespace eval cells {',submodel_decls,proc_decls,'} ;# end(namespace,cells)']\nexit\n"
              "J = k\nK = k-1\nexit\n"
              "N = loop_0\nU = [loop_0,decl(loop_0)|_]\nexit\n"
              "<    int loop_0;\n>\n"
              "exit\n<{{1}, {2}}array set m {1 a 2 b}\n>\n"
              "fail\n"
              "exit\n<    break\n>\n"
              "failed_to_do_obsolete_thing(while_start,x)\n");
}

}  // namespace
}  // namespace eng::testing
