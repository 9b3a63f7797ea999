// The function list, the property dialogs, the file choosers and the
// progress box end to end: the probe, driven by the test front end, whose
// dialogs answer as each test scripts them.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Pond (node00000) holds the variables A (node00001) and B (node00002), the
// relation Feeds {1} (arc00000) from A to B, the text box Note (node00003)
// and node00004, a function node of no component.  sent PATTERN lists the
// command lines sent that match.
const std::string prelude = R"TCL(
    fe::record_bindings
    proc sent {pattern} {
        lmap line [lsearch -all -inline $fe::transcript "> send_tcl_cmd $pattern"] { string range $line 15 end }
    }
    proc ask {goal} {
        set fe::last_bindings {}
        puts [regsub -all {_[0-9]+} "[fe::call $goal] [join $fe::last_bindings]" _]
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, of(name, 'Pond'))}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, of(name, 'A'))}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, of(name, 'B'))}
        {is_new_connector(arc00000, from(node00001) to node00002)} {has_new_type(arc00000, relation)}
        {has_new_attribute(arc00000, of(name, 'Feeds {1}'))}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, text)}
        {has_new_class_refinement(node00003, of(name, 'Note'))}
        {is_new_part_of(node00004, node00000)} {has_new_class(node00004, function)}
    }
)TCL";

// The built-in descriptions, one per answer of the built-in table, sorted,
// then the library's in the order given.
TEST(FunctionListFrontEnd, PassFunctionsSendsTheSortedBuiltInsThenTheLibrary) {
    // The library entries are given as zeta before alpha, so sorting them would show. The
    // transcript is emptied first so that sent counts the assignments of pass_functions alone. The
    // findall collects one x per answer of builtin/4, and the pattern counts them as whole words;
    // that number must equal the count of built-in descriptions. Comparing with lsort -unique
    // checks the order and the absence of duplicates at once.
    const auto run = run_front_end(prelude + R"TCL(
        set library {['{Lib {/f/b.pl}} procedure zeta (real) returns real', '{Lib {/f/a.pl}} macro alpha']}
        set fe::transcript {}
        puts [fe::call "pass_functions($library)"]
        puts [llength [sent {AttackGlobalVariable equation*}]]
        set defs $::equation(fnDefs)
        set builtins [lrange $defs 0 end-2]
        puts [lrange $defs end-1 end]
        fe::call {findall(x, builtin(_, _, _, _), Rows)}
        puts [expr {[llength $builtins] == [regexp -all {\mx\M} [lindex $fe::last_bindings 1]]}]
        puts [expr {$builtins eq [lsort -unique $builtins]}]
        foreach d {
            {{Built-in {Arithmetic}} internal sqrt (1) returns 1}
            {{Built-in {List handling}} internal sum (array_or_list_of_numerics) returns numeric}
            {{Built-in {Model properties}} internal at_phase (int, any) returns any}
            {{Built-in {Model properties}} internal first (a(type1)) returns boolean}
            {{Built-in {Model properties}} internal following (a(type1)) returns a(type1)}
            {{Built-in {Model properties}} internal after (real, a(type1)) returns a(type1)}
        } {
            puts [expr {$d in $builtins}]
        }
        puts [fe::call {pass_functions([])}]
        puts [expr {$::equation(fnDefs) eq $builtins}]
        puts [fe::call {pass_functions(notalist)}]
        puts [llength [sent {AttackGlobalVariable equation*}]]
        fe::finish
    )TCL", true);
    // Of the eight 1s in a row, the first two are the count and the order, the other six the
    // descriptions looked up. An empty library still sends the list, now with the built-ins alone.
    // An argument that is no list fails before anything is sent, so the count of assignments stays
    // at 2.
    EXPECT_EQ(run.output,
              "exit\n1\n"
              "{{Lib {/f/b.pl}} procedure zeta (real) returns real} {{Lib {/f/a.pl}} macro alpha}\n"
              "1\n1\n1\n1\n1\n1\n1\n1\n"
              "exit\n1\n"
              "fail\n2\n");
}

