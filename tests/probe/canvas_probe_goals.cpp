// Probe goals over the canvas, window and dialog commands, by the names
// and arities the other subsystems call them by.  Texts handed back are
// code lists.
#include "frontend/canvas_description.h"
#include "frontend/canvas_drawing.h"
#include "frontend/canvas_editing.h"
#include "support/comma_separate.h"
#include "text/command_words.h"
#include "frontend/equation_dialog.h"
#include "frontend/model_run_commands.h"
#include "frontend/progress_box.h"
#include "frontend/property_dialogs.h"
#include "text/text_relations.h"
#include "terms/unify.h"
#include "frontend/window_commands.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Registers the front end's canvas, window and dialog commands as probe goals, in four groups. A
// command that only acts returns its verdict as the goal's. A command that answers has its result
// turned into a term and unified with an output argument, which is usually the last but not in
// every goal. Commands without an answer to give fail the goal before that unification.
void register_drawing_goals() {
    register_probe_goal("start_drawing_group", 1, [](const Term& g) { return start_drawing_group(g.arg(0)); });
    register_probe_goal("finish_drawing_group", 1, [](const Term& g) { return finish_drawing_group(g.arg(0)); });
    using Boxed = bool (*)(const Term&, const Term&, const Term&, const Term&, const Term&, const Term&, const Term&);
    // Commands that share a signature are listed as name and function pointer, so one loop can
    // register them. The pointer type makes the compiler reject a command whose parameters differ,
    // and a new seven-argument command needs only a new row.
    const std::pair<const char*, Boxed> boxed[] = {{"compartment", compartment},
                                                   {"function", function},
                                                   {"variable", variable},
                                                   {"event", event},
                                                   {"cloud", cloud},
                                                   {"channel", channel}};
    // The init-capture copies the function pointer into each handler. The table is local and gone
    // when this function returns, so a handler must not refer back to it.
    for (const auto& [name, draw] : boxed)
        register_probe_goal(name, 7, [draw = draw](const Term& g) {
            return draw(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6));
        });
    using LineOrValve = bool (*)(const Term&, const Term&, const Term&, const Term&, const Term&, const Term&);
    // The same scheme for commands of six arguments. They need a table of their own because their
    // pointer type differs from Boxed.
    const std::pair<const char*, LineOrValve> six_arguments[] = {{"flow", flow},
                                                                 {"influence", influence},
                                                                 {"broken_influence", broken_influence},
                                                                 {"ghost_link", ghost_link},
                                                                 {"relation", relation},
                                                                 {"bowtie", bowtie}};
    for (const auto& [name, draw] : six_arguments)
        register_probe_goal(name, 6, [draw = draw](const Term& g) {
            return draw(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
        });
    // The thirteen arguments are passed in goal order and are all terms, so the compiler would not
    // notice two of them exchanged.
    register_probe_goal("submodel", 13, [](const Term& g) {
        return submodel(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7), g.arg(8),
                        g.arg(9), g.arg(10), g.arg(11), g.arg(12));
    });
    register_probe_goal("text", 8, [](const Term& g) {
        return text(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7));
    });
    // The first two arguments are inputs and the third receives the coordinates.
    register_probe_goal("unscramble_coords", 3,
                        [](const Term& g) { return unify_found(g.arg(2), unscramble_coords(g.arg(0), g.arg(1))); });
}

