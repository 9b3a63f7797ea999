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

TEST(ModelTextWriter, WholeSaveOfStockAndFlowIsTheGoldenText) {
    const auto run = run_front_end(prelude + stock_and_flow + R"TCL(
        puts -nonewline [fe::call {ryn_save('models/model.pl', node00000, 'Mon Jan 05 10:00:00 GMT 2026', no, yes)}]|
        puts -nonewline [bytes model.pl]
        fe::finish
    )TCL", true);
    EXPECT_EQ(run.output, std::string("exit|") + stock_and_flow_text);
}

}  // namespace
}  // namespace eng::testing
