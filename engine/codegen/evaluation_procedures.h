// The three procedures through which the support code runs the model, each
// called with a phase number: advancemodel (empty), updatemodel (the state
// updates that end a time step) and evalmodel (every block).  The blocks
// are ordered before any of them is written, so that a circular model is
// reported with no procedure text in the file.  In C++ they are member
// functions of the root class, which is still open when they are written.
#pragma once

#include <cstdint>
#include <vector>

#include "codegen/target_language.h"
#include "terms/term.h"
#include "text/file_streams.h"

namespace eng {

// What every procedure of one program file shares.
struct ProcedureFrame {
    Term constants;     // [Type, Name, Dims, Value] records, in order
    Term used;          // the used-names list, restored for each procedure
    Term graph_setups;  // the argument lists of the setup_graph_data calls
};

// build_submodel_functions/8: sends pl_order, orders the update blocks and
// then all blocks (PhaseSlots phases), raises circular_evaluation/1 for a
// block left unplaced, sends pl_code and writes advancemodel, updatemodel
// and evalmodel.  False, writing nothing, when an ordering fails.
bool build_submodel_functions(Language language, int64_t phase_slots, const Term& all_blocks,
                              const Term& update_blocks, const ProcedureFrame& frame, OutputStream& stream);

// build_eval_proc/7: one procedure: the frame (comments, declarations of
// this and the constants), for evalmodel the graph set-up calls under a
// test of phase -2, then the statements of the blocks' actions in block
// order.  The names the statements take are given back after it.
void build_eval_proc(Language language, const Term& procedure, const std::vector<Term>& ordered_blocks,
                     const ProcedureFrame& frame, OutputStream& stream);

// generate_graph_handlers/2: setup_graph_data(Arg, ...) per argument list,
// in order.  Empty when GraphSetups is no list of lists.
std::optional<std::vector<Term>> generate_graph_handlers(const Term& graph_setups);

}  // namespace eng
