// A test tool: forget_start_model/0 takes the engine back to where its
// start stood after the handshake, before the first mode, phase, model and
// window were set, for scripts that build their own top-level models with
// identifiers of their choosing.  The store is emptied as the engine's
// entry goal empties it, the window pairs and every name counter start
// again, a hidden first window no longer holds the drawing back, and the
// first model's session facts and its autosave log go.
//
// load_start_files_through_front_end/0 has the file named at start loaded
// by the front end, so that a script sees which file the session start
// hands to the loader, and decides whether the load succeeds: the command
// StickModelIn Window Model File How, answered 1 for a file that loads.
#include "frontend/command_parts.h"
#include "frontend/protocol.h"
#include "model/database.h"
#include "probe.h"
#include "session/autosave_logs.h"
#include "session/session_start_services.h"
#include "session/session_windows.h"
#include "terms/fact_store.h"

namespace eng::probe {
namespace {

bool forget_start_model() {
    const Term any = Term::var();
    const Term first = Term::atom("node00000");
    // Its log, which this engine holds from the model's making, goes too.
    scrub_autosave(first);
    clear_database();
    empty_tree(Term::atom("dummy"));
    kill_windows();
    facts().retractall(Term::atom("suspend_display"));
    facts().retractall(Term::compound("current_window_is", {any}));
    facts().retractall(Term::compound("display_depth", {Term::var(), Term::var(), Term::var()}));
    facts().retractall(Term::compound("genint", {Term::var(), Term::var()}));
    facts().retractall(Term::compound("mode_is", {Term::var()}));
    facts().retractall(Term::compound("phase_is", {Term::var()}));
    facts().retractall(Term::compound("box_size_is", {first, Term::var(), Term::var(), Term::var(), Term::var()}));
    facts().retractall(Term::compound("translation_info", {first, Term::var()}));
    facts().retractall(Term::compound("save_status_of", {first, Term::var()}));
    return true;
}

bool load_start_files_through_front_end() {
    hooks::stick_model_in.fill([](const Term& window, const Term& model, const Term& file, const Term& how) {
        const auto reply = any_tcl_eval(
            Term::list({Term::atom("StickModelIn"), window.deref(), model.deref(), plain_value_word(file.deref()),
                        how.deref()}),
            1);
        return reply && *reply == "1";
    });
    return true;
}

void register_start_model_goals() {
    register_probe_goal("forget_start_model", 0, [](const Term&) { return forget_start_model(); });
    register_probe_goal("load_start_files_through_front_end", 0,
                        [](const Term&) { return load_start_files_through_front_end(); });
}

const ProbeArea area(&register_start_model_goals);

}  // namespace
}  // namespace eng::probe
