// The model store's goals for the front end and the probe.
#pragma once

namespace eng {

// Registers my_assert/1, my_retract/1, query_model/1, assert_model/1,
// retract_model/1, retractall_model/1, anything_done/0, fetch_update/1,
// descendent/2, empty_tree/1, clear_database/0, clear_model/1,
// tcl_assert/1, tcl_call/3, tcl_retract/1, pack_term/2 and unpack_term/2,
// the words of the model vocabulary (vocabulary_goals.h) and the
// model-graph queries (query_goals.h).
// A goal gives its first answer.
void register_model_store_goals();

}  // namespace eng
