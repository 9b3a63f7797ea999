// The services of the model files that model editing reaches through its
// hooks: merging a model text file into a node.
#pragma once

namespace eng {

// Start-up: fills model editing's hook for ryn_merge/5.
void provide_model_merge();

}  // namespace eng
