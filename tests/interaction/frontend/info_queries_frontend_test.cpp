// The information queries and the context search end to end: the probe,
// driven by the test front end, asks about the elements of one small model
// shown in window w1 and reads back what the engine handed over in the
// front end's variable fromProlog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// The model m (node00000) in w1:
//   growth (variable, function node00011: rate*size, 1/day, min_val 0),
//     fed by influences from rate and size;
//   rate (variable, equation 0.1, description and comment), size (variable
//     without equation), a variable without caption;
//   flow inflow (arc00003, equation 5 in kg/day) from a cloud into the
//     compartment stock, also fed by rate;
//   flow outflow from stock into pop (arc00080, equation 2, described),
//     continued inside pop by arc00081 to a cloud;
//   submodel pop (count [10], enumeration shade) holding RATE (with
//     function node00062) and v, a border node captioned rate_b;
//   speed feeding RATE through two sections (arc00060, arc00061);
//   size feeding both RATE and v (function node00044) through a chain that
//     branches (arc00040, then arc00041 and arc00042);
//   the relation arc00090 (min_val 7), the limit event alarm with both
//   bounds, and four variables with array, list and plain units.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    proc show {goal} {
        set fe::bindings {}
        set line [fe::call [regsub -all {\s*\n\s*} $goal " "]]
        regsub -all {([\[|, (])_[0-9]+} $fe::bindings {\1_} bindings
        puts [string trimright "$line $bindings"]
    }
    proc units {goal} {
        set fe::bindings {}
        set line [fe::call $goal]
        if {$line ne "exit"} { puts $line; return }
        set value [lindex $fe::bindings end]
        if {[string match {\[*} $value]} { set value [codes $value] }
        puts $value
    }
    proc handed {goal} {
        set ::fromProlog unset
        set line [fe::call $goal]
        puts "$line <$::fromProlog>"
    }
    # A text handed back as a code list, as text.
    proc codes {list} { join [lmap c [split [string trim $list {[]}] ,] { format %c $c }] "" }
    proc ExpandMessage {key} { return "U:$key" }
    fe::stub UpdateAbility ""
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of growth)} {has_new_class_refinement(node00001, min_val of 99)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00011, node00000)} {has_new_class(node00011, function)}
        {has_new_class_refinement(node00011, value of rate*size)} {has_new_class_refinement(node00011, units of 1/day)}
        {has_new_class_refinement(node00011, min_val of 0)}
        {has_new_graphical_attribute(node00011, centre of [90, 90])}
        {is_new_connector(arc00011, from(node00011) to node00001)} {has_new_type(arc00011, influence)}
        {has_new_graphical_attribute(arc00011, curve of [0, 0])}
        {has_new_attribute(arc00011, description of 'growth link')}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, variable)}
        {has_new_class_refinement(node00002, name of rate)}
        {has_new_class_refinement(node00002, description of 'the growth rate')}
        {has_new_class_refinement(node00002, comment of 'Growth, per day')}
        {has_new_graphical_attribute(node00002, centre of [20, 100])}
        {is_new_part_of(node00012, node00000)} {has_new_class(node00012, function)}
        {has_new_class_refinement(node00012, value of 0.1)}
        {is_new_connector(arc00012, from(node00012) to node00002)} {has_new_type(arc00012, influence)}
        {is_new_part_of(node00003, node00000)} {has_new_class(node00003, variable)}
        {has_new_class_refinement(node00003, name of size)}
        {has_new_graphical_attribute(node00003, centre of [20, 200])}
        {is_new_connector(arc00001, from(node00002) to node00011)} {has_new_type(arc00001, influence)}
        {has_new_graphical_attribute(arc00001, curve of [0, 0])}
        {is_new_connector(arc00002, from(node00003) to node00011)} {has_new_type(arc00002, influence)}
        {has_new_graphical_attribute(arc00002, curve of [0, 0])}
        {is_new_part_of(node00008, node00000)} {has_new_class(node00008, variable)}
        {has_new_graphical_attribute(node00008, centre of [200, 200])}
        {is_new_part_of(node00004, node00000)} {has_new_class(node00004, cloud)}
        {has_new_graphical_attribute(node00004, centre of [300, 20])}
        {is_new_part_of(node00005, node00000)} {has_new_class(node00005, compartment)}
        {has_new_class_refinement(node00005, name of stock)}
        {has_new_graphical_attribute(node00005, centre of [400, 20])}
        {is_new_connector(arc00003, from(node00004) to node00005)} {has_new_type(arc00003, flow)}
        {has_new_attribute(arc00003, name of inflow)} {has_new_graphical_attribute(arc00003, curve of [0, 0])}
        {is_new_part_of(node00015, arc00003)} {has_new_class(node00015, function)}
        {has_new_class_refinement(node00015, value of 5)} {has_new_class_refinement(node00015, units of kg/day)}
        {is_new_connector(arc00070, from(node00002) to node00015)} {has_new_type(arc00070, influence)}
        {is_new_part_of(node00006, node00000)} {has_new_class(node00006, submodel)}
        {has_new_class_refinement(node00006, name of pop)}
        {has_new_class_refinement(node00006, multiplication_spec of [count = [10]])}
        {has_new_class_refinement(node00006, enum_types of [shade-[red, green]])}
        {has_new_graphical_attribute(node00006, bounding_box of [10, 300, 200, 400])}
        {is_new_part_of(node00007, node00006)} {has_new_class(node00007, variable)}
        {has_new_class_refinement(node00007, name of 'RATE')}
        {has_new_graphical_attribute(node00007, centre of [50, 50])}
        {is_new_part_of(node00062, node00006)} {has_new_class(node00062, function)}
        {is_new_connector(arc00063, from(node00062) to node00007)} {has_new_type(arc00063, influence)}
        {is_new_part_of(node00043, node00006)} {has_new_class(node00043, variable)}
        {has_new_class_refinement(node00043, name of v)}
        {has_new_graphical_attribute(node00043, centre of [80, 50])}
        {is_new_part_of(node00061, node00006)} {has_new_class(node00061, border)}
        {has_new_class_refinement(node00061, name of rate_b)}
        {has_new_graphical_attribute(node00061, centre of [0, 50])}
        {is_new_part_of(node00060, node00000)} {has_new_class(node00060, variable)}
        {has_new_class_refinement(node00060, name of speed)}
        {has_new_graphical_attribute(node00060, centre of [300, 300])}
        {is_new_connector(arc00060, from(node00060) to node00006)} {has_new_type(arc00060, influence)}
        {is_new_connector(arc00061, from(node00061) to node00062)} {has_new_type(arc00061, influence)}
        {now_follows(arc00061, arc00060)}
        {is_new_connector(arc00040, from(node00003) to node00006)} {has_new_type(arc00040, influence)}
        {is_new_connector(arc00041, from(node00061) to node00062)} {has_new_type(arc00041, influence)}
        {is_new_part_of(node00044, node00006)} {has_new_class(node00044, function)}
        {is_new_connector(arc00044, from(node00044) to node00043)} {has_new_type(arc00044, influence)}
        {is_new_connector(arc00042, from(node00061) to node00044)} {has_new_type(arc00042, influence)}
        {now_follows(arc00041, arc00040)} {now_follows(arc00042, arc00040)}
        {is_new_connector(arc00080, from(node00005) to node00006)} {has_new_type(arc00080, flow)}
        {has_new_attribute(arc00080, name of outflow)} {has_new_attribute(arc00080, description of 'drains stock')}
        {is_new_part_of(node00083, arc00080)} {has_new_class(node00083, function)}
        {has_new_class_refinement(node00083, value of 2)}
        {is_new_part_of(node00082, node00006)} {has_new_class(node00082, cloud)}
        {is_new_connector(arc00081, from(node00061) to node00082)} {has_new_type(arc00081, flow)}
        {now_follows(arc00081, arc00080)}
        {is_new_connector(arc00090, from(node00005) to node00003)} {has_new_type(arc00090, relation)}
        {has_new_attribute(arc00090, min_val of 7)}
        {is_new_part_of(node00095, node00000)} {has_new_class(node00095, event)}
        {has_new_class_refinement(node00095, name of alarm)}
        {is_new_part_of(node00096, node00000)} {has_new_class(node00096, function)}
        {is_new_connector(arc00096, from(node00096) to node00095)} {has_new_type(arc00096, influence)}
        {has_new_class_refinement(node00096, value of (size>1))} {has_new_class_refinement(node00096, param_type of file)}
        {has_new_class_refinement(node00096, min_val of 0)} {has_new_class_refinement(node00096, max_val of 10)}
        {is_new_part_of(node00031, node00000)} {has_new_class(node00031, variable)}
        {has_new_class_refinement(node00031, units of array(array(kg, 4), 3))}
        {is_new_part_of(node00032, node00000)} {has_new_class(node00032, variable)}
        {has_new_class_refinement(node00032, units of list(kg))}
        {is_new_part_of(node00033, node00000)} {has_new_class(node00033, variable)}
        {has_new_class_refinement(node00033, units of 1)}
        {is_new_part_of(node00034, node00000)} {has_new_class(node00034, variable)}
        {has_new_class_refinement(node00034, units of array(1, 3))}
        {is_new_part_of(node00035, node00000)} {has_new_class(node00035, submodel)}
        {create_window(w1, node00000)}
    } drained
)TCL";

