// Assignments, calls of the support routines and external procedures, and
// the conditional sections of phases and conditions, through the walk.
#include "statement_generator_test_support.h"

namespace eng::testing {
namespace {

using CallStatements = ProgramTextTest;

// Runs lists of instructions through the statement walk and compares what comes out in both
// languages. Each row holds the instructions, the expected C++ text and the expected Tcl text. A
// member that is read becomes p->a or [set ${p}::a]; one passed as a target becomes an address in
// C++ and a bare variable name in Tcl. If an instruction cannot be converted, the result is an
// exclamation mark and an error term that repeats the instruction.
TEST_F(CallStatements, EachCallFormBecomesOneCallStatement) {
    // In the second collect the first 2 is the number given to newname and the next 2 is the
    // argument from the instruction. The same i is written i-1 where it indexes an array in C++,
    // but stays i where it is passed as a value.
    const Walk walks[] = {
        // The name number of the item: its first place in the used-names
        // list (x is 1), a missing name appended; met again, the same.
        {"[collect(arr(p, x, [glob(i, [])]), x), collect(arr(p, y, []), newname, 2, glob(i, []), glob(j, [])),"
         " collect(arr(p, z, []), newname)]",
         "    collect(&(p->x[i-1]), 1);\n    collect(&(p->y), 2, 2, i, j);\n    collect(&(p->z), 2);\n",
         "    collect ${p}::x($i) 1\n    collect ${p}::y 2 2 $i $j\n    collect ${p}::z 2\n"},
        // A value that is an expression is one argument in Tcl as well.
        {"[collect(arr(p, z, []), x, 1, glob(i, []) + 1)]", "    collect(&(p->z), 1, 1, i+1);\n",
         "    collect ${p}::z 1 1 [expr $i+1]\n"},
        {"[call_ext_code(p, s, []), call_ext_code(proc, s, [a, ptr(x)])]",
         "    p();\n    proc(s->a, &(s->x));\n",
         "    p\n    proc ${s}::a ${s}::x\n"},
        // The two values first, then the address of the second target
        // before that of the first.
        {"[cond_assign(arr(p, t, []), arr(p, a, []), arr(p, b, [])+1, max, arr(p, u, [])),"
         " cond_assign(glob(t, []), 1, 2, min, glob(u, []))]",
         "    assign_if_max(p->a, p->b+1, &(p->u), &(p->t));\n    assign_if_min(1, 2, &(u), &(t));\n",
         "    assign_if_max [set ${p}::a] [expr [set ${p}::b]+1] ${p}::u ${p}::t\n    assign_if_min 1 2 u t\n"},
        {"[insert_to_pipe(ref_to(arr(p, pipe, [])), arr(p, v, []), 3), insert_to_pipe, insert_to_pipe(1, 2, 3, 4)]",
         "    insert_to_pipe(&(p->pipe), p->v, 3);\n    insert_to_pipe();\n    insert_to_pipe(1, 2, 3, 4);\n",
         "    insert_to_pipe ${p}::pipe [set ${p}::v] 3\n    insert_to_pipe\n    insert_to_pipe 1 2 3 4\n"},
        {"[list_fixed_nbrs(p, 2, 10, 20, [glob(i, []), glob(j, [])+1])]",
         "    make_fixed_nbr_list(p, 2, 10, 20, i, j+1);\n",
         "    make_fixed_nbr_list p 2 10 20 $i [expr $j+1]\n"},
    };
    expect_walks(walks);
}

TEST_F(CallStatements, CallsThatCannotBeFormedAreNotConverted) {
    // The accepted neighbour list above has two index entries; these have three and one. The other
    // rows put a number where a target belongs, an atom where a list of arguments belongs, or a
    // term that has no expression form.
    for (const char* instruction :
         {"list_fixed_nbrs(p, 1, 10, 20, [glob(i, []), glob(j, []), k])", "list_fixed_nbrs(p, 1, 10, 20, [i])",
          "collect(5, x)", "cond_assign(5, 1, 2, max, glob(u, []))", "call_ext_code(p, s, a)",
          "insert_to_pipe(undefined_rule(_))"}) {
        // The error carries the whole refused instruction, so the expected text is built from it,
        // and both languages must report the same.
        const std::string expected = "!cannot_convert_to_code(" + unnumbered(text(term(instruction))) + ")";
        EXPECT_EQ(walked(c, (std::string("[") + instruction + "]").c_str()), expected);
        EXPECT_EQ(walked(tcl, (std::string("[") + instruction + "]").c_str()), expected);
    }
}

TEST_F(CallStatements, AssignmentsWriteTheScalarAndTheValue) {
    // C++ gives each index its own brackets and shifts constants too, so 2 becomes 2-1; Tcl joins
    // the indices with a comma into one element name. An assigned value is wrapped in a braced
    // expr in Tcl, unlike the call arguments above.
    const Walk walks[] = {
        {"[assign(arr(p, a, [glob(i, []), 2]), arr('', g, []) * 2), assign(glob(n, []), vorela_int(arr(p, b, [])))]",
         "    p->a[i-1][2-1] = g*2;\n    n = (int)(p->b);\n",
         "    set ${p}::a($i,2) [expr {$g*2}]\n    set n [expr {int([set ${p}::b])}]\n"},
    };
    expect_walks(walks);
}

TEST_F(CallStatements, PhaseSectionsCompareTheirPhaseWithTheSectionCondition) {
    // The last context is tested first, and the one for all needs no instance flag. With phase 4
    // and m->new_instance set, the inner choice gives -2 and 2>=-2 lets the section run; with the
    // flag clear it gives 4 and the section is skipped. At phase 3 or below the context for all
    // gives -2 whatever the flag. finish_level closes the block and repeats the condition, and a
    // section without statements still gets both lines.
    const Walk walks[] = {
        {"[check_phase(2, [new_context(all, 3), new_context(m, 4)]), assign(arr(p, a, []), 1), finish_level]",
         "    if (2>=(4>=phase&&m->new_instance||3>=phase? -2:phase)) {\n"
         "        p->a = 1;\n"
         "    }; /* end(cond,2>=(4>=phase&&m->new_instance||3>=phase? -2:phase)) */\n",
         "    if {2>=(4>= $phase&&[set ${m}::new_instance]||3>= $phase? -2: $phase)} {\n"
         "        set ${p}::a 1\n"
         "    } ;# end(cond,2>=(4>= $phase&&[set ${m}::new_instance]||3>= $phase? -2: $phase))\n"},
        {"[check_cond(arr(p, on, []) and arr(p, off, []) =:= 0), finish_level]",
         "    if (p->on&&p->off==0) {\n    }; /* end(cond,p->on&&p->off==0) */\n",
         "    if {[set ${p}::on]&&[set ${p}::off]==0} {\n    } ;# end(cond,[set ${p}::on]&&[set ${p}::off]==0)\n"},
    };
    expect_walks(walks);
}

// A section whose condition cannot be formed stops the build instead of
// leaving its statements out.
TEST_F(CallStatements, ASectionWhoseConditionCannotBeFormedIsNotConverted) {
    // The atom oops is not a context, the second list has no known end, and the last condition has
    // no expression form. Two rows continue with an assignment that would convert by itself; the
    // expected result is the error alone, without a trace of that assignment or of an opened
    // block.
    const Walk walks[] = {
        {"[check_phase(2, [oops]), assign(arr(p, a, []), 1), finish_level]",
         "!cannot_convert_to_code(check_phase(2,[oops]))", "!cannot_convert_to_code(check_phase(2,[oops]))"},
        {"[check_phase(2, [new_context(all, 3) | _]), finish_level]",
         "!cannot_convert_to_code(check_phase(2,[new_context(all,3)|_]))",
         "!cannot_convert_to_code(check_phase(2,[new_context(all,3)|_]))"},
        {"[check_cond(undefined_rule(_)), assign(arr(p, a, []), 1), finish_level]",
         "!cannot_convert_to_code(check_cond(undefined_rule(_)))",
         "!cannot_convert_to_code(check_cond(undefined_rule(_)))"},
    };
    expect_walks(walks);
}

}  // namespace
}  // namespace eng::testing
