// The class catalogue and the model-graph queries as goals, for the front
// end, the other subsystems that call them by name, and the probe.
#pragma once

namespace eng {

// Registers is_primitive/1, is_class_of_sort/2, find_type/2, is_of_sort/2,
// get_host/2, implicit_function/2, appears/1, border_node/1, is_ghost/1,
// ghost_link/3, find_base/2, bowtie_section/2, find_ghosts/2,
// is_parameter/2, paramness_setup/4, find_reference/3, draws_inside/2,
// find_all_comps/2, contains/2, contains/3, get_chain/5, is_population/1,
// by_record/1, from_value/1, is_conditional/1, variable_size/1,
// builtin_nbr_refs/2, list_links/2, caption_for/2, abs_path_for/2 and
// find_name_host/2.  A goal gives its first answer.
void register_model_query_goals();

}  // namespace eng
