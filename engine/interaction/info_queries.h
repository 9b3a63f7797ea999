// What the front end asks about one element or about the selection: the
// context text of the status line, the type, units, equation, fill colour
// or any property, the enumerated types in scope, whether a word names a
// unit, the inputs of an equation and the choices of a trigger list.  None
// of these changes the model or the session.  Texts are internal-encoding
// text until they become the answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "terms/trail.h"

namespace eng {

// get_info/4 (Window, Element, Kind, Result), the requests tried in this
// order, the first that answers giving the one answer: enum_type_defns
// (for a submodel its own types, committed; else the types in scope where
// the element is drawn), colour (the element's own level-0 fill_colour,
// else white), selection with a direction (the components
// follow_seln_infs/2 gives, sorted without repeats, '' for none), eqn
// (pick_equation/2, '<none>' when it fails), type (class or link type,
// limit for a limit event), context (the context text, committed once the
// element has a type; fails when Window shows no model or the start of a
// link has no path), units (units_for/2), is_unit (defined_as_unit/2, else
// none); last the property named Kind, one answer per attribute level,
// read from the property holder: for a relation its name host (committed:
// no name host fails the request), for min_val and max_val the data node,
// for every other key the base.
bool get_info(const Term& window, const Term& element, const Term& kind, const Term& result, Cont k);
bool get_info(const Term& window, const Term& element, const Term& kind, const Term& result);  // first answer

// The context text of an element seen in Window; empty when the request
// passes on (no type) or fails after committing.
struct ContextText {
    bool committed = false;
    std::optional<std::string> text;
};
ContextText context_text(const Term& window, const Term& element);

// units_for/2 (Element, Text): the size prefix of the data node's level-0
// units followed by "real" for the base 1, else the base written; for a
// submodel without units the prefix of its first count entry followed by
// "submodel".  Empty otherwise.
std::optional<std::string> units_for(const Term& element);

// to_text_prefix/2: [] gives ""; [S] gives "S of "; [S|R] gives "Sx"
// followed by the prefix of R.  Empty when Sizes is not a list.
std::optional<std::string> to_text_prefix(const Term& sizes);

// build_suffix/2: the non-empty texts joined by single blanks.
std::string build_suffix(const std::vector<std::string>& texts);

// get_params/2 (Window, Element): sets fromProlog to the braced list of
// the data node's continuous inputs, one braced item of four words each
// ({} when none).  Always succeeds.
bool get_params(const Term& window, const Term& element);

// get_triggers/2 (Window, Element): sets fromProlog to the braced list of
// "reset..." and the source path of each discrete input.  Always succeeds.
bool get_triggers(const Term& window, const Term& element);

// tk_get_info/3: get_info/4's first answer handed to the front end as one
// word (safe_list/2) in fromProlog; fails, leaving fromProlog, when
// get_info/4 fails.
bool tk_get_info(const Term& window, const Term& element, const Term& kind);

}  // namespace eng
