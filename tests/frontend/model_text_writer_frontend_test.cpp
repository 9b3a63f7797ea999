// The model text writer end to end: the probe, driven by the test front
// end, builds models through the model vocabulary and saves them; the
// tests compare the files byte for byte and the commands the front end
// received.
#include <gtest/gtest.h>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The engine runs with front-end version 6.5.  The native name of
// models/NAME is NAME in a scratch folder; `bytes NAME` is that file's
// text, `listing` the folder's contents; `do goal` sends a goal that must
// succeed.
const std::string prelude = R"TCL(
    set fe::version 6.5
    proc probe_bindings {args} { return "" }
    fe::start $ENGINE
    set dir [file join $fe::tmpdir models]
    file mkdir $dir
    proc GetSystemName {path} { return "\"[file join $::dir [file tail $path]]\"." }
    fe::stub FillProgressBox ""
    proc bytes {name} {
        set f [open [file join $::dir $name] rb]
        set b [read $f]
        close $f
        return $b
    }
    proc listing {} { return [lsort [glob -nocomplain -directory $::dir -tails *]] }
    proc do {goal} {
        set answer [fe::call $goal]
        if {$answer ne "exit"} { puts "$goal: $answer" }
    }
    proc sent {pattern} { return [lsearch -all -inline $fe::transcript "> send_tcl_cmd $pattern"] }
)TCL";

// A top-level model node00000 with a stock filled from a cloud through a
// flow whose valve takes its rate from a variable; the stock and the
// variable have their implicit function nodes.
const std::string stock_and_flow = R"TCL(
    foreach goal {
        {is_new_part_of(node00000, root)}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, compartment)}
        {has_new_class_refinement(node00001, name of stock)}
        {has_new_class_refinement(node00001, max_val of 1.0e20)}
        {has_new_graphical_attribute(node00001, centre of [130, 120])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, function)}
        {has_new_class_refinement(node00002, spec of '100')}
        {has_new_class_refinement(node00002, units of kg)}
        {has_new_class_refinement(node00002, value of 100)}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, cloud)}
        {has_new_graphical_attribute(node00003, centre of [40, 120])}
        {is_new_part_of(node00005, node00000)} {has_new_class(node00005, variable)}
        {has_new_class_refinement(node00005, name of rate)}
        {has_new_graphical_attribute(node00005, centre of [85, 40])}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, function)}
        {has_new_class_refinement(node00006, spec of '0.25')}
        {has_new_class_refinement(node00006, units of kg/day)}
        {has_new_class_refinement(node00006, value of 0.25)}
        {is_new_connector(arc00001, from node00003 to node00001)} {has_new_type(arc00001, flow)}
        {has_new_attribute(arc00001, name of inflow)}
        {has_new_graphical_attribute(arc00001, curve of [550, 1000])}
        {is_new_part_of(node00004, arc00001)} {has_new_class(node00004, function)}
        {has_new_class_refinement(node00004, spec of rate)}
        {has_new_class_refinement(node00004, units of kg/day)}
        {has_new_class_refinement(node00004, value of rate)}
        {has_new_graphical_attribute(node00004, along of 550)}
        {is_new_connector(arc00002, from node00002 to node00001)} {has_new_type(arc00002, influence)}
        {is_new_connector(arc00003, from node00006 to node00005)} {has_new_type(arc00003, influence)}
        {is_new_connector(arc00004, from node00005 to node00004)} {has_new_type(arc00004, influence)}
    } { do $goal }
)TCL";

