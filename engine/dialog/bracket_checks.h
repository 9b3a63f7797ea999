// The brackets around a name that stands for a multi-valued quantity.  Each
// array layer of the value is written as square brackets around the name
// ([x]) and each list layer as braces ({x}), outermost first.  The check
// compares those brackets with the array type the name must carry and,
// when they do not fit, puts both shapes into words for the message.
#pragma once

#include "terms/term.h"

namespace eng {

// check_param_brackets/4 (Label, Name, Type, Error): false, binding nothing,
// when Name has exactly the layers of Type (an array layer per square
// bracket, a list layer per brace) around a plain name; sizes are not
// compared.  Otherwise true with Error bound to the message to report:
//   unwanted_syntax(Label, Name)  when Name is no bracketed name at all;
//   wrong_bracket_count(Label, Name, NameShape, TypeShape, CorrectName)
// the shapes described as explain_brackets/5 does, CorrectName the name
// inside Type's brackets.  Label is the caption of the field the name came
// from.  Never raises.
bool check_param_brackets(const Term& label, const Term& name, const Term& type, const Term& error);

// explain_brackets/5 (Type, Description, Nested, Base, Skeleton): the shape
// of Type in words and its bracket skeleton.  array/2 and list/1 layers
// count; anything else (unbound, a quotient of units) is the base, a single
// value.  With Nested no, Description is an atom ('a list of arrays of
// single values'); with yes, the character codes that continue an outer
// description (" of lists of single values").  The skeleton has [S] per
// array layer and {S} per list layer around Base, and is unified with
// Skeleton as given.  False for any other Nested, or when the skeleton or
// description does not unify.
bool explain_brackets(const Term& type, const Term& description, const Term& nested, const Term& base,
                      const Term& skeleton);

}  // namespace eng
