#include "menus/model_loading.h"

#include <new>
#include <string>
#include <vector>

#include "diagram/drawn_moves.h"
#include "diagram/window_drawing.h"
#include "diagram/window_titles.h"
#include "diagram/drawing_forms.h"
#include "dialog/progress_messages.h"
#include "editing/link_paths.h"
#include "editing/parameters.h"
#include "equations/equation_reader.h"
#include "frontend/canvas_description.h"
#include "frontend/command_door.h"
#include "frontend/file_commands.h"
#include "frontend/messages.h"
#include "frontend/progress_box.h"
#include "interaction/dissolving.h"
#include "interaction/menu_hooks.h"
#include "interaction/selection_colours.h"
#include "interaction/snapping.h"
#include "interaction/window_resizes.h"
#include "menus/inserted_material.h"
#include "menus/insertion_space.h"
#include "menus/interface_files.h"
#include "menus/model_saving.h"
#include "model/captions.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/fresh_identifiers.h"
#include "model/hosts_and_ghosts.h"
#include "modelfiles/model_text_reader.h"
#include "session/autosave_logs.h"
#include "session/autosave_restore.h"
#include "session/log_streams.h"
#include "session/abandoned_moves.h"
#include "session/move_end.h"
#include "session/session_replay.h"
#include "session/session_start_services.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "session/undo_ring.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom open_toplevel_a("open_toplevel"), add_a("add"), insert_a("insert"), copy_a("copy"), box_a("box");

std::string text_of(const Term& t) {
    const Term& d = t.deref();
    return d.is_atom() ? std::string(d.as_atom().text()) : std::string();
}

double number_of(const Term& t) {
    const Term& d = t.deref();
    if (d.is_int()) return static_cast<double>(d.as_int());
    if (d.is_float()) return d.as_float();
    return -1;
}

// Every level that received renumbered components gets c_new 0: its
// generated program is out of date.
void mark_renumbered_levels(const Term& mapping) {
    std::vector<Term> pairs;
    if (!list_to_vector(mapping.deref(), pairs)) return;
    for (const Term& pair : pairs) {
        const Term& p = pair.deref();
        if (!p.is_compound(atoms::minus, 2) || identical(p.arg(0), p.arg(1))) continue;
        std::vector<Term> levels;
        const Term level = Term::var();
        find_all_comps(level, p.arg(1).deref(), [&] {
            levels.push_back(level.deref());
            return false;
        });
        for (const Term& m : levels) {
            TrailScope scope;
            if (!get_av_pair(m, Term::integer(1), Term::atom("c_new"), Term::integer(0)))
                add_parameter(m, Term::integer(1), Term::atom("c_new"), Term::integer(0));
        }
    }
}

// The reply with every character of code 0 as "_".  The internal encoding
// has no code 0: the protocol brings one in as U+FFFD.
std::string with_nul_as_underscore(const std::string& reply) {
    const std::string_view nul = Atom("\xEF\xBF\xBD").text();
    std::string out;
    for (std::size_t at = 0; at < reply.size();) {
        if (std::string_view(reply).substr(at).starts_with(nul)) {
            out += '_';
            at += nul.size();
        } else if (reply[at] == '\0') {
            out += '_';
            ++at;
        } else {
            out += reply[at++];
        }
    }
    return out;
}

// A load in progress: what it merged is taken back unless it is kept;
// what was pending before it stays (OwnChanges).
class Load {
public:
    Load(std::string folder, const Term& top) : folder_(std::move(folder)), changes_(top) {}
    // Left by an exception, the load is withdrawn by its changes' own
    // scope (OwnChanges), which draws every window of the model again:
    // what the merge drew goes with it.
    ~Load() = default;
    Load(const Load&) = delete;
    Load& operator=(const Load&) = delete;

    // The merge stands; a journal closes, so that a move can end.
    void keep() { changes_.keep(); }
    // The merge made one move in Model, or taken back whole with the
    // windows drawn again when its move end raises (finish_own_move).
    void end_move(const Term& model) { finish_own_move(changes_, model, Term::integer(1)); }
    // Everything merged taken back.
    void withdraw() { changes_.take_back(); }
    const std::string& folder() const { return folder_; }
    std::string model_text() const { return folder_ + "/model.pl"; }
    std::string canvas_text() const { return folder_ + "/model.cnv"; }
    // Withdraws the load and tidies up after it.
    void fail(bool unpacked) {
        withdraw();
        finish_progress_dialogue();
        if (unpacked) {
            my_delete_file(Term::atom_from_internal(model_text()));
            my_delete_file(Term::atom_from_internal(canvas_text()));
        }
    }

private:
    std::string folder_;
    OwnChanges changes_;
};

