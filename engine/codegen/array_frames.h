// Frames around declarations that the line renderer builds: nested
// counting loops over the dimensions of an array, and the frame of a Tcl
// namespace.  Both give line lists (atoms, one per line).
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"

namespace eng {

// make_array_assignment/9: one counting loop per size of Dims, outermost
// first, each loop's counter a fresh name from "loop" taken from the
// used-names list Used (loop, loop_0, loop_1 ... as names are taken); each
// inner loop 4 blanks deeper.
struct ArrayLoops {
    int64_t inner_indent;         // the indent inside the innermost loop
    Term temps;                   // the counters' declarations [int, Counter, []], outermost first
    std::vector<Term> index_refs; // the counters' values, outermost first
    std::vector<Term> open;       // the for_start lines, outermost first
    std::vector<Term> close;      // the end(for) lines, innermost first
};
// Empty when Dims is no list.
std::optional<ArrayLoops> make_array_assignment(Language language, int64_t indent, const Term& dims,
                                                const Term& used);

// add_temps/5: one declaration [Type, Name, Init] per name of Names, in
// order, followed by the elements of Rest.  Empty when Names is no list.
std::optional<Term> add_temps(const Term& rest, const Term& names, const Term& type, const Term& init);

// declare_namespace/3: the frame of a Tcl namespace: namespace eval Name {
// at Indent, the markers submodel_decls and proc_decls (where the nested
// types, and the members and procedures, go), and the end(namespace) line.
std::vector<Term> declare_namespace(const Term& name, int64_t indent);

}  // namespace eng
