// The session state end to end: the probe, driven by the test front end,
// pairs windows with models, suspends the display, sets the halo,
// highlights and style, moves the interaction phase along its table (the
// front end printing each refused change) and reads the box sizes of a
// model three submodels deep.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// `show GOAL` prints the answer and its bindings; `told` prints the puts
// commands the engine sent since it was last asked.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
    set seen 0
    proc told { } {
        foreach line [lrange $fe::transcript $::seen end] {
            if {[string match "> send_tcl_cmd puts *" $line]} { puts "  told: [string range $line 15 end]" }
        }
        set ::seen [llength $fe::transcript]
    }
    fe::start $ENGINE
)TCL";

// Runs one script against an engine that prelude has already started and returns what was printed,
// so a script holds just its goals and neither starts nor finishes the engine itself.
std::string run(const std::string& script) {
    // The three pieces are joined with nothing between them, so a script has to end on a fresh
    // line, as the raw strings here do; otherwise fe::finish would become an argument of the
    // script's last command.
    const FrontEndRun result = run_front_end(prelude + script + "fe::finish\n", true);
    // EXPECT is used because gtest's ASSERT macros cannot return from a function that has a
    // result. The output is therefore still handed back after a bad status, and the caller's
    // comparison shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// A window has one model, and pairing it again moves it to the end: w1-m1, w2-m1, w1-m2 leaves
// w2-m1 then w1-m2, so the open question shows_model(W, M) answers w2 first. Once suspend_display
// is asserted the same questions find nothing, even for w2, which was not destroyed. The script
// does not lift the suspension, so the pairs have to be read before it.
TEST(SessionStateFrontEnd, WindowsShowTheirLatestModelInOrderAndNothingWhileTheDisplayIsSuspended) {
    // In the expected text a goal that holds prints exit and then each variable with its value, _
    // for one left unbound, as W and M are after findall; a goal that does not hold prints fail
    // alone. The depth 7 set for w1 is still answered after destroy_window(w1), and 'ToSVG' has 32
    // for sections without being set here, while w9 has no depth for caption.
    EXPECT_EQ(run(R"TCL(
        show {(create_window(w1, m1), create_window(w2, m1), create_window(w1, m2), set_display_depth(w1, flow, 7))}
        show {findall(W-M, shows_model(W, M), L)}
        show {findall(W, shows_model(W, m1), L)}
        show {shows_model(W, M)}
        show {assertz(suspend_display)}
        show {findall(W-M, shows_model(W, M), L)}
        show {shows_model(w2, m1)}
        show {destroy_window(w1)}
        show {get_display_depth(w1, flow, V)}
        show {get_display_depth('ToSVG', sections, V)}
        show {get_display_depth(w9, caption, V)}
    )TCL"),
              "exit\n"
              "exit W _ M _ L {[w2-m1,w1-m2]}\n"
              "exit W _ L {[w2]}\n"
              "exit W w2 M m1\n"
              "exit\n"
              "exit W _ M _ L {[]}\n"
              "fail\n"
              "exit\n"
              "exit V 7\n"
              "exit V 32\n"
              "fail\n");
}

// A setting replaces the earlier one and goes to the end of the answers: after back is set to 2
// the list turns from back-0, fwd-0 into fwd-0, back-2, so the open question now meets fwd first.
// Highlighting k3 with 0 and then 2 leaves 2-k3 alone, and changing the style to other makes
// get_style(sd) fail.
TEST(SessionStateFrontEnd, TheHaloHighlightsStyleAndWindowSizeAnswerAsSet) {
    // The first findall has to run before set_halo, since it records the starting values. The
    // window size is asked twice, once as a check and once openly: 800 by 600 fails because the
    // height is 480, which the second question then shows.
    EXPECT_EQ(run(R"TCL(
        show {findall(D-N, get_halo(D, N), L)}
        show {set_halo(w1, back, 2)}
        show {get_halo(back, N)}
        show {get_halo(fwd, N)}
        show {get_halo(D, N)}
        show {findall(D-N, get_halo(D, N), L)}
        show {(set_highlit_obj(0, k3), set_highlit_obj(2, k3))}
        show {findall(K-O, get_highlit_obj(K, O), L)}
        show {get_highlit_obj(0, k3)}
        show {get_style(sd)}
        show {change_style(other)}
        show {get_style(sd)}
        show {get_style(S)}
        show {get_initial_window_size(800, 600)}
        show {get_initial_window_size(W, H)}
    )TCL"),
              "exit D _ N _ L {[back-0,fwd-0]}\n"
              "exit\n"
              "exit N 2\n"
              "exit N 0\n"
              "exit D fwd N 0\n"
              "exit D _ N _ L {[fwd-0,back-2]}\n"
              "exit\n"
              "exit K _ O _ L {[2-k3]}\n"
              "fail\n"
              "exit\n"
              "exit\n"
              "fail\n"
              "exit S other\n"
              "fail\n"
              "exit W 800 H 480\n");
}

// A change of phase ends in one of three ways. An allowed one moves on silently. A refused one
// prints its message and keeps the phase, yet the goal succeeds, so the exit line alone does not
// prove a move and get_phase is asked as well. One with no row, such as dragging to peruse, fails
// without a message. Before initialize_phase there is no phase, and both goals fail.
TEST(SessionStateFrontEnd, ThePhaseMovesAlongItsTableAndTheFrontEndPrintsEachRefusal) {
    // Each path in the loop begins with initialize_phase, which returns to peruse, so one path
    // cannot affect the next; the empty path tests peruse itself. Steps along a path go through
    // fe::call and print no answer, but the final P shows whether they arrived: action_choice then
    // targetting must end in targetting. A refusal appears twice, first as the front end runs the
    // puts and then from told, which reads the transcript. A phase with an argument, such as
    // moving_border(c), leaves the name in the message empty, hence the two spaces.
    EXPECT_EQ(run(R"TCL(
        puts "-- before the session start"
        show {get_phase(P)}
        show {advance_phase_to(peruse)}
        puts "-- allowed"
        show {(initialize_phase, advance_phase_to(moving_border(n)), get_phase(P), advance_phase_to(moving_text), get_phase(Q))}
        told
        puts "-- refused"
        show {(initialize_phase, advance_phase_to(action_choice), advance_phase_to(moving), get_phase(P))}
        told
        show {(initialize_phase, advance_phase_to(moving_border(se)), advance_phase_to(moving), get_phase(P))}
        told
        puts "-- no row"
        show {(initialize_phase, advance_phase_to(action_choice), advance_phase_to(dragging))}
        show {advance_phase_to(peruse)}
        show {get_phase(P)}
        show {(initialize_phase, get_phase(P))}
        told
        puts "-- set_line_direction"
        foreach path {{} action_choice {action_choice targetting} equiv_hunt moving moving_kink moving_spline
                      moving_bowtie moving_border(c) rubberband {equiv_hunt find_equivalent}} {
            fe::call initialize_phase
            foreach p $path { fe::call "advance_phase_to($p)" }
            show {(advance_phase_to(set_line_direction), get_phase(P))}
            told
        }
    )TCL"),
              "-- before the session start\n"
              "fail\n"
              "fail\n"
              "-- allowed\n"
              "exit P moving_border(n) Q moving_text\n"
              "-- refused\n"
              "Attempted illegal phase change from action_choice to moving\n"
              "exit P action_choice\n"
              "  told: puts \"Attempted illegal phase change from action_choice to moving\"\n"
              "Attempted illegal phase change from  to moving\n"
              "exit P moving_border(se)\n"
              "  told: puts \"Attempted illegal phase change from  to moving\"\n"
              "-- no row\n"
              "exit\n"
              "fail\n"
              "exit P dragging\n"
              "exit P peruse\n"
              "-- set_line_direction\n"
              "Attempted illegal phase change from peruse to set_line_direction\n"
              "exit P peruse\n"
              "  told: puts \"Attempted illegal phase change from peruse to set_line_direction\"\n"
              "Attempted illegal phase change from action_choice to set_line_direction\n"
              "exit P action_choice\n"
              "  told: puts \"Attempted illegal phase change from action_choice to set_line_direction\"\n"
              "Attempted illegal phase change from targetting to set_line_direction\n"
              "exit P targetting\n"
              "  told: puts \"Attempted illegal phase change from targetting to set_line_direction\"\n"
              "Attempted illegal phase change from equiv_hunt to set_line_direction\n"
              "exit P equiv_hunt\n"
              "  told: puts \"Attempted illegal phase change from equiv_hunt to set_line_direction\"\n"
              "Attempted illegal phase change from moving to set_line_direction\n"
              "exit P moving\n"
              "  told: puts \"Attempted illegal phase change from moving to set_line_direction\"\n"
              "Attempted illegal phase change from moving_kink to set_line_direction\n"
              "exit P moving_kink\n"
              "  told: puts \"Attempted illegal phase change from moving_kink to set_line_direction\"\n"
              "Attempted illegal phase change from moving_spline to set_line_direction\n"
              "exit P moving_spline\n"
              "  told: puts \"Attempted illegal phase change from moving_spline to set_line_direction\"\n"
              "Attempted illegal phase change from moving_bowtie to set_line_direction\n"
              "exit P moving_bowtie\n"
              "  told: puts \"Attempted illegal phase change from moving_bowtie to set_line_direction\"\n"
              "Attempted illegal phase change from  to set_line_direction\n"
              "exit P moving_border(c)\n"
              "  told: puts \"Attempted illegal phase change from  to set_line_direction\"\n"
              "Attempted illegal phase change from rubberband to set_line_direction\n"
              "exit P rubberband\n"
              "  told: puts \"Attempted illegal phase change from rubberband to set_line_direction\"\n"
              "Attempted illegal phase change from find_equivalent to set_line_direction\n"
              "exit P find_equivalent\n"
              "  told: puts \"Attempted illegal phase change from find_equivalent to set_line_direction\"\n");
}

// m (node00000) holds s1 (node00001), which holds s2, which holds s3,
// which holds the variable v (node00004).
TEST(SessionStateFrontEnd, BoxSizesComeFromTheTopLevelModelScaledByTheKindsFactor) {
    // Setting variable to 60 on node00000 makes node00004, four levels below, answer 18.0, a
    // factor of 0.3, with the anchor n and offset 0 given there. Setting state to 100 on the inner
    // node00001 leaves 40.0 for both it and node00004, because the top-level model's value counts.
    // Scaled sizes carry a leading space, which Tcl puts in braces, while submodel answers a plain
    // 50. The kind event has no size, and root has none even for compartment.
    EXPECT_EQ(run(R"TCL(
        fe::build {
            {node00000 is_new_part_of root} {node00000 has_new_class submodel}
            {node00001 is_new_part_of node00000} {node00001 has_new_class submodel}
            {node00002 is_new_part_of node00001} {node00002 has_new_class submodel}
            {node00003 is_new_part_of node00002} {node00003 has_new_class submodel}
            {node00004 is_new_part_of node00003} {node00004 has_new_class variable}
            {set_initial_box_sizes(node00000)}
        } drained
        foreach kind {compartment state variable submodel} { show "get_box_size(node00000, $kind, S)" }
        show {set_box_size(node00000, variable, 60, n, 0)}
        show {(get_box_size(node00004, variable, S), get_text_offset(node00004, variable, A, O))}
        show {set_box_size(node00001, state, 100, s, 0)}
        show {(get_box_size(node00001, state, S), get_box_size(node00004, state, T), get_text_offset(node00002, state, A, O))}
        show {get_box_size(node00000, event, S)}
        show {get_box_size(root, compartment, S)}
    )TCL"),
              "exit S { 30.0}\n"
              "exit S { 40.0}\n"
              "exit S { 15.0}\n"
              "exit S 50\n"
              "exit\n"
              "exit S { 18.0} A n O 0\n"
              "exit\n"
              "exit S { 40.0} T { 40.0} A s O 0\n"
              "fail\n"
              "fail\n");
}

}  // namespace
}  // namespace eng::testing