struct Merged {
    Term mapping;     // `copy`, the pairs, or unbound when none was made
    bool redraw = true;
};

bool replay_session(const Term& window, const Term& model, const Term& file);

// Steps 5 and 6 of a load: the unpack request and the merge.  Empty when
// the file could not be read; the load is then withdrawn.
std::optional<Merged> merge_file(const Term& window, const Term& model, const Term& file, const Term& mode,
                                 Load& load) {
    const bool open_toplevel = mode.deref().is_atom(open_toplevel_a);
    // A top-level model opened from a file starts a fresh ring once the
    // load stands (check_autosave), so its old ring keeps nothing from it.
    const bool restarts_ring = open_toplevel && is_toplevel(model);
    std::string reply;
    try {
        reply = load_file(model, Term::atom_from_internal(load.folder()), file);
    } catch (const EngineError&) {
        // The front end's own error passes on, the box closed.
        load.fail(false);
        throw;
    }
    reply = with_nul_as_underscore(reply);
    const Term reply_atom = Term::atom_from_internal(reply);
    const bool unpacked = reply == "no" || reply == "yes";
    Merged merged{Term::var(), true};
    try {
        if (unpacked) {
            const auto result = ryn_merge(model, Term::atom_from_internal(load.model_text()), reply_atom, restarts_ring);
            if (!result) {
                load.fail(true);
                return std::nullopt;
            }
            my_delete_file(Term::atom_from_internal(load.model_text()));
            merged.mapping = result->mapping;
            mark_renumbered_levels(merged.mapping);
            transfer_images(model, Term::atom_from_internal(load.folder()), Term::atom("in"));
            const Term canvas = Term::atom_from_internal(load.canvas_text());
            if (open_toplevel && my_file_exists(canvas) && number_of(result->program_version) > 4.05) {
                for (const Term& w : windows_showing(model)) {
                    inject_graphics(w, canvas);
                    if (!merged.mapping.deref().is_atom(copy_a)) {
                        reassure_user(Term::atom("translate_cnv"), Term(atoms::nil));
                        translate_canvas_pl_names(w, merged.mapping);
                    }
                }
                merged.redraw = false;
            }
            my_delete_file(canvas);
            return merged;
        }
        if (is_session(file)) {
            // A session's moves have no material to place, and each is a
            // step of a top-level model's ring and log: only a load into a
            // top-level model replays them.
            if ((!open_toplevel && !mode.deref().is_atom(add_a)) || !is_toplevel(model)) {
                load.fail(false);
                return std::nullopt;
            }
            load.keep();
            if (replay_session(window, model, file)) return merged;
            load.fail(false);
            return std::nullopt;
        }
        const auto result = ryn_merge(model, file, Term::atom("no"), restarts_ring);
        if (!result) {
            load.fail(false);
            return std::nullopt;
        }
        merged.mapping = result->mapping;
        return merged;
    } catch (const EngineError& e) {
        load.fail(unpacked);
        // Material that met the last free identifier midway is refused as
        // a whole, for that reason.
        if (is_identifiers_used_up(e.term()))
            tell_identifiers_used_up(e.term().deref().arg(0));
        else
            query(Term::compound("open_model_failed", {reply_atom, make_nice_error_message(e.term())}), "error",
                  "top", Term::list({Term::atom("ok")}));
        return std::nullopt;
    }
}

// The identifier pairs a replay starts from: those of the model file
// loaded for it, else each element of the model paired with itself.  The
// model is paired once: the session's top_level_is takes that pair over,
// and a second would map the session's own element of the model's
// identifier onto the model.
Term replay_pairs(const Term& model) {
    const Term items = Term::var();
    std::optional<Term> pairs;
    translation_info(model, items, [&] {
        std::vector<Term> entries;
        if (list_to_vector(items.deref(), entries))
            for (const Term& e : entries)
                if (e.deref().is_compound(Atom("translated"), 1)) pairs = copy_term(e.deref().arg(0));
        return pairs.has_value();
    });
    if (pairs) return *pairs;
    std::vector<Term> own{Term::compound(atoms::minus, {model.deref(), model.deref()})};
    std::vector<Term> inside;
    const Term x = Term::var();
    contains(model, x, Term::var(), [&] {
        if (!identical(x, model)) inside.push_back(x.deref());
        return false;
    });
    sort_terms(inside, true);
    for (const Term& e : inside) own.push_back(Term::compound(atoms::minus, {e, e}));
    return Term::list(own);
}

