/*
 * Installs the compiler's counts_as_outside in editing's hook, so editing can call it without
 * including this folder.
 */
#include "compiler/editing_hooks.h"

#include "compiler/instance_tree.h"
#include "editing/compiler_services.h"

namespace eng {

void provide_compiler_services() {
    hooks::counts_as_outside.fill([](const Term& element) { return counts_as_outside(element); });
}

}  // namespace eng
