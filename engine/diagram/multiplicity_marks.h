// Multiplicity marks: the code that tells the front end how many instances
// a drawn component or flow stands for, sent with its shape.  Decided on
// the element's base, by the first row that applies: -3 a derived count,
// -2 records, -1 a population, 0 a conditional component, min(N, 4) for an
// array whose first dimension has N elements, 1 a single instance.
//
// The first dimension comes from the count of the base's
// multiplication_spec, else from the array units of its implicit function
// or of the base itself.  A count that cannot be worked out is reported to
// the user; a size(Name) reference to a submodel that is missing or named
// twice is removed from the model, as a logged change.
#pragma once

#include "terms/term.h"

namespace eng {

// multiple_draw/2 (Element, Code): the multiplicity code of a node or a
// flow.  Always succeeds, once.
bool multiple_draw(const Term& element, const Term& code);

// mention/3 (Base, Error, Size): the recovery from an error raised while
// the base's count was worked out.  For absent_submodel(Name) or
// submodel_name_recurs(Name), when the count holds size(Name) or
// size(Name, _): the first such reference is removed, the user warned
// with failed_ref_in_dimensions(Caption, Name), and Size is the code of the
// repaired base.  Otherwise, and also when the store refuses the repair
// (which would leave the same reference to meet again, for ever), the
// warning dimensions_invalid(Caption, Error) and Size 4.
bool mention(const Term& base, const Term& error, const Term& size);

}  // namespace eng
