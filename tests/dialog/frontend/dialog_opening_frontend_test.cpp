// Opening the equation dialog, the unused-input questions and the change
// of parameter kind end to end: the probe under the test front end, on a
// model built through the vocabulary goals.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// top (node00001) holds the variable b (node00002, function node00003 with
// spec a*2 and units kg), fed by the variables a (node00010) and c
// (node00012) through arc00009 and arc00010; the state s (node00004,
// function node00005) with rules for reset..., e2 and e9, fed by the events
// e1 (node00006, function node00007) and e2 (node00008).  The dialog's
// commands and ExpandMessage are stubs; a node made later is numbered from
// node00101 on.
const std::string prelude = R"TCL(
    fe::record_bindings
    proc PrefValue {name key} { return 0 }
    foreach command {create_equation fill_equation fill_table destroy_equation ExpandMessage} {
        fe::stub $command ""
    }
    fe::start $ENGINE
    interp alias {} component {} fe::component
    interp alias {} feeds {} fe::feeds
    fe::build [concat\
        {{is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
         {has_new_class_refinement(node00001, of(name, top))}}\
        [component node00002 node00003 arc00001 variable b]\
        {{has_new_class_refinement(node00003, of(spec, 'a*2'))} {has_new_class_refinement(node00003, of(units, kg))}}\
        [component node00004 node00005 arc00002 state s]\
        {{has_new_class_refinement(node00005, of(spec, (on('0', 'reset...'), (on('go + 1', e2), on(x, e9)))))}}\
        [component node00006 node00007 arc00003 event e1] [feeds arc00004 node00006 node00005]\
        [component node00008 node00009 arc00005 event e2] [feeds arc00006 node00008 node00005]\
        [component node00010 node00011 arc00007 variable a] [feeds arc00009 node00010 node00003]\
        [component node00012 node00013 arc00008 variable c] [feeds arc00010 node00012 node00003]] drained
    # The commands the engine sent since the last call of this.
    set seen [llength $fe::transcript]
    proc sent {} {
        global seen
        foreach line [lrange $fe::transcript $seen end] {
            if {[string match "> send_tcl_cmd *" $line] && ![string match "*probe_bindings*" $line]} {
                puts [string range $line 15 end]
            }
        }
        set seen [llength $fe::transcript]
    }
)TCL";

// The script runs after the whole prelude, so a test starts from the model as built there, with
// the mark in seen already set. The line feed before fe::finish keeps it a command of its own,
// whatever the script ends with.
std::string run(const std::string& script) { return run_front_end(prelude + script + "\nfe::finish\n", true).output; }

// The state's dialog lists reset... first and then the events that feed the node, not the stored
// rules as they stand. e1 feeds it but has no rule, so its effect is empty; e9 has a rule but no
// arc, so the dialog leaves it out, while pick_equation still gives all three pairs. A state whose
// spec is plain text such as a+b has no rules to show: the goal fails and no dialog command is
// sent.
TEST(DialogOpeningFrontEnd, AVariableAndAStateOpenTheirDialogs) {
    // The first sent prints nothing, which shows that the build left no dialog command behind.
    // Each later one prints the commands of the goals just run, after their answers, because
    // fe::run prints an answer as soon as it has it.
    EXPECT_EQ(run(R"TCL(
        sent
        fe::run {{do_equation_dialog('.c1', node00003)}}
        sent
        fe::run {{do_equation_dialog('.c1', node00005)}}
        sent
        fe::run {
            {pick_equation(node00004, P)}
            {has_changed_class_refinement(node00005, spec to 'a+b'), do_equation_dialog('.c1', node00005)}
        }
        sent
    )TCL"),
              "exit\n"
              "create_equation .c1 {equation_for} b {} {}\n"
              "fill_equation a*2 kg {} {0} {} {} {} {}\n"
              "fill_table node00003 {} {}\n"
              "destroy_equation\n"
              "exit\n"
              "create_equation .c1 {rules_for} s {} {}\n"
              "fill_equation {reset... 0 e1 {} e2 go\\ +\\ 1} {} {} {0} {} {} {} {}\n"
              "fill_table node00005 {} {}\n"
              "destroy_equation\n"
              "bindings: P {[['reset...','0'],[e2,'go + 1'],[e9,x]]}\n"
              "exit\n"
              "fail\n");
}

