// The statement writer: the text of every statement kind in both targets,
// compared whole, one table per family; the dispatch between direct rules
// and the line renderer; what a statement binds; statements no rule takes.
#include "codegen/statement_writer.h"

#include "statement_writer_test_support.h"

namespace eng::testing {
namespace {

using StatementWriter = ProgramTextTest;

// Compound data is printed as a term without quotes, so 'a b' inside f appears as plain a b. A
// function statement copies its text unchanged, and [] counts as empty text: C++ still gets its
// semicolon and Tcl an empty line.
TEST_F(StatementWriter, CommentsAndFunctionStatements) {
    const Statement table[] = {
        {"comment", "'Evaluation'", 0, "/* Evaluation */\n", ";# Evaluation\n"},
        {"comment", "f(x, 'a b')", 4, "    /* f(x,a b) */\n", "    ;# f(x,a b)\n"},
        {"function", "\"note(7)\"", 8, "        note(7);\n", "        note(7)\n"},
        {"function", "[]", 0, ";\n", "\n"},
    };
    expect_texts(table);
}

// A declaration is a type, a name, dimensions and an optional initial value. Tcl drops the type
// and the sizes. The dimension word void leaves the size to the initial values, which C++ writes
// as empty brackets. A dimension of -1 anywhere in the list suppresses the whole statement without
// an error, even when values are given.
TEST_F(StatementWriter, DeclarationsAndProcedures) {
    // Tcl arrays are keyed by 1-based positions joined by commas, so [[1, 2], [3, 4]] becomes 1,1
    // 1 1,2 2 2,1 3 2,2 4. The array set line starts at column 0 whatever the indent, while the
    // set line of a scalar follows it. Procedure parameters are type and name pairs, of which Tcl
    // keeps only the names; a call without arguments gets empty parentheses in C++ and nothing in
    // Tcl.
    const Statement table[] = {
        {"variable_declaration", "[real, x, []]", 4, "    double x;\n", "    variable x\n"},
        {"variable_declaration", "[int, n, [3, 4]]", 0, "int n[3][4];\n", "variable n\n"},
        {"variable_declaration", "[cond_spec, flag, [2]]", 0, "BOOLEAN flag[2];\n", "variable flag\n"},
        {"variable_declaration", "[int, v, void, [1, 2, 3]]", 0, "int v[] = {1, 2, 3};\n",
         "variable v\narray set v {1 1 2 2 3 3}\n"},
        {"variable_declaration", "[int, m, [2, 2], [[1, 2], [3, 4]]]", 4, "    int m[2][2] = {{1, 2}, {3, 4}};\n",
         "    variable m\narray set m {1,1 1 1,2 2 2,1 3 2,2 4}\n"},
        {"variable_declaration", "[real, y, [], 2.5]", 4, "    double y =  2.5;\n", "    variable y\n    set y 2.5\n"},
        {"variable_declaration", "[int, z, void, []]", 0, "int z[] = {};\n", "variable z\nset z []\n"},
        {"variable_declaration", "[real, x, [-1]]", 4, "", ""},
        {"variable_declaration", "[real, x, [2, -1], [1, 2]]", 4, "", ""},
        // A char value is written in the Tcl value syntax.
        {"variable_declaration", "[char, s, void, '\"a b\"']", 0, "char s[] = \"a b\";\n", "variable s\nset s \"a b\"\n"},
        {"variable_declaration", "[char, t, [2], [a, b]]", 0, "char t[2] = {a b};\n", "variable t\narray set t {1 a 2 b}\n"},
        {"variable_declaration", "[node_data_line, nodedata, void, ['{1, 2}', '{3, 4}']]", 0,
         "node_data_line nodedata[] = {{1, 2}, {3, 4}};\n", "variable nodedata\narray set nodedata {1 {1, 2} 2 {3, 4}}\n"},
        // A global stands at column 0 whatever the indent; C++ carries it as a comment.
        {"global_declaration", "[real, g, []]", 4, "/* global g\n */\n", "global g\n"},
        {"global_declaration", "[real, g, [], ignored]", 0, "/* global g\n */\n", "global g\n"},
        {"procedure_defn", "[int, do_evalmodel(int)]", 0, "int do_evalmodel(int);\n", ";# int do_evalmodel(int);\n\n"},
        {"procedure_start", "call('void*', get_pointer, [int, id], ['int**', dims])", 0,
         "void* get_pointer (int id, int** dims) {\n", "proc get_pointer  {id dims} {\n"},
        {"procedure_start", "call(void, evalmodel, [int, phase])", 0, "void evalmodel (int phase) {\n",
         "proc evalmodel  {phase} {\n"},
        {"procedure_start", "call(void, do_exitmodel)", 0, "void do_exitmodel () {\n", "proc do_exitmodel  {} {\n"},
        {"procedure_call", "return('NULL')", 4, "    return(NULL);\n", "    return NULL\n"},
        {"procedure_call", "delete_list(nbrs)", 8, "        delete_list(nbrs);\n", "        delete_list nbrs\n"},
        {"procedure_call", "f([1, 2], x)", 4, "    f({1, 2}, x);\n", "    f {1 2} x\n"},
        {"procedure_call", "step_list", 4, "    step_list();\n", "    step_list\n"},
        {"end(procedure)", "get_pointer", 0, "}; /* end(procedure,get_pointer) */\n", "} ;# end(procedure,get_pointer)\n"},
    };
    // Each row is parsed separately for each target, so a variable bound while the C++ text is
    // written cannot influence the Tcl text.
    expect_texts(table);
}

// A for statement takes a counter, a limit and a step, and the counter starts at 1. The sign of
// the step picks the comparison: a positive one runs while the limit is at least the counter, a
// negative one while the counter is at least the limit. With limit 10 and step 2 the counter takes
// 1, 3, 5, 7 and 9.
TEST_F(StatementWriter, ControlFlow) {
    // Tcl adds the dollar sign to the loop counter only; limits and conditions are copied, so the
    // data must bring its own. A while statement writes two lines, the second being the abort
    // check one level deeper. C++ needs a break at the end of a case, whereas a Tcl switch does
    // not fall through and gets only the brace.
    const Statement table[] = {
        {"for_start", "[i, n, 1]", 4, "    for ( i = 1; n>=i; ++i ) {\n", "    for {set i 1} {n>= $i} {incr i} {\n"},
        {"for_start", "[k, n, -1]", 0, "for ( k = 1; k>=n; --k ) {\n", "for {set k 1} {$k>=n} {incr k -1} {\n"},
        {"for_start", "[k, 10, 2]", 0, "for ( k = 1; 10>=k; k += 2 ) {\n", "for {set k 1} {10>= $k} {incr k 2} {\n"},
        {"while_start", "'!='(p, 0)", 4, "    while ( p!=0 ) {\n        abort_check(this);\n",
         "    while {p!=0} {\n        abort_check $this\n"},
        {"switch_start", "id", 4, "    switch (id) {\n", "    switch id {\n"},
        {"switch_start", "i+1", 4, "    switch (i+1) {\n", "    switch [expr i+1] {\n"},
        {"case_start", "3", 8, "        case 3:\n", "        3 {\n"},
        {"case_end", "3", 8, "        break; // end(case,3)\n", "        } ;# end(case,3)\n"},
        {"if_start", "x>0", 4, "    if (x>0) {\n", "    if {x>0} {\n"},
        {"else_clause", "'Instance exists'", 4, "    } else { /* Instance exists */\n",
         "    } else { ;# Instance exists\n"},
        {"break", "_", 12, "            break;\n", "            break\n"},
        {"end(while)", "'New instances'", 4, "    }; /* end(while,New instances) */\n",
         "    } ;# end(while,New instances)\n"},
        {"end(cond)", "initializing", 8, "        }; /* end(cond,initializing) */\n",
         "        } ;# end(cond,initializing)\n"},
        {"end(for)", "'$i'", 0, "}; /* end(for,$i) */\n", "} ;# end(for,$i)\n"},
    };
    expect_texts(table);
}

// Tcl wraps a compound right-hand side in expr and sets an atomic one directly. A context is an
// owner, a member and an index list; open_context uses just the last of the three elements, which
// is why the first two can hold anything.
TEST_F(StatementWriter, AssignmentsAndContexts) {
    // Indices count from 1 in the data and from 0 in C++, so [i+1, j] becomes [i][j-1], with the
    // added and subtracted one cancelled. Tcl keeps them 1-based and joins several with list. An
    // empty owner gives the bare member, and the owner '*q' is put in parentheses because the
    // arrow binds tighter than the star.
    const Statement table[] = {
        {"assignment", "x = 3", 4, "    x = 3;\n", "    set x 3\n"},
        {"assignment", "x = y+1", 0, "x = y+1;\n", "set x [expr {y+1}]\n"},
        {"assignment", "x = 0.5", 0, "x = 0.5;\n", "set x 0.5\n"},
        {"increment_by", "[i, 1]", 4, "    ++i;\n", "    incr i\n"},
        {"increment_by", "[i, -1]", 0, "--i;\n", "incr i -1\n"},
        {"increment_by", "[i, 2]", 0, "i += 2;\n", "incr i 2\n"},
        {"open_context", "p = [ignored, 'also ignored', q]", 4, "    p = q;\n", "    set p q\n"},
        {"make_reference", "p = q", 4, "    p = &(q);\n", "    set p q\n"},
        {"enter_context", "p = ['', cells, []]", 4, "    p = &(cells);\n", "    set p cells<>\n"},
        {"enter_context", "p = [q, cells, [i+1, j]]", 0, "p = &(q->cells[i][j-1]);\n",
         "set p ${q}::cells<[list i+1 j]>\n"},
        {"enter_context", "p = ['*q', cells, ['$k']]", 0, "p = &((*q)->cells[$k-1]);\n", "set p ${*q}::cells<$k>\n"},
    };
    expect_texts(table);
}

// C++ allocates or frees an array in one statement, while Tcl has to loop over its elements.
// Allocation loops once per dimension, so [3, 4] makes twelve instances. Release is given no size:
// it counts up from 1 until no element of that number exists, so elements must be numbered without
// gaps.
TEST_F(StatementWriter, MemoryStatements) {
    // The member name supplies both the C++ type and the Tcl maker: sub gives subtype and
    // submaker, the latter looked up in the owner's namespace when there is an owner. The list
    // with the open tail holds the names in use; the nested loops need different counters, here
    // loop and loop_0.
    const Statement table[] = {
        {"release_memory", "p", 4, "    delete p;\n", "    namespace delete $p\n"},
        {"clear_memory", "instance(submodel, root, _, model, modeltype-[])", 4, "    delete this;\n",
         "    namespace delete model\n"},
        {"assign_space", "p = ['', sub, [], [x|_], []]", 4, "    p = new subtype;\n", "    set p [submaker sub<>]\n"},
        {"assign_space", "p = [q, sub, ['$i'], [x|_], []]", 4, "    p = new subtype;\n",
         "    set p [${q}::submaker sub<$i>]\n"},
        {"assign_space", "p = ['', sub, [], [x|_], [3, 4]]", 0, "p = new subtype[3][4];\n",
         "variable loop\n"
         "for {set loop 1} {3>= $loop} {incr loop} {\n"
         "    variable loop_0\n"
         "    for {set loop_0 1} {4>= $loop_0} {incr loop_0} {\n"
         "        set p<$loop><$loop_0> [submaker sub<[list $loop $loop_0]>]\n"
         "    } ;# end(for,loop_0)\n"
         "} ;# end(for,loop)\n"},
        {"release_space", "[cells, [x|_]]", 4, "    delete [] cells;\n",
         "    variable loop\n"
         "    set loop 1\n"
         "    while {[info exists cells<$loop>]} {\n"
         "        abort_check $this\n"
         "        namespace delete [set cells<$loop>]\n"
         "        incr loop\n"
         "    } ;# end(while,loop)\n"},
    };
    expect_texts(table);
}

}  // namespace
}  // namespace eng::testing
