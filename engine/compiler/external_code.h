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

struct ExternalStep {
    std::vector<Term> includes;
    std::vector<Term> blocks;
};
// The step that joins an extracted child level to its loop blocks.  With
// an include file other than none among Settings (the Key = Value list of
// the external_code refinement, or [] for none), the file stands in front
// of the level's includes unless they hold it, and a block making
// ext_done_for(Name) calls the procedure once per instance after the
// inputs and the output defaults; the output blocks then wait for it.
// Empty when the procedure is not named or an output has no block.
struct ExternalLevel {
    Term name, new_path, phase, pointer;
    std::vector<Term> includes, loop_blocks, level_blocks;
};
std::optional<ExternalStep> external_code_step(const Term& settings, const ExternalLevel& level);

// The includes of a level: those of its children merged from the last child
// backwards, so that a file named twice stands once, at the later place.
std::vector<Term> merge_child_includes(const std::vector<std::vector<Term>>& per_child);

}  // namespace eng
