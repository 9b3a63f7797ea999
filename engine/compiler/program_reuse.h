// The program build at the top of a build: the level folder, the freshness
// of the user functions, the reuse of the program or source built last
// time, and otherwise the instance tree written as program text, compiled
// and loaded through the front end.  The program number of a model is its
// model refinement c_new: the number the front end gave the newest
// compiled program, 0 once the model has changed.
#pragma once

#include <string>

#include "terms/term.h"

namespace eng {

struct ProgramRequest {
    Term language;   // c or tcl
    Term model;      // the top-level model
    Term folder;     // the level folder
    Term functions;  // user functions, for the freshness question
    Term libraries;  // libraries to link
    Term step;       // the model's time step
    Term mode;       // prepare_exec, export_sharelib or export_source
    bool rebuild;    // a level changed since its program was built
};

// The program number of a build: c_new when the model has one (0
// included), else 1; always 0 for tcl.
Term program_number(const Term& language, const Term& model);

// True when the program is ready: reused, or written and compiled, and
// loaded for prepare_exec.  Tries, in turn, the stored program, the kept
// source and a fresh program text, going on to the next when a compile
// answers 0 or a load answers "0".  A compile answer -1 fails at once.
// Raises missing_function(F, X) for a freshness status of 3 or more.
bool build_program(const ProgramRequest& request);

// delete_prog/2 (Folder, Ext): has the front end delete Folder/model Ext.
void delete_prog(const Term& folder, std::string_view extension);

}  // namespace eng
