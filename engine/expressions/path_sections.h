// The piece of a context path that stands for one submodel level: its sm/4
// entry and, for a submodel of fixed membership, the set/2 entries of its
// dimensions.  Instantiation, the extraction of make blocks and the search
// for a component by caption build it the same way.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// index_types/2: the index type of a dimension record ind_spec(_, _,
// Meaning, _), that is type_ind/2 of its Meaning.
bool index_types(const Term& record, const Term& type);

// The index type of every dimension of the submodels around Node: its
// index meanings (list_index_meanings/2), each through index_types/2;
// empty when a meaning has none.
std::optional<std::vector<Term>> index_types_around(const Term& node);

// path_section_for/6 (Submodel, SubmodelTerm, SizeSpecs, Section,
// OuterPointer, Pointer): for a submodel whose instance count can change,
// the one entry sm(SubmodelTerm, OuterPointer, Pointer, vm_loop(Mode,
// IndexTypes, BasePath, _)), Mode pop and BasePath [] for a population and
// both open otherwise; for any other, sm(SubmodelTerm, OuterPointer,
// Pointer, fm_loop(Indices, IndexTypes, _, _)) followed by one set/2 entry
// per dimension, last dimension innermost: the one dimension
// pra_bound(OuterPointer, SubmodelTerm) for a submodel sized by records or
// by value, else each size spec read by enum_type_ref/5 from the
// submodel.  IndexTypes are the index types of the submodel's local index
// meanings, in reverse.  Fails when a size spec or the meanings cannot be
// read.
bool path_section_for(const Term& submodel, const Term& submodel_term, const Term& size_specs, const Term& section,
                      const Term& outer_pointer, const Term& pointer);

}  // namespace eng
