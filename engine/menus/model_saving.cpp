#include "menus/model_saving.h"

#include <vector>

#include "compiler/build_services.h"
#include "dialog/file_choosers.h"
#include "dialog/progress_messages.h"
#include "diagram/window_titles.h"
#include "editing/link_paths.h"
#include "editing/parameters.h"
#include "frontend/canvas_description.h"
#include "frontend/command_door.h"
#include "frontend/file_commands.h"
#include "frontend/native_files.h"
#include "frontend/progress_box.h"
#include "frontend/windowize.h"
#include "menus/isolated_saves.h"
#include "menus/write_failures.h"
#include "model/class_catalogue.h"
#include "model/containment.h"
#include "model/drawing_containment.h"
#include "model/node_vocabulary.h"
#include "session/autosave_logs.h"
#include "session/save_status.h"
#include "session/session_state.h"
#include "session/session_windows.h"
#include "support/spare_room.h"
#include "support/standing_steps.h"
#include "terms/error.h"
#include "terms/fact_store.h"
#include "terms/order.h"
#include "text/file_streams.h"

namespace eng {
namespace {

const Atom yes_a("yes"), no_a("no"), none_a("none"), seln_only_a("seln_only"), false_a("false");

std::optional<std::string> temporary_folder() {
    const Term folder = Term::var();
    if (!facts().first(Term::compound("use_temp_dir", {folder}))) return std::nullopt;
    return file_name_text(folder);
}

std::optional<std::string> path_from_root(const Term& model) {
    const Term path = Term::var();
    if (!abs_path_name(model, Term::atom("root"), path)) return std::nullopt;
    return file_name_text(path);
}

Term text_atom(const std::string& text) { return Term::atom_from_internal(text); }

// The program number of a level from its own c_new: 1 without one.
int own_program_number(const Term& level) {
    const Term number = Term::var();
    if (!has_model_refinement(level, Term::compound("of", {Term::atom("c_new"), number}))) return 1;
    const Term& n = number.deref();
    return n.is_int() ? static_cast<int>(n.as_int()) : 1;
}

bool separately_built(const Term& level) {
    return has_class_refinement(level, Term::compound("of", {Term::atom("separate"), Term::integer(1)}));
}

std::vector<Term> direct_submodels(const Term& level) {
    static const Term submodel = Term::atom("submodel");
    std::vector<Term> submodels;
    const Term part = Term::var();
    find_all_comps(level, part, [&] {
        if (find_type(part, submodel)) submodels.push_back(part.deref());
        return false;
    });
    return submodels;
}

// The windowized model.pl path of a folder, whose leftovers of writes
// killed midway are removed first: the front end packs the whole folder.
Term prepared_model_text_file(const std::string& folder) {
    const Term folder_term = text_atom(folder);
    check_directory(folder_term);
    const Term file = windowize(text_atom(folder + "/model.pl"));
    if (const auto native = get_native_text(file)) remove_stale_temporaries(*native);
    return file;
}

void rename_folder(const std::string& from, const std::string& to) {
    safe_tcl_eval(Term::list({Term::atom("file rename -force"), windowized_word(text_atom(from)),
                              windowized_word(text_atom(to))}));
}

}  // namespace

std::optional<std::string> model_folder(const Term& model) {
    const auto temporary = temporary_folder();
    const auto path = temporary ? path_from_root(model) : std::nullopt;
    if (!path) return std::nullopt;
    return *temporary + "/" + *path;
}

int save_dlls(const Term& path, const Term& temp, const Term& top, const Term& model) {
    bool stale_below = false;
    for (const Term& submodel : direct_submodels(model))
        if (save_dlls(path, temp, top, submodel) == 0) stale_below = true;
    const int number = stale_below ? 0 : own_program_number(model);
    const bool is_top = identical(model, top);
    if (!is_top && !separately_built(model)) return number;
    Term relative = Term::atom("");
    if (!is_top) {
        relative = Term::var();
        if (!abs_path_name(model, top, relative)) relative = Term::atom("");
    }
    shift_dll(path, temp, relative, Term::integer(number));
    return 1;
}

bool transfer_images(const Term& model, const Term& folder, const Term& direction) {
    std::vector<Term> images;
    const Term element = Term::var();
    const Term image = Term::var();
    // Few elements carry an image: find those, then keep the ones in the model.
    get_av_pair(element, Term::integer(0), Term::atom("fill_image"), image, [&] {
        if (contains(model, element)) images.push_back(image.deref());
        return false;
    });
    sort_terms(images, true);
    if (!images.empty()) shift_images(folder, Term::list(images), direction);
    return true;
}

bool check_save_canvas(const Term& folder, const Term& canvas_model, const Term& date) {
    const Term file = text_atom(file_name_text(folder) + "/model.cnv");
    const bool wanted = safe_tcl_eval(Term::list({Term::atom("CanvasSavesSelected")}), "1");
    if (wanted && !canvas_model.deref().is_atom(none_a) && is_toplevel(canvas_model)) {
        reassure_user(Term::atom("save_cnv"), Term::list({}));
        const Term window = Term::var();
        if (!shows_model(window, canvas_model)) return false;
        std::vector<Term> depths;
        for (const char* key :
             {"ghost_link", "influence", "variable", "flow", "compartment", "submodel", "caption", "sections"}) {
            const Term depth = Term::var();
            if (!get_display_depth(window, Term::atom(key), depth)) return false;
            depths.push_back(depth.deref());
        }
        return save_canvas(window, windowize(file), Term::list(depths), date);
    }
    if (my_file_exists(file)) my_delete_file(file);
    return true;
}

std::optional<Term> try_save_files(const Term& model) {
    const Term file = get_save_file(model);
    if (file.deref().is_atom(Atom(""))) return std::nullopt;
    return file;
}

bool do_save(const Term& window, const Term& model, const Term& mode) {
    const auto temporary = temporary_folder();
    const auto path = temporary ? path_from_root(model) : std::nullopt;
    if (!path) return false;
    const std::string folder = *temporary + "/" + *path;
    const Term folder_term = text_atom(folder);
    const bool selection_only = mode.deref().is_atom(seln_only_a);
    std::optional<Term> file;
    // A model text that could not be written closes the box as it tells
    // the person so; the box is closed however the save ends.
    std::optional<ProgressBoxOpen> box;
    const auto close_box = [&] {
        if (box) box->close();
        box.reset();
    };
    try {
        box.emplace(window);
        save_dlls(text_atom(*path), text_atom(*temporary), model, model);
        const Term date = date_is();
        const Term selection = Term(selection_only ? yes_a : no_a);
        // The engine makes the model folder: the front end need not have made
        // it for the libraries.
        const Term model_text = prepared_model_text_file(folder);
        if (!save_isolated(model_text, model, date, selection, Term(yes_a))) return false;
        transfer_images(model, folder_term, Term::atom("out"));
        hooks::select_all_in(model, Term::atom("base"));
        if (!check_save_canvas(folder_term, selection_only ? Term(none_a) : model, date)) {
            close_box();
            return false;
        }
        close_box();

        if (const Term recorded = Term::var(); mode.deref().is_atom(false_a) && get_model_file(model, recorded))
            file = recorded.deref();
        else
            file = try_save_files(model);
        for (;;) {
            if (!file) return false;
            box.emplace(window);
            reassure_user(Term::atom("pl_mimeout"), Term::list({}));
            if (save_file(model, folder_term, *file, selection).empty()) break;
            close_box();
            file = try_save_files(model);
        }
    } catch (const std::bad_alloc&) {
        // Nothing of the save stands before its file is written: it fails
        // as a model text that could not be made, and the person is told,
        // on the room kept aside.  An error answered would deny a move
        // ended before the save (a scroll's), which stands.
        run_on_spare_room([&] { close_box(); });
        box.reset();
        run_on_spare_room([&] { warn_model_text_unwritten(file.value_or(folder_term), memory_error()); });
        return false;
    }

    // The file is written: the save stands, whatever follows it.
    step_stood();
    if (!selection_only) {
        // The log restarts first: from here the file holds the model, and
        // the old log continues what the file no longer is.
        clear_autosave(model, *file);
        // The save stands from here: what settles it follows on the room
        // kept aside, so that no error is answered for a model that was
        // saved and whose log began again.
        run_on_spare_room([&] { set_model_file(model, *file); });
        if (is_toplevel(model)) {
            run_on_spare_room([&] {
                const auto renamed = model_folder(model);
                if (renamed && *renamed != folder) rename_folder(folder, *renamed);
            });
        }
        run_on_spare_room([&] { update_captions(model); });
        run_on_spare_room([&] {
            update_ability(model, Term::atom("save"), Term::atom("file"), Term::atom("Save"), Term::integer(0));
        });
        run_on_spare_room([&] { set_save_status(model, Term::atom("safe")); });
        run_on_spare_room([&] { close_box(); });
        return true;
    }
    close_box();
    return true;
}

}  // namespace eng