// With D unbound the goal gives a row's description, of which fe::call shows the first; with a
// text given it tests whether a row reads exactly so.
TEST(FunctionListFrontEnd, AtomizeFunctionAnswersPerRowUnderItsOwnName) {
    // The last two goals name the same function and differ in the signature, so a match on the
    // name alone would let both succeed.
    const auto run = run_front_end(prelude + R"TCL(
        ask {atomize_function(D)}
        ask {atomize_function('{Built-in {Arithmetic}} internal max (real, real) returns real')}
        ask {atomize_function('{Built-in {Arithmetic}} internal max (any) returns any')}
        fe::finish
    )TCL", true);
    // An exit with nothing after it is a match that had no variable to bind.
    EXPECT_EQ(run.output,
              "exit D '{Built-in {List handling}} internal sum (array_or_list_of_numerics) returns numeric'\n"
              "exit \n"
              "fail \n");
}

// A text is read as one Tcl word: outer braces come off, digits become numbers, and nested lists
// are converted at their own depth. An empty text, an empty pair of braces and an empty list all
// become the empty atom.
TEST(ReplyTextsFrontEnd, StringsToAtomsConvertsTheFrontEndsTexts) {
    // The lone opening brace is put in by format, because a braced Tcl word cannot hold an
    // unmatched one.
    const auto run = run_front_end(prelude + R"TCL(
        ask {strings_to_atoms(["abc", "{x y}", ""], R)}
        ask [format {strings_to_atoms(["%sabc", "{}", "3", "0.5"], R)} "\{"]
        ask {strings_to_atoms([["a", [["b"], []]], []], R)}
        ask {strings_to_atoms(abc, R)}
        fe::finish
    )TCL", true);
    // The text with the unmatched brace keeps it and becomes an atom instead of raising an error.
    // An argument that is no list does raise one, and ask replaces the numbered variable in it by
    // a plain underscore to keep the text stable.
    EXPECT_EQ(run.output,
              "exit R [abc,'x y','']\n"
              "exit R ['{abc','',3, 0.5]\n"
              "exit R [[a,[[b],'']],'']\n"
              "{error(type_error(list,abc),_)} calling strings_to_atoms(abc, R). \n");
}

// Each dialog names its element by caption; replies come back as atoms and
// numbers, a reply too short to be an answer as a cancel.
TEST(ElementDialogsFrontEnd, DialogsSendTheCaptionAndConvertTheReply) {
    // fe::stub is called again before a goal to script the next reply. The place in the reply
    // decides how a word is read: {x y} as the third word of Disaggregate is a list, as the first
    // word of RelationCheck one text. RelationCheck answers text, S, then the remaining words as
    // R, so {x 2} leaves R empty and {one} is too short and fails.
    const auto run = run_front_end(prelude + R"TCL(
        set settings {[a,b,c,d,e,1,[],2,f,g,[],h,i,[],j,k,l]}
        fe::stub Disaggregate {{Cell} 3 {x y} {{a 2} {}}}
        ask "do_disag_dialog('.w1', node00000, $settings, C)"
        fe::stub Disaggregate {cancelled}
        ask "do_disag_dialog('.w1', node00000, $settings, C)"
        fe::stub RelationCheck {{x y} 2 a {}}
        ask {do_relation_dialog('.w1', arc00000, relation, [k], [v], 'a comment', F, R, S)}
        fe::stub RelationCheck {x 2}
        ask {do_relation_dialog('.w1', arc00000, relation, [k], [v], 'a comment', F, R, S)}
        fe::stub RelationCheck {one}
        ask {do_relation_dialog('.w1', arc00000, relation, [k], [v], 'a comment', F, R, S)}
        fe::stub TextCheckAndSet {{New text} 12 -3}
        ask {do_text_item_dialog('.w1', node00003, [10, -5], F, R)}
        fe::stub TextCheckAndSet {}
        ask {do_text_item_dialog('.w1', node00003, [10, -5], F, R)}
        # An element without a caption opens no dialog.
        ask "do_disag_dialog('.w1', node00004, $settings, C)"
        ask {do_text_item_dialog('.w1', node00004, [10, -5], F, R)}
        puts [join [lsort -unique [concat [sent Disaggregate*] [sent RelationCheck*] [sent TextCheckAndSet*]]] \n]
        fe::finish
    )TCL", true);
    // A cancelled Disaggregate still succeeds, with an empty C, whereas the relation and text
    // dialogs fail. The commands are reduced to their distinct lines, so repeated openings of a
    // dialog must have sent the same text, and a command for node00004 would show as a fourth
    // line.
    EXPECT_EQ(run.output,
              "exit C ['Cell',3,[x,y],[[a,2],'']]\n"
              "exit C ''\n"
              "exit F 'x y' R [a,''] S 2\n"
              "exit F x R '' S 2\n"
              "fail \n"
              "exit F 'New text' R [12,-3]\n"
              "fail \n"
              "fail \n"
              "fail \n"
              "Disaggregate .w1 {Pond} a b c d {e} 1 {} 2 {f} {g} {} {h} {i} {} j k l\n"
              "RelationCheck .w1 {Feeds {1}} relation {{k}} {{v}} {a comment}\n"
              "TextCheckAndSet .w1 {Note} {{10} {-5}}\n");
}

