// Naming, class bodies and the metadata table end to end: the probe,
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
// the error a goal raised.  The tree is Pond holding the population Fish
// (Size) and Nbrs, whose base is Cell.
const std::string prelude = bindings_by_line("S T U Tree") + R"TCL(
    fe::stub FillProgressBox ""
    fe::start $ENGINE
    foreach goal {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of 'Pond')}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, submodel)}
        {has_new_class_refinement(node00001, name of 'Fish')}
        {has_new_class_refinement(node00001, multiplication_spec of [type = population])}
        {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, name of 'Size')}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, name of 'Cell')}
        {is_new_part_of(node00004, node00000)} {has_new_class(node00004, submodel)}
        {has_new_class_refinement(node00004, name of 'Nbrs')}
    } {
        set answer [fe::call $goal]
        if {$answer ne "exit"} { puts "$goal: $answer" }
    }
    set ::tree {Tree = model([], [instance(submodel, node00000, xrefs(model(\
        [instance(function, n_made(node00001), _, elt(p, Made, int-[]), int-[])],\
        [instance(submodel, node00001, xrefs(model(\
            [instance(function, node00002, _, elt(p, Size, real-[]), real-[])], []), [], []), Fish, FishT-[]),\
         instance(submodel, node00004, xrefs(model([], []), [base(node00003, node00003, Ptrs)], []), Nbrs, _-[])]),\
        [], []), Pond, PondT-[])])}
)TCL";

// Naming works by binding the variables left open in the tree, so the printed bindings are the
// result. The same tree goes through both targets and must receive the same names. The later goals
// call the smaller relations directly, with inputs the whole tree does not offer: a name already
// taken, a list of pointers that is too long, an unbound template.
TEST(InstanceNamingFrontEnd, NamingAndClassBodiesUnderTheirOwnNames) {
    // Goals that need $::tree stand in double quotes so that Tcl substitutes it, and their square
    // brackets are escaped, or Tcl would run them as commands; the braced goals need no escapes.
    // The raw string keeps the backslash at a line end, and Tcl folds it with the newline into one
    // space, even within braces. U starts from initial_used_names and is extended by
    // declare_structure, so the order of the two matters.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call "initial_used_names(\[\], U), $::tree, declare_structure(c, Tree, U, G)"]
        puts [fe::call "initial_used_names(\[\], U), $::tree, declare_structure(tcl, Tree, U, _),\
            output_of(S, generate_main_decls(tcl, instance(submodel, node00001, xrefs(model(\
                \[instance(function, node00002, _, elt(p, z, real-\[\]), real-\[\])\], \[\]), \[\], \[\]),\
                fish, fishtype-\[\]), Rest, S), T)"]
        puts -nonewline [text_of T]
        puts [fe::call {output_of(S, generate_main_decls(c,\
            instance(submodel, node00003, xrefs(model([], []), [], []), cell, celltype-[]), 1, S), _)}]
        puts [fe::call {name_components(c, [instance(function, node00002, _, elt(p, A, real-[]), real-[]),\
            instance(internal, st(node00002), _, elt(p, B, diffs-[]), diffs-[])], [a|U], G)}]
        puts [fe::call {name_components(c, [instance(function, n_made(node00001), _, elt(p, _, int-[]), int-[])],\
            [a|_], _)}]
        puts [fe::call {invent_ptr_names(c, 'Cell', node00003, node00004, [a|_], P)}]
        puts [fe::call {make_assoc_loop_names(c, node00004, [a|_], [base(node00003, node00003, [P1, P2])])}]
        puts [fe::call {declare_submodel_structures(tcl,\
            [instance(submodel, node00001, xrefs(model([], []), [], []), N, NT-[])], ['Fish'|U], G)}]
        puts [fe::call {extract_instances(model([instance(limit, l, e, x, real-[]),\
            instance(variable, v, e, y, real-[])], [instance(submodel, s, e, z, t-[])]), M),\
            pick_types([instance(limit, l, e, x, r), k], [limit, loss], P)}]
        puts [fe::call {template_type(nbrlist, 'Cell', Type),\
            index_names_and_sizes(ind_spec(a, 1, 5, none), Name, Index)}]
        puts [error_of [fe::call {template_type(_, a, _)}]]
        fe::finish
    )TCL", true);
    // T and Rest together make the whole Tcl class: the text stops after get_pointer, and Rest
    // holds the three lines that close the namespace and the procedure. The cases of get_pointer
    // begin with next and instanceid, so the first component, z, is case 3, while baseptrs and
    // channelId are declared but have no case. With Fish already used, the submodel becomes Fish_0
    // and its type follows as Fish_0type. Two pointers are asked for where invent_ptr_names gives
    // one for the same pair, and that goal fails. extract_instances puts the submodel first and
    // drops the variable y.
    EXPECT_EQ(run.output,
              "Made = 'Fishmade'\n"
              "Size = 'Size'\n"
              "Fish = 'Fish'\n"
              "FishT = 'Fishtype'\n"
              "Ptrs = ['CellCellptr']\n"
              "Nbrs = 'Nbrs'\n"
              "Pond = 'Pond'\n"
              "PondT = 'Pondtype'\n"
              "G = []\n"
              "exit\n"
              "Made = 'Fishmade'\n"
              "Size = 'Size'\n"
              "Fish = 'Fish'\n"
              "FishT = 'Fishtype'\n"
              "Ptrs = ['CellCellptr']\n"
              "Nbrs = 'Nbrs'\n"
              "Pond = 'Pond'\n"
              "PondT = 'Pondtype'\n"
              "Rest = ['    return [namespace current]','} ;# end(namespace,$instance)',"
              "'} ;# end(procedure,fishmaker)']\n"
              "exit\n"
              "proc fishmaker  {instance} {\n"
              "namespace eval $instance {\n"
              "    variable baseptrs\n"
              "    variable channelId\n"
              "    variable next\n"
              "    variable instanceid\n"
              "    variable z\n"
              "proc get_pointer  {id dims} {\n"
              "    switch $id {\n"
              "        1 {\n"
              "        return next\n"
              "        } ;# end(case,1)\n"
              "        2 {\n"
              "        return instanceid\n"
              "        } ;# end(case,2)\n"
              "        3 {\n"
              "        return z\n"
              "        } ;# end(case,3)\n"
              "    } ;# end(switch,$id)\n"
              "    return NULL\n"
              "} ;# end(procedure,get_pointer)\n"
              "\n"
              "fail\n"
              "A = 'Size'\n"
              "B = 'Size_extras'\n"
              "G = []\n"
              "exit\n"
              "fail\n"
              "P = ['CellCellptr']\n"
              "exit\n"
              "fail\n"
              "N = 'Fish_0'\n"
              "NT = 'Fish_0type'\n"
              "G = []\n"
              "exit\n"
              "M = [instance(submodel,s,e,z,t-[]),instance(limit,l,e,x,real-[])]\n"
              "P = [instance(limit,l,e,x,r)]\n"
              "exit\n"
              "Type = 'nbrlist <Celltype> *'\n"
              "Name = 'Dimension 1 of a (5)'\n"
              "Index = 5\n"
              "exit\n"
              "error(instantiation_error,_)\n");
}

