// Probe goals over link sections, what an edit affects, the connection
// rules, the links of components and the completeness test they use.
#include "editing/component_links.h"
#include "editing/connection_rules.h"
#include "editing/cross_border_specs.h"
#include "editing/drawing_services.h"
#include "editing/edit_effects.h"
#include "editing/link_sections.h"
#include "probe.h"

namespace eng::probe {
namespace {

// Whether a section continues is asked as a yes or no goal, while finding the next section, an
// action point or a possible start goes through a continuation, since those questions can have
// several answers.
void register_link_section_goals() {
    register_probe_goal("continues_in", 2, [](const Term& g) { return continues_in(g.arg(0), g.arg(1)); });
    register_probe_goal("continues_from", 2, [](const Term& g) { return continues_from(g.arg(0), g.arg(1)); });
    register_probe_relation("next_section_of", 2,
                            [](const Term& g, Cont k) { return next_section_of(g.arg(0), g.arg(1), k); });
    register_probe_relation("get_action_point", 3, [](const Term& g, Cont k) {
        return get_action_point(g.arg(0), g.arg(1), g.arg(2), k);
    });
    register_probe_relation("get_possible_start", 2,
                            [](const Term& g, Cont k) { return get_possible_start(g.arg(0), g.arg(1), k); });
    // Hands over one term and gets back just a truth value, so there is no separate argument here
    // in which a result could be returned.
    register_probe_goal("remove_equivs", 1, [](const Term& g) { return remove_equivs(g.arg(0)); });
}

// The two affects relations can list several affected items through k. The tests on arcs, clouds
// and link ends that follow them settle a single question and return.
void register_edit_effect_goals() {
    register_probe_relation("status_affects", 2,
                            [](const Term& g, Cont k) { return status_affects(g.arg(0), g.arg(1), k); });
    register_probe_relation("presence_affects", 2,
                            [](const Term& g, Cont k) { return presence_affects(g.arg(0), g.arg(1), k); });
    register_probe_goal("is_top_arc", 1, [](const Term& g) { return is_top_arc(g.arg(0)); });
    register_probe_goal("old_cloud", 1, [](const Term& g) { return old_cloud(g.arg(0)); });
    register_probe_goal("connects_ghost_flow", 2, [](const Term& g) { return connects_ghost_flow(g.arg(0), g.arg(1)); });
    register_probe_goal("start_full", 2, [](const Term& g) { return start_full(g.arg(0), g.arg(1)); });
    register_probe_goal("finish_full", 2, [](const Term& g) { return finish_full(g.arg(0), g.arg(1)); });
    // The specs can be reached in two ways: this goal answers once through its second argument,
    // while spec_from below is a relation that can offer them one at a time.
    register_probe_goal("list_cross_border_specs", 2,
                        [](const Term& g) { return list_cross_border_specs(g.arg(0), g.arg(1)); });
    register_probe_relation("spec_from", 3,
                            [](const Term& g, Cont k) { return spec_from(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("describe", 4, [](const Term& g) { return describe(g.arg(0), g.arg(1), g.arg(2), g.arg(3)); });
}

void register_connection_rule_goals() {
    // can_connect is the one rule in this group that takes a continuation, so a query can
    // backtrack through its solutions. can_start and can_finish answer once for the terms they are
    // given.
    register_probe_relation("can_connect", 3,
                            [](const Term& g, Cont k) { return can_connect(g.arg(0), g.arg(1), g.arg(2), k); });
    register_probe_goal("can_start", 2, [](const Term& g) { return can_start(g.arg(0), g.arg(1)); });
    register_probe_goal("can_finish", 3, [](const Term& g) { return can_finish(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("u_turn", 3, [](const Term& g) { return u_turn(g.arg(0), g.arg(1), g.arg(2)); });
    register_probe_goal("different", 2, [](const Term& g) { return different(g.arg(0), g.arg(1)); });
    register_probe_goal("membership_depends", 2, [](const Term& g) { return membership_depends(g.arg(0), g.arg(1)); });
    // The colours and captions goals leave this name out and rely on its being registered here, so
    // dropping this line would take draws_complete/1 away from queries there too.
    register_probe_goal("draws_complete", 1, [](const Term& g) { return draws_complete(g.arg(0)); });
}

// Four of these five are relations over links and can give several solutions through k. in_one_of
// is a plain goal and stops at its first verdict.
void register_component_link_goals() {
    register_probe_relation("find_all_links", 2,
                            [](const Term& g, Cont k) { return find_all_links(g.arg(0), g.arg(1), k); });
    register_probe_goal("in_one_of", 2, [](const Term& g) { return in_one_of(g.arg(0), g.arg(1)); });
    register_probe_relation("spans_border", 2,
                            [](const Term& g, Cont k) { return spans_border(g.arg(0), g.arg(1), k); });
    register_probe_relation("link_section", 2,
                            [](const Term& g, Cont k) { return link_section(g.arg(0), g.arg(1), k); });
    register_probe_relation("one_end_in", 2, [](const Term& g, Cont k) { return one_end_in(g.arg(0), g.arg(1), k); });
}

// A group takes effect through its call here; one that is defined but not called would leave its
// names unknown to queries.
void register_connection_rules_probe_goals() {
    register_link_section_goals();
    register_edit_effect_goals();
    register_connection_rule_goals();
    register_component_link_goals();
}

// Static object whose construction passes the gathering function on, so no other code has to name
// this file's functions.
const ProbeArea area(&register_connection_rules_probe_goals);

}  // namespace
}  // namespace eng::probe
