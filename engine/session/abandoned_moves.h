// The two ways of ending a move without an undo step or an autosave
// record: forgetting its changes, or withdrawing them from the model.
#pragma once

namespace eng {

// scrap_move/0: empties the change log; the model keeps the changes, as
// part of its starting state.
void scrap_move();

// restart_move/0: takes every pending entry out of the change log, in the
// order fetch_update/1 hands them out, and reverses it in the model
// without logging: a removed fact is asserted again, an added one
// retracted.  An entry whose reversal fails is dropped and the others are
// still reversed.  The drawing is not touched.  Always succeeds.
void restart_move();

}  // namespace eng