// Member names with blanks and braces reach the front end as list
// elements of their own, each the name in double quotes.
TEST(DialogOpeningFrontEnd, TheTableTextIsOneListWordWhateverTheMemberNames) {
    // These procs replace the stubs of the prelude and print list lengths and elements, so a name
    // that broke the quoting would show as a wrong count or an extra element. The units a(colour)
    // make the table's numbers positions in the type's member list: current=[3, 2, 1] gives row 1
    // the third member x}, row 2 dark green and row 3 red. The goal is wrapped in a list because
    // fe::run takes a list of goals, and this one holds blanks and braces.
    EXPECT_EQ(run(R"TCL(
        proc fill_table {holder items text} {
            puts "items: [llength $items] [lindex $items 0]"
            foreach element $text { puts "element: $element" }
        }
        proc create_equation {window kind caption indices types} { puts "types: [lindex $types 0]" }
        # RB stands for a closing brace, which a braced script cannot hold.
        fe::run [list [string map [list RB "\}"] {
            has_new_class_refinement(node00001, of(enum_types, [colour-[red, 'dark green', 'xRB']])),
            has_new_class_refinement(node00003, of(table_data, [file=f, data=[], indices=[], current=[3, 2, 1],
                units=a(colour), bounds=[int], dims=[3]])),
            do_equation_dialog('.c1', node00003)}]]
    )TCL"),
              "types: colour-[red,dark green,x}]\n"
              "items: 2 f\n"
              "element: 1\n"
              "element: \"x}\"\n"
              "element: 2\n"
              "element: \"dark green\"\n"
              "element: 3\n"
              "element: \"red\"\n"
              "exit\n");
}

TEST(DialogOpeningFrontEnd, UnusedInputsAreOfferedForDeletion) {
    EXPECT_EQ(run(R"TCL(
        set answers {ok cancel}
        proc Query {message icon parent extra buttons} {
            puts [list Query $message $icon $parent $extra $buttons]
            set answer [lindex $::answers 0]
            set ::answers [lrange $::answers 1 end]
            return $answer
        }
        fe::run {
            {get_input_info(node00003, I), check_param_usage(I, [], [], R, O)}
            {get_input_info(node00003, I), check_param_usage(I, 1, [], R, O)}
            {is_connector(arc00009, E)}
            {is_connector(arc00010, E)}
        }
    )TCL"),
              "fail\n"
              "Query {extra_links a} question fill_equation {} {ok cancel}\n"
              "Query {extra_links c} question fill_equation {} {ok cancel}\n"
              "bindings: I {[input_link(id(arc00009,none,in_hierarchy),role_texts(a,'/none/',in_hierarchy,'/none/'),a,any,any),"
              "input_link(id(arc00010,none,in_hierarchy),role_texts(c,'/none/',in_hierarchy,'/none/'),c,any,any)]} "
              "R {[input_link(id(arc00010,none,in_hierarchy),role_texts(c,'/none/',in_hierarchy,'/none/'),c,any,any)]} "
              "O continue\n"
              "exit\n"
              "fail\n"
              "bindings: E {from node00012 to node00003}\n"
              "exit\n");
}

TEST(DialogOpeningFrontEnd, ParameterKindsKeepMakeOrDeleteTheFunctionNode) {
    // Kind 2 on b's function node removes that node and moves the parameter type to the component,
    // so H is node00002 and implicit_function then fails. Kind 0 on the component makes a new
    // function node, which has no param_type. For the event e1, kind 1 keeps node00007, and asking
    // a second time gives the same node again. integer_between leaves out its upper bound: 1 to 4
    // gives 1, 2, 3, and 3 to 3 gives nothing and fails.
    EXPECT_EQ(run(R"TCL(
        fe::run {
            {update_parameterhood(node00003, 2, H), has_class_refinement(H, of(param_type, P))}
            {implicit_function(node00002, F)}
            {update_parameterhood(node00002, 0, H), implicit_function(node00002, F), is_parameter(node00002, K)}
            {has_class_refinement(node00101, of(param_type, P))}
            {update_parameterhood(node00007, 1, H), has_class_refinement(H, of(param_type, P))}
            {update_parameterhood(node00007, 1, H)}
            {findall(X, integer_between(1, 4, X), L)}
            {integer_between(3, 3, X)}
        }
    )TCL"),
              "bindings: H node00002 P file\n"
              "exit\n"
              "fail\n"
              "bindings: H node00101 F node00101 K 0\n"
              "exit\n"
              "fail\n"
              "bindings: H node00007 P file\n"
              "exit\n"
              "bindings: H node00007\n"
              "exit\n"
              "bindings: X _ L {[1,2,3]}\n"
              "exit\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
