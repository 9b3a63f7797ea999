// The equation dialog exchange end to end: the probe under the test front
// end opens a component's dialog, then runs tk_interactively_parse as the
// front end does, answering interact_equation from a queue of replies.
// The model text saved before and after shows what an exchange stored.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// An exchange run after the dialog's commands closes its own move, which
// the front end hears as AlterModel.
// interact_equation answers the next reply of ::replies ({} once they run
// out); the reply NEST first runs a whole exchange on ::nested as a goal
// of its own, printing its answer.  `sent` prints the dialog's commands
// sent since its last call; `save NAME` saves the model (node00001) to
// the scratch file NAME, `bytes NAME` reads it back and `changes A B`
// prints the lines of B that A lacks (+) and those of A that B lacks (-).
// `judge` prints a goal's answer with its bindings.
const std::string prelude = R"TCL(
    fe::record_bindings
    foreach command {create_equation fill_table destroy_equation FillProgressBox RedoChangeOfCause fill_inputs
            AlterModel} {
        fe::stub $command ""
    }
    proc fill_equation {args} { return "" }
    proc ExpandMessage {key} {
        if {$key eq "prolog_misparse"} { return "misparse: %s|%s|%s" }
        return "<$key>"
    }
    set replies {}
    proc interact_equation {} {
        set reply [lindex $::replies 0]
        set ::replies [lrange $::replies 1 end]
        if {$reply eq "NEST"} {
            puts "nested: [fe::call "tk_interactively_parse($::nested)"]"
            return [interact_equation]
        }
        return $reply
    }
    fe::start $ENGINE
    set dir [file join $fe::tmpdir models]
    file mkdir $dir
    proc GetSystemName {path} { return "\"[file join $::dir [file tail $path]]\"." }
    proc save {name} {
        set answer [fe::call "ryn_save('models/$name', node00001, d, no, yes)"]
        if {$answer ne "exit"} { puts "save: $answer" }
    }
    proc bytes {name} {
        set f [open [file join $::dir $name] rb]
        set b [read $f]
        close $f
        return $b
    }
    proc changes {before after} {
        set old [split [bytes $before] \n]
        set new [split [bytes $after] \n]
        foreach line $new { if {$line ni $old} { puts "+ $line" } }
        foreach line $old { if {$line ni $new} { puts "- $line" } }
    }
    proc judge {goal} {
        set fe::last_bindings {}
        set answer [fe::call $goal]
        if {$answer eq "exit" && $fe::last_bindings ne {}} { puts "bindings: [regsub -all {_[0-9]+} $fe::last_bindings _]" }
        puts [regsub -all {_[0-9]+} $answer _]
    }
    proc component {node fn arc class name} {
        return [list "is_new_part_of($node, node00001)" "has_new_class($node, $class)"\
            "has_new_class_refinement($node, of(name, $name))"\
            "is_new_part_of($fn, node00001)" "has_new_class($fn, function)"\
            "is_new_connector($arc, from($fn) to $node)" "has_new_type($arc, influence)"]
    }
    proc feeds {arc from to} {
        return [list "is_new_connector($arc, from($from) to $to)" "has_new_type($arc, influence)"]
    }
    proc sent {} {
        global seen
        foreach line [lrange $fe::transcript $seen end] {
            if {[regexp {^> send_tcl_cmd (fill_inputs|interact_equation|RedoChangeOfCause|Query|fill_equation)} $line]} {
                puts [regsub -all {_[0-9]+} [string range $line 15 end] _]
            }
        }
        set seen [llength $fe::transcript]
    }
)TCL";

// The model lake (node00001, equations with units) holds the variable b
// (node00002, function node00003), fed by the variables a (node00004,
// function node00005) and c (node00006, function node00007), whose
// equations are 3 and 2 in kg.  kg and m are base units.
const std::string lake = prelude + R"TCL(
    fe::build [concat\
        {{is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
         {has_new_class_refinement(node00001, of(name, lake))}
         {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}}\
        [component node00002 node00003 arc00001 variable b]\
        [component node00004 node00005 arc00002 variable a]\
        {{has_new_class_refinement(node00005, of(spec, '3'))} {has_new_class_refinement(node00005, of(value, 3))}
         {has_new_class_refinement(node00005, of(units, kg))}}\
        [component node00006 node00007 arc00003 variable c]\
        {{has_new_class_refinement(node00007, of(spec, '2'))} {has_new_class_refinement(node00007, of(value, 2))}
         {has_new_class_refinement(node00007, of(units, kg))}}\
        [feeds arc00004 node00004 node00003] [feeds arc00005 node00006 node00003]\
        {{assertz(baseline(kg, kg))} {assertz(baseline(m, m))}}] drained
    set nested node00003
    save before.pl
    puts [fe::call {do_equation_dialog('.c1', node00003)}]
    set seen [llength $fe::transcript]
)TCL";

