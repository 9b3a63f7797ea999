// Command wrappers that belong to no family: the pointer cursor, the
// hand-back variable fromProlog, preferences, a new top-level window, the
// file chooser and file-name matching.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// tk_cursor_is/1: the windows' default cursor, then UpdateCursors.
bool tk_cursor_is(const Term& cursor);

// tk_callback/1 and tk_append_callback/1: set, or append to, fromProlog.
bool tk_callback(const Term& value);
bool tk_append_callback(const Term& value);

// tk_get_pref/2: a preference's value, name-converted.
Term tk_get_pref(const Term& key);

struct DesktopNode {
    Term model, window;
};
// tk_make_desktop/2: MakeDesktopNode; the reply must list exactly two
// elements, the new model's node and its window.
std::optional<DesktopNode> tk_make_desktop();

// get_file_name/5: ChooseFile {Default} {Title} Mode Model; the chosen path
// as the atom of its text, the empty atom when the user cancels.  A path is
// never read as a number: a file named 007 stays 007.
Term get_file_name(const Term& default_name, const Term& title, const Term& mode, const Term& model);

// list_matching_files/2: glob -nocomplain; each path as the atom of its text.
std::optional<std::vector<Term>> list_matching_files(const Term& pattern);

}  // namespace eng
