#include "menus/file_commands.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "dialog/file_choosers.h"
#include "editing/desktop.h"
#include "editing/session_services.h"
#include "menus/closing.h"
#include "menus/interface_files.h"
#include "menus/menu_dispatch.h"
#include "menus/model_loading.h"
#include "menus/model_saving.h"
#include "menus/select_all.h"
#include "model/change_log.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "session/abandoned_moves.h"
#include "session/autosave_logs.h"
#include "session/autosave_records.h"
#include "session/log_start.h"
#include "session/move_end.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "support/spare_room.h"
#include "terms/error.h"
#include "terms/order.h"
#include "terms/trail.h"

namespace eng {

namespace {

bool cancelled(const Term& file) { return file.deref().is_atom(Atom("")); }

// The window and model File > open, run_session and import work on.
struct Target {
    Term window;
    Term model;
};

Target target_of(const Term& window) {
    const Term model = Term::var();
    if (shows_model(window, model)) return {window, model.deref()};
    const Term any_window = Term::var();
    const Term any_model = Term::var();
    if (shows_model(any_window, any_model)) return {any_window.deref(), any_model.deref()};
    return {window, Term::atom("node00000")};
}

bool has_components(const Term& model) { return find_all_comps(model, Term::var()); }

bool same_entries(const std::vector<Term>& a, const std::vector<Term>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const Term& x, const Term& y) { return identical(x, y); });
}

// The model's log goes only once the file is in (check_autosave): a load
// that fails or raises, for want of memory as for any other reason, leaves
// the model as it was, its log with it, still continuing the file the
// model keeps.
bool load_into_target(const Target& target, const Term& file, const Term& mode) {
    bool loaded = false;
    try {
        loaded = stick_model_in(target.window, target.model, file, mode);
    } catch (...) {
        forget_properties_before_load(target.model);
        throw;
    }
    if (!loaded) forget_properties_before_load(target.model);
    return loaded;
}

// A load into a submodel's window that failed or raised: the emptying
// taken back with the load, the file the submodel had put back, and every
// window of its top-level model drawn again over what the emptying took
// off (the submodel's parts, the links at its border) and the clouds it
// left outside.  `draw` runs each drawing step.
template <class Draw>
void give_back_submodel(OwnChanges& changes, const Term& submodel, Atom top, const std::optional<Term>& file,
                        Draw draw) {
    changes.take_back();
    if (file) set_model_file(submodel, *file);
    draw([&] { return reset_titles(submodel); });
    for (const Term& window : windows_within(top)) draw([&] { return redraw_window(window); });
}

// A submodel's window loads the file in place of the submodel's parts: the
// submodel is emptied first, and the emptying is the command's own change
// with the load's, so that a load that fails or raises (out of memory
// too: what the load merged is freed by then) leaves the model as it was.
// What waited for the next move end before the command stays pending
// (OwnChanges).
bool load_in_place(const Target& target, const Term& file, const Term& mode) {
    const Term top = toplevel_holding(target.model);
    const std::optional<Term> had = model_file_of(target.model);
    OwnChanges changes(top);
    bool loaded = false;
    try {
        loaded = remove_model(target.window, target.model) && load_into_target(target, file, mode);
    } catch (...) {
        // The load's own error is the one reported, not one that the
        // drawing may raise in turn: each step goes as far as it can.
        give_back_submodel(changes, target.model, top.deref().as_atom(), had, [](auto step) {
            try {
                on_exception(Term::var(), step, [] { return false; });
            } catch (const std::bad_alloc&) {
            }
        });
        throw;
    }
    if (loaded) changes.keep();
    else give_back_submodel(changes, target.model, top.deref().as_atom(), had, [](auto step) { step(); });
    return loaded;
}

// The log of a top-level model that File > new emptied starts afresh only
// once the emptying is a step of the ring and a record of the log the
// model had: a move end that runs short leaves that log as it was and the
// emptying pending, so that whatever Undo, Redo or the next move make of
// it, the log and the model agree.  The emptying is the fresh log's first
// record too, so that a restore gives back what the move changed besides
// the parts it took away (a drawing area resized just before).  Should
// memory run short between the two logs, the model's autosave stops
// (no_autosave): neither log could give back the model shown.
void renew_log_after_emptying(const Term& model, int slot) {
    const std::optional<RingMarkers> ring = ring_markers(model);
    const bool recorded = ring && ring->current != slot;
    const Term error = memory_error();
    try {
        renew_autosave(model);
        if (recorded) update_autosave(model, Term::integer(slot), Term::atom("yes"));
    } catch (const std::bad_alloc&) {
        // Stopping the autosave asks for a little memory: the spare room's.
        const SpareRoomInUse room;
        try {
            give_up_autosave(model, error);
        } catch (...) {
        }
        throw;
    }
}

// The log Model writes to, if any.
std::optional<Term> log_written_to(const Term& model) {
    const Term log = Term::var();
    std::optional<Term> found;
    TrailScope undo;
    autosave_file_is(model, log, [&] {
        found = log.deref();
        return true;
    });
    return found;
}