// The model pond (node00001, equations with units) holds the state s
// (node00002, function node00003) fed by the events e1 (node00004) and e2
// (node00006), each with its function node.
const std::string pond = prelude + R"TCL(
    fe::build [concat\
        {{is_new_part_of(node00001, root)} {has_new_class(node00001, submodel)}
         {has_new_class_refinement(node00001, of(name, pond))}
         {has_new_class_refinement(node00001, of(eqn_units, 'Yes'))}}\
        [component node00002 node00003 arc00001 state s]\
        [component node00004 node00005 arc00002 event e1]\
        [component node00006 node00007 arc00003 event e2]\
        [feeds arc00004 node00004 node00003] [feeds arc00005 node00006 node00003]\
        {{assertz(baseline(kg, kg))} {assertz(baseline(m, m))}}] drained
    set nested node00003
    save before.pl
    puts [fe::call {do_equation_dialog('.c1', node00003)}]
    set seen [llength $fe::transcript]
)TCL";

std::string run(const std::string& model, const std::string& script) {
    return run_front_end(model + script + "\nfe::finish\n", true).output;
}

// A seven-text equation reply: equation, units, kind, description,
// comment, minimum, maximum.
TEST(EquationExchange, RefusedRepliesAreWarnedAboutAndTheEmptyReplyLeavesTheModelAsSaved) {
    EXPECT_EQ(run(lake, R"TCL(
        set replies [list [list "(a + c" kg 0 {} {} {} {}] [list "a + zz" kg 0 {} {} {} {}]\
            [list "a + c" m 0 {} {} {} {}] {}]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        save after.pl
        puts [expr {[bytes before.pl] eq [bytes after.pl] ? "unchanged" : "changed"}]
    )TCL"),
              "exit\n"
              "exit\n"
              "fill_inputs {{{a /none/ in_hierarchy /none/} {a} {kg} {}} {{c /none/ in_hierarchy /none/} {c} {kg} {}}}\n"
              "interact_equation\n"
              "Query {bad_syntax Equation misparse:\\ unexpected\\ end\\ of\\ file|('a'\\ +\\ 'c'|} warning "
              "fill_equation {} {ok}\n"
              "interact_equation\n"
              "Query {undefined_parameter zz} warning fill_equation {} {ok}\n"
              "interact_equation\n"
              "Query {mismatched_dimensions m m kg kg} warning fill_equation {} {ok}\n"
              "interact_equation\n"
              "unchanged\n");
}

TEST(EquationExchange, AnAcceptedEquationIsStoredAndTheDialogShowsItAgain) {
    EXPECT_EQ(run(lake, R"TCL(
        set replies [list [list "a + c" kg 0 "sum of a and c" {} {} {}]]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        save after.pl
        changes before.pl after.pl
        puts [fe::call {do_equation_dialog('.c1', node00003)}]
        sent
    )TCL"),
              "exit\n"
              "exit\n"
              "fill_inputs {{{a /none/ in_hierarchy /none/} {a} {kg} {}} {{c /none/ in_hierarchy /none/} {c} {kg} {}}}\n"
              "interact_equation\n"
              "+ node(node00002,variable,[],[description='sum of a and c',name=b],[]).\n"
              "+ node(node00003,function,[],[spec='a + c',units=kg,value=a+c],[]).\n"
              "+ arc(arc00004,node00004,node00003,influence,[attached=[],role=[use(none,in_hierarchy,a,kg)]],[]).\n"
              "+ arc(arc00005,node00006,node00003,influence,[attached=[],role=[use(none,in_hierarchy,c,kg)]],[]).\n"
              "- node(node00002,variable,[],[name=b],[]).\n"
              "- node(node00003,function,[],[],[]).\n"
              "- arc(arc00004,node00004,node00003,influence,[attached=[]],[]).\n"
              "- arc(arc00005,node00006,node00003,influence,[attached=[]],[]).\n"
              "exit\n"
              "fill_equation a\\ +\\ c kg {} {0} sum\\ of\\ a\\ and\\ c {} {} {}\n");
}

