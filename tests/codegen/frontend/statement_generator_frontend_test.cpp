// The statement generator end to end: the probe, driven by the test front
// end, reaches each relation by its own name and arity; writers write into
// the stream of output_of/3.
#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "program_text_bindings.h"

namespace eng::testing {
namespace {

// Runs goals of the statement generator through one Tcl script per test and compares the whole
// printed output with a literal. The prelude defines the printing procs and starts the engine, so
// it must precede the first fe::call. Writers fill S, output_of collects their text in T, and
// text_of T prints it; both names are quiet. ::bound is added to and not cleared between calls, so
// text_of belongs directly after the call that bound its variable.
const std::string prelude = bindings_by_line("S T") + R"TCL(
    fe::start $ENGINE
)TCL";

// The open tail of U lets the generator add names as it meets them. A name's number is its place
// in that list counted from 1: with x first, n1 becomes 2 and n2 becomes 3, and n2 keeps 3 when it
// is used again after the conditional block has closed.
TEST(StatementGeneratorFrontEnd, InstructionListsAreWrittenAndTheirNamesScoped) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {U = [x|_], output_of(S, do_assign_list(c, [collect(arr(p, a, []), n1), check_cond(c), collect(arr(p, b, []), n2), assign(glob(i, Ix), 1), finish_level, collect(arr(p, c, []), n2)], 4, U, S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, do_assign_list(tcl, [check_phase(3, []), assign(arr(p1, x, [glob(i, [])]), graph_id(x)), finish_level], 4, [x|_], S), T)}]
        puts -nonewline [text_of T]
        puts [error_of [fe::call {output_of(S, do_assign_list(c, [assign(arr(p, a, []), 1), check_phase(2, [oops]), finish_level], 4, [x|_], S), T)}]]
        puts [error_of [fe::call {output_of(S, do_assign_list(c, [finish_level], 4, [x|_], S), T)}]]
        puts [fe::call {output_of(S, do_assignment(c, [insert_to_pipe(1), insert_to_pipe(2)], 8, [x|_], S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, do_assignment(c, [frob], 8, [x|_], S), T)}]
        puts [fe::call {output_of(S, (fill_instance_ids(c, 0, m, [a, b, c], 4, S), fill_instance_ids(tcl, 0, m, [a, b, c], 4, S)), T)}]
        puts -nonewline [text_of T]
        fe::finish
    )TCL", true);
    // In the Tcl part graph_id(x) gives 1, as x heads the list. Bad input ends in two ways:
    // do_assign_list raises cannot_convert_to_code with the offending instruction, even after an
    // earlier one was accepted, while do_assignment simply fails on frob. A finish_level with no
    // open level counts as such an error.
    EXPECT_EQ(run.output,
              "U = [x,n1,n2|_]\nIx = _\nexit\n"
              "    collect(&(p->a), 2);\n    if (c) {\n        collect(&(p->b), 3);\n        i = 1;\n"
              "    }; /* end(cond,c) */\n    collect(&(p->c), 3);\n"
              "exit\n"
              "    if {3>= $phase} {\n        set ${p1}::x($i) 1\n    } ;# end(cond,3>= $phase)\n"
              "cannot_convert_to_code(check_phase(2,[oops]))\n"
              "cannot_convert_to_code(finish_level)\n"
              "exit\n        insert_to_pipe(1);\n        insert_to_pipe(2);\n"
              "fail\n"
              "exit\n    m->instanceid[0] = a;\n    m->instanceid[1] = b;\n    m->instanceid[2] = c;\n"
              "    set ${m}::instanceid [concat a b c]\n");
}

