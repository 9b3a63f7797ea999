// The menu commands end to end: the probe, driven by the test front end
// (drawing commands recorded and answered empty, every Query answered
// ok), on the top-level model m shown in window w1: the variable v, the
// compartment c fed by v through an influence, and the submodel s holding
// the submodel t, whose contents (the variable x) are hidden.  A second
// top-level model n is shown in window w3.  Each case starts a fresh
// engine.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// node00000 m: area [0, 0, 400, 300]; node00001 v; node00002 s: box
// [200, 100, 380, 280], area [0, 0, 360, 360]; node00003 t in s: box
// [20, 20, 120, 120], area [0, 0, 200, 200], contents hidden; node00004 x
// in t; node00005 c; arc00001 the influence from v to c.  node00006 n.
//
// `show goal` prints the answer with the bindings, then the front-end
// commands the goal sent whose first word, or item (fifth word), is in
// fe::shown (every command when it is empty).
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    array set pref {gridSnap 0 gridH 10 gridV 10 deleteEndToEnd 0}
    proc PrefValue {name key} { return $::pref($key) }
    proc unknown {args} { lappend fe::calls $args; return "" }
    proc AttackGlobalVariable {args} {
        lappend fe::calls [linsert $args 0 AttackGlobalVariable]
        set ::[lindex $args 0] [lindex $args end]
        return ""
    }
    proc GetGhostCursor {} { return ghostly }
    proc GetSystemName {path} { return "\"$path\"." }
    proc CanvasDefBG {} { return "#e0e0e0" }
    proc MakeDesktopNode {} {
        lappend fe::calls MakeDesktopNode
        fe::call "tk_make_desktop_node(1)"
        return $::fromProlog
    }
    fe::stub Query ok
    fe::stub UpdateCursors ""
    fe::stub GetText /no_caption/
    set fe::shown {}
    proc show {goal} {
        set fe::bindings {}
        set fe::calls {}
        set line [fe::call [regsub -all {\s*\n\s*} $goal " "]]
        regsub -all {([\[|, (])_[0-9]+} "$line [join $fe::bindings]" {\1_} shown
        puts [string trimright $shown]
        foreach call $fe::calls {
            set word [lindex $call 0]
            if {$word in {ExpandMessage PrefValue GetSystemName}} continue
            if {$fe::shown eq {} || $word in $fe::shown || [lindex $call 4] in $fe::shown} { puts "  $call" }
        }
    }
    fe::start $ENGINE
    fe::build {
        {is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
        {has_new_class_refinement(node00000, name of m)}
        {has_new_graphical_attribute(node00000, internal_extent of [0, 0, 400, 300])}
        {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
        {has_new_class_refinement(node00001, name of v)}
        {has_new_graphical_attribute(node00001, centre of [100, 100])}
        {is_new_part_of(node00002, node00000)} {has_new_class(node00002, submodel)}
        {has_new_class_refinement(node00002, name of s)}
        {has_new_graphical_attribute(node00002, bounding_box of [200, 100, 380, 280])}
        {has_new_graphical_attribute(node00002, internal_extent of [0, 0, 360, 360])}
        {is_new_part_of(node00003, node00002)} {has_new_class(node00003, submodel)}
        {has_new_class_refinement(node00003, name of t)}
        {has_new_graphical_attribute(node00003, bounding_box of [20, 20, 120, 120])}
        {has_new_graphical_attribute(node00003, internal_extent of [0, 0, 200, 200])}
        {has_new_graphical_attribute(node00003, hide_contents of 1)}
        {is_new_part_of(node00004, node00003)} {has_new_class(node00004, variable)}
        {has_new_class_refinement(node00004, name of x)}
        {has_new_graphical_attribute(node00004, centre of [50, 50])}
        {is_new_part_of(node00005, node00000)} {has_new_class(node00005, compartment)}
        {has_new_class_refinement(node00005, name of c)}
        {has_new_graphical_attribute(node00005, centre of [100, 200])}
        {is_new_connector(arc00001, from(node00001) to node00005)} {has_new_type(arc00001, influence)}
        {has_new_graphical_attribute(arc00001, curve of [0, 0])}
        {is_new_part_of(node00006, root)} {has_new_class(node00006, submodel)}
        {has_new_class_refinement(node00006, name of n)}
        {has_new_graphical_attribute(node00006, internal_extent of [0, 0, 400, 300])}
        {create_window(w1, node00000)} {create_window(w3, node00006)}
        {make_current(w1)}
        {initialize_ring(node00000)}
    } drained
    fe::call "set_initial_box_sizes(node00000)"
    fe::call "set_initial_box_sizes(node00006)"
    fe::call "initialize_phase"
)TCL";

// Wraps one case's Tcl between the shared prelude, which starts the engine and builds the model,
// and fe::finish, which ends it. As the prelude is run again for every call, ring positions,
// highlights, modes and fe::shown set by one case cannot reach another.
std::string run(const std::string& script) {
    // The three pieces are joined as plain text, so the script has to end with a line break, or
    // fe::finish would be glued to its last command. The raw strings below see to that with their
    // closing line. The value of fe::finish is not printed here, so the expected texts carry no
    // status line.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // A non-fatal check is needed because this function returns a value, and the fatal gtest
    // assertions work only in void functions. A bad status is therefore reported next to the
    // difference in the output, not instead of it.
    EXPECT_EQ(result.status, 0);
    // The whole printed text is compared, so the order of commands, the two-space indent and the
    // last line break all count. One more puts in the prelude would change the expected text of
    // every case.
    return result.output;
}

// An answer of exit says only that the goal succeeded. A pair without a command also answers exit,
// so the missing indented lines are what show that nothing was done. menu_handle and tk_menu are
// both tried with (file, trace) and must send the same Query. The quotes around 'File' keep Prolog
// from reading a capitalised word as a variable, and the pair then fails to match file.
TEST(MenuCommandsFrontEnd, EachPairTakesTheFirstMatchingRowAndPairsWithoutACommandDoNothing) {
    // fe::shown is still empty here, so the commands are printed unfiltered apart from the three
    // names that show skips. The last goal nests: the MakeDesktopNode stub logs itself first, then
    // calls tk_make_desktop_node(1), whose AttackGlobalVariable sets ::fromProlog for the stub to
    // return. That is why MakeDesktopNode stands above the two assignments. The new node00101
    // comes first in the list of top-level models, before node00006 and node00000.
    EXPECT_EQ(run(R"TCL(
        show {menu_handle(w1, file, trace)}
        show {tk_menu(w1, file, trace)}
        show {tk_menu(w1, file, nosuch)}
        show {tk_menu(w1, tools, open)}
        show {menu_handle(w1, edit, nosuch)}
        show {menu_handle(w1, 'File', trace)}
        show {menu_handle(w1, file, new_toplevel), findall(T, is_toplevel(T), L)}
    )TCL"),
              "exit\n"
              "  Query cannot_trace warning top {} ok\n"
              "exit\n"
              "  Query cannot_trace warning top {} ok\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "exit T _ L [node00101,node00006,node00000]\n"
              "  MakeDesktopNode\n"
              "  AttackGlobalVariable fromProlog {} {node00101 dummy00001}\n"
              "  AttackGlobalVariable choppingForProlog {} {node00101 dummy00001}\n");
}

// update_mode alone sends the edit and cursor commands, while mode_select adds GoEdit with an
// empty item for both windows and resets adds to none, even when the mode stays the same. Choosing
// ghost twice shows the difference: the second choice sends no DisableEdits and no cursor. Not
// every mode drops the highlight: after move the list is still [0-node00001], and the following
// snap clears it, recolouring v in w1 and w3. An unknown atom such as wobble is accepted with the
// arrow cursor and edits disabled, but the compound f(x) fails without a command.
TEST(MenuCommandsFrontEnd, AModeChoiceClearsHighlightsEndsCaptionEditingAndSetsEditsAndCursorOnlyOnAChange) {
    // The opening update_mode(select) puts the engine in a known mode, so the ghost choice after
    // it is a real change. Highlights are set through fe::call because show empties fe::calls when
    // it begins, which keeps whatever that preparation sends out of the printed lists. The
    // highlight is set again before move, since the first ghost choice has already removed it, as
    // H [] shows.
    EXPECT_EQ(run(R"TCL(
        show {update_mode(select)}
        fe::call {set_highlit_obj(0, node00001)}
        show {mode_select(ghost)}
        show {get_mode(M), get_phase(P), findall(L-X, get_highlit_obj(L, X), H)}
        show {mode_select(ghost)}
        fe::call {set_highlit_obj(0, node00001)}
        show {mode_select(move)}
        show {findall(L-X, get_highlit_obj(L, X), H)}
        show {mode_select(snap)}
        show {tk_mode_select(select)}
        show {mode_select(wobble)}
        show {mode_select(f(x))}
    )TCL"),
              "exit\n"
              "  EnableEdits w1\n"
              "  EnableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) arrow\n"
              "  UpdateCursors arrow\n"
              "exit\n"
              "  ColorSymbol w1 node00001 variable unchanged incomplete\n"
              "  ColorSymbol w3 node00001 variable unchanged incomplete\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  DisableEdits w1\n"
              "  DisableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) ghostly\n"
              "  UpdateCursors ghostly\n"
              "  AttackGlobalVariable adds {} none\n"
              "exit M ghost P peruse L _ X _ H []\n"
              "exit\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  AttackGlobalVariable adds {} none\n"
              "exit\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  DisableEdits w1\n"
              "  DisableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) hand2\n"
              "  UpdateCursors hand2\n"
              "  AttackGlobalVariable adds {} none\n"
              "exit L _ X _ H [0-node00001]\n"
              "exit\n"
              "  ColorSymbol w1 node00001 variable unchanged incomplete\n"
              "  ColorSymbol w3 node00001 variable unchanged incomplete\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  DisableEdits w1\n"
              "  DisableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) question_arrow\n"
              "  UpdateCursors question_arrow\n"
              "  AttackGlobalVariable adds {} none\n"
              "exit\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  EnableEdits w1\n"
              "  EnableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) arrow\n"
              "  UpdateCursors arrow\n"
              "  AttackGlobalVariable adds {} none\n"
              "exit\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  DisableEdits w1\n"
              "  DisableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) arrow\n"
              "  UpdateCursors arrow\n"
              "  AttackGlobalVariable adds {} none\n"
              "fail\n");
}

// The first class chosen from select mode does bring DisableEdits and the target cursor. Once the
// mode is add, choosing flow sends only GoEdit for each window and the assignment of modes, which
// is repeated each time. The recorded class is replaced by the latest choice: flow after
// compartment, then variable.
TEST(MenuCommandsFrontEnd, AClassChoiceInAddModeRecordsTheClassWithoutCursorOrEditCommands) {
    // v is given the focus between the two choices, and has_focus answers {} afterwards, so a
    // class choice also ends the focus. In tk_menu_select(variable, from_box) the first argument
    // is the class recorded, and its commands are the same as for menu_select in add mode.
    EXPECT_EQ(run(R"TCL(
        fe::call {update_mode(select)}
        show {menu_select(compartment)}
        fe::call {give_focus(node00001)}
        show {menu_select(flow)}
        show {get_mode(M), get_adding_object(C), get_phase(P), has_focus(F)}
        show {tk_menu_select(variable, from_box), get_adding_object(C)}
    )TCL"),
              "exit\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  DisableEdits w1\n"
              "  DisableEdits w3\n"
              "  AttackGlobalVariable window_info (defCurs) target\n"
              "  UpdateCursors target\n"
              "  AttackGlobalVariable modes {} add\n"
              "exit\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  AttackGlobalVariable modes {} add\n"
              "exit M add C flow P peruse F {}\n"
              "exit C variable\n"
              "  GoEdit w1 {}\n"
              "  GoEdit w3 {}\n"
              "  AttackGlobalVariable modes {} add\n");
}

// The submodel node00009 is added as one move and shown in w2 as well.
TEST(MenuCommandsFrontEnd, UndoAndRedoStepTheRingRefitOrCloseTheListedWindowsAndRefuseAStepTheRingCannotMake) {
    // The answer does not tell whether the ring moved. An undo at the oldest state fails yet still
    // refreshes Save, Undo and Redo. redo_edit(w1, [w9, w1]) does make its step, as Undo 1 and
    // Redo 0 show, and fails afterwards on the unknown w9, so w1 is not refitted. With [w1, w9,
    // w3] w1 is refitted before the failure and w3 is never reached. An unknown first window stops
    // the goal before any command. The undo that removes node00009 zaps w2, and the current state
    // goes from 2 back to 1.
    EXPECT_EQ(run(R"TCL(
        set fe::shown {ChangeRegion ZapWindow UpdateAbility}
        show {undo_edit(w1, [w1])}
        show {(is_new_part_of(node00009, node00000), has_new_class(node00009, submodel),
            has_new_graphical_attribute(node00009, bounding_box of [10, 10, 60, 60]),
            has_new_graphical_attribute(node00009, internal_extent of [0, 0, 250, 250]),
            finish_move(node00000, 1), create_window(w2, node00009))}
        show {redo_edit(w1, [w1, w2])}
        show {undo_edit(w2, [w1, w2])}
        show {findall(W, shows_model(W, _), L), findall(x, is_part_of(node00009, node00000), P)}
        show {tk_redo(0, [w1])}
        show {findall(x, is_part_of(node00009, node00000), P), saved_state(node00000, current, C)}
        show {undo_edit(w1, [])}
        show {undo_edit(w1, [w1])}
        show {findall(x, is_part_of(node00009, node00000), P), saved_state(node00000, current, C)}
        show {redo_edit(w1, [w9, w1])}
        show {undo_edit(w1, [w1, w9, w3])}
        show {undo_edit(w9, [w1])}
        show {check_exist(w3)}
    )TCL"),
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 0\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "exit\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "exit\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 0\n"
              "  UpdateAbility w1 redo edit Redo 1\n"
              "  ChangeRegion w1 0 0 400 300\n"
              "  ZapWindow w2\n"
              "exit W _ L [w1,w3] P []\n"
              "exit\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "  ChangeRegion w1 0 0 400 300\n"
              "exit P [x] C 2\n"
              "exit\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 0\n"
              "  UpdateAbility w1 redo edit Redo 1\n"
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 0\n"
              "  UpdateAbility w1 redo edit Redo 1\n"
              "exit P [] C 1\n"
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 1\n"
              "  UpdateAbility w1 redo edit Redo 0\n"
              "fail\n"
              "  UpdateAbility w1 save file Save 1\n"
              "  UpdateAbility w1 undo edit Undo 0\n"
              "  UpdateAbility w1 redo edit Redo 1\n"
              "  ChangeRegion w1 0 0 400 300\n"
              "fail\n"
              "exit\n"
              "  ChangeRegion w3 0 0 400 300\n");
}

// The seven selection entries follow each command; a link between two
// selected boxes is taken along by the selection of its ends.
TEST(MenuCommandsFrontEnd, SelectAllReachesBoxesAtEveryDepthAndDeselectAndInvertKeepToTheirModel) {
    // Selecting in s lights t and x although t hides its contents, so hiding does not limit the
    // depth reached. Selecting in m then gives six entries, arc00001 among them because both v and
    // c are lit. Inverting empties that list, and inverting again fills it. With base in s only t
    // and x are dropped, leaving v, s, c and the link; base in m drops the rest. The word other
    // sends none of the shown commands. The filter Cut Copy works through the fifth word, as in
    // UpdateAbility w1 none edit Cut 1.
    EXPECT_EQ(run(R"TCL(
        set fe::shown {UpdateAbility}
        show {select_all_in(node00002, seln)}
        show {findall(X-L, lit_obj_is(X, L), H)}
        show {select_all_in(node00000, seln)}
        show {findall(X-L, lit_obj_is(X, L), H)}
        set fe::shown {Cut Copy}
        show {invert_seln_in(node00000)}
        show {findall(X-L, lit_obj_is(X, L), H)}
        show {invert_seln_in(node00000)}
        show {findall(X-L, lit_obj_is(X, L), H)}
        show {select_all_in(node00002, base)}
        show {findall(X-L, lit_obj_is(X, L), H)}
        show {select_all_in(node00000, base)}
        show {findall(X-L, lit_obj_is(X, L), H)}
        show {select_all_in(node00000, other)}
    )TCL"),
              "exit\n"
              "  UpdateAbility w1 none file {Save selection as...} 1\n"
              "  UpdateAbility w1 none edit Cut 1\n"
              "  UpdateAbility w1 none edit Copy 1\n"
              "  UpdateAbility w1 none edit Delete 1\n"
              "  UpdateAbility w1 none edit {Reroute links} 1\n"
              "  UpdateAbility w1 none edit {Align to grid} 1\n"
              "  UpdateAbility w1 none edit Properties... 0\n"
              "exit X _ L _ H [node00003-0,node00004-0]\n"
              "exit\n"
              "  UpdateAbility w1 none file {Save selection as...} 1\n"
              "  UpdateAbility w1 none edit Cut 1\n"
              "  UpdateAbility w1 none edit Copy 1\n"
              "  UpdateAbility w1 none edit Delete 1\n"
              "  UpdateAbility w1 none edit {Reroute links} 1\n"
              "  UpdateAbility w1 none edit {Align to grid} 1\n"
              "  UpdateAbility w1 none edit Properties... 0\n"
              "exit X _ L _ H [node00003-0,node00004-0,node00005-0,node00002-0,node00001-0,arc00001-0]\n"
              "exit\n"
              "  UpdateAbility w1 none edit Cut 0\n"
              "  UpdateAbility w1 none edit Copy 0\n"
              "exit X _ L _ H []\n"
              "exit\n"
              "  UpdateAbility w1 none edit Cut 1\n"
              "  UpdateAbility w1 none edit Copy 1\n"
              "exit X _ L _ H [node00001-0,node00002-0,node00003-0,node00004-0,node00005-0,arc00001-0]\n"
              "exit\n"
              "  UpdateAbility w1 none edit Cut 0\n"
              "  UpdateAbility w1 none edit Copy 0\n"
              "exit X _ L _ H [node00001-0,node00002-0,node00005-0,arc00001-0]\n"
              "exit\n"
              "  UpdateAbility w1 none edit Cut 0\n"
              "  UpdateAbility w1 none edit Copy 0\n"
              "exit X _ L _ H []\n"
              "exit\n");
}

// A window item arrives as one quoted atom whose text has to be read as a term. Text that lacks
// its closing bracket, names something else such as zoom, or is already a compound term still
// answers exit but leaves the flow depth at 3. The w3 depth of 32 is set first to prove that the
// item for w1 does not spill over. Calling detail directly names no window, and it acts on w1,
// which the prelude made current.
TEST(MenuCommandsFrontEnd, WindowItemsSetADepthOfTheirWindowOrTheHaloAndOtherTextsDoNothing) {
    // In these calls a last argument of 1 is followed by ClearWindow and 0 is not: compartment
    // with 1 clears w1, flow with 0 only stores 3. Setting a halo moves its entry to the end of
    // the list, from [fwd-0,back-2] to [back-2,fwd-3]. For the last step the filter becomes
    // ColorSymbol. With v highlighted and a forward halo of 1, the link and c, one influence away,
    // are coloured as target in both windows.
    EXPECT_EQ(run(R"TCL(
        set fe::shown {ClearWindow}
        fe::call {set_display_depth(w3, compartment, 32)}
        show {menu_handle(w1, window, 'detail(compartment, 1, 1)')}
        show {get_display_depth(w1, compartment, D), get_display_depth(w3, compartment, E)}
        show {tk_menu(w1, window, 'detail(flow, 3, 0)')}
        show {get_display_depth(w1, flow, D)}
        show {menu_handle(w1, window, 'halo(back, 2)')}
        show {findall(D-S, get_halo(D, S), H)}
        show {menu_handle(w1, window, 'detail(flow, 4')}
        show {menu_handle(w1, window, 'zoom(flow, 4, 1)')}
        show {menu_handle(w1, window, detail(flow, 4, 1))}
        show {get_display_depth(w1, flow, D)}
        show {detail(sections, showLocal, 1)}
        show {get_display_depth(w1, sections, D)}
        show {halo(fwd, 3)}
        show {findall(D-S, get_halo(D, S), H)}
        set fe::shown {ColorSymbol}
        fe::call {set_highlit_obj(0, node00001)}
        show {menu_handle(w1, window, 'halo(fwd, 1)')}
    )TCL"),
              "exit\n"
              "  ClearWindow w1\n"
              "exit D 1 E 32\n"
              "exit\n"
              "exit D 3\n"
              "exit\n"
              "exit D _ S _ H [fwd-0,back-2]\n"
              "exit\n"
              "exit\n"
              "exit\n"
              "exit D 3\n"
              "exit\n"
              "  ClearWindow w1\n"
              "exit D showLocal\n"
              "exit\n"
              "exit D _ S _ H [back-2,fwd-3]\n"
              "exit\n"
              "  ColorSymbol w1 node00005 compartment unchanged target\n"
              "  ColorSymbol w3 node00005 compartment unchanged target\n"
              "  ColorSymbol w1 arc00001 ghost_link unchanged target\n"
              "  ColorSymbol w3 arc00001 ghost_link unchanged target\n");
}

}  // namespace
}  // namespace eng::testing
