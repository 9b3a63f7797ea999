// The numbered inputs and outputs of a submodel that stands for a
// procedure written outside the model, and the output blocks rewritten so
// that each output counts as made only once the procedure has run.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "terms/term.h"

namespace eng {

// list_params_from/4: the targets Prefix N, Prefix N+1 ... (each alone or
// followed by an underscore and more), the first block in list order for
// each number, until a number has no block.
std::vector<Term> list_params_from(std::string_view prefix, int64_t n, const std::vector<Term>& blocks);

struct DelayedOutputs {
    std::vector<Term> blocks;     // two blocks per output, then the rest
    std::vector<Term> defaults;   // def_set(O) per output
    std::vector<Term> arguments;  // ptr(O) inside a submodel loop, else O
};
// delay_params_out_made/6: each output's block becomes a block without
// actions that waits for Marker, then its own equation making def_set(O).
// Empty when an output has no block.
std::optional<DelayedOutputs> delay_params_out_made(const Term& marker, const std::vector<Term>& outputs,
                                                    const std::vector<Term>& blocks);

}  // namespace eng
