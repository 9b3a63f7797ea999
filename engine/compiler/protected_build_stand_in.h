// Stand-in for the program writer until it is built: it names the instance
// tree, runs the stages of a build from extraction to the circle check,
// and writes the two ordered instruction lists as plain terms, one a line:
//
//   updatemodel
//   Target-Actions        one line per instruction of the update list
//   evalmodel
//   Target-Actions        one line per instruction of the evaluation list
//
// Its extraction covers what the model compiler has so far: the make
// blocks of every instance of every level; a child level gets its context
// path section but none of the loop and population blocks of its
// membership.
#pragma once

#include <optional>
#include <vector>

#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// name_tree/2 (Tree, Used): binds every open name of the instance tree to
// an identifier of c, each different from the others: a submodel's
// identifier from its caption (its made counter's name reserved beside
// it), then its level; then each elt/3 Name of the level's instances from
// the node's caption, from N's caption and _extras for st(N), hist(N) and
// pipe(N), and the submodel's identifier and made for n_made(N).  Used is
// the open list of the names taken, in the order taken.
Term name_tree(const Term& tree);

// The instruction lists of a build and what the writer declares besides.
struct ProgramStages {
    std::vector<Term> update_list;
    std::vector<Term> eval_list;
    Term constants;  // [Units, Name, Dims, Value] per constant
    Term includes;   // include files of external code
};

// The stages of a build from extraction to the circle check, over the
// named instance tree, at the model's phase Phase: extraction (pl_expr),
// the intermediates placed, linking (pl_xref), update and limit-check
// marking, steps and loop checks (pl_sort, pl_loop), enumeration steps,
// and the ordering of the update blocks, then of all blocks (pl_order).
// Raises no_phases when no level has a phase, and
// circular_evaluation(Targets) when a block stays unordered, Targets the
// circle's blocks by their targets; passes the stages' own errors on.
// Empty when a stage fails.
std::optional<ProgramStages> run_program_stages(const Term& tree, const Term& phase, const Term& used);

// protected_build/5 as the stand-in writes it.
bool write_stand_in_program(const Term& language, OutputStream& stream, const Term& step, const Term& tree,
                            const Term& includes);

// Start-up: fills the build's hook for the program writer.
void provide_protected_build_stand_in();

}  // namespace eng
