// The function library loader.  Two folder trees, the built-in library
// under the installation folder and the local one under the preferences
// folder, hold library files (".pl": procedures with their value types,
// macros, unit facts) and fragment files (".vrl").  Loading them once per
// session fills function/4, sample/1, macro_expansion/2,
// fragment_expansion/5 and the unit facts, and gives one description per
// listed function for the equation dialog's function list.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "terms/term.h"
#include "text/code_stream.h"

namespace eng {

// read_library_funx/1: resets the macros to the two built-in ones, asks
// the front end for the installation folder (set ::VORELA_PATH), walks its
// Functions folder as 'Built-in' and then the preferences folder's as
// 'Local'.  Gives the descriptions of both in reading order; empty when no
// preferences folder is known.  Errors of the front end pass on.
std::optional<std::vector<Term>> read_library_funx();

// read_func_tree/4: walks one entry below the library root.  A path ending
// exactly in ".pl" is read as a library file, one ending in ".vrl" as a
// fragment file; when that reader fails, or the path has neither ending,
// the entry is listed as a folder (glob of Path/*, the characters of Path
// taken literally) and every listed entry is walked in the listing's order.  A missing folder gives nothing.
std::vector<Term> read_func_tree(const Term& root, const Term& path, const Term& category);

// read_func_file/4: reads one library file through the legibility pre-pass
// (comments stripped) and handles its records.  Empty when the path does
// not begin with the root, the file cannot be opened (open_native warns
// bad_access) or is not valid UTF-8.
std::optional<std::vector<Term>> read_func_file(const Term& path, const Term& root, const Term& category);

// read_funcs/5: handles the records of `stream` (over the pre-passed
// `text`) one by one as they are read, then closes it.  Facts go at the end
// of function/4, sample/1 and macro_expansion/2, unit facts at the front of
// theirs.  A record that does not read is warned as
// user_fn_misparse(RelativeName, Message) and reading goes on after it; a
// record of no known form is warned as bad_user_fn_format(RelativeName,
// Term, Functor, Args).  Gives the descriptions of the file's procedures and
// macros in record order, none when the relative name is Hidden.
std::vector<Term> read_funcs(const Term& relative_name, CodeStream& stream, std::string_view text,
                             const Term& category);

}  // namespace eng
