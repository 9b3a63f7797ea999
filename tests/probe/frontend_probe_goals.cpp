// Probe goals over the front-end link: the words commands are built from,
// the engine-side list splitters, messages, the line protocol itself and
// start-up.  Texts are code lists.
//
// The protocol relations read and write the probe's own channel to the
// front end: read_codes/1 takes the next line the front end sends,
// wait_for_tcl/2 waits for a reply as if a command were pending, do_cmd/1
// answers its goal with an answer line of its own (before the answer of
// the goal that called it), tk_main_loop/0 serves goals until a result:
// line, and wind_up/0, main/0 and runtime_entry/1 end or restart the
// process's work as they do in the engine.
#include "frontend/build_commands.h"
#include "frontend/command_door.h"
#include "frontend/front_lists.h"
#include "frontend/messages.h"
#include "frontend/protocol.h"
#include "session/session_start.h"
#include "startup.h"
#include "terms/unify.h"
#include "text/code_lists.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_word_goals() {
    register_probe_goal("argify", 2, [](const Term& g) { return unify_codes(g.arg(1), argify(text_arg(g.arg(0)))); });
    register_probe_goal("escape_nasties", 2,
                        [](const Term& g) { return unify_codes(g.arg(1), escape_nasties(text_arg(g.arg(0)))); });
    register_probe_goal("bracketize", 2, [](const Term& g) { return unify(g.arg(1), bracketize(g.arg(0))); });
    register_probe_goal("safe_list", 2, [](const Term& g) { return unify(g.arg(1), safe_list(g.arg(0))); });
    register_probe_goal("separate_with_crs", 2,
                        [](const Term& g) { return unify(g.arg(1), separate_with_crs(g.arg(0))); });
    register_probe_goal("write_nice", 2, [](const Term& g) { return unify(g.arg(1), write_nice(g.arg(0))); });
    register_probe_goal("make_button_strings", 2,
                        [](const Term& g) { return unify(g.arg(1), make_button_strings(g.arg(0))); });
    register_probe_goal("announce", 2, [](const Term& g) {
        announce(g.arg(0), g.arg(1));
        return true;
    });
    // new_chop_list(Text, Current, Depth, Elements), in the one form the
    // engine has: Current [] and Depth 0.
    register_probe_goal("new_chop_list", 4, [](const Term& g) {
        return unify(g.arg(1), Term(atoms::nil)) && unify(g.arg(2), Term::integer(0)) &&
               unify(g.arg(3), code_lists(new_chop_list(text_arg(g.arg(0)))));
    });
    register_probe_goal("pl_chop_list", 2, [](const Term& g) {
        const auto elements = pl_chop_list(text_arg(g.arg(0)));
        return elements && unify(g.arg(1), code_lists(*elements));
    });
}

void register_protocol_goals() {
    // convert_crs(Plain, Escaped): forwards when Plain is bound.
    register_probe_goal("convert_crs", 2, [](const Term& g) {
        if (!g.arg(0).deref().is_var()) return unify_codes(g.arg(1), convert_crs_forwards(text_arg(g.arg(0))));
        return unify_codes(g.arg(0), convert_crs_backwards(text_arg(g.arg(1))));
    });
    register_probe_goal("read_codes", 1, [](const Term& g) {
        const auto line = read_codes();
        return line && unify_codes(g.arg(0), *line);
    });
    register_probe_goal("wait_for_tcl", 2, [](const Term& g) {
        const auto reply = wait_for_tcl(static_cast<int>(int_arg(g.arg(0))));
        return unify(g.arg(1), reply ? code_list(*reply) : Term::integer(-1));
    });
    register_probe_goal("do_cmd", 1, [](const Term& g) {
        do_cmd(text_arg(g.arg(0)));
        return true;
    });
    register_probe_goal("tk_main_loop", 0, [](const Term&) {
        tk_main_loop();
        return true;
    });
    register_probe_goal("wind_up", 0, [](const Term&) -> bool { wind_up(); });
    register_probe_goal("main", 0, [](const Term&) { return main_relation(); });
    register_probe_goal("runtime_entry", 1, [](const Term& g) { return runtime_entry(g.arg(0)); });
    register_probe_goal("kickoff", 1, [](const Term& g) { return kickoff(g.arg(0)); });
}

void register_frontend_probe_goals() {
    register_word_goals();
    register_protocol_goals();
}

const ProbeArea area(&register_frontend_probe_goals);

}  // namespace
}  // namespace eng::probe