// Table data the accepted equation does not call for, and bounds the reply
// leaves empty, are taken off the node.
TEST(EquationExchange, AnAcceptedEquationTakesOffUnusedTableDataAndEmptyBounds) {
    EXPECT_EQ(run(lake, R"TCL(
        fe::build {
            {has_new_class_refinement(node00003, of(table_data, [file=f, data=[], indices=[], current=[1], units=kg, bounds=[int], dims=[1]]))}
            {has_new_class_refinement(node00003, of(min_val, 0))} {has_new_class_refinement(node00003, of(max_val, 9))}
        }
        save before.pl
        set replies [list [list "a + c" kg 0 {} {} {} {}]]
        puts [fe::call {tk_interactively_parse(node00003)}]
        save after.pl
        changes before.pl after.pl
    )TCL"),
              "exit\n"
              "exit\n"
              "+ node(node00003,function,[],[spec='a + c',units=kg,value=a+c],[]).\n"
              "+ arc(arc00004,node00004,node00003,influence,[attached=[],role=[use(none,in_hierarchy,a,kg)]],[]).\n"
              "+ arc(arc00005,node00006,node00003,influence,[attached=[],role=[use(none,in_hierarchy,c,kg)]],[]).\n"
              "- node(node00003,function,[],[max_val=9,min_val=0,table_data=[file=f,data=[],indices=[],current=[1],"
              "units=kg,bounds=[int],dims=[1]]],[]).\n"
              "- arc(arc00004,node00004,node00003,influence,[attached=[]],[]).\n"
              "- arc(arc00005,node00006,node00003,influence,[attached=[]],[]).\n");
}

// Replies of a length no page gives end the exchange with fail, a reply
// that is no list with the front end's error; neither changes the model,
// and the exchange's defaults are gone after either (update_equation
// then gives no outcome).  An input number before the first input is
// advised, and the dialog goes on.
TEST(EquationExchange, HostileRepliesEndTheExchangeOrAreAdvisedWithoutChangingTheModel) {
    EXPECT_EQ(run(lake, R"TCL(
        foreach n {1 4 6 9} {
            set replies [list [lrepeat $n x]]
            puts "$n texts: [fe::call {tk_interactively_parse(node00003)}]"
        }
        set replies [list "\{a + c"]
        puts [fe::call {tk_interactively_parse(node00003)}]
        judge {update_equation(node00003, [], ['a + c', kg, '0', '', '', '', ''], R)}
        set seen [llength $fe::transcript]
        set replies [list {-1 x {}} {}]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        save after.pl
        puts [expr {[bytes before.pl] eq [bytes after.pl] ? "unchanged" : "changed"}]
    )TCL"),
              "exit\n"
              "1 texts: fail\n"
              "4 texts: fail\n"
              "6 texts: fail\n"
              "9 texts: fail\n"
              "{unmatched open brace in list} calling tk_interactively_parse(node00003).\n"
              "fail\n"
              "exit\n"
              "fill_inputs {{{a /none/ in_hierarchy /none/} {a} {kg} {}} {{c /none/ in_hierarchy /none/} {c} {kg} {}}}\n"
              "interact_equation\n"
              "Query {bad_syntax Equation error(domain_error(not_less_than_zero,-1),_)} warning fill_equation {} {ok}\n"
              "interact_equation\n"
              "unchanged\n");
}

// A description with braces, brackets, a dollar, a line feed, a backslash
// and an accented letter is stored as exactly that text and comes back as
// one word of fill_equation with that value.
TEST(EquationExchange, AnyDescriptionIsStoredAndShownAsExactlyItsText) {
    EXPECT_EQ(run(lake, R"TCL(
        set description "a {b} \[c\] \$d\ne \u00e9 \\"
        set replies [list [list "a + c" kg 0 $description {} {} {}]]
        puts [fe::call {tk_interactively_parse(node00003)}]
        proc fill_equation {args} {
            puts "fill_equation: [llength $args] words, description [expr {[lindex $args 4] eq $::description}]"
        }
        puts [fe::call {do_equation_dialog('.c1', node00003)}]
        judge {has_class_refinement(node00002, of(description, D))}
    )TCL"),
              "exit\n"
              "exit\n"
              "fill_equation: 8 words, description 1\n"
              "exit\n"
              "bindings: D {'a {b} [c] $d\\ne \u00e9 \\\\'}\n"
              "exit\n");
}

// A goal sent while the engine waits for a reply runs a second exchange
// to its end; the outer one keeps its defaults and takes its next reply.
TEST(EquationExchange, ANestedExchangeLeavesTheOuterOneItsDefaults) {
    EXPECT_EQ(run(lake, R"TCL(
        set replies [list NEST [list "a + c" kg 0 {} {} {} {}]]
        puts [fe::call {tk_interactively_parse(node00003)}]
        judge {has_class_refinement(node00003, of(spec, S))}
        judge {update_equation(node00003, [], ['a + c', kg, '0', '', '', '', ''], R)}
    )TCL"),
              "exit\n"
              "nested: exit\n"
              "exit\n"
              "bindings: S {'a + c'}\n"
              "exit\n"
              "fail\n");
}

