// Argument lists, braced lists, calls and procedure parameter lists.  Texts
// are internal text; list elements are written in the print form.
#pragma once

#include <optional>
#include <string>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// make_arg_string/3: the elements joined by ", " (C++) or one blank (Tcl);
// an element that is a list, [] too, is its braced list, any other its print
// form.  [1, [2, 3], []] gives 1, {2, 3}, {} and 1 {2 3} {}.  Empty when
// `list`, or a list inside it, is no proper list.
std::optional<std::string> make_arg_string(Language language, const Term& list);

// make_list_chars/3: make_arg_string in braces: {1, 2}, {1 2}, {}.
std::optional<std::string> make_list_chars(Language language, const Term& list);

// make_procedure_call/3: a call as a statement, from [Name | Args]: C++
// name(a, b) (empty for []), Tcl name a b.
std::optional<std::string> make_procedure_call(Language language, const Term& call);

// command_substitute/3: C++ the text itself; Tcl [text].
std::string command_substitute(Language language, std::string_view text);

// make_procedure_call_chars/3: a call whose result is used: C++ name(a, b),
// Tcl [name a b].
std::optional<std::string> make_procedure_call_chars(Language language, const Term& call);

// make_param_string/3: the parameters of a procedure head from a list of
// [Type, Name] pairs: C++ int id, double x (types by type_for_unit), Tcl
// id x.  Empty when a parameter is no [Type, Name] pair or `params` is no
// list.
std::optional<std::string> make_param_string(Language language, const Term& params);

}  // namespace eng
