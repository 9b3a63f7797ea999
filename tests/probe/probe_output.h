// In-memory output streams for probe goals of writers: output_of(S, Goal,
// Text) binds S to a fresh stream term, calls Goal and gives what Goal wrote
// to S as a code list.  A probe goal that writes takes its stream argument
// through probe_output_stream.
#pragma once

#include "terms/term.h"
#include "text/file_streams.h"

namespace eng::probe {

// The stream a stream term of output_of stands for.  Raises an
// instantiation error for an unbound term and existence_error(stream, S)
// for a term that is no open output_of stream.
OutputStream& probe_output_stream(const Term& stream);

}  // namespace eng::probe
