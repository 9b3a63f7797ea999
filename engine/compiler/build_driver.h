// Where a request to build a simulation program enters the model compiler:
// the build's error flag, the walk over the submodel levels (pre-build
// checks, user functions, libraries, whether a rebuild is forced) and, at
// the top, the program build.  Every exception of a build ends here and is
// shown to the user once.
#pragma once

#include <optional>

#include "terms/trail.h"

namespace eng {

// Whether the running build has met no error: the fact error_free(build).
// A build sets it when it starts and clears it on every way out.
bool build_error_free();

// compile/4 (Lang, Model, Folder, Mode): builds the program of the
// top-level model in language c or tcl under Folder, in the build mode
// prepare_exec, export_sharelib or export_source.  True when the program
// was built (and, for prepare_exec, loaded) with no error met on the way.
// Exceptions are shown here: aborted not at all (its raiser told the
// user), any other as an error query with the parent word circular for
// circular_evaluation/1 and execution otherwise.
bool compile(const Term& language, const Term& model, const Term& folder, const Term& mode);

// What one level hands to the level above.
struct LevelResult {
    Term functions;  // user functions, each once
    Term libraries;  // libraries, each once
};

// build_instances/10 (Lang, Folder, Level, Top, Step, Rebuild, Functions,
// Libraries, Built, Mode): walks Level and its drawn submodels in
// post-order, the children in identifier order.  A level with problems
// shows them as warnings (the next only while the answer is `more`) and
// raises aborted.  A level whose c_new is 0 sets `rebuild`.  At a
// top-level model, while no error was met, the program build follows.
// Empty when a child's walk or the program build fails.
std::optional<LevelResult> build_instances(const Term& language, const Term& folder, const Term& level,
                                           const Term& top, const Term& step, bool& rebuild, const Term& mode);

// build_sub_instances/9 (Lang, LevelFolder, Level, Top, Step, Rebuild,
// Functions, Libraries, Built): walks each drawn submodel of Level, in
// identifier order, with build_instances/10 in mode none; their function
// lists and library lists merged, the first child's in front.
std::optional<LevelResult> build_sub_instances(const Term& language, const Term& level_folder, const Term& level,
                                               const Term& top, const Term& step, bool& rebuild);

// list_user_fns/2 (Level, Name): each name of the uses_local_fns class
// refinement of each function node among the level's components.
bool list_user_fns(const Term& level, const Term& name, Cont k);

}  // namespace eng
