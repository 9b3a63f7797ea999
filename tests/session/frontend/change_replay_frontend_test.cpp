// Change replay and remapping through the probe, each relation under its
// own name: enacting a list both ways and a slot that holds an entry
// twice, a record that creates a node, a references value, the merge of a
// header, and one record at a time obeyed, mapped and replayed.
#include <gtest/gtest.h>

#include <string>

#include "frontend_fixture.h"

namespace eng::testing {
namespace {

// Sends one Tcl script to a front-end process and compares its whole printed transcript with a
// literal. The prelude starts the engine and builds a small model, node00000 under root with the
// variable node00001 inside it; the test's script then calls engine relations through show, and
// run appends the closing status line. Each show prints exit with the bindings, an unbound
// variable as _, or fail when the goal has no solution. All goals share one engine, so what an
// earlier step adds to the model is still there for later ones.
const std::string prelude = R"TCL(
    proc probe_bindings {args} { set ::fe::bindings $args; return "" }
    interp alias {} show {} fe::show
    proc GetSystemName {path} { return "\"$path\"." }
    fe::start $ENGINE
    fe::build {{is_new_part_of(node00000, root)} {has_new_class(node00000, submodel)}
               {is_new_part_of(node00001, node00000)} {has_new_class(node00001, variable)}
               {initialize_ring(node00000)}} drained
)TCL";

// The three parts are joined as plain text, so a script must end in a line break, or the appended
// puts would run into its last command. fe::finish is evaluated inside that puts, which makes its
// result the last line of the transcript.
std::string run(const std::string& script) {
    const FrontEndRun result = run_front_end(prelude + script + "puts \"status [fe::finish]\"\n", true);
    // A non-fatal check: after a bad exit status the output is still returned, so the caller's
    // comparison also shows how far the script got.
    EXPECT_EQ(result.status, 0);
    return result.output;
}

// The order of the steps matters. Enacting $made forward gives node00009 its class and parent, and
// the reverse pass makes both queries fail. Later, redo leaves r at 1 on node00000, so the last
// list reads r-1, t-3, u-4: r from that redo, the others from the log. The s entry is missing
// there because enact_from_file put it in slot 5 without changing the model. The stream numbers 1
// and 2 follow the order of the open_log calls, so an earlier one added here would shift them.
TEST(ChangeReplayFrontEnd, EnactingAndRemappingReachedByTheirOwnNames) {
    // In the expected text a map pairs an old id with its new one. Merging [a-c] into [a-x, b-y]
    // renames the key a and gives [c-x, b-y], while [q-c] fails as no key q exists. Goals in
    // double quotes let Tcl fill in $made and the file path, so their literal list brackets need
    // backslashes; goals in braces reach show untouched.
    EXPECT_EQ(run(R"TCL(
        set made {[add(node_class(node00009, variable)), add(is_node(node00009)), add(subsystem(node00000, node00009))]}
        show "enact_list($made, forward)"
        show {(query_model(node_class(node00009, C)), query_model(subsystem(P, node00009)), exist_pred(is_node(x)))}
        show "enact_list($made, reverse)"
        show {query_model(node_class(node00009, C))}
        show {query_model(subsystem(P, node00009))}
        puts "-- a slot holding an entry twice"
        show {(record_changes(node00000, 2), swap_all_ids(node00000, 2, [add(node_attribute(node00001, k, 1))], [node00001-node00001], _, _),
               swap_all_ids(node00000, 2, [add(node_attribute(node00001, k, 1))], [node00001-node00001], _, _),
               enact_changes(node00000, 2, forward), findall(K-V, get_av_pair(node00001, 1, K, V), L))}
        puts "-- remapping"
        show {swap_all_ids(node00000, 3, [add(is_node(node00500)), add(subsystem(node00000, node00500)),
              add(graphical_info(node00500, centre, [10, 10]))], [node00000-node00000], P, E)}
        show {swap_ids(node_attribute(node00001, references, [local(arc00007), ancestor(3)]), [arc00007-arc00107, node00001-node00001], P, F)}
        show {swap_args([node00001, arc00007], [node, both], [node00001-node00001, arc00007-arc00107], P, A)}
        show {replace_subexps([local(arc00007), ancestor(3)], backup, sub_all, [arc00007-arc00107], top_down, _, N)}
        show {merge_id_swaps([a-x, b-y], [a-c], O)}
        show {merge_id_swaps([a-x, b-y], [q-c], O)}
        puts "-- one record at a time"
        show {repeat_action(node00000, [top_level_is(node00070), add(node_refinement(node00070, r, 1))], [node00000-node00000], P)}
        show {(query_model(node_refinement(node00000, r, V)), saved_state(node00000, current, C))}
        show {repeat_action(node00000, undo, [], P)}
        show {query_model(node_refinement(node00000, r, V))}
        show {repeat_action(node00000, redo, [], P)}
        show {query_model(node_refinement(node00000, r, V))}
        show {repeat_action(node00000, stop, [], P)}
        show {enact_from_file(node00000, 5, [node00000-node00000], P, [add(node_refinement(node00000, s, 2))], yes)}
        show {findall(E, saved_state(node00000, 5, E), L)}
        show {query_model(node_refinement(node00000, s, V))}
        show {enact_from_file(node00000, 5, [node00000-node00000], P, [translated([q-r])], no)}
        puts "-- a log and a session file read as streams"
        set f [open [file join $fe::prefsdir l.vrx] wb]
        puts -nonewline $f "\[add(node_refinement(node00000, t, 3))\].\npause.\n\[add(node_refinement(node00000, u, 4))\].\n"
        close $f
        show "(open_log('[file join $fe::prefsdir l.vrx]', S), run_move_from_file(node00000, S, 6, \[node00000-node00000\], R1),
               run_move_from_file(node00000, S, 7, R1, R2))"
        show "(open_log('[file join $fe::prefsdir l.vrx]', S), restore_save_file(node00000, S, \[node00000-node00000\]),
               findall(K-V, get_av_pair(node00000, 0, K, V), L), translation_info(node00000, H))"
    )TCL"),
"exit\n"
              "exit C variable P node00000\n"
              "exit\n"
              "fail\n"
              "fail\n"
              "-- a slot holding an entry twice\n"
              "exit K _ V _ L {[k-1]}\n"
              "-- remapping\n"
              "exit P {[node00500-node00101,node00000-node00000]} E {[add(is_node(node00101)),"
              "add(subsystem(node00000,node00101)),add(graphical_info(node00101,centre,[10,10]))]}\n"
              "exit P {[arc00007-arc00107,node00001-node00001]} F {node_attribute(node00001,references,"
              "[local(arc00107),ancestor(3)])}\n"
              "exit P {[node00001-node00001,arc00007-arc00107]} A {[node00001,arc00107]}\n"
              "exit N {[local(arc00107),ancestor(3)]}\n"
              "exit O {[c-x,b-y]}\n"
              "fail\n"
              "-- one record at a time\n"
              "exit P {[node00070-node00000]}\n"
              "exit V 1 C 2\n"
              "exit P {[]}\n"
              "fail\n"
              "exit P {[]}\n"
              "exit V 1\n"
              "fail\n"
              "exit P {[node00000-node00000]}\n"
              "exit E _ L {[add(node_refinement(node00000,s,2))]}\n"
              "fail\n"
              "fail\n"
              "-- a log and a session file read as streams\n"
              "exit S {'$log_stream'(1)} R1 {[node00000-node00000]} R2 done\n"
              "exit S {'$log_stream'(2)} K _ V _ L {[r-1,t-3,u-4]} H {[translated([node00000-node00000])]}\n"
              "status 0\n");
}

}  // namespace
}  // namespace eng::testing
