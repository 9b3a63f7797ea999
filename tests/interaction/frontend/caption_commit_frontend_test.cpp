// The caption commit end to end: the probe, driven by the test front end,
// puts a caption into editing (give_focus/1), the script answers GetText
// with the typed text, and finish_old_edit/1 checks it with the front
// end's own `string is space`, warns, shows the caption again or stores
// the name and ends the move.  Each case prints the answer, every command
// sent from GetText on, the stored name and the ring's current slot (2
// after one move).
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `show GOAL` prints the answer and its bindings; `commit FOCUS TYPED
// ?PRESSED?` gives the focus, then commits with GetText answering TYPED
// and prints the answer and the commands sent by the commit (without the
// autosave log's path requests, the message texts of the window titles
// made again and the probe's bindings).
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
    proc GetText {window object} { return $::typed }
    proc GetSystemName {path} { return "\"$path\"." }
    proc ExpandMessage {key} { return $key }
    proc commit {focus typed {pressed none}} {
        set ::typed $typed
        if {$focus ne ""} { fe::call "give_focus($focus)" }
        set start [llength $fe::transcript]
        puts [fe::call "finish_old_edit($pressed)"]
        foreach line [lrange $fe::transcript $start end] {
            set command [string range $line 15 end]
            if {[string match "> send_tcl_cmd *" $line] && [lindex $command 0] ni {GetSystemName ExpandMessage probe_bindings}} {
                puts "  $command"
            }
        }
    }
    foreach name {GoEdit ChangeObjectTitle AlterModel UpdateAbility} { fe::stub $name "" }
    fe::start $ENGINE
)TCL";

// M (node00000): the variables growth and rate, the text box note, the
// submodel sub holding size, the unnamed variable node00006, and the
// relation arc00001 from sub to the submodel other.  w1 shows M and is
// current, w2 shows sub.
const std::string model_m = R"TCL(
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of growth)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, name of rate)}
        {has_new_graphical_attribute(node00002, centre of [200, 100])}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, text)}
        {has_new_class_refinement(node00003, name of note)}
        {has_new_graphical_attribute(node00003, centre of [300, 100])}
        {is_new_part_of(node00004, node00000)} {has_new_class(node00004, submodel)}
        {has_new_class_refinement(node00004, name of sub)}
        {has_new_graphical_attribute(node00004, bounding_box of [10, 200, 150, 300])}
        {is_new_part_of(node00005, node00004)} {has_new_class(node00005, variable)}
        {has_new_class_refinement(node00005, name of size)}
        {has_new_graphical_attribute(node00005, centre of [50, 50])}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, variable)}
        {has_new_graphical_attribute(node00006, centre of [400, 100])}
        {is_new_part_of(node00007, node00000)} {has_new_class(node00007, submodel)}
        {has_new_class_refinement(node00007, name of other)}
        {has_new_graphical_attribute(node00007, bounding_box of [200, 200, 350, 300])}
        {is_new_connector(arc00001, from(node00004) to node00007)} {has_new_type(arc00001, relation)}
        {has_new_graphical_attribute(arc00001, curve of [0, 0])}
        {create_window(w1, node00000)} {create_window(w2, node00004)} {make_current(w1)}
        {new_autosave(node00000, m)}
    } drained
)TCL";

std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    EXPECT_EQ(result.status, 0);
    return result.output;
}

struct Commit {
    const char* what;
    const char* focus;  // the element given the focus, "" for none
    const char* typed;  // the text GetText answers, a Tcl word
    std::string commit_output;  // the answer and the commands sent from GetText on
    const char* name;  // the stored level-0 names of the focus element, as printed
    int slot;          // the ring's current slot afterwards
};