// The prelude goes in front of each script, so each call starts an engine and builds the model
// afresh, and a selection or model file set by one test does not reach the next. The closing
// fe::finish is appended as it stands, so a script has to end with a newline or with blanks after
// one; otherwise the two commands would run together on one line.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // EXPECT rather than ASSERT, because the ASSERT macros return without a value and cannot be
    // used in a function that returns a string. After a bad status the output is still handed back
    // and compared, which shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// One row of a table for expect_cases. Each row has to make the script print exactly one line,
// since rows and lines are paired by position.
struct Case {
    // Used only in the message when the line differs, so rows of one table should be told apart by
    // it.
    const char* what;
    // Pasted between Tcl braces, where Tcl substitutes nothing, so square brackets, quotes and
    // dollar signs reach the engine as written. Braces inside a goal would have to balance.
    const char* goal;
    // The whole printed line without its newline. Its form depends on the procedure the table is
    // run with: `handed` prints the answer and then fromProlog in angle brackets, `show` the
    // answer and then names with values, `units` the bare value.
    const char* shown;
};

// Runs each case's goal through `handed` (or `show` when the goal has
// variables) and checks every printed line against the table.
void expect_cases(const std::vector<Case>& cases, const char* how) {
    // All rows go into one script and so share one engine and one model, in table order. A goal
    // that changed the model or the selection would be felt by the rows after it; tests that need
    // such a change write their own script with run.
    std::string script;
    for (const Case& c : cases) script += std::string(how) + " {" + c.goal + "}\n";
    const std::string out = run(script);
    std::vector<std::string> lines;
    // Cuts the output at each newline and drops the newline itself: "exit\nfail\n" gives the two
    // lines "exit" and "fail". Text after the last newline would not become a line. The variable
    // end has no value until the condition assigns it, which happens before its first use.
    for (std::size_t at = 0, end; (end = out.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(out.substr(at, end - at));
    // This has to stop the function, because the loop below indexes lines by the row number and
    // would read past the end if lines were missing. ASSERT returns from this helper only, not
    // from the test that called it. The message carries the whole output, as a missing line cannot
    // be put down to one row.
    ASSERT_EQ(lines.size(), cases.size()) << out;
    // Goes on after a mismatch, so one run reports each row that differs, with its description.
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(lines[i], cases[i].shown) << cases[i].what;
}

// The texts gather what the model stores in several places. For growth, the caption is on
// node00001, but rate*size and 1/day are on its function node00011. The influence arc00001 ends at
// that function node, yet the text names the variable growth. A cloud end is left out, so inflow
// has only "to stock". A link in several sections is named by its outer ends: arc00061 starts at
// the border node, but the text says speed, and the branching chain lists both of its targets.
TEST(InfoQueriesFrontEnd, ContextTextsNameCaptionEquationUnitsAndTheEndsOfALink) {
    // `handed` sets fromProlog to "unset" before each goal, so <unset> in the last two rows shows
    // that a failing request hands nothing over, which differs from the empty text <>. Spaces
    // count as well: the variable without a caption has two before the dot and the relation one.
    // The U: in "U:unsaved" comes from the prelude's ExpandMessage, which answers each key with
    // that prefix.
    expect_cases(
        {
            {"variable", "tk_get_info(w1, node00001, context)", "exit <growth . rate*size (1/day)>"},
            {"influence", "tk_get_info(w1, arc00001, context)", "exit <influence (from rate to growth)>"},
            {"flow from a cloud", "tk_get_info(w1, arc00003, context)", "exit <inflow . 5 (kg/day to stock)>"},
            {"cloud", "tk_get_info(w1, node00004, context)", "exit <cloud>"},
            {"submodel without a file", "tk_get_info(w1, node00006, context)",
             "exit <pop . U:unsaved (10 of submodel)>"},
            {"no caption", "tk_get_info(w1, node00008, context)", "exit <  . variable>"},
            {"a chain that branches", "tk_get_info(w1, arc00040, context)",
             "exit <influence (from size to [pop/v,pop/RATE])>"},
            {"two sections", "tk_get_info(w1, arc00061, context)", "exit <influence (from speed to pop/RATE)>"},
            {"limit event", "tk_get_info(w1, node00095, context)", "exit <alarm . size>1 below 0 above 10>"},
            {"relation", "tk_get_info(w1, arc00090, context)", "exit < . relation (from stock to size)>"},
            {"a window without a model fails after the type", "tk_get_info(w9, node00001, context)",
             "fail <unset>"},
            {"no type: no property named context", "tk_get_info(w1, nothing, context)", "fail <unset>"},
        },
        "handed");
}

// The counterpart of the "submodel without a file" row, in a script of its own because it changes
// the model first. Only the last part of the path is shown: /home/me/models/pop.sml becomes
// pop.sml, in the place where "U:unsaved" stood. The answer of set_model_file is not printed, so
// the `handed` line is the only output.
TEST(InfoQueriesFrontEnd, ASubmodelsContextTextNamesItsModelFile) {
    EXPECT_EQ(run(R"TCL(
        fe::call "set_model_file(node00006, '/home/me/models/pop.sml')"
        handed "tk_get_info(w1, node00006, context)"
    )TCL"),
              "exit <pop . pop.sml (10 of submodel)>\n");
}

// In array(array(kg, 4), 3) the outer array has size 3 and its elements are arrays of 4, hence
// "3x4 of kg". A list has no fixed size and gives "var", and the unit 1 reads "real", also inside
// an array. For a submodel the size comes from the count in its multiplication_spec: pop has [10],
// node00035 has none.
TEST(InfoQueriesFrontEnd, UnitsTextsGiveTheSizesOutermostFirst) {
    // `units` prints only the value of the last variable. A value that begins with a square
    // bracket is taken as a list of character codes and turned into text; another value is printed
    // as it came. That is why the last row keeps its quotes: get_info gives an atom there, while
    // units_for gives codes for the same text.
    expect_cases(
        {
            {"array of array", "units_for(node00031, T)", "3x4 of kg"},
            {"list", "units_for(node00032, T)", "var of kg"},
            {"1", "units_for(node00033, T)", "real"},
            {"array of 1", "units_for(node00034, T)", "3 of real"},
            {"submodel without count", "units_for(node00035, T)", "submodel"},
            {"submodel with count", "units_for(node00006, T)", "10 of submodel"},
            {"the units request", "get_info(w1, node00031, units, T)", "'3x4 of kg'"},
        },
        "units");
}

// The element asked about is size, which the model gives neither units nor a function node that
// could hold them. Both ways of asking fail instead of answering with a default, unlike the colour
// and is_unit requests in the next test. A bare "fail" also shows that the goal reported no
// bindings, as `show` empties them before each call.
TEST(InfoQueriesFrontEnd, UnitsForFailsWithoutUnitsAndTheRequestReadsAProperty) {
    EXPECT_EQ(run(R"TCL(
        show "units_for(node00003, T)"
        show "get_info(w1, node00003, units, T)"
    )TCL"),
              "fail\nfail\n");
}

TEST(InfoQueriesFrontEnd, OtherRequestsHaveTheirDefaultsAndHolders) {
    // Braces round a value are Tcl's own quoting of a list element with spaces or brackets in it,
    // because `show` prints the list of bindings as one string. The enumeration stored on pop as
    // shade-[red, green] comes back as [shade,red,green], and elements inside pop find it through
    // their parent. It can be asked for as a quoted name or as a(Name). An unknown name gives the
    // empty list and still exits.
    expect_cases(
        {
            {"colour without fill_colour", "get_info(w1, node00001, colour, V)", "exit V white"},
            {"no unit", "get_info(w1, nonsense_word, is_unit, V)", "exit V none"},
            {"eqn of a cloud", "get_info(w1, node00004, eqn, V)", "exit V '<none>'"},
            {"eqn not yet given", "get_info(w1, node00003, eqn, V)", "exit V ''"},
            {"eqn", "get_info(w1, node00001, eqn, V)", "exit V 'rate*size'"},
            {"type", "get_info(w1, arc00003, type, V)", "exit V flow"},
            {"type of a limit event", "get_info(w1, node00095, type, V)", "exit V limit"},
            {"min_val from the function node", "get_info(w1, node00001, min_val, V)", "exit V 0"},
            {"min_val of a relation from its name host", "get_info(w1, arc00090, min_val, V)", "exit V 7"},
            {"description of a later flow section", "get_info(w1, arc00081, description, V)",
             "exit V {'drains stock'}"},
            {"a missing property", "get_info(w1, node00001, description, V)", "fail"},
            {"a submodel's own enumerations", "get_info(w1, node00006, enum_type_defns, V)",
             "exit V {[[shade,red,green]]}"},
            {"enumerations in scope", "get_info(w1, node00007, enum_type_defns, V)", "exit V {[[shade,red,green]]}"},
            {"boolean before any enumeration", "insert_mem_list(boolean, node00007, D)", "exit D {[false,true]}"},
            {"an enumeration from the parent", "insert_mem_list('\"shade\"', node00007, D)",
             "exit D {[shade,red,green]}"},
            {"a(Name)", "insert_mem_list(a(shade), node00043, D)", "exit D {[shade,red,green]}"},
            {"no such enumeration", "insert_mem_list(a(hue), node00043, D)", "exit D {[]}"},
        },
        "show");
}

// The script builds up a selection, so the order of its lines matters. With rate alone selected,
// "out" gives inflow and growth, which rate feeds through their function nodes; the function nodes
// and influences on the way are not listed. Growth is then added in slot 1 while rate stays in
// slot 0. Selected elements are left out of the answer, so "out" shrinks to arc00003, and "in"
// gives only size although rate feeds growth too.
TEST(InfoQueriesFrontEnd, TheSelectionRequestSortsWhatPropagationReaches) {
    EXPECT_EQ(run(R"TCL(
        handed "tk_get_info(w1, selection, out)"
        fe::call "set_highlit_obj(0, node00002)"
        handed "tk_get_info(w1, selection, out)"
        handed "tk_get_info(w1, selection, any)"
        handed "tk_get_info(w1, selection, in)"
        fe::call "set_highlit_obj(1, node00001)"
        handed "tk_get_info(w1, selection, out)"
        handed "tk_get_info(w1, selection, in)"
    )TCL"),
              "exit <>\n"
              "exit <arc00003 node00001>\n"
              "exit <node00002>\n"
              "exit <>\n"
              "exit <arc00003>\n"
              "exit <node00003>\n");
}

// With 0 as its last argument multi_prop gives just the start; with 1 it also gives what lies one
// step on. From speed it takes section arc00060 and at once its target RATE, then section arc00061
// and RATE again, so node00007 stands twice in the list.
TEST(InfoQueriesFrontEnd, PropagationStepsDepthFirstAndKeepsRepeats) {
    // R stays unbound after findall, and the engine's number for it may differ from run to run, so
    // `show` cuts names like _123 down to _. The third goal pairs each source with the link
    // section it came by, so size and speed each appear twice. The direction "none" gives both
    // sections of the flow. An unknown direction has no solutions, which findall turns into an
    // empty list, not a failure.
    EXPECT_EQ(run(R"TCL(
        show "findall(R, multi_prop(out, node00060, R, 0), L)"
        show "findall(R, multi_prop(out, node00060, R, 1), L)"
        show "findall(R-L, value_propagates(in, node00007, R, L), L)"
        show "findall(R, value_propagates(none, arc00081, R, _), L)"
        show "findall(R, value_propagates(sideways, node00001, R, _), L)"
    )TCL"),
              "exit R _ L {[node00060]}\n"
              "exit R _ L {[node00060,arc00060,node00007,arc00061,node00007]}\n"
              "exit R _ L {[node00003-arc00041,node00003-arc00040,node00060-arc00061,node00060-arc00060]}\n"
              "exit R _ L {[arc00080,arc00081]}\n"
              "exit R _ L {[]}\n");
}

// size has no influences coming in, so its parameter list is empty, yet the goal exits. For growth
// there is one Tcl list per influence into its function node00011: rate by arc00001, then size by
// arc00002. The texts are compared whole, so a change in the nesting of braces or in the /none/
// entries fails the test as well.
TEST(InfoQueriesFrontEnd, InputsAndTriggersAreHandedBack) {
    EXPECT_EQ(run(R"TCL(
        handed "get_triggers(w1, node00003)"
        handed "get_params(w1, node00003)"
        handed "get_params(w1, node00001)"
    )TCL"),
              "exit <reset...>\n"
              "exit <>\n"
              "exit <{{rate /none/ in_hierarchy /none/} {rate} {any} {}} "
              "{{size /none/ in_hierarchy /none/} {size} {any} {}}>\n");
}

// Parts are listed newest first: speed was built after pop and precedes it, and growth, the first
// variable built, is the last of the model's own nodes. The flow inflow follows, then the parts of
// pop, where v was built after RATE and precedes it. An empty text matches each element searched,
// even node00008, which has no caption. The submodel node00006 is in the caption list but not in
// the equation list.
TEST(InfoQueriesFrontEnd, TheContextSearchListsMatchesInTheOrderOfTheStore) {
    // The same search gives nothing until bar_edit_menu has been called for the window, so that
    // call has to come first. Case is ignored: 'Rate' finds both rate and RATE, and part of a text
    // is enough, as 'RATE*S' finds rate*size. The equation 5 is reported for the flow arc00003,
    // not for the function node that holds it. rate is listed twice for growth because its
    // description and its comment both match. An unknown field gives an empty result, as does the
    // caption of the border node.
    EXPECT_EQ(run(R"TCL(
        handed "context_find(w1, 'Rate', caption)"
        fe::call "bar_edit_menu(w1)"
        handed "context_find(w1, 'Rate', caption)"
        handed "context_find(w1, '', caption)"
        handed "context_find(w1, '', equation)"
        handed "context_find(w1, 'RATE*S', equation)"
        handed "context_find(w1, 5, equation)"
        handed "context_find(w1, growth, description)"
        handed "context_find(w1, growth, colour)"
        handed "context_find(w1, 'rate_b', caption)"
    )TCL"),
              "exit <>\n"
              "exit <node00002 node00007>\n"
              "exit <node00060 node00006 node00005 node00008 node00003 node00002 node00001 arc00003 node00043 "
              "node00007>\n"
              "exit <node00060 node00005 node00008 node00003 node00002 node00001 arc00003 node00043 node00007>\n"
              "exit <node00001>\n"
              "exit <arc00003>\n"
              "exit <node00002 node00002>\n"
              "exit <>\n"
              "exit <>\n");
}

}  // namespace
}  // namespace eng::testing
