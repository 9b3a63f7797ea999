// Parameter names, stored roles and submodel settings end to end: the
// probe, driven by the test front end, answers each relation under its own
// name; a store of accepted names and a lookup link's renumbering show in
// the change log, and the renumbering answers fail after its effect.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `show GOAL` prints the answer and its bindings; `drain` prints and
// empties the change log, `forget` empties it silently; `build` runs a
// goal that must succeed.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
    proc drain { } { while {[fe::call {fetch_update(E)}] eq "exit"} { puts "  [lindex $fe::bindings 1]" } }
    proc forget { } { while {[fe::call {fetch_update(E)}] eq "exit"} {} }
    proc build {goal} { if {[fe::call $goal] ne "exit"} { puts "not built: $goal" } }
    fe::start $ENGINE
)TCL";

// fe::finish is appended directly to the script, so a script must end with a line break and must
// not finish the front end itself. Each call starts a fresh run of the prelude, and no model
// carries over from one test to the next.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // This is an expectation, not an assertion, so after a bad exit status the output is still
    // returned and compared, and both failures are reported.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// Listing the inputs proposes a and 'Leaf_area' but logs nothing; update_links_and_vars does the
// storing. The changed name is kept as usr(mine), while the untouched one is kept as the caption
// 'Leaf area', without usr. In the last part arc00005 moves from position 1 to 0 in the references
// of node00007, so its can_lookup goes from 1 to 0 and ancestor(1) in the nested node00008 becomes
// ancestor(0). The obsolete entry keeps its place. The fail answer does not mean that nothing
// changed.
TEST(ParameterNamesFrontEnd, AcceptedNamesAreStoredAndALookupLinkRenumbersItsSubmodel) {
    // forget must come after the building steps and before a shown goal, or the drain would list
    // the set-up as well. Goals that contain square brackets are braced, since Tcl would run the
    // brackets as commands inside double quotes; only goals without brackets are quoted, so that
    // $n and $a are filled in. The braces around 'Leaf area' keep the caption one element of the
    // foreach list.
    EXPECT_EQ(run(R"TCL(
        build {(node00000 is_new_part_of root, node00000 has_new_class submodel)}
        foreach {n cls caption} {node00001 variable a node00002 variable {'Leaf area'} node00003 variable d} {
            build "($n is_new_part_of node00000, $n has_new_class $cls, $n has_new_class_refinement name of $caption)"
        }
        build {(node00004 is_new_part_of node00000, node00004 has_new_class function)}
        foreach {a from to type} {arc00001 node00004 node00003 influence arc00002 node00001 node00004 influence
                                  arc00003 node00002 node00004 influence} {
            build "($a is_new_connector from $from to $to, $a has_new_type $type)"
        }
        forget
        puts "-- the inputs of d, named"
        show {get_input_info(node00004, L)}
        drain
        puts "-- the user renames the first"
        show {(get_input_info(node00004, [input_link(I, R, _, S, U), B]), update_links_and_vars([input_link(I, R, mine, S, U), B]))}
        drain
        puts "-- A's relation link made the lookup link of E"
        foreach n {node00005 node00006 node00007} { build "($n is_new_part_of node00000, $n has_new_class submodel)" }
        build {(arc00004 is_new_connector from node00005 to node00007, arc00004 has_new_type relation)}
        build {(arc00005 is_new_connector from node00006 to node00007, arc00005 has_new_type relation)}
        build {(arc00005 has_new_attribute can_lookup of 1, node00007 has_new_model_refinement references of [local(arc00004), local(arc00005)])}
        build {(node00008 is_new_part_of node00007, node00008 has_new_class submodel, node00008 has_new_model_refinement references of [ancestor(1), obsolete])}
        forget
        show {make_role_first(arc00004)}
        drain
    )TCL"),
              "-- the inputs of d, named\n"
              "exit L {[input_link(id(arc00002,none,in_hierarchy),role_texts(a,'/none/',in_hierarchy,'/none/'),a,any,any),"
              "input_link(id(arc00003,none,in_hierarchy),role_texts('Leaf area','/none/',in_hierarchy,'/none/'),"
              "'Leaf_area',any,any)]}\n"
              "-- the user renames the first\n"
              "exit I id(arc00002,none,in_hierarchy) R role_texts(a,'/none/',in_hierarchy,'/none/') S any U any "
              "B {input_link(id(arc00003,none,in_hierarchy),role_texts('Leaf area','/none/',in_hierarchy,'/none/'),"
              "'Leaf_area',any,any)}\n"
              "  add(arc_info(arc00002,role,[use(none,in_hierarchy,usr(mine),any)]))\n"
              "  add(arc_info(arc00003,role,[use(none,in_hierarchy,'Leaf_area',any)]))\n"
              "-- A's relation link made the lookup link of E\n"
              "fail\n"
              "  remove(arc_info(arc00005,can_lookup,1))\n"
              "  remove(node_attribute(node00007,references,[local(arc00004),local(arc00005)]))\n"
              "  remove(node_attribute(node00008,references,[ancestor(1),obsolete]))\n"
              "  add(arc_info(arc00005,can_lookup,0))\n"
              "  add(node_attribute(node00007,references,[local(arc00005),local(arc00004)]))\n"
              "  add(node_attribute(node00008,references,[ancestor(0),obsolete]))\n");
}

