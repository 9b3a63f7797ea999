// The model compiler's stages as the program writer runs them for one
// program file: from extraction to the loop checks before the classes are
// written, then the ordering with its circularity search once they are.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "terms/term.h"

namespace eng {

// What the stages before the ordering hand the writer.
struct PreparedBlocks {
    int64_t phase_count = 0;        // N: the largest step of any level
    Term merged_model;              // the tree with its intermediates placed
    Term constants;                 // [Type, Name, Dims, Value] records, in order
    std::vector<Term> includes;     // include files of external code, each once
    Term blocks;                    // every converted block, phases set
    Term update_blocks;             // the update blocks among them, in order
};

// The stages from extraction to the loop checks, for the tree Model at
// the time step Step against the used-names list: extraction of the whole
// tree as one level, the intermediates merged, no_phases raised for a
// phase count of 0, free phases (N + 1), update and limit-check marking,
// check_functions/3, and the enumeration steps written into every context
// path.  Empty when a stage fails without raising; the errors of the
// stages pass through.  The bindings stay, for the caller to take back.
std::optional<PreparedBlocks> prepare_program_blocks(const Term& model, const Term& step, const Term& used);

// The ordered blocks of the evaluation procedures.
struct OrderedProgram {
    std::vector<Term> update;  // the update blocks, ordered
    std::vector<Term> all;     // every block, ordered
};

// The update blocks ordered, then all blocks, each with PhaseSlots; the
// first block of All that neither placed raises
// circular_evaluation(Targets), the targets of the circle through it in
// the order find_circle/2 gives them (ordering_failure/1 when there is no
// circle).  Empty when an ordering fails.
std::optional<OrderedProgram> order_program_blocks(int64_t phase_slots, const Term& all, const Term& update);

}  // namespace eng