// The exact bytes a whole save of the stock_and_flow model must give. node00000 gets no line of
// its own; roots names the nodes made directly under it. node00004 was made as part of arc00001,
// so it is missing from roots, its line follows the others, and the arc names it in attached.
// Attributes stand in alphabetical order, not in the order they were set: the fixture gives
// node00001 its name before its max_val. A float is written with a blank before it (1.0e20 becomes
// " 1.0e+20", 0.25 becomes " 0.25"), an integer without one (value=100).
const char* const stock_and_flow_text =
    "source(program='RYN',version= 10.5,date='Mon Jan 05 10:00:00 GMT 2026').\n"
    "\n"
    "roots([node00001,node00002,node00003,node00005,node00006]).\n"
    "\n"
    "properties([]).\n"
    "\n"
    "node(node00001,compartment,[],[max_val= 1.0e+20,name=stock],[centre=[130,120]]).\n"
    "node(node00002,function,[],[spec='100',units=kg,value=100],[]).\n"
    "node(node00003,cloud,[],[],[centre=[40,120]]).\n"
    "node(node00005,variable,[],[name=rate],[centre=[85,40]]).\n"
    "node(node00006,function,[],[spec='0.25',units=kg/day,value= 0.25],[]).\n"
    "node(node00004,function,[],[spec=rate,units=kg/day,value=rate],[along=550]).\n"
    "\n"
    "arc(arc00001,node00003,node00001,flow,[attached=[node00004],name=inflow],[curve=[550,1000]]).\n"
    "arc(arc00002,node00002,node00001,influence,[attached=[]],[]).\n"
    "arc(arc00003,node00006,node00005,influence,[attached=[]],[]).\n"
    "arc(arc00004,node00005,node00004,influence,[attached=[]],[]).\n";

// The fixture's `do` prints a line for each goal that does not answer exit, so a model that was
// not built as intended also shows up here, as extra text ahead of the save's answer. The file is
// read back in binary mode, so a changed line end or a missing last newline breaks the comparison
// too. The date is an argument of the goal, which keeps the expected text the same from run to
// run.
TEST(ModelTextWriter, WholeSaveOfStockAndFlowIsTheGoldenText) {
    const auto run = run_front_end(prelude + stock_and_flow + R"TCL(
        puts -nonewline [fe::call {ryn_save('models/model.pl', node00000, 'Mon Jan 05 10:00:00 GMT 2026', no, yes)}]|
        puts -nonewline [bytes model.pl]
        fe::finish
    )TCL", true);
    // The bar marks where the answer stops and the file's first byte begins, so a stray blank line
    // at the top of the file would be seen. The std::string is needed because two C strings cannot
    // be joined with +.
    EXPECT_EQ(run.output, std::string("exit|") + stock_and_flow_text);
}

// The calls are picked out of $fe::calls by name, since the save may call other procedures as
// well, and cut to the procedure's name and its first two arguments; anything after those is not
// checked. The date is just d because the text of the file plays no part here.
TEST(ModelTextWriter, SaveShowsWritingRootNodeAndArcInTurn) {
    const auto run = run_front_end(prelude + stock_and_flow + R"TCL(
        puts [fe::call {ryn_save('models/model.pl', node00000, d, no, yes)}]
        foreach call $fe::calls {
            if {[lindex $call 0] eq "FillProgressBox"} { puts [lrange $call 0 2] }
        }
        fe::finish
    )TCL", true);
    // One call for each stage, not for each item: the model writes six node lines and four arc
    // lines, yet each kind is announced once, in the order the sections have in the file.
    EXPECT_EQ(run.output,
              "exit\n"
              "FillProgressBox writing_root {}\n"
              "FillProgressBox writing_node {}\n"
              "FillProgressBox writing_arc {}\n");
}