// A rule outcome (five texts: effect, trigger, units and two not read)
// tells the front end the effect's units; a rule entry (eight texts:
// effect, trigger, units, kind, description, comment, minimum, maximum)
// stores the rules, the edited ones first, the last edited leading.
TEST(EquationExchange, RulesOfAStateAreKeptUntilTheRuleListIsAccepted) {
    EXPECT_EQ(run(pond, R"TCL(
        set replies [list {1 e2 {} {} {}} {}]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        save after.pl
        puts [expr {[bytes before.pl] eq [bytes after.pl] ? "unchanged" : "changed"}]
        set replies [list {1 e2 {} {} {}} {2 reset... {} 0 {} {} {} {}}]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        save after.pl
        changes before.pl after.pl
    )TCL"),
              "exit\n"
              "exit\n"
              "fill_inputs {}\n"
              "interact_equation\n"
              "RedoChangeOfCause {int} {}\n"
              "interact_equation\n"
              "unchanged\n"
              "exit\n"
              "fill_inputs {}\n"
              "interact_equation\n"
              "RedoChangeOfCause {int} {}\n"
              "interact_equation\n"
              "+ node(node00003,function,[],[spec=('2' on 'reset...','1' on e2),units=int,"
              "value=(2 on 'reset...',1 on e2)],[]).\n"
              "- node(node00003,function,[],[],[]).\n");
}

// The state is also fed by w (kg) and d (m).  Kind 1 would delete the
// state's function node, as the last exchange shows with effects that
// combine; with effects in kg and in m the rule entries, of kind 1 and of
// kind 2, store nothing and the dialog asks again.
TEST(EquationExchange, RulesWhoseUnitsDoNotCombineStoreNothingAndTheDialogGoesOn) {
    EXPECT_EQ(run(pond, R"TCL(
        fe::build [concat [component node00008 node00009 arc00006 variable w]\
            {{has_new_class_refinement(node00009, of(units, kg))}}\
            [component node00010 node00011 arc00007 variable d]\
            {{has_new_class_refinement(node00011, of(units, m))}}\
            [feeds arc00008 node00008 node00003] [feeds arc00009 node00010 node00003]] drained
        save before.pl
        set replies [list {w e1 {} {} {}} {d e2 {} 1 {} {} {} {}} {d e2 {} 2 {} {} {} {}} {}]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        save after.pl
        puts [expr {[bytes before.pl] eq [bytes after.pl] ? "unchanged" : "changed"}]
        judge {implicit_function(node00002, F)}
        set replies [list {w e1 {} {} {}} {w e2 {} 1 {} {} {} {}}]
        puts [fe::call {tk_interactively_parse(node00003)}]
        judge {implicit_function(node00002, F)}
        judge {has_class_refinement(node00002, of(value, V)), has_class_refinement(node00002, of(units, U))}
    )TCL"),
              "exit\n"
              "exit\n"
              "fill_inputs {{{w /none/ in_hierarchy /none/} {w} {kg} {}} {{d /none/ in_hierarchy /none/} {d} {m} {}}}\n"
              "interact_equation\n"
              "RedoChangeOfCause {kg} {}\n"
              "interact_equation\n"
              "interact_equation\n"
              "interact_equation\n"
              "unchanged\n"
              "bindings: F node00003\n"
              "exit\n"
              "exit\n"
              "fail\n"
              "bindings: V {w on e2,w on e1} U kg\n"
              "exit\n");
}

// Stored rules whose texts and terms do not pair up stop the exchange
// before its first reply; its defaults go with it.
TEST(EquationExchange, StoredRulesThatDoNotPairUpStopTheExchange) {
    EXPECT_EQ(run(pond, R"TCL(
        fe::build {{has_new_class_refinement(node00003, of(spec, on('1', e1)))}
                   {has_new_class_refinement(node00003, of(value, (on(1, e1), on(2, e2))))}}
        set replies [list [list "1" e1 {} 0 {} {} {} {}]]
        puts [fe::call {tk_interactively_parse(node00003)}]
        sent
        judge {update_equation(node00003, [], ['1', e1, '', '0', '', '', '', ''], R)}
    )TCL"),
              "exit\n"
              "fail\n"
              "fill_inputs {}\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