// Whether a new model whose load raised goes on as the load left it: with
// its ring, in a log other than the one it was made with (the file's own,
// or one restored, which holds what no other copy does).  Anything short
// of that is a new model that did not stand, and goes whole.  Runs while
// the error leaves: on the room kept aside, and false where even that
// runs out.
bool went_on_loaded(const Term& model, const std::optional<Term>& own_log) noexcept {
    try {
        const SpareRoomInUse room;
        const std::optional<Term> log = log_written_to(model);
        return log && !(own_log && identical(*log, *own_log)) && ring_markers(model).has_value();
    } catch (...) {
        return false;
    }
}

// A model that stands after its load ran short drawn whole in its windows
// and named in their titles; never raises.
void settle_drawing_again(const Term& model) noexcept {
    redraw_windows([&] { return windows_showing(model); });
    run_on_spare_room([&] { update_captions(model); });
}

}  // namespace

bool file_new(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return false;
    if (!check_deletable(window, model)) return false;
    const bool toplevel = is_toplevel(model);
    const std::vector<Term> pending = toplevel ? pending_entries(model.deref().as_atom()) : std::vector<Term>{};
    const bool had_file = model_file_of(model).has_value();
    const bool replaying = toplevel && running_session(model, Term::var(), Term::var(), [] { return true; });
    bool renew = false;
    int slot = 0;
    {
        // The emptying stands whole, its move ended, or, should either
        // raise, goes back whole with the windows drawn again.
        OwnChanges emptying(toplevel_holding(model));
        if (!remove_model(window, model)) return false;
        if (toplevel) take_new_model_properties(model);
        // The emptied model goes on with a log of its own, so that a crash
        // loses none of its later moves.  An emptying that changed
        // nothing, of a model that had no file, keeps the log the model has.
        renew = toplevel && (had_file || !same_entries(pending, pending_entries(model.deref().as_atom())));
        slot = toplevel && ring_markers(model) ? ring_markers(model)->current : 0;
        finish_own_move(emptying, model, Term::integer(0));
    }
    // The session the emptying ended kept Redo offered at the ring's last
    // slot; an emptying that changed nothing makes no step to say it is not.
    // The emptying stands: what follows it settles the windows on the room
    // kept aside, so that no error is answered for it.
    if (replaying) run_on_spare_room([&] {
        if (ring_markers(model) && ring_markers(model)->current == slot) set_edit_abilities(model);
    });
    if (renew) renew_log_after_emptying(model, slot);
    run_on_spare_room([&] { set_save_status(model, Term::atom("safe")); });
    bool captioned = false;
    run_on_spare_room([&] { captioned = update_captions(model); });
    return captioned;
}

bool open_in_new_toplevel(const Term& file, const Term& mode) {
    if (check_if_already_open(file)) return true;
    const std::optional<Term> current_before = hooks::current_window();
    const Term model = Term::var();
    const Term window = Term::var();
    if (!make_desktop(model, window)) return false;
    const Term made = model.deref();
    const std::optional<Term> shown_in = window.deref();
    const std::optional<Term> own_log = log_written_to(made);
    try {
        // A load that fails leaves the new model as it was, with its log.
        return stick_model_in(window, model, file, mode);
    } catch (const std::bad_alloc&) {
        if (!went_on_loaded(made, own_log)) {
            hooks::withdraw_desktop(made, shown_in, current_before);
            throw;
        }
        // The model stands as loaded, and the open with it: what ran short
        // settles it for the eye alone, done again on the room kept aside.
        settle_drawing_again(made);
        return true;
    } catch (...) {
        if (!went_on_loaded(made, own_log)) hooks::withdraw_desktop(made, shown_in, current_before);
        else settle_drawing_again(made);
        throw;
    }
}

bool file_open(const Term& window, const Term& item) {
    const bool session = item.deref().is_atom(Atom("run_session"));
    const Term mode = Term::atom(item.deref().is_atom(Atom("import")) ? "add" : "open_toplevel");
    const Target target = target_of(window);

    Term file = Term::atom("");
    if (session) {
        const std::optional<Term> chosen = get_import_file(Term::atom("untitled.ssn"), target.model);
        if (!chosen) return false;
        file = *chosen;
    } else {
        file = get_load_file(target.model);
        if (cancelled(file)) return false;
    }

    const bool toplevel = is_toplevel(target.model);
    // A session's moves become steps of a top-level model's ring and log,
    // which a submodel has not: in a submodel's window it is replayed in a
    // new top-level window, as where the model has components already.
    if (target.window.deref().is_atom(Atom(".hi.canvas")) || (toplevel && has_components(target.model)) ||
        (!toplevel && is_session(file)))
        return menu_handle(target.window, mode, file);
    if (!toplevel) return check_deletable(target.window, target.model) && load_in_place(target, file, mode);
    if (check_if_already_open(file)) return true;
    note_properties_before_load(target.model);
    return load_into_target(target, file, mode);
}

bool model_insert(const Term& window) {
    const Term model = Term::var();
    if (!shows_model(window, model)) return false;
    const Term file = get_load_file(model);
    if (cancelled(file)) return false;
    select_all_in(model, Term::atom("base"));
    const Term at_origin = Term::list({Term::integer(0), Term::integer(0)});
    return stick_model_in(window, model, file, Term::compound("insert", {at_origin}));
}

bool file_save(const Term& window, const Term& flag) {
    const Term model = Term::var();
    return shows_model(window, model) && do_save(window, model, flag);
}

}  // namespace eng
