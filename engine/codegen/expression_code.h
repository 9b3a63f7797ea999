// Expressions and references of the instructions made into expressions of
// the target language.  The model's indices are 1-based; C++ arrays count
// from 0, so a C++ index is the model's less one (written as such: an index
// 3 stays 3-1), while Tcl arrays keep the model's keys.
#pragma once

#include <optional>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// make_evaluation_routine/4: the value of an expression as an expression
// term of the target whose leaves are texts.  The forms, first match:
//   glob(_, X), X no list     X
//   arr(P, N, Is), glob(N, Is)  the value of the scalar (make_scalar)
//   ind(P, K)                 element K of P's instanceid (pop: element 0
//                             in C++, the whole list in Tcl)
//   is_new_instance(P)        P's member new_instance
//   a number                  itself
//   time(K), ind_time(K), dt(K), cur_phase, cur_step
//                             ts[K], dts[K], ts[0], dts[0]; in Tcl
//                             [glob_element ts K] ...
//   assign(T, X)              the embedded assignment T = X, [set T X]
//   vorela_int(X)             X cast to int
//   graph(Id, X)              graphpoint(X, Id)
//   stop_on_id(Id, X)         stop_on_id(Id, X)
//   B + stage_incr(A1..A7)    B + stage_incr(B, &A1, A2, A3, A4..A7)
//   check_limit(V, M.., L)    check_limit(V, M.., &L); fails with fewer
//                             than two arguments
//   ref_to(R)                 the address of R
//   graph_id(Name)            Name's name number
//   F(A1 .. An), an atom too  combine of F over the values of A1 .. An
// A form that matched and then fails makes the whole evaluation fail; a
// reference whose scalar cannot be made is taken as an ordinary term.
// Empty on failure; errors of the builders pass through.
std::optional<Term> make_evaluation_routine(Language language, const Term& expression, const Term& used);

// make_scalar/4: the reference to the scalar that arr(Pointer, Name,
// Indices) or glob(Name, Indices) denotes, as an atom: p->x[i-1][j-1],
// ${p}::x($i,$j).  An unbound index list is taken as [] (and bound so).
// Empty for another term, when the pointer or the name is still unbound,
// or when an index has no value.
std::optional<Term> make_scalar(Language language, const Term& reference, const Term& used);

// The name number of Name: the 1-based place of its first occurrence in
// the used-names list, where a name not yet in it is first appended at the
// open end.  Empty when the name is missing and the list has no open end.
std::optional<int64_t> take_name_number(const Term& name, const Term& used);

}  // namespace eng
