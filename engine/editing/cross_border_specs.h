// The links that cross one submodel's border, one spec per link
// equivalence, for the submodel's interface: a term of six fields nested
// to the left, ((((Type - Prev) - FromText) - Dir) - Next) - ToText, with
// Type the arc type of the inner section, Dir 1 for a link entering the
// submodel and 0 for one leaving it, and the two texts as code lists
// describing the start of Prev and the finish of Next.  Nothing here
// changes the model.
#pragma once

#include <optional>
#include <string>

#include "terms/trail.h"

namespace eng {

// list_cross_border_specs/2 (Submodel, Specs): the specs of the
// submodel's link equivalences, sorted in the standard order without
// repeats; [] for a submodel no link crosses and for anything else.
// Always succeeds once.
bool list_cross_border_specs(const Term& submodel, const Term& specs);

// spec_from/3 (Submodel, Pairs, Spec): for each Prev-Next pair of Pairs in
// turn, its spec; a pair that neither enters nor leaves the submodel gives
// none.
bool spec_from(const Term& submodel, const Term& pairs, const Term& spec, Cont k);

// describe/4 (Node, Submodel, Section, Text): the kind and caption of Node
// as seen from Submodel: "inside submodel" for a submodel node, "outside
// submodel" and the container's caption for a node drawn in another
// container whose link equivalences hold Section, otherwise the class
// name.  Text is a code list.
bool describe(const Term& node, const Term& submodel, const Term& section, const Term& text);
std::optional<std::string> description(Atom node, Atom submodel, Atom section);

}  // namespace eng
