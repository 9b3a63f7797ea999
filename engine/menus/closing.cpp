#include "menus/closing.h"

#include <cstdint>
#include <new>
#include <optional>
#include <vector>

#include "dialog/progress_messages.h"
#include "diagram/drawing_styles.h"
#include "diagram/drawn_moves.h"
#include "diagram/window_drawing.h"
#include "editing/deletion.h"
#include "editing/link_paths.h"
#include "editing/parameters.h"
#include "editing/severed_links.h"
#include "frontend/messages.h"
#include "frontend/progress_box.h"
#include "frontend/protocol.h"
#include "frontend/session_commands.h"
#include "frontend/file_commands.h"
#include "interaction/links_follow.h"
#include "interaction/menu_hooks.h"
#include "interaction/propagation.h"
#include "menus/default_names.h"
#include "menus/interface_files.h"
#include "menus/model_saving.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/closed_models.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "support/standing_steps.h"
#include "terms/fact_store.h"
#include "terms/order.h"

namespace eng {
namespace {

std::optional<Term> model_shown_in(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return std::nullopt;
    return model.deref();
}

// The window-to-model map as it stands: commands sent while closing may
// change it.
std::vector<std::pair<Term, Term>> shown_pairs() {
    std::vector<std::pair<Term, Term>> pairs;
    const Term window = Term::var(), model = Term::var();
    shows_model(window, model, [&] {
        pairs.emplace_back(window.deref(), model.deref());
        return false;
    });
    return pairs;
}

std::vector<Term> contents_of(const Term& model) {
    std::vector<Term> all;
    const Term element = Term::var();
    contains(model, element, [&] {
        all.push_back(element.deref());
        return false;
    });
    return all;
}

// The first window that shows Model (any model when none is given) and
// whose model is top-level.
std::optional<Term> first_toplevel_window(const std::optional<Term>& model) {
    for (const auto& [window, shown] : shown_pairs())
        if ((!model || identical(*model, shown)) && is_toplevel(shown)) return window;
    return std::nullopt;
}

// The eight settings a top-level model loses when it is emptied.
constexpr const char* cleared_settings[] = {"step",       "multiplication_spec", "description", "comment",
                                            "fill_colour", "fill_image",          "enum_types",  "eqn_units"};

// Whether the command to close the window has gone out (commands_sent
// was `before` as it was sent); the model is then set aside to go, else
// it is no longer noted.
bool set_aside_if_gone_out(const Term& model, std::uint64_t before) {
    if (commands_sent() == before) {
        forget_closed_model(model);
        return false;
    }
    set_aside_closed_model(model);
    return true;
}

// Window goes to the front end, which closes it and, before it answers,
// has its model removed (tk_certain_death_node/1).  Once the command has
// gone out the front end closes the window whatever happens, so the model
// goes too: where the front end did not call back, or the removal did
// not finish, what is left of it goes here, or as the goal ends should
// memory be short (closed_models.h); the close stands all the same.
bool hand_over(const Term& window, const Term& model) {
    hand_over_model(model);
    const std::uint64_t before = commands_sent();
    try {
        tk_certain_death(window);
        if (is_closed_model(model)) {
            set_aside_closed_model(model);
            finish_closed_model(model);
        }
    } catch (const std::bad_alloc&) {
        if (!set_aside_if_gone_out(model, before)) throw;
    } catch (...) {
        if (set_aside_if_gone_out(model, before)) step_stood();
        throw;
    }
    step_stood();
    return true;
}

// The last window closed by the engine, the save question answered: from
// here the engine ends, so nothing may stop the close half-way.  Each
// step uses the room kept aside, not taken again between steps, and goes
// on past one that fails; the log goes last, once nothing of the model is
// left to record.
void close_for_good(const Term& window, const Term& model) noexcept {
    const SpareRoomInUse room;
    run_on_spare_room([&] { end_running_session(model); });
    run_on_spare_room([&] { scrub_run(model, Term::integer(1)); });
    run_on_spare_room([&] { kill_helpers(model); });
    run_on_spare_room([&] { delete_window(window); });
    run_on_spare_room([&] { scrub_autosave(model); });
}

}  // namespace

bool check_deletable(const Term& window, const Term& model) {
    if (!find_all_comps(model, Term::var())) return true;
    if (get_save_status(model, Term::atom("safe"))) return true;
    return ok_to_delete(window, model);
}

bool ok_to_delete(const Term& window, const Term& model) {
    const Term default_name = get_default_export_name(model, ".vrl");
    const Term caption = Term::var();
    if (!caption_for(model, caption)) return false;
    const Term answer = query(Term::compound("abandon", {default_name, caption.deref()}), "question", "top",
                              Term::list({Term::atom("abandon"), Term::atom("cancel"), Term::atom("save")}));
    if (answer.deref().is_atom(Atom("abandon"))) return true;
    if (answer.deref().is_atom(Atom("save"))) return do_save(window, model, Term::atom("false"));
    return false;
}

bool off_window(const Term& window, const Term& flag) {
    const auto model = model_shown_in(window);
    if (!model) return false;
    if (!is_toplevel(*model)) return delete_window(window);
    if (!check_deletable(window, *model)) return false;
    const Term& f = flag.deref();
    if (f.is_int() && f.as_int() == 1) {
        close_for_good(window, *model);
        return true;
    }
    return hand_over(window, *model);
}

bool not_last_toplevel(const Term& window) {
    for (const auto& [other, shown] : shown_pairs())
        if (!identical(other, window) && is_toplevel(shown)) return true;
    return false;
}

bool kill_everything(const Term& model) {
    std::optional<Term> wanted;
    if (!model.deref().is_var() && first_toplevel_window(model.deref())) wanted = model.deref();
    for (;;) {
        const auto window = first_toplevel_window(wanted);
        if (!window) break;
        const bool last = !not_last_toplevel(*window);
        if (!off_window(*window, Term::integer(last ? 1 : 0))) return false;
        if (last) break;
        wanted.reset();
    }
    // The last window is closed: the engine ends even when the front end
    // cannot be told so for want of memory.
    run_on_spare_room([] { exit_RYN(); });
    wind_up();
}

bool certain_death_node(const Term& window) {
    const auto model = model_shown_in(window);
    if (!model) return false;
    // The changes the removal leaves pending are its model's, known by
    // it while it still stands; other models keep theirs.
    const Term top = toplevel_holding(*model);
    if (!identical(top, *model)) {
        ProgressBoxOpen box(window);
        remove_model(window, *model);
        fast_delete(*model);
        scrap_move(top);
        box.close();
        return true;
    }
    // The front end closes the window: from here the model goes, whatever
    // its removal meets.  A closed model's steps can never be undone: its
    // ring goes, and with it every identifier it held; its log goes last.
    make_room_to_set_aside();
    set_aside_closed_model(*model);
    ProgressBoxOpen box(window);
    remove_model(window, *model);
    finish_closed_model(*model);
    box.close();
    return true;
}

bool remove_model(const Term& window, const Term& model) {
    if (is_toplevel(model)) {
        // A session replayed into the model replays into what is gone.
        end_running_session(model);
        scrub_run(model, Term::integer(1));
        kill_helpers(model);
        superfast_delete(model);
        for (const char* key : cleared_settings)
            add_parameter(model, Term::integer(0), Term::atom(key), Term::atom(""));
        redraw_window(window);
    } else {
        ProgressBoxOpen box(window);
        reassure_user(Term::atom("pl_trimin"), Term::list({}));
        cutoff(model);
        for (const Term& element : contents_of(model))
            if (!identical(element, model)) off(element);
        superfast_delete(model);
        reassure_user(Term::atom("pl_draw"), Term::list({}));
        spread_colour(model, Term::atom("none"));
        box.close();
        redisplay(model);
    }
    clear_model_file(model);
    const Term temporary = Term::var(), path = Term::var();
    if (facts().first(Term::compound("use_temp_dir", {temporary})) && abs_path_name(model, Term::atom("root"), path))
        trim_tree(temporary, path);
    return true;
}

bool close_exec(const Term& model) {
    // A model whose window is closed can go on with no session.
    end_running_session(model);
    scrub_run(model, Term::integer(1));
    kill_helpers(model);
    scrub_autosave(model);
    return true;
}

bool cutoff(const Term& model) {
    for (const Term& comp : drawing_contents_of(model)) sever_links(comp, model);
    return false;
}

bool change_size(const Term& model, const Term& kind) {
    const bool submodels = kind.deref().is_atom(Atom("submodel"));
    for (const Term& element : contents_of(model)) {
        if (!draw_style_for(element, kind) && !(submodels && find_type(element, Term::atom("border")))) continue;
        make_links_follow(element);
        redisplay_border(element);
    }
    return true;
}

void provide_closing() {
    hooks::off_window.fill(off_window);
    hooks::not_last_toplevel.fill(not_last_toplevel);
    hooks::kill_everything.fill(kill_everything);
    hooks::certain_death_node.fill(certain_death_node);
    hooks::change_size.fill(change_size);
}

}  // namespace eng
