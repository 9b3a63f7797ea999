// Small pieces of statements in either target language: assignments,
// increments, pointers, names of submodel array instances, pointer tests
// and comments.  None adds indentation, a terminator or a line end, except
// that end_comment ends the line.
#pragma once

#include <optional>
#include <string>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// make_assignment/4: i = 1 (C++), set i 1 (Tcl); the value in print form,
// so a float keeps its blank: x =  2.5.  A target that is no atom raises a
// type error.
std::string make_assignment(Language language, const Term& target, const Term& value);

// make_increment_expr/4: C++ ++i, --i, or i += Step; Tcl incr i, or
// incr i Step.  Only the integers 1 and -1 count as those steps.
std::string make_increment_expr(Language language, const Term& variable, const Term& step);

// resolve_pointer/3: the object a pointer designates.  C++ *p for an atom
// (**p for *p), *(dims-1) for a term, a type error for anything else; Tcl
// the pointer's value (refer_value): $p.
Term resolve_pointer(Language language, const Term& pointer);

// declare_pointer/3: the declarator of a pointer member: *x in C++ (so that
// applied to its own result it gives **x), the name itself in Tcl.
Term declare_pointer(Language language, const Term& name);

// make_indexed_namespace/4: one instance of a submodel array: sub[i][j] in
// C++, and in Tcl the namespace sub<>, sub<$i> or sub<[list $i $j]>.  Empty
// when `indices` is no list.
std::optional<Term> make_indexed_namespace(Language language, const Term& base, const Term& indices);

// ptr_compare/4: a condition that holds when the pointer differs from
// `other`: the term Pointer!=Other in C++, [string compare $p 0] in Tcl.
Term ptr_compare(Language language, const Term& pointer, const Term& other);

// start_comment/2 and end_comment/2: "/* " and " */" with a line end in
// C++; ";# " and a line end in Tcl.
void start_comment(Language language, OutputStream& stream);
void end_comment(Language language, OutputStream& stream);

}  // namespace eng
