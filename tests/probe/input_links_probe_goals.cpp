// Probe goals over input links, their readings and units, the paths and
// index meanings they describe, and the compiler and interaction services
// they reach through hooks.
#include "compiler/instance_tree.h"
#include "diagram/enum_definitions.h"
#include "editing/index_meanings.h"
#include "editing/input_links.h"
#include "editing/link_paths.h"
#include "editing/location_kinds.h"
#include "editing/unit_readings.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Exposes the path, index meaning, unit reading and input link functions as goals under their own
// names. The lambdas convert nothing: they pass the goal's argument terms straight on, and the
// bool that comes back decides whether the goal succeeds. Output arguments are therefore bound by
// the called functions themselves. Functions that take a continuation are registered as relations
// and receive k as their last parameter, the others as plain goals. The four groups are gathered
// by one function, which the area object passes to the probe.
void register_path_goals() {
    register_probe_goal("abs_path_name", 3, [](const Term& g) { return abs_path_name(g.arg(0), g.arg(1), g.arg(2)); });
    // The registered arity has to match the arguments the lambda reads: arity 5 here goes with
    // indexes 0 to 4. The two numbers are written separately, so a change to one needs the other
    // changed too.
    register_probe_goal("rel_path_name", 5, [](const Term& g) {
        return rel_path_name(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4));
    });
    register_probe_goal("list_downs", 2, [](const Term& g) { return list_downs(g.arg(0), g.arg(1)); });
    register_probe_goal("list_ups", 2, [](const Term& g) { return list_ups(g.arg(0), g.arg(1)); });
}

void register_index_meaning_goals() {
    register_probe_goal("list_index_meanings", 2, [](const Term& g) { return list_index_meanings(g.arg(0), g.arg(1)); });
    register_probe_goal("list_local_index_meanings", 2,
                        [](const Term& g) { return list_local_index_meanings(g.arg(0), g.arg(1)); });
    register_probe_goal("get_link_exits", 2, [](const Term& g) { return get_link_exits(g.arg(0), g.arg(1)); });
    // Unlike the two-argument listings above, this one takes three terms, as do append_base_role
    // and list_node_index_meanings below; all are handed on in goal order.
    register_probe_goal("list_link_index_meanings", 3,
                        [](const Term& g) { return list_link_index_meanings(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("append_base_role", 3,
                        [](const Term& g) { return append_base_role(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("list_node_index_meanings", 3,
                        [](const Term& g) { return list_node_index_meanings(g.arg(0), g.arg(1), g.arg(2)); });
}

void register_reading_goals() {
    // The goal has six arguments but the function takes seven, the last being the continuation
    // that is called for an answer. Registering it as a plain goal would leave no k to pass.
    register_probe_relation("get_unit_conversion", 6, [](const Term& g, Cont k) {
        return get_unit_conversion(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), k);
    });
    register_probe_goal("relation_of_source", 3,
                        [](const Term& g) { return relation_of_source(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("use_destination", 6, [](const Term& g) {
        return use_destination(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5));
    });
    register_probe_relation("ready_type", 2, [](const Term& g, Cont k) { return ready_type(g.arg(0), g.arg(1), k); });
    register_probe_goal("source_locn_name", 2, [](const Term& g) { return source_locn_name(g.arg(0), g.arg(1)); });
    // With a single argument there is no separate place for a result, so the outcome is the
    // success or failure of the goal.
    register_probe_goal("is_exclusive_role", 1, [](const Term& g) { return is_exclusive_role(g.arg(0)); });
}

void register_input_link_goals() {
    register_probe_relation("get_all_links", 4, [](const Term& g, Cont k) {
        return get_all_links(g.arg(0), g.arg(1), g.arg(2), g.arg(3), k);
    });
    register_probe_relation("valid_input", 3,
                            [](const Term& g, Cont k) { return valid_input(g.arg(0), g.arg(1), g.arg(2), k); });
    // Arguments 0 to 6 go through in order, then k. All seven are plain terms, so the compiler
    // would not notice two of them swapped.
    register_probe_relation("get_link_source_data", 7, [](const Term& g, Cont k) {
        return get_link_source_data(g.arg(0), g.arg(1), g.arg(2), g.arg(3), g.arg(4), g.arg(5), g.arg(6), k);
    });
    register_probe_goal("check_ET_consistency", 3,
                        [](const Term& g) { return check_ET_consistency(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("list_evt_captions", 2, [](const Term& g) { return list_evt_captions(g.arg(0), g.arg(1)); });
    register_probe_goal("find_node_with_data", 3,
                        [](const Term& g) { return find_node_with_data(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("get_spec_units", 2, [](const Term& g) { return get_spec_units(g.arg(0), g.arg(1)); });
    register_probe_relation("get_exogenous_node", 2,
                            [](const Term& g, Cont k) { return get_exogenous_node(g.arg(0), g.arg(1), k); });
    // A yes or no question like is_exclusive_role: the returned bool is the whole answer.
    register_probe_goal("counts_as_outside", 1, [](const Term& g) { return counts_as_outside(g.arg(0)); });
    register_probe_goal("insert_mem_list", 3,
                        [](const Term& g) { return insert_mem_list(g.arg(0), g.arg(1), g.arg(2)); });
}

// Only registration happens here; the lambdas run later, when a goal is called.
void register_input_links_probe_goals() {
    register_path_goals();
    register_index_meaning_goals();
    register_reading_goals();
    register_input_link_goals();
}

// The unnamed namespace gives this object internal linkage, so other probe files can each have an
// area of their own without a clash at link time.
const ProbeArea area(&register_input_links_probe_goals);

}  // namespace
}  // namespace eng::probe
