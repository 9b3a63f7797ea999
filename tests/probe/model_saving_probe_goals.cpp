// Probe goals over saving a model through the model folder and writing a
// model on its own.
#include "menus/isolated_saves.h"
#include "menus/model_saving.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Exposes the saving functions as goals. Most pass their terms straight through and return the
// function's bool as the outcome. save_dlls and try_save_files produce a value instead, which is
// unified with the goal's last argument.
void register_model_saving_goals() {
    register_probe_goal("do_save", 3, [](const Term& g) { return do_save(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("save_isolated", 5, [](const Term& g) {
        return save_isolated(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("cutout", 2, [](const Term& g) { return cutout(g.arg(0), g.arg(1)); });
    register_probe_goal("save_dlls", 5, [](const Term& g) {
        // The number goes into the fifth argument and does not decide success: an unbound argument
        // accepts any number, while a bound one must equal it.
        return unify(g.arg(4), Term::integer(save_dlls(g.arg(0), g.arg(1), g.arg(2), g.arg(3))));
    });
    register_probe_goal("transfer_images", 3,
                        [](const Term& g) { return transfer_images(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("check_save_canvas", 3,
                        [](const Term& g) { return check_save_canvas(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("try_save_files", 2,
                        [](const Term& g) { return unify_found(g.arg(1), try_save_files(g.arg(0))); });
}

const ProbeArea area(&register_model_saving_goals);

}  // namespace
}  // namespace eng::probe
