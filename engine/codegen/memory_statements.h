// Statements that change values and storage: assignments and increments,
// pointers set to a context, and the making and freeing of submodel
// instances (objects made with new in C++; namespaces made by a type's
// maker procedure in Tcl, where the rules write the loops over instance
// arrays themselves).  Direct rules of the statement writer.
#pragma once

#include <cstdint>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// assignment Lhs = Rhs: x = y+1; in C++; set x 3, or set x [expr {y+1}]
// for a compound right side, in Tcl.  An Lhs that is no atom raises.
bool write_assignment(Language language, const Term& data, int64_t indent, OutputStream& stream);

// increment_by [Var, Step]: ++i; i += 2; incr i; incr i 2.
bool write_increment_by(Language language, const Term& data, int64_t indent, OutputStream& stream);

// open_context Lhs = [_, _, Value]: the assignment Lhs = Value.
bool write_open_context(Language language, const Term& data, int64_t indent, OutputStream& stream);

// enter_context Lhs = [Pointer, Field, Indices]: Lhs is pointed at element
// Indices (1-based) of Pointer's member Field (Field itself for Pointer
// ''): p = &(q->cells[i-1]); in C++, set p ${q}::cells<$i> in Tcl.
bool write_enter_context(Language language, const Term& data, int64_t indent, OutputStream& stream);

// make_reference Lhs = Target: p = &(q); in C++, set p q in Tcl.
bool write_make_reference(Language language, const Term& data, int64_t indent, OutputStream& stream);

// assign_space Lhs = [Scope, TypeName, Indices, Used, Dims] in Tcl: one
// counting loop per size of Dims, each with a fresh counter declared from
// Used, around set Lhs<$loop...> [TypeNamemaker TypeName<...>].
bool write_assign_space(Language language, const Term& data, int64_t indent, OutputStream& stream);

// release_space [Target, Used] in Tcl: deletes the namespaces held in
// Target<1>, Target<2> ... while such a variable exists.
bool write_release_space(Language language, const Term& data, int64_t indent, OutputStream& stream);

// clear_memory instance(submodel, Node, Expr, Target, Units-Dims): delete
// this; in C++, namespace delete Target in Tcl.
bool write_clear_memory(Language language, const Term& data, int64_t indent, OutputStream& stream);

// aim_at_array/3: a 1-based index as the target's index: in C++ X+1 gives
// X and any other index I the term I-1; in Tcl the index itself.
Term aim_at_array(Language language, const Term& index);

}  // namespace eng
