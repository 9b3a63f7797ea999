// Probe goals over the equation dialog's function list and the services
// the rest of the engine reaches the front end's dialogs through: the
// property dialogs, the file choosers and the progress box.
// (get_program_file/3 is registered with the build requests, reassure_user/2
// with the model text writer, spell_out/2 and make_arg_list/2 with the
// function library.)
#include "dialog/element_dialogs.h"
#include "dialog/file_choosers.h"
#include "dialog/function_list.h"
#include "dialog/progress_messages.h"
#include "dialog/reply_texts.h"
#include "terms/unify.h"
#include "probe.h"

namespace eng::probe {
namespace {

void register_function_list_goals() {
    register_probe_goal("pass_functions", 1, [](const Term& g) { return pass_functions(g.arg(0)); });
    register_probe_relation("atomize_function", 1,
                            [](const Term& g, Cont k) { return atomize_function(g.arg(0), k); });
}

void register_dialog_goals() {
    register_probe_goal("strings_to_atoms", 2,
                        [](const Term& g) { return unify(g.arg(1), strings_to_atoms(g.arg(0))); });
    register_probe_goal("do_disag_dialog", 4, [](const Term& g) {
        return unify_found(g.arg(3), do_disag_dialog(g.arg(0), g.arg(1), g.arg(2)));
    });
    register_probe_goal("do_relation_dialog", 9, [](const Term& g) {
        const auto choices = do_relation_dialog(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
        return choices && unify(g.arg(6), choices->first) && unify(g.arg(7), choices->rest) &&
               unify(g.arg(8), choices->second);
    });
    register_probe_goal("do_text_item_dialog", 5, [](const Term& g) {
        const auto choices = do_text_item_dialog(g.arg(0), g.arg(1), g.arg(2));
        return choices && unify(g.arg(3), choices->first) && unify(g.arg(4), choices->rest);
    });
}

void register_file_chooser_goals() {
    register_probe_goal("get_load_file", 2, [](const Term& g) { return unify(g.arg(1), get_load_file(g.arg(0))); });
    register_probe_goal("get_save_file", 2, [](const Term& g) { return unify(g.arg(1), get_save_file(g.arg(0))); });
    register_probe_goal("get_import_file", 3,
                        [](const Term& g) { return unify_found(g.arg(2), get_import_file(g.arg(0), g.arg(1))); });
}

void register_progress_goals() {
    register_probe_goal("start_progress_dialogue", 1, [](const Term& g) { return start_progress_dialogue(g.arg(0)); });
    register_probe_goal("finish_progress_dialogue", 0, [](const Term&) { return finish_progress_dialogue(); });
}

void register_dialog_service_goals() {
    register_function_list_goals();
    register_dialog_goals();
    register_file_chooser_goals();
    register_progress_goals();
}

const ProbeArea area(&register_dialog_service_goals);

}  // namespace
}  // namespace eng::probe
