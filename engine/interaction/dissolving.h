// Dissolving a submodel: when a submodel is deleted its contents are not
// deleted with it but move up one level into the model that holds it,
// keeping their drawn places inside its box; captions already taken there
// are given numbered variants, and the link chains cut at its border are
// joined again.  The emptied submodel node stays for the caller to delete.
#pragma once

#include <optional>

#include "terms/term.h"

namespace eng {

// dissolve_component/1 (Submodel): the contents leave the inner frame
// under one uniform scale (the box's centre over the drawing area's
// centre), duplicates are renamed against the parent's captions, an array
// or population is marked assume_simple first, the drawing area becomes a
// copy of the box, everything is snapped, and decapsulate/3 moves the parts
// and joins the chains; the redraws are best effort.  Fails, with the
// contents left where they are, when Submodel lies in no model or
// decapsulate/3 refuses.
bool dissolve_component(const Term& submodel);

// list_captions/2 (Model, Used): the sorted captions of Model's components
// that are drawn by themselves and are not ghosts, as a list with an open
// end.  Empty when there is none.
std::optional<Term> list_captions(const Term& model);

// retitle_duplicate/2 (Element, Used): an element drawn by itself and not
// captionless whose caption is in Used takes the first free variant
// Caption_N as its name (a node's class refinement, a link's attribute)
// and shows it; the caption kept or given is added to Used.  When every
// variant is taken the element keeps its caption.  Always succeeds.
void retitle_duplicate(const Term& element, const Term& used);

}  // namespace eng