// Defining GetSystemName again replaces the prelude's version, so the native path now lies in a
// folder that does not exist and the open fails whatever rights the user running the test has. The
// reply keeps the prelude's form, a quoted string closed by a full stop. The model needs no more
// than its top node, as the save gets no further than opening the file.
TEST(ModelTextWriter, UnopenableFileAsksOnceAndTheSaveFails) {
    const auto run = run_front_end(prelude + R"TCL(
        do {is_new_part_of(node00000, root)}
        proc GetSystemName {path} { return "\"/nonexistent-folder/model.pl\"." }
        puts [fe::call {ryn_save('models/model.pl', node00000, d, no, yes)}]
        puts [sent Query*]
        puts [llength [sent FillProgressBox*]]
        fe::finish
    )TCL", true);
    // `sent` returns a list, so the outer braces enclose its single element; a second question
    // would appear as a second element. The error term names the path given to ryn_save, not the
    // native one. The backslashes before the blanks are Tcl's list quoting. The 0 shows that no
    // progress was reported before the open failed.
    EXPECT_EQ(run.output,
              "fail\n"
              "{> send_tcl_cmd Query {bad_access error(existence_error(source_sink,models/model.pl),"
              "context(open/3,No\\ such\\ file\\ or\\ directory))} warning top {} {ok}}\n"
              "0\n");
}

// node00009 is given no class, and it is added after the fixture's nodes, which can all be saved.
// The old file is written in binary mode with a CR LF end, so that any rewriting of it would show;
// the string map turns that pair into a bar to make it visible in the output. The listing then
// shows whether a partial or temporary file stayed behind in the folder.
TEST(ModelTextWriter, SaveThatMeetsAClasslessNodeLeavesTheOldFileAndNothingElse) {
    const auto run = run_front_end(prelude + stock_and_flow + R"TCL(
        set f [open [file join $dir model.pl] wb]
        puts -nonewline $f "old model\r\n"
        close $f
        do {is_new_part_of(node00009, node00000)}
        puts [fe::call {ryn_save('models/model.pl', node00000, d, no, yes)}]
        puts [string map [list \r\n |] [bytes model.pl]]
        puts [listing]
        fe::finish
    )TCL", true);
    // The bar after "old model" stands for the CR LF that survived, and model.pl is the only name
    // in the listing.
    EXPECT_EQ(run.output, "fail\nold model|\nmodel.pl\n");
}

// Here the last two arguments are yes and no, the reverse of the whole saves above, and the
// lit_obj_is fact marks node00003 as the selection. The function node00001 with a variable inside
// it lies outside the selection, but the save must still come to an end with it in the model: that
// the call returns at all is part of what is tested.
TEST(ModelTextWriter, SelectionSaveOverAFunctionNodeHoldingAVariableEnds) {
    const auto run = run_front_end(prelude + R"TCL(
        foreach goal {
            {is_new_part_of(node00000, root)}
            {is_new_part_of(node00001, node00000)} {has_new_class(node00001, function)}
            {is_new_part_of(node00002, node00001)} {has_new_class(node00002, variable)}
            {is_new_part_of(node00003, node00000)} {has_new_class(node00003, variable)}
            {has_new_graphical_attribute(node00003, centre of [10, 10])}
            {assert(lit_obj_is(node00003, 0))}
        } { do $goal }
        puts [fe::call {ryn_save('models/clip.pl', node00000, d, yes, no)}]
        puts -nonewline [bytes clip.pl]
        fe::finish
    )TCL", true);
    // Neither node00001 nor node00002 appears. With no arcs to write, the file ends in the blank
    // line that otherwise parts nodes from arcs. The date d needs no quotes, unlike the one with
    // blanks in the whole save.
    EXPECT_EQ(run.output,
              "exit\n"
              "source(program='RYN',version= 10.5,date=d).\n\n"
              "roots([node00003]).\n\n"
              "properties([]).\n\n"
              "node(node00003,variable,[],[],[centre=[10,10]]).\n\n");
}

