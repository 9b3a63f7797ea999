// The metadata table at the end of a program file: one row per member of
// the instance tree that has storage in a class, with the member's path of
// get_pointer numbers from the top and its size list, then the globals
// nodecount and nodedata.  The rows are gathered by generate_data_decls
// and taken out by make_constant_list.
//
// A path holds one member number per level; after a submodel whose
// instances come and go it holds -1 (whichever instance), and that
// submodel's members are numbered from 3 (next and instanceid are 1 and
// 2), elsewhere from 1.  Size lists: [MEMBERS] for a population,
// START_VM, its sizes (pop as MEMBERS, records as RECORDS), END_VM for
// another such submodel, [RECORDS] for one made by records or from a
// value, else the sizes of the member's index types.
#pragma once

#include <cstdint>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// insert_metadata/4: sends the progress key pl_meta, gathers the rows of
// every member of the tree model(Instances, Children) from number 1, and
// writes nodecount and nodedata.  False when the tree is of another shape
// or a gathered row cannot be written; errors of the row builder, the
// statement writer and the front end pass through.
bool insert_metadata(Language language, const Term& tree, const Term& used, OutputStream& stream);

// generate_metadata/6: gathers the row of the member Instance, numbered
// Number under the parent path Path, then the rows of its members.  A
// member whose row cannot be made, or whose sizes cannot be read, gives no
// row, and its members none either; that still succeeds.
bool generate_metadata(Language language, const Term& instance, const Term& path, int64_t number, const Term& used,
                       OutputStream& stream);

}  // namespace eng