// The chosen path is the atom of its text: 007 and 2.50 name files, not
// numbers.
TEST(FileChoosersFrontEnd, ChoosersSendTheirRowAndKeepThePathAsItsText) {
    // ChooseFile answers whatever ::choice holds, so each pair of the loop sets the user's choice
    // and then asks the goal. An empty choice is a cancel: the load and save goals pass it on as
    // an empty atom, the import goal fails.
    const auto run = run_front_end(prelude + R"TCL(
        fe::call "assertz(model_file(node00000, '/m/pond.vrl'))"
        proc ChooseFile {default title flag model} {
            lappend ::choosers [list ChooseFile $default $title $flag $model]
            return $::choice
        }
        foreach {choice goal} {
            ""           {get_load_file(node00000, F)}
            "/m/a b.vrl" {get_load_file(node00000, F)}
            007          {get_load_file(node00000, F)}
            ""           {get_save_file(node00000, F)}
            2.50         {get_save_file(node00000, F)}
            ""           {get_import_file('untitled.ssn', node00000, F)}
            /s/run.ssn   {get_import_file('untitled.ssn', node00000, F)}
            007          {get_program_file('pond.cpp', node00000, F)}
        } {
            set ::choice $choice
            ask $goal
        }
        puts [join [lsort -unique [sent ChooseFile*]] \n]
        fe::finish
    )TCL", true);
    // Eight calls fold into four distinct command lines. Load and save offer untitled.vrl although
    // the model has a file of its own. The number after the title is 1 where a file is to be
    // written and 0 where one is read.
    EXPECT_EQ(run.output,
              "exit F ''\n"
              "exit F '/m/a b.vrl'\n"
              "exit F '007'\n"
              "exit F ''\n"
              "exit F '2.50'\n"
              "fail \n"
              "exit F '/s/run.ssn'\n"
              "exit F '007'\n"
              "ChooseFile {pond.cpp} {Export to:} 1 node00000\n"
              "ChooseFile {untitled.ssn} {Import from:} 0 node00000\n"
              "ChooseFile {untitled.vrl} {Open file:} 0 node00000\n"
              "ChooseFile {untitled.vrl} {Save as:} 1 node00000\n");
}

// The three steps run in one goal, and the box commands must come out in that order.
TEST(ProgressBoxFrontEnd, OpensFillsAndClosesTheBox) {
    // The last argument of FillProgressBox is checked for its shape, a decimal with an optional
    // exponent, and not for its value. Printing everything from the third line on would reveal a
    // command too many.
    const auto run = run_front_end(prelude + R"TCL(
        fe::stub OpenProgressBox ""
        fe::stub FillProgressBox ""
        fe::stub CloseProgressBox ""
        puts [fe::call {start_progress_dialogue('.w1'), reassure_user(pl_name, [a]), finish_progress_dialogue}]
        set lines [sent *ProgressBox*]
        puts [lindex $lines 0]
        puts [regexp {^FillProgressBox pl_name \{a\} +[0-9]+\.[0-9]*(e[-+][0-9]+)?$} [lindex $lines 1]]
        puts [lrange $lines 2 end]
        fe::finish
    )TCL", true);
    // The 1 is the result of the pattern match on the second command.
    EXPECT_EQ(run.output, "exit\nOpenProgressBox .w1\n1\nCloseProgressBox\n");
}

}  // namespace
}  // namespace eng::testing
