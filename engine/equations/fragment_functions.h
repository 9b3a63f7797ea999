// Fragment functions: functions of the equation language whose body is a
// model file in a function library folder.  The file's name declares the
// function (its name, the caption of the component that gives the result,
// the captions of the components that take the arguments, and optionally
// their value types); loading records one fragment_expansion/5 fact per
// file without opening it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terms/term.h"

namespace eng {

// split_into_list/3: the pieces of `codes` between occurrences of
// `separator`, in order.  Every occurrence cuts, so two in a row give an
// empty piece, one at the end an empty last piece, and a text without any
// (the empty text too) gives one piece.
std::vector<std::string> split_into_list(std::string_view codes, char separator);

// match_to_pl_vars/4: one type field, a type letter (a all, b boolean,
// i int, n ordinal, r real; lower case only) optionally followed by tie
// digits, which must read as a non-negative integer.  The tie map is an
// open list of tie(Place, Digits, Tie) entries shared by the type fields
// of one file name, Place the letter's place in "abinr" and Digits the tie
// number's digits without leading zeros (an atom); a field with tie digits
// gets the Tie of its entry, added when missing, and one without them a
// fresh variable.  Empty for any other field.
struct TypeField {
    Term type;
    Term tie;
};
std::optional<TypeField> match_to_pl_vars(std::string_view field, const Term& tie_map);

// convert_formal_params/4: a parameter field cut at "." (caption first,
// then its type fields).  The caption is the first piece as an atom, the
// type that of the first type field.  Empty when there is no type field or
// one of them is invalid.
struct FormalParam {
    Term caption;
    Term type;
};
std::optional<FormalParam> convert_formal_params(const std::vector<std::string>& pieces, const Term& tie_map);

// load_fragment_macro/4: decodes the name of the fragment file `path` (as
// the folder listing gave it) under the library root `root`:
// Folder/Name,Result,Param....vrl with Folder at least one level below the
// root.  Adds fragment_expansion(Category, Path, Name, ResultCaption,
// ParamCaptions) at the end of its relation and gives the function's
// description; empty, adding nothing, when the name does not fit.
std::optional<Term> load_fragment_macro(const Term& path, const Term& root, const Term& category);

}  // namespace eng
