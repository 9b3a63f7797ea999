// Class heads, instance metadata and lookup cases end to end: the probe,
// driven by the test front end, reaches each relation by its own name and
// arity over a small model built through the model vocabulary; writers
// write into the stream of output_of/3.
#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "program_text_bindings.h"

namespace eng::testing {
namespace {

// Each binding on a line of its own, except those named in ::quiet;
// `text_of` prints the text of a code list bound to a variable; `error_of`
// the error a goal raised.
const std::string prelude = bindings_by_line("S S2 T U") + R"TCL(
    fe::start $ENGINE
    # A pond holding a population Fish, a submodel Cells with the
    # enumeration colour, a submodel Ring laid out as a ring and a grid that
    # runs at step 2.
    foreach goal {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of 'Pond')}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, name of 'Fish')}
        {has_new_class_refinement(node00001, multiplication_spec of [type = population])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of 'Cells')}
        {has_new_class_refinement(node00002, enum_types of [colour-[red, green]])}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, multiplication_spec of [count = [6], interpretation = ring(6)])}
        {is_new_part_of(node00004, node00000)} {has_new_class(node00004, submodel)}
        {has_new_class_refinement(node00004, multiplication_spec of [count = [2, 2], interpretation = rect_grid(2, 2)])}
        {has_new_class_refinement(node00004, step of 2)}
    } {
        set answer [fe::call $goal]
        if {$answer ne "exit"} { puts "$goal: $answer" }
    }
)TCL";

// The goals run in one front-end session, so the model that the prelude stores is shared by them.
// An instance need not agree with the stored model in its names: node00004 is passed as grid with
// type gridtype although no name was stored for it. What the store supplies is the refinements,
// such as the population spec that stands behind fish.
TEST(ClassHeadsFrontEnd, ClassHeadsAndMembersUnderTheirOwnNames) {
    // The prelude prints a building goal only when its answer is not exit, so a refinement that
    // the store refuses appears at the front of the output and breaks the comparison. Each goal
    // stands in braces, which keeps Tcl from running its square brackets as commands or touching
    // its quotes.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {render(c, class_declaration, instance(submodel, node00000, xrefs(model([], [instance(submodel, node00001, _, fish, fishtype-[])]), [], []), pond, pondtype-[]), 0, A)}]
        puts [fe::call {render(tcl, class_declaration, instance(submodel, node00001, _, fish, fishtype-[]), 0, B)}]
        puts [fe::call {render(c, class_declaration, instance(variable, node00001, _, x, real-[]), 0, _)}]
        puts [fe::call {render(c, public_cons_dest, instance(submodel, node00004, xrefs(model([], []), [], []), grid, gridtype-[]), 4, C)}]
        puts [fe::call {make_cons_dest(instance(submodel, node00001, _, fish, fishtype-[]), D1, D2)}]
        puts [fe::call {count_base_ptrs([base(a, l, [p, q]), base(b, m, [r, s, t])], E)}]
        puts [fe::call {count_base_ptrs([base(a, l, [p]), x], _)}]
        puts [fe::call {ready_type(node00004, F), time_step_for(node00004, 1, G), time_step_for(node00001, 1, H)}]
        puts [fe::call {ready_type(node00001, _)}]
        fe::finish
    )TCL", true);
    // A successful goal prints its bindings and then exit; a failed one prints fail alone. The
    // atoms submodel_decls and proc_decls mark where later text goes. The statement lines keep
    // eight spaces whatever indentation render is given: with 0 the constructor head stands at 4,
    // with 4 it stands at 8, and the assignment stays at 8 in both. E is 2 + 3 pointers, and the
    // list holding x, which is no base term, fails. H falls back to the 1 passed in because Fish
    // has no step.
    EXPECT_EQ(run.output,
              "A = [submodel_decls,'','class pondtype : public submodeltype {','public:','    pondtype () {',"
              "'        fish = 0;','    }; /* end(procedure,structor) */','    ~pondtype () {',"
              "'        delete_list(fish);','    }; /* end(procedure,structor) */',proc_decls,"
              "'}; /* end(class,pondtype) */']\nexit\n"
              "B = ['proc fishmaker  {instance} {','namespace eval $instance {',submodel_decls,proc_decls,"
              "'    return [namespace current]','} ;# end(namespace,$instance)','} ;# end(procedure,fishmaker)']\nexit\n"
              "fail\n"
              "C = ['    public:','        gridtype () {','        nbrs = 0;',"
              "'        }; /* end(procedure,structor) */','        ~gridtype () {','        delete_list(nbrs);',"
              "'        }; /* end(procedure,structor) */']\nexit\n"
              "D1 = ['        fish = 0;']\nD2 = ['        delete_list(fish);']\nexit\n"
              "E = 5\nexit\n"
              "fail\n"
              "F = rect_grid(2,2)\nG = 2\nH = 1\nexit\n"
              "fail\n");
}

