/*
 * Sends assorted front-end requests and converts their replies to terms. Values are read by
 * name_to_term, but file paths become atoms directly so that digits stay text. Replies that hold
 * several elements are split by chop_list, and its failure is passed on as an empty result.
 */
#include "frontend/frontend_wrappers.h"

#include "frontend/command_door.h"
#include "frontend/front_lists.h"
#include "text/name_conversion.h"

namespace eng {
namespace {

Term command(std::initializer_list<Term> words) { return Term::list(words); }

}  // namespace

bool tk_cursor_is(const Term& cursor) {
    // The default is stored before UpdateCursors runs, so that both use the same cursor.
    safe_tcl_eval(command({Term::atom("AttackGlobalVariable window_info (defCurs)"), cursor}));
    safe_tcl_eval(command({Term::atom("UpdateCursors"), cursor}));
    return true;
}

bool tk_callback(const Term& value) {
    safe_tcl_eval(command({Term::atom("AttackGlobalVariable fromProlog {}"), value}));
    return true;
}

bool tk_append_callback(const Term& value) {
    // lappend adds the value as one more element and creates the variable if it is not there yet;
    // tk_callback replaces the whole value.
    safe_tcl_eval(command({Term::atom("lappend ::fromProlog"), value}));
    return true;
}

Term tk_get_pref(const Term& key) {
    // The key goes twice, first inside custom(...) and then alone: for grid the words are
    // custom(grid) and grid.
    const Term custom = Term::compound("format", {Term::atom("custom(~w)"), key});
    return name_to_term(safe_tcl_eval(command({Term::atom("PrefValue"), custom, key})));
}

std::optional<DesktopNode> tk_make_desktop() {
    const auto elements = chop_list(safe_tcl_eval(command({Term::atom("MakeDesktopNode")})));
    if (!elements || elements->size() != 2) return std::nullopt;
    return DesktopNode{name_to_term((*elements)[0]), name_to_term((*elements)[1])};
}

Term get_file_name(const Term& default_name, const Term& title, const Term& mode, const Term& model) {
    const Term choose =
        command({Term::atom("ChooseFile"), printed_word(default_name), printed_word(title), mode, model});
    return Term::atom_from_internal(safe_tcl_eval(choose));
}

std::optional<std::vector<Term>> list_matching_files(const Term& pattern) {
    // With -nocomplain a pattern that matches nothing gives an empty list, not an error, so no
    // match is an empty vector and only a failed split gives nullopt.
    const auto elements = chop_list(safe_tcl_eval(command({Term::atom("glob -nocomplain"), printed_word(pattern)})));
    if (!elements) return std::nullopt;
    std::vector<Term> files;
    // A file name stays the atom of its text: 007 names a file, not 7.
    for (const std::string& e : *elements) files.push_back(Term::atom_from_internal(e));
    return files;
}

}  // namespace eng