TEST(CaptionCommitFrontEnd, EachTypedTextIsRefusedWithItsWarningOrStoredAsOneMove) {
    const std::string get_growth = "  GetText w1 node00001\n";
    const std::string accepted_tail =
        "  AlterModel node00000\n"
        "  UpdateAbility w1 save file Save 1\n"
        "  UpdateAbility w1 undo edit Undo 1\n"
        "  UpdateAbility w1 redo edit Redo 0\n";
    const Commit cases[] = {
        {"no caption in editing", "node00001", "/no_caption/", "exit\n  GetText w1 node00001\n", "{[growth]}", 1},
        {"unchanged", "node00001", "growth", "exit\n  GetText w1 node00001\n", "{[growth]}", 1},
        {"blanks", "node00001", "{   }",
         "fail\n  GetText w1 node00001\n  string is space \\ \\ \\ \n"
         "  Query {invisible_caption growth} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"emptied", "node00001", "{}",
         "fail\n  GetText w1 node00001\n  string is space \\ \n"
         "  Query {invisible_caption growth} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"emptied without a name", "node00006", "{}", "exit\n  GetText w1 node00006\n", "{[]}", 1},
        {"another component's name", "node00001", "rate",
         "fail\n  GetText w1 node00001\n  string is space rate\n"
         "  Query {caption_clash growth rate} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"a full stop", "node00001", "x.y",
         "fail\n  GetText w1 node00001\n  string is space x.y\n"
         "  Query {dodgy_chars growth x.y .} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"the full stop though the slash comes first", "node00001", "a/b.c",
         "fail\n  GetText w1 node00001\n  string is space a/b.c\n"
         "  Query {dodgy_chars growth a/b.c .} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"the backslash first", "node00001", "{a\\b/c}",
         "fail\n  GetText w1 node00001\n  string is space a\\\\b/c\n"
         "  Query {dodgy_chars growth a\\\\b/c \\\\} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"the backslash though a full stop comes first", "node00001", "{a.b\\c}",
         "fail\n  GetText w1 node00001\n  string is space a.b\\\\c\n"
         "  Query {dodgy_chars growth a.b\\\\c \\\\} warning top {} {ok}\n"
         "  ChangeObjectTitle w1 node00001 {growth}\n",
         "{[growth]}", 1},
        {"letter case counts", "node00001", "Rate",
         "exit\n" + get_growth + "  string is space Rate\n  ChangeObjectTitle w1 node00001 {Rate}\n" + accepted_tail,
         "{['Rate']}", 2},
        {"a name of another model", "node00001", "size",
         "exit\n" + get_growth + "  string is space size\n  ChangeObjectTitle w1 node00001 {size}\n" + accepted_tail,
         "{[size]}", 2},
        {"a text box may hold a full stop", "node00003", "x.y",
         "exit\n  GetText w1 node00003\n  string is space x.y\n  ChangeObjectTitle w1 node00003 {x.y}\n" +
             accepted_tail,
         "{['x.y']}", 2},
    };
    for (const Commit& c : cases) {
        EXPECT_EQ(run(model_m + "commit " + c.focus + " " + c.typed +
                      "\nshow {findall(N, has_class_refinement(" + c.focus +
                      ", name of N), L)}\nshow {saved_state(node00000, current, C)}\n"),
                  c.commit_output + "exit N _ L " + c.name + "\nexit C " + std::to_string(c.slot) + "\n")
            << c.what;
    }
}


TEST(CaptionCommitFrontEnd, NothingIsFetchedWithoutAFocusNorWhileDrawingIsSuspendedAndAPressOnTheCaptionGoesOnEditing) {
    EXPECT_EQ(run(model_m + R"TCL(
        commit "" growth
        set fe::calls {}
        show {give_focus(node00001)}
        puts $fe::calls
        show {has_focus(F)}
        commit node00001 other node00001
        show {give_focus('{}')}
        commit "" /no_caption/
        show {assertz(suspend_display)}
        commit node00001 other
        show {saved_state(node00000, current, C)}
    )TCL"),
              "exit\n"
              "exit\n"
              "{GoEdit w1 node00001} {GoEdit w2 node00001}\n"
              "exit F node00001\n"
              "exit\n"
              "  GetText w1 node00001\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "exit C 1\n");
}

// Once the window typed in is closed no window is current (destroy_window/1
// forgets it as the current one too): the commit asks nothing, succeeds
// and changes nothing.
TEST(CaptionCommitFrontEnd, WithNoWindowCurrentNothingIsFetchedAndNothingChanges) {
    EXPECT_EQ(run(model_m + R"TCL(
        show {destroy_window(w1)}
        commit node00001 other
        show {findall(N, has_class_refinement(node00001, name of N), L)}
        show {saved_state(node00000, current, C)}
    )TCL"),
              "exit\n"
              "exit\n"
              "exit N _ L {[growth]}\n"
              "exit C 1\n");
}

TEST(CaptionCommitFrontEnd, ARelationIsNamedOnItsNameHostAtLevelTwo) {
    EXPECT_EQ(run(model_m + R"TCL(
        commit arc00001 owns
        show {findall(N, has_attribute(arc00001, name of N), L)}
        show {findall(N, has_class_refinement(arc00001, name of N), L)}
        show {saved_state(node00000, current, C)}
    )TCL"),
              "exit\n"
              "  GetText w1 arc00001\n"
              "  string is space owns\n"
              "  ChangeObjectTitle w1 arc00001 {owns}\n"
              "  AlterModel node00000\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "exit N _ L {[owns]}\n"
              "exit N _ L {[]}\n"
              "exit C 2\n");
}

// Tank model T (node00000): the compartment stock (node00001) drains
// through the flow outflow (arc00001) into a cloud; the flow's function
// node (node00003) reads stock through the influence arc00002, whose role
// names it ROLE; the flow's value is VALUE and its spec SPEC (none when
// SPEC is empty).  w1 shows T.
std::string tank(const std::string& role, const std::string& value, const std::string& spec) {
    std::string fixture = R"TCL(
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of t)}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, compartment)}
        {has_new_class_refinement(node00001, name of stock)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, cloud)}
        {has_new_graphical_attribute(node00002, centre of [300, 100])}
        {is_new_connector(arc00001, from(node00001) to node00002)} {has_new_type(arc00001, flow)}
        {has_new_attribute(arc00001, name of outflow)}
        {has_new_graphical_attribute(arc00001, curve of [0, 0])}
        {is_new_part_of(node00003, arc00001)} {has_new_class(node00003, function)}
        {has_new_class_refinement(node00003, value of VALUE)}
        {is_new_connector(arc00002, from(node00001) to node00003)} {has_new_type(arc00002, influence)}
        {has_new_attribute(arc00002, role of ROLE)}
        {create_window(w1, node00000)} {make_current(w1)} {new_autosave(node00000, t)}
    } drained
)TCL";
    fixture.replace(fixture.find("VALUE"), 5, value);
    fixture.replace(fixture.find("ROLE"), 4, role);
    if (!spec.empty()) fixture += "fe::build {{has_new_class_refinement(node00003, spec of '" + spec + "')}} drained\n";
    return fixture;
}

