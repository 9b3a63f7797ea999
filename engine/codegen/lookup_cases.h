// The cases of a type's lookup procedure get_pointer(int id, int** dims),
// through which the loaded program's support code finds the data of any
// instance by its number: the address of a C++ member, or the name of a
// Tcl variable or namespace.  An instance that is an array takes its
// indices from the caller's index stream: in C++ the case advances *dims
// past them and reads them back, earliest first; in Tcl each is a call of
// step_list on $dims.
#pragma once

#include <cstdint>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// generate_all_case_entries/4: one case per instance term, numbered from
// First in list order; nothing for []. False when an instance has no case
// (the cases before it stay written) or Instances is no proper list.
bool generate_all_case_entries(Language language, int64_t first, const Term& instances, OutputStream& stream);

// generate_case_entry/4: the case numbered Number for one instance:
//   case N:  then the index taking, return(&(Reference));  break;
// A submodel whose instances come and go (also when it is made by
// records), one derived from a value without dimensions, and in Tcl the
// instanceid member are reached by their name alone.  The other instances
// take one index when their submodel is made by records, else one per
// dimension.  A submodel made by records or from a value that took an
// index first asks requests_record_count whether the caller wants its count
// of members made, Namemade.  False for a term that is no instance or whose
// dimensions are no proper list; nothing of the case is written then.
bool generate_case_entry(Language language, int64_t number, const Term& instance, OutputStream& stream);

// make_subscript_list/4: the dereferences of Pointer-Count ... Pointer-1,
// the index taken first coming first: *(*dims-2), *(*dims-1).  0 gives [].
std::vector<Term> make_subscript_list(Language language, const Term& pointer, int64_t count);

}  // namespace eng