// Level helpers match each finish_level to its opener. In the first split, the finish_level after
// b closes open_index and stays in the body; the next one ends the outer loop and is dropped,
// leaving [d]. The count 1 given to copy_to_exit likewise makes it pass one finish_level and stop
// after the second. A list without a closing finish_level fails.
TEST(StatementGeneratorFrontEnd, LevelHelpersAnswerUnderTheirOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {starts_a_level(check_cond(x))}]
        puts [fe::call {starts_a_level(finish_level)}]
        puts [fe::call {get_rest_of_my_loop([a, open_index(i, n), b, finish_level, c, finish_level, d], B, R)}]
        puts [fe::call {copy_to_exit([a, finish_level, b, finish_level, c], 1, R1)}]
        puts [fe::call {get_rest_of_my_loop([a], B2, R2)}]
        puts [fe::call {output_of(S, (move_base_ptrs(c, m, save, 4, [a, b, c], _, S), move_base_ptrs(tcl, m, restore, 4, [p], ['Celltype*'], S)), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {make_section_cond(c, [], C1), make_section_cond(c, [new_context(all, 3)], C2)}]
        puts [fe::call {make_new_base_cond(tcl, new_context(m, 4), C3)}]
        puts [fe::call {make_new_check(c, p, C4)}]
        puts [fe::call {build_junction([a], '&&', J1), build_junction([a, b, c], '||', J2)}]
        puts [fe::call {findall(R, get_term_refs(c, p, [alive, ok], R), Rs)}]
        puts [fe::call {output_of(S, declare_ptrs('Cell', Ty, N, [c, 4, S]), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {template_type(nbrlist, 'Cell', TT)}]
        puts [fe::call {U = [x|_], output_of(S, (declare(c, y, b, int, U, 4, S), declare(c, y, b, int, U, 4, S), declare(c, _, b, int, U, 4, S), declare(c, _, b, int, U, 4, S)), T)}]
        puts -nonewline [text_of T]
        fe::finish
    )TCL", true);
    // Base pointers are numbered from the end of the list, so c gets slot 0 and a slot 2;
    // build_junction also reverses its terms. The four declare calls yield three lines: the second
    // y finds decl(y) in U and writes nothing, while an unbound name starts from b and takes b_0
    // once b is in use. R stays unbound because findall does not bind its template.
    EXPECT_EQ(run.output,
              "exit\nfail\n"
              "B = [a,open_index(i,n),b,finish_level,c]\nR = [d]\nexit\n"
              "R1 = [c]\nexit\n"
              "fail\n"
              "exit\n    m->baseptrs[2] = a;\n    m->baseptrs[1] = b;\n    m->baseptrs[0] = c;\n"
              "    set p [set ${m}::baseptrs(0)]\n"
              "C1 = phase\nC2 = 3>=phase? -2:phase\nexit\n"
              "C3 = 4>='$phase'&&'[set ${m}::new_instance]'\nexit\n"
              "C4 = 'p->new_instance'\nexit\n"
              "J1 = a\nJ2 = c'||'b'||'a\nexit\n"
              "R = _\nRs = ['p->alive','p->ok']\nexit\n"
              "Ty = 'Celltype*'\nN = 'Cellpointer'\nexit\n    Celltype* Cellpointer;\n"
              "TT = 'nbrlist <Celltype> *'\nexit\n"
              "U = [x,y,decl(y),b,decl(b),b_0,decl(b_0)|_]\nexit\n    int y;\n    int b;\n    int b_0;\n");
}

// Model indices start at 1, so C subtracts one and Tcl does not: i becomes x[i-1] in C and x($i)
// in Tcl. An index i+1 cancels to x[i], but the literal 3 is left as 3-1.
TEST(StatementGeneratorFrontEnd, ExpressionCodeAnswersUnderItsOwnNames) {
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {make_evaluation_routine(c, arr(p1, x, [glob(i, [])]), [x|_], E1), make_evaluation_routine(tcl, arr(p1, x, [glob(i, [])]), [x|_], E2)}]
        puts [fe::call {make_evaluation_routine(c, arr(p1, x, [i+1]), [x|_], E3), make_evaluation_routine(c, ind(p, pop), [], E4)}]
        puts [fe::call {make_evaluation_routine(tcl, time(3), [], E5), make_evaluation_routine(c, rand, [], E6)}]
        puts [fe::call {U = [x|_], make_evaluation_routine(c, graph_id(g), U, G1), make_evaluation_routine(c, graph_id(g), U, G2)}]
        puts [fe::call {make_scalar(c, arr(p, x, [3]), [], S1), make_scalar(tcl, glob(n, [j]), [], S2)}]
        puts [fe::call {make_scalar(c, time(3), [], S3)}]
        puts [fe::call {make_evaluation_routine(c, graph(7, _), [], E7)}]
        fe::finish
    )TCL", true);
    // Both graph_id calls give 2 and U gains a single g, so asking again does not renumber.
    // time(3) has a Tcl evaluation form, yet make_scalar in C fails on it without raising an
    // error.
    EXPECT_EQ(run.output,
              "E1 = 'p1->x[i-1]'\nE2 = '[set ${p1}::x($i)]'\nexit\n"
              "E3 = 'p1->x[i]'\nE4 = 'p->instanceid[0]'\nexit\n"
              "E5 = '[glob_element ts 3]'\nE6 = ryn_rand\nexit\n"
              "U = [x,g|_]\nG1 = 2\nG2 = 2\nexit\n"
              "S1 = 'p->x[3-1]'\nS2 = 'n(j)'\nexit\n"
              "fail\nfail\n");
}

}  // namespace
}  // namespace eng::testing
