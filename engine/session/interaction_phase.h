// The interaction phase of the pointer gesture in progress, phase_is/1:
// an atom, or moving_border(Edge) with the compass point of the submodel
// edge being dragged.  The phase changes only along a fixed table of
// allowed transitions; initialize_phase/0 returns to `peruse` from any
// phase.  No phase exists until the session start initializes it.
#pragma once

#include "terms/term.h"

namespace eng {

// initialize_phase/0: the phase becomes `peruse`, whatever it was.
void initialize_phase();

// get_phase/1 (Phase): the stored phase; with Phase bound a test.  Fails
// while no phase is stored.
bool get_phase(const Term& phase);

// advance_phase_to/1 (Next): the phase becomes Next when the table allows
// it from the current phase.  A change the table refuses keeps the phase,
// has the front end print "Attempted illegal phase change from Current to
// Next" (puts, through safe_tcl_eval, a phase with an argument written as
// the empty word) and succeeds all the same.  Fails, sending nothing, when
// no phase is stored or the current phase has no row.  An unbound Next
// raises the instantiation error; an error reply of the front end passes
// on as an exception.
bool advance_phase_to(const Term& next);

}  // namespace eng