const std::string equation_after = R"TCL(
    show {(has_class_refinement(node00003, value of V), has_attribute(arc00002, role of R))}
    show {findall(S, has_class_refinement(node00003, spec of S), L)}
)TCL";

TEST(CaptionCommitFrontEnd, ARenamedSourceCarriesItsDefaultNameIntoTheEquationTextAndRoleAsOneMove) {
    EXPECT_EQ(run(tank("[use(none, in_hierarchy, stock, 1)]", "0.1*stock", "0.1*stock") + R"TCL(
        commit node00001 tank
    )TCL" + equation_after + R"TCL(
        show {findall(E, saved_state(node00000, 1, E), L)}
    )TCL"),
              "exit\n"
              "  GetText w1 node00001\n"
              "  string is space tank\n"
              "  ChangeObjectTitle w1 arc00002 { }\n"
              "  ChangeObjectTitle w1 node00001 {tank}\n"
              "  AlterModel node00000\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "exit V { 0.1*tank} R {[use(none,in_hierarchy,tank,1)]}\n"
              "exit S _ L {['0.1*tank']}\n"
              "exit E _ L {[remove(node_refinement(node00001,name,stock)),"
              "remove(node_refinement(node00003,value, 0.1*stock)),remove(node_refinement(node00003,spec,'0.1*stock')),"
              "remove(arc_info(arc00002,role,[use(none,in_hierarchy,stock,1)])),add(node_refinement(node00001,name,tank)),"
              "add(node_refinement(node00003,value, 0.1*tank)),add(node_refinement(node00003,spec,'0.1*tank')),"
              "add(arc_info(arc00002,role,[use(none,in_hierarchy,tank,1)])),add(node_attribute(node00000,c_new,0))]}\n");
}

struct Rewrite {
    const char* what;
    const char* role;
    const char* value;
    const char* spec;
    const char* after;  // the value, role and specs shown afterwards
};

TEST(CaptionCommitFrontEnd, UserNamesStayAndAValueWithoutTextStillFollows) {
    const Rewrite cases[] = {
        {"a user name stays", "[use(none, in_hierarchy, usr(s), 1)]", "0.1*s", "0.1*s",
         "exit V { 0.1*s} R {[use(none,in_hierarchy,usr(s),1)]}\nexit S _ L {['0.1*s']}\n"},
        {"no spec", "[use(none, in_hierarchy, stock, 1)]", "0.1*stock", "",
         "exit V { 0.1*tank} R {[use(none,in_hierarchy,tank,1)]}\nexit S _ L {[]}\n"},
        {"a name no link carries", "[use(none, in_hierarchy, stock, 1), use(2, in_base, gone, 1)]",
         "gone*stock", "gone*stock",
         "exit V gone*tank R {[use(none,in_hierarchy,tank,1),use(2,in_base,gone,1)]}\n"
         "exit S _ L {['gone*tank']}\n"},
    };
    for (const Rewrite& c : cases) {
        const std::string out = run(tank(c.role, c.value, c.spec) + "commit node00001 tank\n" + equation_after);
        EXPECT_EQ(out.substr(out.find("exit V")), c.after) << c.what;
    }
}

}  // namespace
}  // namespace eng::testing