bool replay_session(const Term& window, const Term& model, const Term& file) {
    auto stream = open_session_file(file);
    if (!stream) return false;
    const LogRead first = next_record(*stream);
    const bool names_file =
        first.kind == LogRead::Kind::record && first.term.deref().is_compound(Atom("start_with"), 1);
    bool loaded = false;
    if (names_file) {
        const std::string path = safe_tcl_eval(Term::list({Term::atom("Relate"), text_word(text_of(file)),
                                                           text_word(text_of(first.term.deref().arg(0)))}));
        try {
            loaded = stick_model_in(window, model, Term::atom_from_internal(path), Term::atom("open_toplevel"));
        } catch (const EngineError&) {
            // The front end's error about the named file: replayed as if
            // it named none.
        }
    }
    if (!loaded) {
        // The moves from the file's start, into the model as it stands; a
        // start_with record is no move, and stays read.
        if (!names_file) {
            close_log(*stream);
            stream = open_session_file(file);
            if (!stream) return false;
        }
        clear_model_file(model);
        const Term caption = Term::var();
        TrailScope scope;
        if (!caption_for(model, caption)) {
            close_log(*stream);
            return false;
        }
        // The model starts afresh, as a new one does: its logs and their
        // pending header give way to one log named after its caption, so
        // that the log holds one header and its first record, the first
        // step replayed, names the model.  The ring is started after: the
        // properties a new model has, which the log's header counts on,
        // stay the model's own instead of pending for the step to withdraw.
        // What waited for a move end (a resize) is the fresh log's first
        // record, as File > new records its emptying, so that a restore
        // gives it back with the model.
        renew_autosave(model);
        finish_move(model, Term::integer(0));
        initialize_ring(model);
    }
    set_running_session(model, *stream, replay_pairs(model));
    // A first step that cannot be made is left out whole, short of memory
    // too, and the person told why (session_stopped): the model stands as
    // loaded.  Redo runs short before its step only by chance.
    try {
        hooks::redo_edit(window, Term::list({window.deref()}));
    } catch (const std::bad_alloc&) {
        if (running_session(model, Term::var(), Term::var(), [] { return true; })) {
            end_running_session(model);
            tell_session_stopped(file, memory_error());
        }
    }
    return true;
}

// Step 8: the autosave check, the redraw decision and the captions.
void settle_loaded_model(const Term& window, const Term& model, const Term& file, const Merged& merged) {
    bool redraw = merged.redraw;
    if (!is_session(file)) {
        const Term mapping = merged.mapping.deref().is_var() ? Term::atom("copy") : merged.mapping;
        const Term restored = Term::var();
        if (check_autosave(model, file, mapping, restored) && restored.deref().is_int() &&
            restored.deref().as_int() == 1)
            redraw = true;
    }
    if (!redraw && resizing_windows(window, [] { return true; })) {
        facts().retract(Term::compound("resizing_windows", {window.deref()}));
    } else {
        // A session's steps give the model the drawing area its writer's
        // model had, in their own records: what they drew decides nothing.
        if (!is_session(file)) resize_canvas_for(model);
        for (const Term& w : windows_showing(model)) redraw_window(w);
    }
    update_captions(model);
    redisplay(model);
}

// The new material of an insertion, sorted.
std::vector<Term> inserted_material(const Term& model, const Term& mapping) {
    std::vector<Term> material;
    if (mapping.deref().is_atom(copy_a)) {
        reset_titles(model);
        const Term x = Term::var();
        contains(model, x, Term::var(), [&] {
            if (!identical(x, model) && appears(x.deref())) material.push_back(x.deref());
            return false;
        });
    } else {
        relink_ghosts(toplevel_holding(model), mapping);
        std::vector<Term> pairs;
        list_to_vector(mapping.deref(), pairs);
        for (const Term& p : pairs)
            if (p.deref().is_compound(atoms::minus, 2) && appears(p.deref().arg(1).deref()))
                material.push_back(p.deref().arg(1).deref());
    }
    sort_terms(material, true);
    return material;
}

Term negated(const Term& n) {
    const Term& d = n.deref();
    return d.is_int() ? Term::integer(-d.as_int()) : Term::flt(-d.as_float());
}

bool is_box(const Term& element) { return is_of_sort(element, Term(box_a)); }