// Most of these commands act and return a verdict. The exceptions are the four that read something
// back: get_text, current_edit, get_component_from_gui and tk_get_group_from_gui, whose last
// argument is the output.
void register_editing_goals() {
    register_probe_goal("enable_text_editing_in", 1, [](const Term& g) { return enable_text_editing_in(g.arg(0)); });
    register_probe_goal("disable_text_editing_in", 1, [](const Term& g) { return disable_text_editing_in(g.arg(0)); });
    register_probe_goal("select_text", 2, [](const Term& g) { return select_text(g.arg(0), g.arg(1)); });
    register_probe_goal("force_edit", 2, [](const Term& g) { return force_edit(g.arg(0), g.arg(1)); });
    // The text is unified with the third argument, so a goal can either fetch it or test it
    // against a known text.
    register_probe_goal("get_text", 3, [](const Term& g) { return unify(g.arg(2), get_text(g.arg(0), g.arg(1))); });
    register_probe_goal("current_edit", 2, [](const Term& g) { return unify_found(g.arg(1), current_edit(g.arg(0))); });
    register_probe_goal("change_text_to", 3,
                        [](const Term& g) { return change_text_to(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("shift_text", 3, [](const Term& g) { return shift_text(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("shift_obj", 3, [](const Term& g) { return shift_obj(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("mark_obj", 2, [](const Term& g) { return mark_obj(g.arg(0), g.arg(1)); });
    register_probe_goal("unmark_objs", 1, [](const Term& g) { return unmark_objs(g.arg(0)); });
    register_probe_goal("zap_route", 3, [](const Term& g) { return zap_route(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("zap_bowtie", 3, [](const Term& g) { return zap_bowtie(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("kill_featured", 2, [](const Term& g) { return kill_featured(g.arg(0), g.arg(1)); });
    register_probe_goal("clear_display", 1, [](const Term& g) { return clear_display(g.arg(0)); });
    // Three inputs go to the front end, and the fourth argument receives the component.
    register_probe_goal("get_component_from_gui", 4, [](const Term& g) {
        return unify_found(g.arg(3), get_component_from_gui(g.arg(0), g.arg(1), g.arg(2)));
    });
    register_probe_goal("tk_get_group_from_gui", 3, [](const Term& g) {
        // The group is optional: without one the goal fails and its third argument stays
        // untouched. Otherwise the texts become a list of code lists.
        const auto group = tk_get_group_from_gui(g.arg(0), g.arg(1));
        return group && unify(g.arg(2), code_lists(*group));
    });
}

// Of the window goals, only tk_add_window and date_is hand a value back by unification here; the
// others return the command's verdict.
void register_window_goals() {
    register_probe_goal("tk_add_window", 9, [](const Term& g) {
        // The output sits in the middle of this goal. Arguments 0 to 3 and 5 to 8 are the eight
        // inputs, and argument 4 receives the result. Passing the arguments straight through in
        // order would send the output slot to the command and shift the last four inputs.
        return unify_found(
            g.arg(4), tk_add_window(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(5), g.arg(6), g.arg(7), g.arg(8)));
    });
    register_probe_goal("change_title_to", 3,
                        [](const Term& g) { return change_title_to(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("tk_grow_canvas", 2, [](const Term& g) { return tk_grow_canvas(g.arg(0), g.arg(1)); });
    register_probe_goal("tk_refatten", 2, [](const Term& g) { return tk_refatten(g.arg(0), g.arg(1)); });
    register_probe_goal("zoom_bits_in", 5,
                        [](const Term& g) { return zoom_bits_in(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
    register_probe_goal("tk_display_area", 1, [](const Term& g) { return tk_display_area(g.arg(0)); });
    // All five arguments are inputs, and the goal succeeds or fails with the command.
    register_probe_goal("tk_update_ability", 5, [](const Term& g) {
        return tk_update_ability(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("tk_display_mode", 1, [](const Term& g) { return tk_display_mode(g.arg(0)); });
    register_probe_goal("tk_display_menu", 1, [](const Term& g) { return tk_display_menu(g.arg(0)); });
    register_probe_goal("tk_change_color", 5, [](const Term& g) {
        return tk_change_color(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    // Here even a goal without arguments can fail, because the verdict of update_tk is returned
    // and not replaced by true.
    register_probe_goal("update_tk", 0, [](const Term&) { return update_tk(); });
    register_probe_goal("inject_graphics", 2, [](const Term& g) { return inject_graphics(g.arg(0), g.arg(1)); });
    register_probe_goal("translate_canvas_pl_names", 2,
                        [](const Term& g) { return translate_canvas_pl_names(g.arg(0), g.arg(1)); });
    register_probe_goal("save_canvas", 4,
                        [](const Term& g) { return save_canvas(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
    register_probe_goal("shift_images", 3, [](const Term& g) { return shift_images(g.arg(0), g.arg(1), g.arg(2)); });
    // The date is this goal's only argument and is an output, since date_is takes no input.
    register_probe_goal("date_is", 1, [](const Term& g) { return unify(g.arg(0), date_is()); });
}

// The equation dialog is driven by separate goals for preparing, creating, filling, interacting
// and destroying, so a probe has to issue them in a workable order itself; nothing here links one
// to the next.
void register_dialog_goals() {
    register_probe_goal("prepare_equation", 1, [](const Term& g) { return prepare_equation(g.arg(0)); });
    register_probe_goal("create_equation", 5, [](const Term& g) {
        return create_equation(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("fill_equation", 8, [](const Term& g) {
        return fill_equation(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), g.arg(7));
    });
    register_probe_goal("get_from_list", 2, [](const Term& g) {
        const auto items = get_from_list(g.arg(0));
        // No result and an empty result differ: the first fails the goal, while the second goes on
        // to be unified as a list without texts.
        if (!items) return false;
        std::vector<std::string> texts;
        // Each item is decoded on its own, and the texts keep the order of the items, so three
        // items give three code lists in the same places.
        for (const Term& item : *items) texts.push_back(decode_command(item));
        return unify(g.arg(1), code_lists(texts));
    });
    register_probe_goal("fill_inputs", 1, [](const Term& g) { return fill_inputs(g.arg(0)); });
    register_probe_goal("fill_table", 3, [](const Term& g) { return fill_table(g.arg(0), g.arg(1), g.arg(2)); });
    // The command takes no input, so the single argument is where the reply goes. Without a reply
    // the goal fails.
    register_probe_goal("interact_equation", 1, [](const Term& g) {
        const auto reply = interact_equation();
        return reply && unify(g.arg(0), code_lists(*reply));
    });
    register_probe_goal("destroy_equation", 0, [](const Term&) { return destroy_equation(); });
    register_probe_goal("tk_start_progress_dialogue", 1,
                        [](const Term& g) { return tk_start_progress_dialogue(g.arg(0)); });
    register_probe_goal("tk_update_infobox", 2, [](const Term& g) { return tk_update_infobox(g.arg(0), g.arg(1)); });
    register_probe_goal("tk_finish_progress_dialogue", 0, [](const Term&) { return tk_finish_progress_dialogue(); });
    register_probe_goal("tk_alter_model", 1, [](const Term& g) { return tk_alter_model(g.arg(0)); });
    register_probe_goal("tk_scrub_run", 2, [](const Term& g) { return tk_scrub_run(g.arg(0), g.arg(1)); });
    register_probe_goal("tk_kill_helpers", 1, [](const Term& g) { return tk_kill_helpers(g.arg(0)); });
    // The first three arguments describe the dialog. The answer is packed by disag_answer_term
    // into one term for the fourth, unlike the two dialogs below, which spread theirs over several
    // arguments.
    register_probe_goal("tk_do_disag_dialog", 4, [](const Term& g) {
        const auto answer = tk_do_disag_dialog(g.arg(0), g.arg(1), g.arg(2));
        return answer && unify(g.arg(3), disag_answer_term(*answer));
    });
    // Six inputs are followed by three outputs. Their order is first, rest, second, so the list of
    // texts lands at argument 7 between the two single texts at 6 and 8. The chain of tests stops
    // at the first output that does not unify.
    register_probe_goal("tk_do_relation_dialog", 9, [](const Term& g) {
        const auto answer = tk_do_relation_dialog(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
        return answer && unify(g.arg(6), code_list(answer->first)) && unify(g.arg(7), code_lists(answer->rest)) &&
               unify(g.arg(8), code_list(answer->second));
    });
    // Three inputs and two outputs: the single text goes to argument 3 and the list of remaining
    // texts to argument 4.
    register_probe_goal("tk_do_text_item_dialog", 5, [](const Term& g) {
        const auto answer = tk_do_text_item_dialog(g.arg(0), g.arg(1), g.arg(2));
        return answer && unify(g.arg(3), code_list(answer->first)) && unify(g.arg(4), code_lists(answer->rest));
    });
    // The joined text is optional, so a term that comma_separate cannot handle fails the goal and
    // leaves the second argument unbound.
    register_probe_goal("comma_separate", 2, [](const Term& g) {
        const auto text = comma_separate(g.arg(0));
        return text && unify(g.arg(1), code_list(*text));
    });
}

// Gathers the four groups into the one function that ProbeArea takes; a group left out here would
// compile but its goals would not exist.
void register_canvas_probe_goals() {
    register_drawing_goals();
    register_editing_goals();
    register_window_goals();
    register_dialog_goals();
}

// Being at namespace scope, this object is constructed during static initialisation, without a
// call from other code. The function it is given has internal linkage, so removing the object
// would leave the canvas goals unregistered.
const ProbeArea area(&register_canvas_probe_goals);

}  // namespace
}  // namespace eng::probe