// probe_bindings is redefined only after the fixture's goals have run, so just the goals listed
// here print their bindings. Their order matters: the lit_obj_is fact is asserted in the same goal
// that looks it up, and enum_types is set on node00000 before ancestor_has_enum_type searches
// upwards from node00005. $fe::calls is emptied before reassure_user, so that element 0 is the
// call it makes.
TEST(ModelTextWriter, ProbeReachesTheWritersRelationsAndServices) {
    const auto run = run_front_end(prelude + stock_and_flow + R"TCL(
        # Bindings of variables left unbound are not shown.
        proc probe_bindings {args} {
            set shown {}
            foreach {name value} $args {
                if {![string match _* $value]} { lappend shown $name $value }
            }
            puts "  $shown"
            return ""
        }
        foreach goal {
            {assert(lit_obj_is(node00005, 0)), get_highlit_obj(0, E)}
            {is_toplevel(node00000)}
            {is_toplevel(node00001)}
            {go_with(node00006, yes)}
            {go_with(node00001)}
            {connects_leaver(arc00001)}
            {save_node(node00005, Text, no, Triples)}
            {save_arcs([(arc00003-node00006)-node00005], Text)}
            {findall(N, arcmem([(arc00001-node00003)-node00001], N), Ns)}
            {save_links(node00005, Text, no)}
            {save_refs(node00005, Text, no)}
            {check_ref_entry(node00005, ancestor(1), no, 0, W)}
            {incr(4, M)}
            {has_new_class_refinement(node00000, enum_types of [b-[x], a-[y]])}
            {findall(T, ancestor_has_enum_type(node00005, T), Ts)}
            {save_nodes([node00003], Nodes, no, Arcs)}
        } { puts "$goal: [fe::call $goal]" }
        fe::stub FillProgressBox ""
        set fe::calls {}
        puts [fe::call {reassure_user(reading_file, ['a b'])}]
        puts [lrange [lindex $fe::calls 0] 0 2]
        fe::finish
    )TCL", true);
    // The bindings line stands above its goal because fe::call runs before puts prints the result.
    // A goal that succeeds with nothing to show leaves a line of two blanks; one that fails leaves
    // none, as with is_toplevel(node00001). Braces round a value are Tcl's list quoting, and \\n
    // is the two characters of an escape inside a quoted atom, not a line end. The triple from
    // save_node prints without brackets since minus groups to the left: it is the same term that
    // save_arcs is given next.
    EXPECT_EQ(run.output,
              "  E node00005\n"
              "assert(lit_obj_is(node00005, 0)), get_highlit_obj(0, E): exit\n"
              "  \n"
              "is_toplevel(node00000): exit\n"
              "is_toplevel(node00001): fail\n"
              "  \n"
              "go_with(node00006, yes): exit\n"
              "go_with(node00001): fail\n"
              "  \n"
              "connects_leaver(arc00001): exit\n"
              "  Text {'node(node00005,variable,[],[name=rate],[centre=[85,40]]).\\n'}"
              " Triples {[arc00003-node00006-node00005]}\n"
              "save_node(node00005, Text, no, Triples): exit\n"
              "  Text {'arc(arc00003,node00006,node00005,influence,[attached=[]],[]).\\n'}\n"
              "save_arcs([(arc00003-node00006)-node00005], Text): exit\n"
              "  Ns {[node00004]}\n"
              "findall(N, arcmem([(arc00001-node00003)-node00001], N), Ns): exit\n"
              "  Text ''\n"
              "save_links(node00005, Text, no): exit\n"
              "  Text ''\n"
              "save_refs(node00005, Text, no): exit\n"
              "  W ancestor(1)\n"
              "check_ref_entry(node00005, ancestor(1), no, 0, W): exit\n"
              "  M 5\n"
              "incr(4, M): exit\n"
              "  \n"
              "has_new_class_refinement(node00000, enum_types of [b-[x], a-[y]]): exit\n"
              "  Ts {[b-[x],a-[y]]}\n"
              "findall(T, ancestor_has_enum_type(node00005, T), Ts): exit\n"
              "  Nodes {'node(node00003,cloud,[],[],[centre=[40,120]]).\\n'} Arcs ''\n"
              "save_nodes([node00003], Nodes, no, Arcs): exit\n"
              "  \n"
              "exit\n"
              "FillProgressBox reading_file {a\\ b}\n");
}

}  // namespace
}  // namespace eng::testing