// Several answers come from the settings built first. The fatness 0.5 agrees with a box 200 wide
// over an extent 400 wide. The rect_grid interpretation adds rect_nbr with its eight directions to
// the enumerations in force, whereas root has none. node00002 sets no eqn_units and takes 'Yes'
// from node00000, two levels up, so asking for 'No' fails. node00002 has no incoming arc, hence
// its empty input list.
TEST(ParameterNamesFrontEnd, EveryRelationAnswersUnderItsOwnName) {
    // The naming goals show how clashes are settled: with x already used by link j,
    // decide_param_names picks x_0, and it stands in a list because the input is an array. An open
    // tail such as [all_Leaf|U] receives the newly chosen name. link_uses skips the link whose
    // name is unbound, and already_used_in reports x once although two links use it. For
    // merge_defns the first definition of a wins, so [a,y] is dropped. Both roll goals agree with
    // (2 + 1) mod 3 = 0.
    EXPECT_EQ(run(R"TCL(
        build {(node00000 is_new_part_of root, node00000 has_new_class submodel, node00000 has_new_class_refinement eqn_units of 'Yes')}
        build {(node00001 is_new_part_of node00000, node00001 has_new_class submodel)}
        build {(node00001 has_new_graphical_attribute bounding_box of [0, 0, 200, 100], node00001 has_new_graphical_attribute internal_extent of [0, 0, 400, 200])}
        build {(node00001 has_new_class_refinement multiplication_spec of [count = ['"a"', 3], interpretation = rect_grid(10, 10)], node00001 has_new_class_refinement enum_types of [colour-[red, green]])}
        build {(node00002 is_new_part_of node00001, node00002 has_new_class variable)}
        foreach goal {
            {get_disag_params(node00001, V)}
            {fatness_for(node00001, F)}
            {dequote_atom('"12"', P)}
            {time_step_for(node00001, 'Default', S)}
            {enum_types_for(node00001, T, yes)}
            {get_all_enum_types(node00002, T)}
            {get_all_enum_types(root, T)}
            {merge_defns([[a, x]], [[a, y], [b]], M)}
            {use_units_in(node00002, S)}
            {use_units_in(node00002, 'No')}
            {name_from_role_texts(role_texts('../S/Leaf', '/none/', up_hierarchy, '/none/'), [all_Leaf|U], N)}
            {findall(N, link_uses([input_link(i, t, [x], m, m), input_link(i, t, _, m, m), input_link(i, t, y, m, m)], N), Ns)}
            {already_used_in([input_link(i, t, [x], m, m), input_link(i, t, x, m, m)], U)}
            {(L = [input_link(i, role_texts(x, '/none/', in_hierarchy, '/none/'), N, array(m, 2), m), input_link(j, t, [x], m, m)], decide_param_names(L))}
            {generate_new_name(input_link(i, role_texts(x, r, in_assoc, s), N, m, m), [x_s|U])}
            {sort_for_link([input_link(id(a, none, in_hierarchy), t, n, m, m), input_link(id(b, none, in_hierarchy), t, n, m, m)], b, Mine, Rest)}
            {make_role(input_link(id(a, none, in_hierarchy), t, n, m, m), Use)}
            {roll_ref(2, 1, 3, M)}
            {roll_match(use(1, in_base, x, m), 2, 3, M)}
            {get_input_info(node00002, L)}
        } {
            show $goal
        }
    )TCL"),
              "exit V {[white,none,none,generated,rect_grid(10,10), 0.5,[a,3],'Default','','',[[colour,red,green]],none,"
              "none,[],'Default',0,0]}\n"
              "exit F { 0.5}\n"
              "exit P 12\n"
              "exit S 'Default'\n"
              "exit T {[[rect_nbr,sw,s,se,w,e,nw,n,ne],[colour,red,green]]}\n"
              "exit T {[[rect_nbr,sw,s,se,w,e,nw,n,ne],[colour,red,green]]}\n"
              "exit T {[]}\n"
              "exit M {[[a,x],[b]]}\n"
              "exit S 'Yes'\n"
              "fail\n"
              "exit U {[all_Leaf_0|_]} N all_Leaf_0\n"
              "exit N _ Ns {[x,y]}\n"
              "exit U {[x|_]}\n"
              "exit L {[input_link(i,role_texts(x,'/none/',in_hierarchy,'/none/'),[x_0],array(m,2),m),"
              "input_link(j,t,[x],m,m)]} N {[x_0]}\n"
              "exit N x_s_0 U {[x_s_0|_]}\n"
              "exit Mine {[input_link(id(b,none,in_hierarchy),t,n,m,m)]} Rest {[input_link(id(a,none,in_hierarchy),t,n,m,m)]}\n"
              "exit Use use(none,in_hierarchy,usr(n),m)\n"
              "exit M 0\n"
              "exit M use(0,in_base,x,m)\n"
              "exit L {[]}\n");
}

}  // namespace
}  // namespace eng::testing
