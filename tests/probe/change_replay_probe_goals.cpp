// Probe goals over change replay, identifier remapping, the restore of an
// autosave log and the replay of a session file.  open_log/2 opens a log
// or session file as the stream these relations read.
#include "probe.h"
#include "session/autosave_restore.h"
#include "session/change_replay.h"
#include "session/identifier_remapping.h"
#include "session/log_streams.h"
#include "session/session_replay.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

// The functions reached through effect return nothing, so their lambdas have no truth value to
// hand back. exist_pred answers with its own bool and is registered without the wrapper.
void register_replay_goals() {
    register_probe_goal("exist_pred", 1, [](const Term& g) { return exist_pred(g.arg(0)); });
    register_probe_goal("enact_list", 2, effect([](const Term& g) { enact_list(g.arg(0), g.arg(1)); }));
    register_probe_goal("enact_changes", 3,
                        effect([](const Term& g) { enact_changes(g.arg(0), g.arg(1), g.arg(2)); }));
}

// These lambdas pass on just a truth value, so whatever else a query learns from a remapping has
// to come through the argument terms. The number given with each name is the arity, and the lambda
// reads g.arg(0) up to one less than that: swap_all_ids has 6 and reads 0 to 5.
void register_remapping_goals() {
    register_probe_goal("swap_all_ids", 6, [](const Term& g) {
        return swap_all_ids(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("swap_ids", 4, [](const Term& g) { return swap_ids(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("swap_args", 5,
                        [](const Term& g) { return swap_args(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_probe_goal("merge_id_swaps", 3,
                        [](const Term& g) { return merge_id_swaps(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("sub_all", 4, [](const Term& g) { return sub_all(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_restore_goals() {
    // Takes the first argument as input and returns the stream through the second. When open_log
    // gives no stream, the && stops before unify, so the goal fails and the second argument stays
    // as it was.
    register_probe_goal("open_log", 2, [](const Term& g) {
        const std::optional<Term> stream = open_log(g.arg(0));
        return stream && unify(g.arg(1), *stream);
    });
    register_probe_goal("check_autosave", 4,
                        [](const Term& g) { return check_autosave(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("restore_save_file", 3,
                        [](const Term& g) { return restore_save_file(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("repeat_action", 4,
                        [](const Term& g) { return repeat_action(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("enact_from_file", 6, [](const Term& g) {
        return enact_from_file(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_goal("run_move_from_file", 5, [](const Term& g) {
        return run_move_from_file(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
}

void register_change_replay_probe_goals() {
    register_replay_goals();
    register_remapping_goals();
    register_restore_goals();
}

// The functions above are local to this file, so this object is the one way the registration is
// reached. Removing it would leave all three groups unregistered.
const ProbeArea area(&register_change_replay_probe_goals);

}  // namespace
}  // namespace eng::probe
