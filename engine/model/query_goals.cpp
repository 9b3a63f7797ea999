/*
 * Makes C++ predicates callable as goals by name and arity. Each query overload takes a function
 * pointer of one arity, wraps it in a lambda that spreads the goal's arguments over the
 * parameters, and passes it to register_goal. The forms registered either take no continuation or
 * are given one that accepts the first answer, so a goal does not go on to further ones.
 */
#include "query_goals.h"

#include "captions.h"
#include "class_catalogue.h"
#include "terms/goals.h"
#include "drawing_containment.h"
#include "hosts_and_ghosts.h"
#include "parameter_kinds.h"
#include "reference_numbers.h"
#include "submodel_kinds.h"

namespace eng {
namespace {

using Query1 = bool (*)(const Term&);
using Query2 = bool (*)(const Term&, const Term&);
using Query3 = bool (*)(const Term&, const Term&, const Term&);
using Query4 = bool (*)(const Term&, const Term&, const Term&, const Term&);
using Query5 = bool (*)(const Term&, const Term&, const Term&, const Term&, const Term&);

// The pointer is captured by value, so the goal can still use it after this call has returned. The
// arity given to register_goal must equal the number of arguments read, counted from 0.
void query(const char* name, Query1 fn) {
    register_goal(name, 1, [fn](const Term& g) { return fn(g.arg(0)); });
}
void query(const char* name, Query2 fn) {
    register_goal(name, 2, [fn](const Term& g) { return fn(g.arg(0), g.arg(1)); });
}
void query(const char* name, Query3 fn) {
    register_goal(name, 3, [fn](const Term& g) { return fn(g.arg(0), g.arg(1), g.arg(2)); });
}
void query(const char* name, Query4 fn) {
    register_goal(name, 4, [fn](const Term& g) { return fn(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}
void query(const char* name, Query5 fn) {
    register_goal(name, 5, [fn](const Term& g) { return fn(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4)); });
}

}  // namespace

void register_model_query_goals() {
    // Class catalogue.
    query("is_primitive", static_cast<Query1>(is_primitive));
    query("is_class_of_sort", static_cast<Query2>(is_class_of_sort));
    query("find_type", static_cast<Query2>(find_type));
    query("is_of_sort", static_cast<Query2>(is_of_sort));
    // Hosts, implicit functions and ghosts.
    query("get_host", static_cast<Query2>(get_host));
    query("implicit_function", static_cast<Query2>(implicit_function));
    query("appears", static_cast<Query1>(appears));
    query("border_node", static_cast<Query1>(border_node));
    query("is_ghost", static_cast<Query1>(is_ghost));
    query("ghost_link", static_cast<Query3>(ghost_link));
    query("find_base", find_base);
    query("bowtie_section", bowtie_section);
    // The continuation says true to the first answer offered, which ends the search there.
    register_goal("find_ghosts", 2, [](const Term& g) { return find_ghosts(g.arg(0), g.arg(1), [] { return true; }); });
    // Parameter kinds and reference numbers.
    query("is_parameter", is_parameter);
    // Of the two forms declared, the cast picks the one without a continuation, so the goal gets
    // the first matching row.
    query("paramness_setup", static_cast<Query4>(paramness_setup));
    query("find_reference", static_cast<Query3>(find_reference));
    // Drawing containment and submodel kinds.
    query("draws_inside", static_cast<Query2>(draws_inside));
    query("find_all_comps", static_cast<Query2>(find_all_comps));
    // contains has a form with two terms and one with three, and both would fit a query overload:
    // without the casts the call would be ambiguous.
    query("contains", static_cast<Query2>(contains));
    query("contains", static_cast<Query3>(contains));
    query("get_chain", static_cast<Query5>(get_chain));
    query("is_population", is_population);
    query("by_record", by_record);
    query("from_value", from_value);
    query("is_conditional", static_cast<Query1>(is_conditional));
    query("variable_size", static_cast<Query1>(variable_size));
    query("builtin_nbr_refs", static_cast<Query2>(builtin_nbr_refs));
    query("list_links", list_links);
    // Captions and paths.
    query("caption_for", caption_for);
    query("abs_path_for", abs_path_for);
    query("find_name_host", static_cast<Query2>(find_name_host));
}

}  // namespace eng
