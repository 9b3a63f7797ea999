// References to the stored values of the simulation program.  In C++ an
// instance is an object reached through a pointer and a value is a member
// (this->x, p->x[2]); in Tcl an instance is a namespace whose name a pointer
// variable holds, and a value is a variable in it (${p}::x), read through
// refer_value.  Every result is an atom of the target text.
#pragma once

#include <optional>
#include <utility>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// refer_value/3: the value of a reference.  C++: the reference.  Tcl: $name
// for a name that can be read so, else [set ...] of the name, or of the
// [expr ...] of a term: $x, $x(1,$i), [set ${p}::x], [set [expr i+1]].
Term refer_value(Language language, const Term& ref);

// refer/3: a reference as handed to a procedure that writes into it: &(p->x)
// in C++, the name itself in Tcl.
Term refer(Language language, const Term& ref);

// make_struct_reference/4: the member `field` of the instance `pointer`
// holds; the empty pointer '' gives the field itself.  C++ p->x, or (*p)->x
// for a dereferenced pointer; Tcl ${p}::x, or [set a<1>]::x for a pointer
// that cannot be read with $.
Term make_struct_reference(Language language, const Term& pointer, const Term& field);

// make_struct_reference/5: the member and its value (refer_value).
std::pair<Term, Term> make_struct_reference_and_value(Language language, const Term& pointer, const Term& field);

// msr_with_ptrs/4: a member as an argument: ptr(F) is passed so that the
// callee can write it (refer of the member), any other field is the member.
Term msr_with_ptrs(Language language, const Term& pointer, const Term& field);

// make_indexed_reference/4: an element of the array `base`, indices
// outermost first: x[i][j] in C++, x(i,j) in Tcl (the key by
// comma_separate); no indices give the base.  Empty when `indices` is no
// list.
std::optional<Term> make_indexed_reference(Language language, const Term& base, const Term& indices);

// get_element_ref/4: one component of an instance's identity list.  Index
// pop: p->instanceid[0] in C++, the whole value in Tcl; any other index:
// p->instanceid[2], [lindex [set ${p}::instanceid] 2].
Term get_element_ref(Language language, const Term& list_ref, const Term& index);

// make_list_context_id/3: the identifier part of an indexed Tcl namespace
// name: '' for no ids, the one id itself, else a, b (C++) or [list a b]
// (Tcl).  Empty when `ids` is no list.
std::optional<Term> make_list_context_id(Language language, const Term& ids);

}  // namespace eng
