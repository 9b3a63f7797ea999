/*
 * Gives the hook declared in the header its definition and name.
 */
#include "compiler/program_writer_hook.h"

namespace eng::hooks {

Hook<bool(const Term& language, OutputStream& stream, const Term& step, const Term& tree, const Term& includes)>
    protected_build("protected_build");

}  // namespace eng::hooks
