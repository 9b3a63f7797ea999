// The program writer, a later folder, writes a build's whole program text.
// The build driver calls it once per program file; the writer calls back
// into the model compiler for extraction, phases, checks and ordering.
#pragma once

#include "terms/hooks.h"
#include "text/file_streams.h"

namespace eng::hooks {

// protected_build/5 (Language, Stream, Step, Tree, Includes): writes the
// program for the target Language (`c` or `tcl`) from the instance Tree to
// Stream, with the model's time step Step; Includes are the further file
// names to include.  Fails when the naming stage fails; raises the errors
// of extraction, phases and ordering.
extern Hook<bool(const Term& language, OutputStream& stream, const Term& step, const Term& tree,
                 const Term& includes)>
    protected_build;

}  // namespace eng::hooks
