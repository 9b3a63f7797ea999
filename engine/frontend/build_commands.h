// Requests to the front end that build, load and inspect the generated
// simulation program.  Path words are built by the word builder; paths
// marked ' are windowized first.  A list word is the braced list of its
// elements' words (the bytes of bracketize/2 for ordinary text).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/term.h"

namespace eng {

// check_exec_fns_fresh/5: "CheckFnsFresh Lang {Dir} Number {Functions...}"
// (Dir as given: the caller windowizes it).  The reply's list elements, as
// the front end splits them: a status, then file names; empty when the
// front end cannot count them.
std::optional<std::vector<std::string>> check_exec_fns_fresh(const Term& language, const Term& dir,
                                                             const Term& number, const Term& functions);

// compile_c_program/4: "compile_c {Dir'} {Libraries'...} Flag"; the reply
// name-converted (the new program number, or 0 or -1 for a failure).
Term compile_c_program(const Term& dir, const Term& libraries, const Term& flag);

// load_executable/6: "load_dll Top Lang {Dir'} Program Model {Extras...}";
// false only for the reply "0".
bool load_executable(const Term& language, const Term& dir, const Term& program, const Term& model,
                     const Term& top, const Term& extras);

// separate_with_crs/2: a line-feed word after each word.
Term separate_with_crs(const Term& words);

// load_tcl_program/2: the lines as one multi-line command; the reply.
std::string load_tcl_program(const Term& lines);

// find_phase/4: "do_for_node Node FindPhase A B"; the reply name-converted.
Term find_phase(const Term& node, const Term& a, const Term& b);

// get_tcl_shpiel/1: "set errorInfo": the front end's trace of its last error.
std::string get_tcl_shpiel();

}  // namespace eng