// Step 9: the material placed, retitled and made one move.
bool place_insertion(const Term& model, const Term& point, const Term& captions, const Merged& merged, Load& load) {
    if (merged.mapping.deref().is_var()) return false;
    const std::vector<Term> material = inserted_material(model, merged.mapping);
    std::vector<Term> direct;
    for (const Term& x : material)
        if (find_all_comps(model, x)) direct.push_back(x);
    if (direct.empty()) return false;
    for (const Term& x : material)
        if (is_box(x)) do_colours(x, Term::atom("seln"));
    for (const Term& x : direct) {
        const Term form = Term::var();
        TrailScope scope;
        if (is_box(x) && get_drawing_form(x, Term::var(), form)) merge_box(form);
    }
    const Term combined = Term::var();
    if (!facts().retract(Term::compound("combined_box_is", {combined}))) return false;
    const Term dx = Term::var(), dy = Term::var();
    if (!find_space_for(combined, model, Term::list(material), point, Term::list({dx, dy}))) {
        query(Term::compound("overlap", {Term::atom("insert"), Term::atom("components")}), "warning", "top",
              Term::list({Term::atom("ok")}));
        // What the merge drew (the ghosts it tied again) goes with it.
        for (const Term& x : material) off(x);
        load.withdraw();
        return true;
    }
    const Term shift = Term::list({negated(dx), negated(dy), Term::integer(1), Term::integer(1)});
    for (const Term& x : direct) adjust_posn(x, shift);
    for (const Term& x : direct) retitle_duplicate(x, captions);
    for (const Term& x : direct) redisplay(x);
    load.end_move(model);
    return true;
}

// A File > open that failed leaves Model with the file it had before (none
// after File > new), and its windows' titles say so: what the load left
// behind is never saved over the file it could not read.
void put_back_file(const Term& model, const std::optional<Term>& file) {
    if (file) set_model_file(model, *file);
    else clear_model_file(model);
    reset_titles(model);
}

// `stood` is set once the merge stands, before the model is settled.
bool load_into(const Term& window, const Term& model, const Term& file, const Term& how, bool& stood) {
    const bool open_toplevel = how.is_atom(open_toplevel_a);
    const bool inserting = how.is_compound(insert_a, 1);
    // An open list; left unbound, it stands for the empty one.
    const Term captions = list_captions(model).value_or(Term::var());
    Load load(model_folder(model).value_or(std::string()), toplevel_holding(model));
    ProgressBoxOpen box(window);
    reassure_user(Term::atom("decode_mime"), Term(atoms::nil));
    const auto merged = merge_file(window, model, file, how, load);
    if (!merged) return false;
    box.close();
    if (open_toplevel || how.is_atom(add_a)) {
        load.keep();
        stood = true;
        settle_loaded_model(window, model, file, *merged);
        return true;
    }
    if (inserting && place_insertion(model, how.arg(0), captions, *merged, load)) return true;
    load.withdraw();
    return false;
}

}  // namespace

bool stick_model_in(const Term& window, const Term& model, const Term& file, const Term& mode) {
    const Term& how = mode.deref();
    bool stood = false;
    if (!how.is_atom(open_toplevel_a)) return load_into(window, model, file, how, stood);
    // The file is recorded first: the load and the autosave check name it.
    const std::optional<Term> previous = model_file_of(model);
    set_model_file(model, file);
    bool loaded = false;
    try {
        loaded = load_into(window, model, file, how, stood);
    } catch (...) {
        // A model that holds the file's content keeps the file, and goes
        // on with a log that continues it if its check raised before it
        // had one.  A load short of memory is no different.
        if (!stood) put_back_file(model, previous);
        else if (!has_autosave_log(model)) start_file_log(model, file);
        throw;
    }
    if (!loaded) put_back_file(model, previous);
    return loaded;
}

bool is_session(const Term& file) {
    const Term& f = file.deref();
    return f.is_atom() && f.as_atom().text().ends_with(".ssn");
}

bool check_if_already_open(const Term& file) {
    const Term model = Term::var();
    std::optional<Term> shown_in;
    TrailScope scope;
    get_model_file(model, file, [&] {
        const auto windows = windows_showing(model);
        if (windows.empty()) return false;
        shown_in = windows.front();
        return true;
    });
    if (!shown_in) return false;
    // The window's name is the engine's own: it needs no quoting.
    const Term top = chars_word("[winfo toplevel " + text_of(*shown_in) + "]");
    safe_tcl_eval(Term::list({Term::atom("wm"), Term::atom("deiconify"), top}));
    safe_tcl_eval(Term::list({Term::atom("raise"), top}));
    return true;
}

void provide_model_loading() {
    // The session start passes over a file that does not load, even when
    // the front end raised an error about it.
    hooks::stick_model_in.fill([](const Term& window, const Term& model, const Term& file, const Term& mode) {
        try {
            return stick_model_in(window, model, file, mode);
        } catch (const EngineError&) {
            return false;
        }
    });
}

}  // namespace eng
