/*
 * Tests one stored node or arc against the structural rules, by asking the model store for the
 * facts about it and counting or following the answers. element_fault picks the node or arc checks
 * from the kind of identifier and turns to the properties only when these find nothing. The checks
 * stop at the first broken rule, so their order matters: later tests build on what earlier ones
 * have established.
 */
#include "modelfiles/model_rules.h"

#include <set>
#include <vector>

#include "model/containment.h"
#include "model/database.h"
#include "model/graph_reading.h"
#include "model/hosts_and_ghosts.h"
#include "model/identifiers.h"
#include "model/link_vocabulary.h"
#include "model/struct_db.h"
#include "terms/order.h"
#include "terms/trail.h"
#include "terms/unify.h"

namespace eng {
namespace {

const Atom border_a("border"), function_a("function");

Term fault(const char* rule, std::initializer_list<Term> args) { return Term::compound(rule, args); }

std::optional<Term> arc_fault(Atom arc) {
    const std::vector<Term> connections =
        model_answers(Term::compound("connection", {Term::var(), Term::var(), Term(arc)}));
    // The count must be tested before front() is used below, which needs an answer to be there. An
    // arc with two connections gives arc_connections(A, 2).
    if (connections.size() != 1)
        return fault("arc_connections", {Term(arc), Term::integer(static_cast<int64_t>(connections.size()))});
    // Argument 1 is the end the arc comes from and argument 0 the one it goes to, so the from end
    // is reported first when both are gone.
    for (const unsigned end : {1u, 0u}) {
        const Term& e = connections.front().arg(end).deref();
        // node_number keeps out arc identifiers, which element_exists alone would accept.
        if (!e.is_atom() || !node_number(e.as_atom()) || !element_exists(e.as_atom()))
            return fault("arc_end_gone", {Term(arc), e});
    }
    // The rule an arc record is placed by (is_new_connector).
    const std::optional<Atom> from = parent_of(connections.front().arg(1).deref().as_atom()),
                              to = parent_of(connections.front().arg(0).deref().as_atom());
    // Two empty parents would compare equal, hence the separate test of from; a missing parent at
    // the other end alone already makes them differ.
    if (!from || from != to) return fault("arc_across_containers", {Term(arc)});
    for (const Term& next : model_answers(Term::compound("continues", {Term(arc), Term::var()}))) {
        const Term& n = next.arg(1).deref();
        if (!n.is_atom() || !element_exists(n.as_atom())) return fault("continuation_gone", {Term(arc), n});
    }
    return std::nullopt;
}

bool has_host(Atom function_node) {
    TrailScope scope;
    return get_host(Term(function_node), Term::var());
}

std::optional<Term> node_fault(Atom node) {
    const std::vector<Term> containers = model_answers(Term::compound("subsystem", {Term::var(), Term(node)}));
    if (containers.size() != 1)
        return fault("node_containers", {Term(node), Term::integer(static_cast<int64_t>(containers.size()))});
    const Term& container = containers.front().arg(0).deref();
    // The root passes without being looked up as an element.
    if (!is_root(container) && (!container.is_atom() || !element_exists(container.as_atom())))
        return fault("container_gone", {Term(node), container});
    if (graph::has_class(node, border_a) && graph::arcs_from(node).empty() && graph::arcs_into(node).empty())
        return fault("border_without_sections", {Term(node)});
    // A function node that is not drawn by itself is there only for the
    // equation of its host.
    if (graph::has_class(node, function_a) && !appears(Term(node)) && !has_host(node))
        return fault("function_without_host", {Term(node)});
    return std::nullopt;
}

// Two values under one key of a property relation.
std::optional<Term> property_fault(Atom element) {
    for (const char* relation : {"node_attribute", "node_refinement", "arc_info"}) {
        // A fresh set for each relation: the same key may stand in node_attribute and in
        // node_refinement, but twice in one of them is a fault.
        std::set<Term, TermLess> keys;
        for (const Term& held : model_answers(Term::compound(relation, {Term(element), Term::var(), Term::var()})))
            if (!keys.insert(held.arg(1).deref()).second) return fault("two_values", {Term(element), held.arg(1)});
    }
    return std::nullopt;
}

}  // namespace

std::vector<Term> model_answers(const Term& pattern) {
    std::vector<Term> found;
    TrailScope scope;
    query_model(pattern, [&] {
        found.push_back(copy_term(pattern));
        // False asks for the next answer, so the query runs through all matches.
        return false;
    });
    return found;
}

bool element_exists(Atom element) {
    const StructDb& store = struct_db();
    // An identifier that is neither a node's nor an arc's gives false.
    return node_number(element) ? store.node_exists(element) : arc_number(element) && store.arc_exists(element);
}

std::optional<Term> element_fault(Atom element) {
    if (!element_exists(element)) return std::nullopt;
    if (std::optional<Term> broken = node_number(element) ? node_fault(element) : arc_fault(element)) return broken;
    return property_fault(element);
}

}  // namespace eng
