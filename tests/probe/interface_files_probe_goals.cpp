// Probe goals over the interface, session and export files of the menus:
// the three commands under their own names with the window as their
// argument (as menu_handle/3 runs them), and the writing of a session
// file for a given model, file and log.
#include "menus/export_files.h"
#include "menus/interface_files.h"
#include "probe.h"
#include "terms/unify.h"

namespace eng::probe {
namespace {

void register_interface_files_probe_goals() {
    register_probe_goal("save_interface", 1, [](const Term& g) { return save_interface(g.arg(0)); });
    register_probe_goal("set_interface", 1, [](const Term& g) { return set_interface(g.arg(0)); });
    register_probe_goal("export_file", 2, [](const Term& g) { return export_file(g.arg(0), g.arg(1)); });
    register_probe_goal("write_session_file", 3,
                        [](const Term& g) { return write_session_file(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("interface_size", 2,
                        [](const Term& g) { return unify(g.arg(1), interface_size(g.arg(0))); });
    register_probe_goal("toplevel_holding", 2,
                        [](const Term& g) { return unify(g.arg(1), toplevel_holding(g.arg(0))); });
}

const ProbeArea area(&register_interface_files_probe_goals);

}  // namespace
}  // namespace eng::probe
