// The declarations of the engine's source modules: each module's name and
// the relations it exports, the modules it imports, and which arguments of
// two relations of utility are goals.  The engine never reads them; they
// answer any goal that names them and state each module's public face.
#pragma once

#include "terms/trail.h"

namespace eng {

// sys_module/2: Module and its export list of Name/Arity terms, one answer
// per declared module in declaration order (tcltk first, input last).
// gmain and gstr_db carry no declaration.
bool sys_module(const Term& module, const Term& exports, Cont k);

// sys_use_module/1: the import lists in the same order; the k-th answer is
// the k-th module's.  library(lists) and library(ordsets) are libraries,
// not modules of the engine.
bool sys_use_module(const Term& imports, Cont k);

// sys_meta_predicate/1: any_setof(+, :, +) and foreach(+, +, :), a colon
// marking an argument that the relation calls as a goal.
bool sys_meta_predicate(const Term& declaration, Cont k);

}  // namespace eng