// The rows depend on names bound earlier: declare_structure has to fill in the tree and the used
// names before insert_metadata can write the name strings and the numbers. A second, single row is
// made for Tcl from a hand-written used list, which keeps its name number small enough to follow,
// and a last goal shows that the case number has to be an integer.
TEST(InstanceNamingFrontEnd, MetadataTableUnderItsOwnNames) {
    // Cutting each recorded call to its first three words leaves enough to see which calls reached
    // the front end and in what order, without tying the test to their remaining arguments. As in
    // the class test, make_constant_list is called in the same goal as generate_metadata, since
    // the row it returns is not passed between them by a variable.
    const auto run = run_front_end(prelude + R"TCL(
        puts [fe::call "initial_used_names(\[\], U), $::tree, declare_structure(c, Tree, U, _),\
            output_of(S, insert_metadata(c, Tree, U, S), T)"]
        puts -nonewline [text_of T]
        puts [lmap call $fe::calls {lrange $call 0 2}]
        puts [fe::call {output_of(S, generate_metadata(tcl,\
            instance(function, node00002, _, elt(p, size, real-[2]), real-[2]), [1, 1, -1], 3, [size|_], S), _),\
            make_constant_list(tcl, Rows)}]
        puts [error_of [fe::call {output_of(S, generate_metadata(c,\
            instance(function, node00002, _, elt(p, size, real-[]), real-[]), [], three, [size|_], S), _)}]]
        fe::finish
    )TCL", true);
    // nodecount is 4 because Cell, node00003, stands in the store but not in the tree, and the
    // function n_made gets no row either. The path {1, 1, -1, 3, 0} of Size reads as Pond, then
    // Fish, then -1 for a step into the members, then case 3, the number get_pointer gives a first
    // component; 0 ends it. The number after the path is the place in the used names: size heads
    // [size|_] and so gets 1. Dimensions end in 0 as well, so real-[2] becomes {2 0}. A Tcl row
    // carries the plain name as an extra last element, which the C row lacks.
    EXPECT_EQ(run.output,
              "Made = 'Fishmade'\n"
              "Size = 'Size'\n"
              "Fish = 'Fish'\n"
              "FishT = 'Fishtype'\n"
              "Ptrs = ['CellCellptr']\n"
              "Nbrs = 'Nbrs'\n"
              "Pond = 'Pond'\n"
              "PondT = 'Pondtype'\n"
              "exit\n"
              "char Pond_name[] = \"Pond\";\n"
              "char Fish_name[] = \"Fish\";\n"
              "char Size_name[] = \"Size\";\n"
              "char Nbrs_name[] = \"Nbrs\";\n"
              "int nodecount = 4;\n"
              "node_data_line nodedata[] = {{\"node00000\", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},\n"
              " {1, 0}, 100, 0, 0, SUBMODEL, {Pond_name, NULL, NULL, NULL}},\n"
              " {\"node00001\", VALUELESS, 0, NULL, 0, NULL, POPULATION, {MEMBERS, 0},\n"
              " {1, 1, -1, 0}, 103, 0, 0, SUBMODEL, {Fish_name, NULL, NULL, NULL}},\n"
              " {\"node00002\", REAL, 0, NULL, 0, NULL, INPUT, {0},\n"
              " {1, 1, -1, 3, 0}, 108,  -1.0e+100,  1.0e+100, VARIABLE, {Size_name, NULL, NULL, NULL}},\n"
              " {\"node00004\", VALUELESS, 0, NULL, 0, NULL, BLOCK, {0},\n"
              " {1, 2, 0}, 109, 0, 0, SUBMODEL, {Nbrs_name, NULL, NULL, NULL}}};\n"
              "{ControlDraw {engine 1.0}} {FillProgressBox pl_meta {}}\n"
              "Rows = ['{node00002 REAL 0 NULL 0 NULL INPUT {2 0} {1 1 -1 3 0} 1  -1.0e+100  1.0e+100 VARIABLE "
              "{size_name NULL NULL NULL size}}']\n"
              "exit\n"
              "error(type_error(integer,three),_)\n");
}

}  // namespace
}  // namespace eng::testing
