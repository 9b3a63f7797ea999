#include "menus/menu_dispatch.h"

#include <initializer_list>

#include "editing/desktop.h"
#include "frontend/messages.h"
#include "interaction/menu_hooks.h"
#include "menus/clipboard_commands.h"
#include "menus/edit_commands.h"
#include "menus/editing_modes.h"
#include "menus/equation_listing.h"
#include "menus/export_files.h"
#include "menus/file_commands.h"
#include "menus/interface_files.h"
#include "menus/select_all.h"
#include "menus/undo_steps.h"
#include "menus/window_menu.h"
#include "model/class_catalogue.h"

namespace eng {

namespace {

bool is(const Term& t, const char* name) { return t.deref().is_atom(Atom(name)); }

bool is_one_of(const Term& t, std::initializer_list<const char*> names) {
    for (const char* name : names)
        if (is(t, name)) return true;
    return false;
}

// A component class of the catalogue: the boxes and the links.
bool is_component_class(const Term& item) {
    return item.deref().is_atom() &&
           (is_class_of_sort(item, Term::atom("box")) || is_class_of_sort(item, Term::atom("line")));
}

// One row of the table: which pairs it takes, and the command.
struct Row {
    bool (*matches)(const Term& menu, const Term& item);
    bool (*run)(const Term& window, const Term& item);
};

bool new_toplevel(const Term&, const Term&) { return make_desktop(Term::var(), Term::var()); }

bool trace(const Term&, const Term&) { return gtrace(); }

// The named file of open_toplevel and add, loaded in that mode.
template <const char* mode>
bool named_file(const Term&, const Term& file) {
    return open_in_new_toplevel(file, Term::atom(mode));
}
constexpr char open_toplevel_mode[] = "open_toplevel";
constexpr char add_mode[] = "add";

// The save rows: the flag do_save/3 takes.
template <const char* flag>
bool save_with(const Term& window, const Term&) {
    return file_save(window, Term::atom(flag));
}
constexpr char save_flag[] = "false";
constexpr char save_as_flag[] = "true";
constexpr char seln_only_flag[] = "seln_only";

// The rows whose command takes the window alone.
template <bool (*command)(const Term& window)>
bool for_window(const Term& window, const Term&) {
    return command(window);
}

bool window_item(const Term& window, const Term& item) {
    window_menu(window, item);
    return true;
}

const Row rows[] = {
    // File > new: empties the window's model.
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "new"); }, for_window<file_new>},
    // File > new_toplevel: a new empty top-level model in a new window.
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "new_toplevel"); }, new_toplevel},
    // A file to open, or to add, in a new top-level window.
    {[](const Term& m, const Term&) { return is(m, "open_toplevel"); }, named_file<open_toplevel_mode>},
    {[](const Term& m, const Term&) { return is(m, "add"); }, named_file<add_mode>},
    // File > open, run_session, import: a file chosen, then loaded.
    {[](const Term& m, const Term& i) { return is(m, "file") && is_one_of(i, {"open", "run_session", "import"}); },
     file_open},
    // Model > insert.
    {[](const Term& m, const Term& i) { return is(m, "model") && is(i, "insert"); }, for_window<model_insert>},
    // File > save, save_as, save_seln_as, save_interface, list_eqns, one row each.
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "save"); }, save_with<save_flag>},
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "save_as"); }, save_with<save_as_flag>},
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "save_seln_as"); },
     save_with<seln_only_flag>},
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "save_interface"); }, for_window<save_interface>},
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "list_eqns"); }, for_window<list_eqns>},
    // File > trace: tracing is not offered.
    {[](const Term& m, const Term& i) { return is(m, "file") && is(i, "trace"); }, trace},
    // File > the exports.
    {[](const Term& m, const Term& i) {
         return is(m, "file") && is_one_of(i, {"export_prolog", "export_xml", "export_session"});
     },
     export_file},
    // Edit > a component class: that component added at the menu's point.
    {[](const Term& m, const Term& i) { return is(m, "edit") && is_component_class(i); }, edit_add_component},
    // Edit > reroute, snap, delete, cut and copy, paste, selall, unselall,
    // invsel, properties, the flips, set_interface.
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "reroute"); }, for_window<edit_reroute>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "snap"); }, for_window<edit_snap>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "delete"); }, for_window<edit_delete>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is_one_of(i, {"cut", "copy"}); }, edit_cut_or_copy},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "paste"); }, for_window<edit_paste>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "selall"); }, for_window<edit_select_all>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "unselall"); }, for_window<edit_deselect_all>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "invsel"); }, for_window<edit_invert_selection>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "properties"); }, for_window<edit_properties>},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is_one_of(i, {"flip_v", "flip_h"}); }, edit_flip},
    {[](const Term& m, const Term& i) { return is(m, "edit") && is(i, "set_interface"); }, for_window<set_interface>},
    // Window > a display depth or the halo.
    {[](const Term& m, const Term&) { return is(m, "window"); }, window_item},
};

}  // namespace

bool menu_handle(const Term& window, const Term& menu, const Term& item) {
    for (const Row& row : rows)
        if (row.matches(menu, item)) return row.run(window, item);
    return true;  // no command for the pair: nothing to do
}

void provide_menu_commands() {
    hooks::menu_handle.fill(menu_handle);
    provide_editing_modes();
    provide_undo_steps();
    provide_select_all();
}

}  // namespace eng
