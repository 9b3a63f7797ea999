// The services of the model compiler that model editing, an earlier
// folder, reaches through its hooks.
#pragma once

namespace eng {

// Start-up: fills editing's hook for counts_as_outside/1.
void provide_compiler_services();

}  // namespace eng