// Here the text goes to the stream while the metadata rows are kept aside, so both have to be
// looked at. The cases also cover what is not written: a submodel without a stored name fails, an
// internal instance succeeds with empty text, and a missing spec gives the atom NULL instead of a
// variable name.
TEST(ClassHeadsFrontEnd, MetadataRowsAndLookupCasesUnderTheirOwnNames) {
    // make_constant_list shares no variable with the goal before it, so it finds the row only
    // because generate_data_decls ran earlier in the same conjunction. The used names are an open
    // list, [int|U], whose unbound tail leaves room for new names. Texts that end in a newline are
    // printed with -nonewline, and the angle brackets make an empty text visible.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call {output_of(S, generate_data_decls(tcl, [], [1], instance(submodel, node00002, _, cells, cellstype-[]), [int|U], S), T), make_constant_list(tcl, Rows)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, generate_data_decls(c, [], [2], instance(submodel, node00003, _, ring, ringtype-[]), [int|U], S), T)}]
        puts [fe::call {output_of(S, generate_data_decls(c, [], [2], instance(internal, node00003, _, ring, real-[]), [int|U], S), T)}]
        puts "<[text_of T]>"
        puts [fe::call {output_of(S, make_runtime_enum_data(c, x, size-[small, large], [int|U], E, S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, make_runtime_string([c, x, [int|U]], node00001, name, R1, S), T), output_of(S2, make_runtime_string([c, x, U], node00001, spec, R2, S2), _)}]
        puts -nonewline [text_of T]
        puts [fe::call {templatify(c, '007', id, D1), templatify(tcl, "a b", id, D2)}]
        puts [fe::call {output_of(S, generate_all_case_entries(c, 2, [instance(variable, n, _, x, real-[2, 3]), instance(submodel, node00001, _, fish, fishtype-[var])], S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, generate_case_entry(tcl, 1, instance(variable, n, _, instanceid, real-[3]), S), T)}]
        puts -nonewline [text_of T]
        puts [fe::call {make_subscript_list(c, '*dims', 2, L)}]
        puts [error_of [fe::call {make_subscript_list(c, '*dims', -1, _)}]]
        fe::finish
    )TCL", true);
    // In cells_ets the entry 1,1 is the member count 2, 1,2 the name of the enumeration and 1,3
    // its member array; E carries the same three values for C. Case numbers run on from the 2
    // passed in, so x is case 2 and fish case 3. The case for x first moves *dims past both
    // subscripts and then reads back: with *dims at {1, 2} it yields x[1][2] and leaves *dims
    // behind the pair. A type of [var] consumes no subscript, and a count of -1 raises a domain
    // error.
    EXPECT_EQ(run.output,
              "Rows = ['{node00002 VALUELESS 1 cells_ets 0 NULL BLOCK {0} {1 0} 2 0 0 SUBMODEL "
              "{cells_name NULL NULL NULL cells}}']\nexit\n"
              "variable cells_txt_colour\nset cells_txt_colour colour\n"
              "variable cells_txt_red\nset cells_txt_red red\n"
              "variable cells_txt_green\nset cells_txt_green green\n"
              "variable cells_mems_colour\narray set cells_mems_colour {1 cells_txt_red 2 cells_txt_green}\n"
              "variable cells_ets\narray set cells_ets {1,1 2 1,2 cells_txt_colour 1,3 cells_mems_colour}\n"
              "variable cells_name\nset cells_name Cells\n"
              "fail\n"
              "exit\n<>\n"
              "E = [2,x_txt_size,x_mems_size]\nexit\n"
              "char x_txt_size[] = \"size\";\nchar x_txt_small[] = \"small\";\nchar x_txt_large[] = \"large\";\n"
              "char* x_mems_size[2] = {x_txt_small, x_txt_large};\n"
              "R1 = x_name\nR2 = 'NULL'\nexit\n"
              "char x_name[] = \"Fish\";\n"
              "D1 = [char,id,void,'\"007\"']\nD2 = [char,id,void,'a\\\\ b']\nexit\n"
              "exit\n"
              "        case 2:\n        *dims += 2;\n        return(&(x[*(*dims-2)][*(*dims-1)]));\n"
              "        break; // end(case,2)\n"
              "        case 3:\n        return(&(fish));\n        break; // end(case,3)\n"
              "exit\n"
              "        1 {\n        return instanceid\n        } ;# end(case,1)\n"
              "L = ['*(*dims-2)','*(*dims-1)']\nexit\n"
              "error(domain_error(not_less_than_zero,-1),_)\n");
}

}  // namespace
}  // namespace eng::testing
