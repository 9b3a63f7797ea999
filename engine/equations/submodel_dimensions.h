// The dimensions of a submodel's instances.  A submodel's count (the first
// count = Specs setting of its multiplication_spec) is a list of dimension
// specs, resolved as seen from the submodel itself in bare mode; the rest
// of the system sees a submodel as an array through get_all_dims.  Nothing
// here changes the model.
#pragma once

#include "terms/term.h"

namespace eng {

// get_node_size/4: the Sizes, Dims and Types of the submodel's count; all
// three [] without a count.  A dimension var raises
// submodel_size_variable(Caption); the errors of the count's specs pass
// through, and a spec that cannot be read makes it fail.
bool get_node_size(const Term& submodel, const Term& sizes, const Term& dims, const Term& types);
// get_node_size/2: the Dims alone.
bool get_node_size(const Term& submodel, const Term& dims);

// get_all_dims/2, first rule that holds: [] when assume_simple is 1; [var]
// for a population or a conditional submodel; for records [var] when
// by_record_brackets(curly) holds, else [records]; otherwise the Dims of
// get_node_size.
bool get_all_dims(const Term& submodel, const Term& dims);

// Whether the count of the submodel is being read right now, further up
// the call chain: a size(...) spec that leads back to it would not end.
bool count_being_read(Atom submodel);

}  // namespace eng
