// Probe goals over deleting what is marked and dissolving a submodel.  A
// mode argument is read as the preference deleteEndToEnd is: 1 end to
// end, anything else section by section.  kill_primitive/2 fails once done,
// as the goal does; delete_by_dlg/1 is registered with the editing hooks
// that reach it.
#include <optional>

#include "interaction/deletion.h"
#include "interaction/dissolving.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

void register_deleting_marked_probe_goals() {
    register_probe_goal("delete_net", 1, [](const Term& g) { return delete_net(g.arg(0)); });
    register_probe_goal("deletable", 3, [](const Term& g) {
        return deletable(g.arg(0), deletion_mode(g.arg(1)), g.arg(2));
    });
    register_probe_goal("kill_primitive", 2, [](const Term& g) {
        kill_primitive(g.arg(0), deletion_mode(g.arg(1)));
        return false;
    });
    register_probe_goal("list_captions", 2, [](const Term& g) {
        const std::optional<Term> used = list_captions(g.arg(0));
        return used && unify(g.arg(1), *used);
    });
    register_probe_goal("retitle_duplicate", 2, [](const Term& g) {
        retitle_duplicate(g.arg(0), g.arg(1));
        return true;
    });
}

const ProbeArea area(&register_deleting_marked_probe_goals);

}  // namespace
}  // namespace eng::probe
