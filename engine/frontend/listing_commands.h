// The equation listing: the front end fills its listing window from these
// requests.  Node words go plain; every other value goes as the word of its
// printed text (unquoted), whatever that text holds.
#pragma once

#include "terms/term.h"

namespace eng {

// tk_equationlisting_start/2: "equationlisting_start {Name} Model".
bool tk_equationlisting_start(const Term& name, const Term& model);

// tk_equationlisting_addsubmodel/5:
// "equationlisting_addsubmodel Sub {Index} {Path} {Step} {Type}".
bool tk_equationlisting_addsubmodel(const Term& sub, const Term& index, const Term& path, const Term& step,
                                    const Term& type);

// tk_equationlisting_addvariable/7: "equationlisting_addvariable Node {Class}
// {Caption} {Equation} {Bounds} {Inflows} {Outflows}", then "update
// idletasks" so that the front end redraws while the listing grows.
bool tk_equationlisting_addvariable(const Term& class_name, const Term& caption, const Term& equation,
                                    const Term& node, const Term& bounds, const Term& inflows, const Term& outflows);

}  // namespace eng
