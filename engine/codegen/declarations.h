// Declaration and procedure statements: globals, variables with their
// initial values, the fields of a submodel's class, prototypes, procedure
// heads and calls; and the declaration of a procedure's local variables.
// Each write_ rule is a direct rule of the statement writer: it writes the
// statement and succeeds, or fails.
#pragma once

#include <cstdint>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// global_declaration [Unit, Name, ...] in Tcl: global Name, at the start
// of the line whatever the indent.
bool write_global_declaration(Language language, const Term& data, int64_t indent, OutputStream& stream);

// variable_declaration [Unit, Name, Dims] or [Unit, Name, Dims, Init]:
//   C++  double x;  int n[3][4];  char s[] = "abc";  (Dims void: Name[])
//   Tcl  variable x, then set x 3 or array set x {1 a 2 b} for a value.
// An unbound Dims becomes [] after the comment "Next field had undefined
// dims"; Dims holding -1 declares nothing.  A char value is written in the
// Tcl value syntax.
bool write_variable_declaration(Language language, const Term& data, int64_t indent, OutputStream& stream);

// data_declaration instance(Kind, Node, Expr, Target, Units-Dims): the
// field of one member of a class.  A submodel whose instances come and go
// is a pointer (a population also gets its meta pointer, T **fishmeta), as
// is one made by records or derived from a value; sizes are read from the
// dimension specs as seen from Node.
bool write_data_declaration(Language language, const Term& data, int64_t indent, OutputStream& stream);

// procedure_defn [Type, Prototype] in C++: int do_evalmodel(int);
bool write_procedure_defn(Language language, const Term& data, int64_t indent, OutputStream& stream);

// procedure_call Name(Args ...): return(NULL); in C++, return NULL in Tcl.
bool write_procedure_call(Language language, const Term& data, int64_t indent, OutputStream& stream);

// declare/7: declares a local variable once per procedure.  An unbound
// Name is bound to a fresh identifier from Base, taken from the used-names
// list Used; a Name that Used records as declared (decl(Name)) is passed
// over.  Otherwise Name and decl(Name) are entered into Used and
// variable_declaration [Type, Name, []] is written at Indent.  A used-names
// list without an open end raises a type error.
void declare(Language language, const Term& name, const Term& base, const Term& type, const Term& used,
             int64_t indent, OutputStream& stream);

}  // namespace eng
