// Model fragments: a model file loaded, without drawing, as a new submodel
// of an existing model (the expression compiler expands fragment functions
// of the function library this way).
#pragma once

#include "terms/term.h"

namespace eng {

// make_blind_level/3 (Parent, File, Submodel): a new submodel of Parent,
// captioned Caption.fragN (Caption the parent's caption, N the next number
// of that prefix), into which the front end unpacks File in the folder
// TempDir/Caption.fragN (LoadFile) and whose model text is then merged,
// all under the progress box.  The box is closed on every path; a load or
// merge that fails, or text that is not model text, fails and leaves the
// model as it was.  An error answer of the front end passes on.
bool make_blind_level(const Term& parent, const Term& file, const Term& submodel);

}  // namespace eng
